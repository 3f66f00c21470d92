/*
 * Splits UTF-16 text into nodes one at a time. next looks at the one or two units after a "<" and
 * hands the offset to the scanner for that markup, while anything not starting with "<" becomes a
 * text or white-space node. Each scanner returns a Node with offset and length, or an error node,
 * and every one spans at least one unit, so a caller that advances by the length always moves
 * forward. The end-of-markup searches share findTerminator and per-kind offsets kept in the
 * scanner, so failing searches over unterminated markup stay linear.
 */
#include "xml/NodeScanner.h"

#include <algorithm>

namespace kadrix::xml {

namespace {

// Accepts A-Z, ':', '_' and every unit above '`', which covers a-z and all non-ASCII units;
// digits, '-', '.' and other punctuation below '`' lead to a first_tag_syntax error.
bool opensStartTag(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || c == u':' || c == u'_' || c > u'`';
}

} // namespace

// Counts units up to the first one endsMatchName accepts, so "item/>" gives 4, and a name that
// starts with such a unit, or is empty, gives 0.
std::size_t matchNameLength(std::u16string_view name)
{
    std::size_t i = 0;
    while (i < name.size() && !endsMatchName(name[i]))
        ++i;
    return i;
}

std::size_t findLessThan(std::u16string_view text, std::size_t from)
{
    // find gives npos when there is no "<"; min turns that into the text size, so callers can
    // compare against it.
    return std::min(text.find(u'<', from), text.size());
}

Node NodeScanner::next(std::size_t p)
{
    const std::size_t n = text_.size();
    if (text_[p] != u'<')
        return textNode(p);
    // A lone "<" at the very end has nothing to classify, so it is reported as unterminated.
    if (p + 1 >= n)
        return errorNode(p, "unterminated_tag_syntax", p, "tag");
    char16_t c = text_[p + 1];
    switch (c) {
    case u'/':
        return endTag(p);
    case u'?':
        return processingInstruction(p);
    case u'!':
        if (p + 2 >= n)
            return errorNode(p, "unterminated_tag_syntax", p, "tag");
        // Only the third unit picks the scanner; the scanners check at most one more unit of
        // "<!--", "<![CDATA[" or "<!DOCTYPE".
        switch (text_[p + 2]) {
        case u'-':
            return comment(p);
        case u'[':
            return cdataSection(p);
        case u'D':
            return documentType(p);
        default:
            return errorNode(p, "exclamation_tag_syntax", p);
        }
    default:
        if (opensStartTag(c))
            return startTag(p);
        return errorNode(p, "first_tag_syntax", p);
    }
}

// A run of blanks that reaches the end or a "<" is white space. Otherwise the node runs to the
// next "<" or ">" and takes a stray ">" with it, so "ab>c" from 0 gives length 3. Because text_[p]
// is not "<", the length is at least 1, even when text_[p] is ">".
Node NodeScanner::textNode(std::size_t p) const
{
    const std::size_t n = text_.size();
    std::size_t q = p;
    while (q < n && isXmlBlank(text_[q]))
        ++q;
    Node node;
    node.offset = p;
    if (q == n || text_[q] == u'<') {
        node.kind = kindWhiteSpace;
        node.length = q - p;
        return node;
    }
    while (q < n && text_[q] != u'<' && text_[q] != u'>')
        ++q;
    if (q < n && text_[q] == u'>')
        ++q;
    node.kind = kindText;
    node.length = q - p;
    return node;
}

// Covers the faulty markup up to the next "<" or ">" and takes the ">" too: "<1ab>x" at 0 gives
// length 5, while "<1ab<" gives 4, so the next "<" is read as its own node. Starting at p + 1
// keeps the length at least 1.
Node NodeScanner::errorNode(
    std::size_t p, const char* error, std::size_t errorOffset, const char* unterminated) const
{
    const std::size_t n = text_.size();
    std::size_t q = p + 1;
    while (q < n && text_[q] != u'<' && text_[q] != u'>')
        ++q;
    Node node;
    node.kind = kindError;
    node.offset = p;
    node.length = (q < n && text_[q] == u'>' ? q + 1 : q) - p;
    node.error = error;
    node.unterminated = unterminated;
    node.errorOffset = errorOffset;
    return node;
}

// The first `terminator` at or after `from`, or the text size. A search that
// fails is remembered in `noneFrom`, so a later one from further on fails at
// once and text full of unterminated markup stays linear.
std::size_t NodeScanner::findTerminator(
    std::u16string_view terminator, std::size_t from, std::size_t& noneFrom) const
{
    // noneFrom starts at SIZE_MAX, so the first search of each kind always runs.
    if (from < noneFrom) {
        const std::size_t at = text_.find(terminator, from);
        if (at != std::u16string_view::npos)
            return at;
        noneFrom = from;
    }
    return text_.size();
}

Node NodeScanner::endTag(std::size_t p)
{
    // The name is cut at the first blank, "/" or ">" before q, so "</a b>" has nameLength 1 and
    // "</>" has 0.
    const std::size_t q = findTerminator(u">", p + 2, noGreaterThanFrom_);
    if (q == text_.size())
        return errorNode(p, "unterminated_tag_syntax", p, "end_tag");
    std::size_t nameEnd = p + 2;
    while (nameEnd < q && !endsTagName(text_[nameEnd]))
        ++nameEnd;
    Node node;
    node.kind = kindEndTag;
    node.offset = p;
    node.length = q + 1 - p;
    node.nameLength = nameEnd - (p + 2);
    return node;
}

// "<?>" ends where it starts: the terminator may share the opening "?".
Node NodeScanner::processingInstruction(std::size_t p)
{
    const std::size_t q = findTerminator(u"?>", p + 1, noPiEndFrom_);
    if (q == text_.size())
        return errorNode(p, "unterminated_tag_syntax", p, "processing_instruction");
    Node node;
    node.kind = kindProcessingInstruction;
    node.offset = p;
    // The length counts both units of "?>": "<?x?>" at 0 finds q = 3 and gives length 5.
    node.length = q + 2 - p;
    return node;
}

// So does "<!-->": the terminator may share the opening "--".
Node NodeScanner::comment(std::size_t p)
{
    const std::size_t n = text_.size();
    // text_[p + 3] can only be read when p + 3 < n. "<!-" at the end is reported as unterminated,
    // while "<!-x" is a comment syntax error.
    if (p + 3 >= n)
        return errorNode(p, "unterminated_tag_syntax", p, "comment");
    if (text_[p + 3] != u'-')
        return errorNode(p, "comment_tag_syntax", p);
    const std::size_t q = findTerminator(u"-->", p + 2, noCommentEndFrom_);
    if (q == n)
        return errorNode(p, "unterminated_tag_syntax", p, "comment");
    Node node;
    node.kind = kindComment;
    node.offset = p;
    node.length = q + 3 - p;
    return node;
}

Node NodeScanner::cdataSection(std::size_t p)
{
    const std::size_t n = text_.size();
    if (p + 3 >= n)
        return errorNode(p, "unterminated_tag_syntax", p, "cdata_section");
    // Only the "C" of "<![CDATA[" is checked, and the search for "]]>" starts right after it, so
    // "<![C]]>" at 0 finds q = 4 and gives length 7.
    if (text_[p + 3] != u'C')
        return errorNode(p, "cdata_section_syntax", p);
    const std::size_t q = findTerminator(u"]]>", p + 4, noCDataEndFrom_);
    if (q == n)
        return errorNode(p, "unterminated_tag_syntax", p, "cdata_section");
    Node node;
    node.kind = kindCData;
    node.offset = p;
    node.length = q + 3 - p;
    return node;
}

} // namespace kadrix::xml
