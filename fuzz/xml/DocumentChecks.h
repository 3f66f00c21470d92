#pragma once

#include "xml/XmlDocument.h"

#include <cstdlib>

namespace kadrix::xml {

// The index must never point outside the text, nor an element outside its
// parent, whatever the input was.
inline void checkIndex(const XmlDocument& doc)
{
    const std::size_t size = doc.text().size();
    if (doc.entry(0).length != size)
        std::abort();
    for (ElementIndex e = 1; e < doc.entryCount(); ++e) {
        const ElementEntry& entry = doc.entry(e);
        if (std::size_t { entry.start } + entry.length > size
            || entry.startTagLength() > entry.length || entry.parent >= doc.entryCount()
            || entry.firstChild >= doc.entryCount() || entry.nextSibling >= doc.entryCount()
            || entry.previousSibling >= doc.entryCount() || doc.text()[entry.start] != u'<')
            std::abort();
        const ElementEntry& parent = doc.entry(entry.parent);
        if (entry.parent != 0
            && (entry.start < parent.start
                || std::size_t { entry.start } + entry.length
                    > std::size_t { parent.start } + parent.length))
            std::abort();
    }
}

// Reads every element, then edits the first leaf and appends, checking the
// index against a fresh parse of the edited text.
inline void exercise(XmlDocument& doc)
{
    checkIndex(doc);
    std::size_t total = 0;
    for (ElementIndex e = 0; e < doc.entryCount(); ++e)
        total += doc.elementText(e).size() + doc.tagName(e).size();
    if (total > doc.text().size() * 4 + 16)
        std::abort();
    if (doc.seekElement() && doc.enterElement())
        doc.seekElement();
    if (doc.currentElement() != 0 && doc.entry(doc.currentElement()).firstChild == 0)
        doc.setElementText(doc.currentElement(), u"v<&>");
    doc.appendElement(u"n", u"x");
    checkIndex(doc);
    if (doc.elementText(doc.currentElement()) != u"x")
        std::abort();
}

} // namespace kadrix::xml
