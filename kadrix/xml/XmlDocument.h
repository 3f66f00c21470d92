#pragma once

// One XML document held as a single UTF-16 text plus a compact element index
// (offsets into the text, links between elements). Nothing is copied out
// until asked: elementText() decodes on demand, edits splice the text and
// shift the index, so the document never needs re-parsing. Parsing never
// fails; problems land in resultLog() as empty-element entries such as
// <unended_start_tag tagname="b" offset="3" offset2="7"/>, and
// checkStructure() says whether the document is usable.
// Typical use: `XmlDocument doc; if (doc.loadFile(p) && doc.seekElement(u"SubjectInfo")
// && doc.enterElement() && doc.seekElement(u"Meno")) name = doc.elementText(doc.currentElement());`
// Writing: `doc.setText(u"<?xml version=\"1.0\"?>\n"); doc.appendElement(u"kluby");
// doc.enterElement(); doc.appendElement(u"klub"); doc.setElementText(doc.currentElement(), v);
// doc.saveFile(p);` gives one element per line, CR LF line ends, UTF-8 without a mark.
// Include as "xml/XmlDocument.h"; target kadrix_xml.

#include "xml/ElementIndex.h"
#include "xml/XmlFile.h"
#include "xml/XmlOptions.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kadrix::xml {

// Kind of the node at the current position.
inline constexpr int nodeNone = 0;
inline constexpr int nodeElement = 1;

class XmlDocument {
public:
    // ansiCodePage: the Windows code page taken for files that declare no
    // encoding and are not UTF-8 (and for the name "" in conversions).
    explicit XmlDocument(int ansiCodePage = defaultAnsiCodePage);

    // Replaces the text (empty = no document), empties the log, parses.
    // True when the new document passes checkStructure().
    bool setText(std::u16string text = {});
    // Rebuilds the index from the text; position becomes (0, 0, 0).
    bool parse();
    // Reads the file (encoding detection, byte-order marks) into the text,
    // the log and the options, then parses. True when read and well-structured.
    // Only a regular file of at most `maxBytes` is read (see readFileText).
    bool loadFile(const std::filesystem::path& path, std::uintmax_t maxBytes = maxFileBytes);
    // Writes the text with the encoding and mark the options and the text's
    // declaration ask for; replaces the file atomically unless optionAppend.
    bool saveFile(const std::filesystem::path& path);
    // The same as a new file, not yet flushed to disk (FileWrite::NewUnflushed).
    bool saveNewFile(const std::filesystem::path& path);
    // No error flag on the document, a root element, no sibling of the root.
    bool checkStructure() const;

    // Moves to the next sibling element named `name` (empty: any).
    bool seekElement(std::u16string_view name = {});
    // Makes the current element the parent; its children become candidates.
    bool enterElement();
    // Text content of an element, unescaped; empty when it has child elements.
    std::u16string elementText(ElementIndex element) const;
    // Replaces the content with the escaped value; false when the element has
    // child elements (or is not an element with a content to replace).
    bool setElementText(ElementIndex element, std::u16string_view value);
    // Inserts <name/> (or <name>value</name>) after the current element or at
    // the end of the parent's content, followed by CR LF unless
    // withoutLineBreaks; the new element becomes current. Always true.
    bool appendElement(std::u16string_view name,
        std::optional<std::u16string_view> value = std::nullopt, bool withoutLineBreaks = false);

    const std::u16string& text() const { return text_; }
    const std::u16string& resultLog() const { return resultLog_; }
    std::uint32_t options() const { return options_; }
    void setOptions(std::uint32_t options) { options_ = options; }
    int ansiCodePage() const { return ansiCodePage_; }

    ElementIndex parentElement() const { return parent_; }
    ElementIndex currentElement() const { return current_; }
    ElementIndex childElement() const { return child_; }
    int nodeKind() const { return nodeKind_; }

    // Index access: entry 0 is the document, entries 1..entryCount()-1 elements.
    ElementIndex entryCount() const { return index_.size(); }
    const ElementEntry& entry(ElementIndex element) const { return index_[element]; }
    // Entries the index has room for (memory = capacity x 32 bytes).
    std::uint64_t indexCapacity() const { return index_.capacity(); }
    // The element's tag name as written in its start tag.
    std::u16string_view tagName(ElementIndex element) const;

private:
    // Replaces `removed` characters at `at` by `inserted`, shifts the entries
    // that start at or after the end of the replaced range and lengthens the
    // ancestors from `innermost` up to the document.
    void splice(std::uint32_t at, std::uint32_t removed, std::u16string_view inserted,
        ElementIndex innermost);
    void linkLastChild(ElementIndex parent, ElementIndex element);
    bool isEmptyElementTag(const ElementEntry& e) const;
    // Offsets of the content between start and end tag; false when there is
    // no end tag or the start tag is too long for its field.
    bool contentRange(const ElementEntry& e, std::uint32_t& from, std::uint32_t& to) const;

    std::u16string text_;
    std::u16string resultLog_;
    ElementIndexStore index_;
    // The largest start offset in the index: a splice behind it shifts nothing.
    std::uint32_t lastStart_ = 0;
    ElementIndex parent_ = 0;
    ElementIndex current_ = 0;
    ElementIndex child_ = 0;
    int nodeKind_ = nodeNone;
    std::uint32_t options_ = 0;
    int ansiCodePage_;
};

} // namespace kadrix::xml
