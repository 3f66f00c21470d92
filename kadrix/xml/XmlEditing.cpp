/*
 * Edits the document's text in place and keeps the element index in step without re-parsing. Every
 * change goes through splice, which rewrites a range of the text, moves the start of each entry at
 * or behind the end of that range, and lengthens the enclosing elements. setElementText and
 * appendElement work out where the text changes and what to insert, then fix the tag lengths and
 * sibling links of the entries they touch. Siblings form a chain through nextSibling that ends in
 * 0, while the first child's previousSibling names the last child, so appending finds the end in
 * one step.
 */
#include "xml/XmlDocument.h"

#include "xml/NodeScanner.h"
#include "xml/XmlText.h"

#include <algorithm>

namespace kadrix::xml {

void XmlDocument::splice(
    std::uint32_t at, std::uint32_t removed, std::u16string_view inserted, ElementIndex innermost)
{
    text_.replace(at, removed, inserted);
    // Replacing 2 characters by 5 gives a delta of 3. Replacing 5 by 2 gives 2^32 - 3, and adding
    // that subtracts 3 modulo 2^32.
    const auto delta
        = static_cast<std::uint32_t>(static_cast<std::int64_t>(inserted.size()) - removed);
    // An entry that starts exactly at an insertion point (removed 0) counts as behind it and
    // moves, so inserted text lands before that element.
    const std::uint32_t after = at + removed;
    // Offsets are 32-bit; unsigned wrap-around adds negative deltas correctly.
    // Building a document appends behind every element, so nothing moves.
    if (after <= lastStart_) {
        // When the edited range ends past every start, no entry moves and the loop is skipped;
        // otherwise lastStart_ is rebuilt from the shifted starts.
        lastStart_ = 0;
        for (ElementIndex i = 1; i < index_.size(); ++i) {
            ElementEntry& e = index_[i];
            // Entries that start before the end of the replaced range keep their start.
            if (e.start >= after)
                e.start += delta;
            lastStart_ = std::max(lastStart_, e.start);
        }
    }
    // Each enclosing element from innermost up is lengthened by delta; the document entry is not
    // in this walk and is set from the text size instead.
    for (ElementIndex a = innermost; a != 0; a = index_[a].parent)
        index_[a].length += delta;
    index_[0].length = static_cast<std::uint32_t>(text_.size());
}

void XmlDocument::linkLastChild(ElementIndex parent, ElementIndex element)
{
    ElementEntry& p = index_[parent];
    ElementEntry& e = index_[element];
    e.parent = parent;
    e.nextSibling = 0;
    // A first child gets flagFirstChild, and its previousSibling points at itself because it is
    // also the last child.
    if (p.firstChild == 0) {
        p.firstChild = element;
        e.setFlag(flagFirstChild);
        e.previousSibling = element;
        return;
    }
    // Otherwise the first child's previousSibling names the current last child; the new element is
    // linked behind it and becomes the new last.
    ElementEntry& first = index_[p.firstChild];
    ElementIndex last = first.previousSibling;
    index_[last].nextSibling = element;
    e.previousSibling = last;
    first.previousSibling = element;
}

bool XmlDocument::setElementText(ElementIndex element, std::u16string_view value)
{
    if (element == 0 || element >= index_.size())
        return false;
    ElementEntry& e = index_[element];
    // Only an element with no child elements and a closed start tag has its content replaced;
    // every other element returns false and leaves the text unchanged.
    if (e.firstChild != 0 || e.hasFlag(flagStartTagNeverEnded))
        return false;
    std::u16string escaped;
    appendEscaped(escaped, value, false);
    const std::uint32_t startTag = e.startTagLength();
    // For <b/> with value x, the '/' at start + 2 is replaced by >x</b, so the old '>' now closes
    // the end tag and the text reads <b>x</b>. splice grows the length from 4 to 8, the start tag
    // becomes 3 long and the end tag 4.
    if (isEmptyElementTag(e)) {
        // "<b/>" becomes "<b>value</b>": the "/" gives way to the content.
        std::u16string name(tagName(element));
        std::u16string inserted(1, u'>');
        inserted += escaped;
        inserted += u"</";
        inserted += name;
        splice(e.start + startTag - 2, 1, inserted, element);
        ElementEntry& edited = index_[element];
        edited.setTagLengths(startTag - 1, static_cast<std::uint32_t>(name.size() + 3));
        // The whole content is now the escaped value, so the element's content-error flag is
        // cleared.
        edited.clearFlag(flagContentError);
        return true;
    }
    std::uint32_t from = 0;
    std::uint32_t to = 0;
    if (!contentRange(e, from, to))
        return false;
    // The content between the tags is replaced, and the element and its ancestors grow or shrink
    // by the difference.
    splice(from, to - from, escaped, element);
    index_[element].clearFlag(flagContentError);
    return true;
}

bool XmlDocument::appendElement(
    std::u16string_view name, std::optional<std::u16string_view> value, bool withoutLineBreaks)
{
    const std::u16string_view lineBreak = withoutLineBreaks ? u"" : u"\r\n";
    std::u16string element(1, u'<');
    element += name;
    std::uint32_t startTag = 0;
    std::uint32_t endTag = 0;
    if (value) {
        element += u'>';
        startTag = static_cast<std::uint32_t>(element.size());
        appendEscaped(element, *value, false);
        element += u"</";
        element += name;
        element += u'>';
        // The end tag </name> is the name plus the three characters <, / and >.
        endTag = static_cast<std::uint32_t>(name.size() + 3);
    } else {
        element += u"/>";
        startTag = static_cast<std::uint32_t>(element.size());
    }
    // The length covers only the element; the line break appended next lies between elements.
    const auto length = static_cast<std::uint32_t>(element.size());
    element += lineBreak;

    // The new element becomes a sibling after the current element. With no current element it
    // becomes a child of parent_, where parent 0 is the document level.
    const ElementIndex parent = current_ != 0 ? index_[current_].parent : parent_;
    std::uint32_t elementStart = 0;
    if (current_ != 0) {
        // After the current element and the white space that follows it,
        // up to the parent's end: a cut-off parent has no end tag to stop it.
        const ElementEntry& c = index_[current_];
        const ElementEntry& p = index_[parent];
        const std::size_t end
            = std::min<std::size_t>(std::size_t { p.start } + p.length, text_.size());
        std::size_t at = std::min<std::size_t>(std::size_t { c.start } + c.length, end);
        std::size_t q = at;
        while (q < end && isXmlBlank(text_[q]))
            ++q;
        // White space after the current element is skipped only when it leads to another tag or to
        // the parent's end. For <b/> CR LF </a>, the new element goes just before </a>, followed
        // by its own CR LF.
        if (q == end || text_[q] == u'<')
            at = q;
        elementStart = static_cast<std::uint32_t>(at);
        // An element that starts exactly at the insertion point, such as the next sibling, is
        // moved behind the new text by splice.
        splice(elementStart, 0, element, parent);
    } else if (parent != 0 && isEmptyElementTag(index_[parent])) {
        // "<a/>" is opened: "<a>", the new element, "</a>".
        const ElementEntry& p = index_[parent];
        const std::uint32_t parentStartTag = p.startTagLength();
        const std::uint32_t slash = p.start + parentStartTag - 2;
        std::u16string parentName(tagName(parent));
        std::u16string inserted(1, u'>');
        inserted += lineBreak;
        inserted += element;
        inserted += u"</";
        inserted += parentName;
        // For <a/> at offset 0, the slash at 2 becomes > CR LF <c/> CR LF </a, giving <a> CR LF
        // <c/> CR LF </a> with the new element starting at 5.
        elementStart = slash + 1 + static_cast<std::uint32_t>(lineBreak.size());
        splice(slash, 1, inserted, parent);
        // The parent's start tag loses the slash, and the parent gains an end tag of its name
        // length plus 3.
        index_[parent].setTagLengths(
            parentStartTag - 1, static_cast<std::uint32_t>(parentName.size() + 3));
    } else if (parent != 0
        && index_[parent].length
            <= index_[parent].startTagLength() + index_[parent].endTagLength()) {
        // Empty content: right after the start tag, on a line of its own.
        const ElementEntry& p = index_[parent];
        // Here the parent has its tags but nothing between them: for <a></a> at offset 0, the
        // insertion point is 3 and the new element starts at 5, after the CR LF.
        const std::uint32_t at = p.start + p.startTagLength();
        elementStart = at + static_cast<std::uint32_t>(lineBreak.size());
        std::u16string inserted(lineBreak);
        inserted += element;
        splice(at, 0, inserted, parent);
    } else {
        // At the end of the parent's content, or of the text.
        std::size_t at = text_.size();
        std::uint32_t from = 0;
        std::uint32_t to = 0;
        if (parent != 0) {
            const ElementEntry& p = index_[parent];
            // Without a usable content range the element goes at the end of the parent's span,
            // clamped to the text; with parent 0 it goes at the end of the text.
            at = contentRange(p, from, to)
                ? to
                : std::min<std::size_t>(std::size_t { p.start } + p.length, text_.size());
        }
        elementStart = static_cast<std::uint32_t>(at);
        splice(elementStart, 0, element, parent);
    }

    // The entry is added only after the splice, so the shifting in splice never moves the new
    // element's start.
    ElementIndex added = index_.add();
    ElementEntry& e = index_[added];
    e.start = elementStart;
    lastStart_ = std::max(lastStart_, elementStart);
    e.length = length;
    e.setTagLengths(startTag, endTag);
    // Elements at the document level get level 0; all others get one more than their parent.
    e.setLevel(parent == 0 ? 0 : index_[parent].level() + 1u);
    if (current_ != 0) {
        ElementEntry& c = index_[current_];
        e.parent = parent;
        e.previousSibling = current_;
        e.nextSibling = c.nextSibling;
        // When current_ was the last child, the first child's previousSibling, which names the
        // last child, now names the new element.
        if (c.nextSibling != 0)
            index_[c.nextSibling].previousSibling = added;
        else
            index_[index_[parent].firstChild].previousSibling = added;
        c.nextSibling = added;
    } else {
        linkLastChild(parent, added);
    }
    // The new element becomes current with no child, so enterElement followed by appendElement
    // gives it its first child.
    current_ = added;
    parent_ = parent;
    child_ = 0;
    nodeKind_ = nodeElement;
    return true;
}

} // namespace kadrix::xml
