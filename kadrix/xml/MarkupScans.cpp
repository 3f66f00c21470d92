#include "xml/NodeScanner.h"

// The two scans that can run far without finding their end: start tags (a
// ">" inside quotes does not count) and document types (nested declarations
// with their quotes). A scan that reaches the end of the text marks every
// offset and state it passed, so later scans through the same state stop
// there at once and broken text stays linear.

namespace kadrix::xml {

namespace {

constexpr std::size_t notFound = SIZE_MAX;

// Scanner states kept in the marks: four inside a start tag, four inside a
// document type.
constexpr int startTagStates = 0;
constexpr int documentTypeStates = 4;

} // namespace

std::uint8_t* NodeScanner::marks()
{
    if (marks_.empty())
        marks_.assign(text_.size(), 0);
    return marks_.data();
}

std::size_t NodeScanner::runStartTag(std::size_t p, std::size_t& closedQuote, bool mark)
{
    const char16_t* s = text_.data();
    const std::size_t n = text_.size();
    std::uint8_t* m = marks_.empty() ? nullptr : marks_.data();
    int state = 0; // 0 plain, 1 after "=", 2 in '...', 3 in "..."
    for (std::size_t q = p + 1; q < n; ++q) {
        if (m != nullptr) {
            auto bit = static_cast<std::uint8_t>(1u << (startTagStates + state));
            if ((m[q] & bit) != 0)
                return notFound;
            if (mark)
                m[q] |= bit;
        }
        char16_t c = s[q];
        if (state >= 2) {
            if (c == (state == 2 ? u'\'' : u'"')) {
                state = 0;
                closedQuote = q;
            }
            continue;
        }
        if (c == u'>')
            return q;
        if (c == u'=')
            state = 1;
        else if (state == 1 && !isXmlBlank(c))
            state = c == u'\'' ? 2 : c == u'"' ? 3 : 0;
    }
    return notFound;
}

Node NodeScanner::startTag(std::size_t p)
{
    std::size_t closedQuote = notFound;
    std::size_t q = runStartTag(p, closedQuote, false);
    if (q == notFound) {
        // Remember where this scan went so that later scans through the same
        // states stop at once.
        marks();
        runStartTag(p, closedQuote, true);
        return errorNode(p, "unterminated_tag_syntax", p, "start_tag");
    }
    // The name ends at the latest at the closing ">"; looking further would
    // make text full of "<a<a<a" quadratic.
    std::size_t nameEnd = p + 1;
    while (nameEnd < q && !endsTagName(text_[nameEnd]))
        ++nameEnd;
    Node node;
    node.kind = kindStartTag;
    node.offset = p;
    node.length = q + 1 - p;
    node.nameLength = nameEnd - (p + 1);
    node.emptyElement = text_[q - 1] == u'/'
        && (q - 1 == nameEnd || isXmlBlank(text_[q - 2]) || closedQuote == q - 2);
    return node;
}

std::size_t NodeScanner::runDocumentType(std::size_t p, std::size_t& badDeclaration, bool mark)
{
    const char16_t* s = text_.data();
    const std::size_t n = text_.size();
    std::uint8_t* m = marks_.empty() ? nullptr : marks_.data();
    int state = 0; // 0 outside declarations, 1 in one, 2 in its '...', 3 in its "..."
    for (std::size_t q = p + 3; q < n; ++q) {
        if (m != nullptr) {
            auto bit = static_cast<std::uint8_t>(1u << (documentTypeStates + state));
            if ((m[q] & bit) != 0)
                return notFound;
            if (mark)
                m[q] |= bit;
        }
        char16_t c = s[q];
        switch (state) {
        case 0:
            if (c == u'>')
                return q;
            if (c == u'<' && q + 1 < n && s[q + 1] == u'!') {
                if (q + 2 >= n)
                    return notFound;
                char16_t kind = s[q + 2];
                if (kind != u'E' && kind != u'A' && kind != u'N') {
                    badDeclaration = q;
                    return notFound;
                }
                state = 1;
                q += 2;
            }
            break;
        case 1:
            if (c == u'\'')
                state = 2;
            else if (c == u'"')
                state = 3;
            else if (c == u'>')
                state = 0;
            break;
        default:
            if (c == (state == 2 ? u'\'' : u'"'))
                state = 1;
            break;
        }
    }
    return notFound;
}

Node NodeScanner::documentType(std::size_t p)
{
    std::size_t badDeclaration = notFound;
    std::size_t q = runDocumentType(p, badDeclaration, false);
    if (badDeclaration != notFound)
        return errorNode(p, "doctype_tag_syntax", badDeclaration);
    if (q == notFound) {
        marks();
        runDocumentType(p, badDeclaration, true);
        return errorNode(p, "unterminated_tag_syntax", p, "document_type");
    }
    Node node;
    node.kind = kindDocumentType;
    node.offset = p;
    node.length = q + 1 - p;
    return node;
}

} // namespace kadrix::xml
