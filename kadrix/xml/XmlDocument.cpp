/*
 * Reads and queries an XML document kept as one UTF-16 text plus an index of element entries, in
 * which entry 0 stands for the whole document. Every path that replaces the text (construction,
 * setText, loadFile) ends in parse(), so the index always describes the current text, and saving
 * writes the text back out unchanged. Navigation keeps three indexes, parent_, current_ and
 * child_: seekElement walks the sibling chain under parent_, starting after current_, and
 * enterElement descends so that the next seek starts at the new parent's first child. tagName,
 * contentRange and elementText read names and contents straight from the text, using the offsets
 * and tag lengths stored in each entry.
 */
#include "xml/XmlDocument.h"

#include "xml/NodeScanner.h"
#include "xml/TagNames.h"
#include "xml/XmlText.h"

#include <algorithm>

namespace kadrix::xml {

XmlDocument::XmlDocument(int ansiCodePage)
    : ansiCodePage_(ansiCodePage)
{
    // Builds the index from the still empty text and puts the position at (0, 0, 0), as for any
    // other text.
    parse();
}

bool XmlDocument::setText(std::u16string text)
{
    text_ = std::move(text);
    // The log is emptied here because no file read produced it; loadFile leaves this to
    // readFileText, which clears the log itself.
    resultLog_.clear();
    return parse();
}

bool XmlDocument::loadFile(const std::filesystem::path& path, std::uintmax_t maxBytes)
{
    // readFileText clears the text and the log first, so after a failed read the text is empty.
    bool read = readFileText(path, text_, resultLog_, options_, ansiCodePage_, maxBytes);
    // Parsing runs even when the read failed, so the index never keeps entries pointing into the
    // previous text. Computing both results before combining them stops && from skipping this
    // call.
    bool structured = parse();
    return read && structured;
}

bool XmlDocument::saveFile(const std::filesystem::path& path)
{
    return writeFileText(path, text_, resultLog_, options_, ansiCodePage_);
}

bool XmlDocument::saveNewFile(const std::filesystem::path& path)
{
    // Differs from saveFile only when optionAppend is off: with it set, both append in the same
    // way.
    return writeFileText(path, text_, resultLog_, options_, ansiCodePage_, FileWrite::NewUnflushed);
}

bool XmlDocument::checkStructure() const
{
    // The structure holds when parsing flagged no error and the document entry has exactly one
    // child, the root, with nothing after it in the sibling chain.
    const ElementEntry& document = index_[0];
    return !document.hasFlag(flagDocumentError) && document.firstChild != 0
        && index_[document.firstChild].nextSibling == 0;
}

std::u16string_view XmlDocument::tagName(ElementIndex element) const
{
    // 0 is the document entry, which has no tag; an index out of range also gives an empty name.
    if (element == 0 || element >= index_.size())
        return {};
    const ElementEntry& e = index_[element];
    // The view covers the whole start tag: for <klub id=...> the scan stops at the first character
    // endsTagName accepts, and the name is klub.
    std::u16string_view tag = std::u16string_view(text_).substr(e.start, e.startTagLength());
    std::size_t end = 1;
    while (end < tag.size() && !endsTagName(tag[end]))
        ++end;
    return tag.substr(1, end - 1);
}

bool XmlDocument::seekElement(std::u16string_view name)
{
    // A name starting with '/' names an end tag and never matches an element.
    if (!name.empty() && name.front() == u'/')
        return false;
    // The sought name and each candidate's name are both cut to matchNameLength before comparing,
    // so the same part of each is compared.
    name = name.substr(0, matchNameLength(name));
    const bool ignoreCase = (options_ & optionIgnoreCase) != 0;
    // With no current element the search starts at the parent's first child, which is the root
    // when parent_ is 0. Otherwise it continues after the current element, so repeated calls step
    // through siblings of the same name.
    ElementIndex candidate
        = current_ != 0 ? index_[current_].nextSibling : index_[parent_].firstChild;
    for (; candidate != 0; candidate = index_[candidate].nextSibling) {
        std::u16string_view own = tagName(candidate);
        own = own.substr(0, matchNameLength(own));
        // An empty name takes the first candidate; a hit resets child_ and takes parent_ from the
        // entry itself.
        if (name.empty() || tagNamesEqual(own, name, ignoreCase)) {
            current_ = candidate;
            parent_ = index_[candidate].parent;
            child_ = 0;
            nodeKind_ = nodeElement;
            return true;
        }
    }
    return false;
}

bool XmlDocument::enterElement()
{
    // Only an element can be entered; with no current element nothing changes.
    if (current_ == 0 || nodeKind_ != nodeElement)
        return false;
    parent_ = current_;
    // seekElement and appendElement set child_ to 0, so after them the new level has no current
    // element and the next seekElement begins at the first child.
    current_ = child_;
    child_ = 0;
    nodeKind_ = current_ != 0 ? nodeElement : nodeNone;
    return true;
}

bool XmlDocument::isEmptyElementTag(const ElementEntry& e) const
{
    // For <b/> at offset 10 the start tag length is 4 and text_[12] is '/'. An element with an end
    // tag, an unended start tag or a start tag at its field's limit does not count as an
    // empty-element tag.
    std::uint32_t startTag = e.startTagLength();
    return e.endTagLength() == 0 && !e.hasFlag(flagStartTagNeverEnded) && startTag >= 3
        && startTag < maxStartTagLength && e.start + startTag <= text_.size()
        && text_[e.start + startTag - 2] == u'/';
}

bool XmlDocument::contentRange(const ElementEntry& e, std::uint32_t& from, std::uint32_t& to) const
{
    // A start tag at maxStartTagLength may be longer than its stored length, so neither its end
    // nor the start of the content is known.
    if (e.endTagLength() == 0 || e.startTagLength() >= maxStartTagLength)
        return false;
    const std::size_t end = std::min<std::size_t>(std::size_t { e.start } + e.length, text_.size());
    from = e.start + e.startTagLength();
    if (e.endTagLength() < maxEndTagLength) {
        // For <b>xy</b> at offset 0: length 9, start tag 3 and end tag 4, so from is 3 and to is
        // 5.
        to = static_cast<std::uint32_t>(end - std::min<std::size_t>(end, e.endTagLength()));
    } else {
        // An end tag longer than its field: it begins at the last "</".
        std::size_t lastEndTag = std::u16string_view(text_).substr(0, end).rfind(u"</");
        to = static_cast<std::uint32_t>(
            lastEndTag == std::u16string_view::npos ? from : lastEndTag);
    }
    // This is false when the end tag would begin before the content, as when the last "</" found
    // lies inside or before the start tag.
    return from <= to;
}

std::u16string XmlDocument::elementText(ElementIndex element) const
{
    std::u16string result;
    if (element == 0 || element >= index_.size())
        return result;
    const ElementEntry& e = index_[element];
    std::uint32_t from = 0;
    std::uint32_t to = 0;
    // An element with child elements, no usable content range or empty content yields an empty
    // string.
    if (e.firstChild != 0 || !contentRange(e, from, to) || from == to)
        return result;
    std::u16string_view content = std::u16string_view(text_).substr(from, to - from);
    // Without '<' the content is plain text and is unescaped in one pass, with no node scan.
    if (content.find(u'<') == std::u16string_view::npos) {
        appendUnescaped(result, content);
        return result;
    }
    NodeScanner scanner(content);
    // Text nodes are unescaped and CDATA sections copied verbatim; any other node kind the scanner
    // reports adds nothing.
    for (std::size_t p = 0; p < content.size();) {
        Node node = scanner.next(p);
        if (node.kind == kindText) {
            appendUnescaped(result, content.substr(node.offset, node.length));
        } else if (node.kind == kindCData) {
            constexpr std::size_t opening = 9; // "<![CDATA["
            // Drops the 9-character opening and the 3 characters of ]]>: <![CDATA[a<b]]> has
            // length 15 and gives the 3 characters a<b.
            if (node.length >= opening + 3)
                result.append(content.substr(node.offset + opening, node.length - opening - 3));
        }
        p = node.offset + node.length;
    }
    return result;
}

} // namespace kadrix::xml
