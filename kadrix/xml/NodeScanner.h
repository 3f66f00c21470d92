#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kadrix::xml {

// Node kinds as the parser reads them.
inline constexpr int kindError = -1;
inline constexpr int kindEndTag = 0;
inline constexpr int kindStartTag = 1;
inline constexpr int kindText = 2;
inline constexpr int kindWhiteSpace = 4;
inline constexpr int kindCData = 8;
inline constexpr int kindProcessingInstruction = 16;
inline constexpr int kindComment = 32;
inline constexpr int kindDocumentType = 64;

struct Node {
    int kind = kindText;
    std::size_t offset = 0;
    std::size_t length = 0;
    std::size_t nameLength = 0; // start and end tags: the tag name
    bool emptyElement = false; // start tag closed by "/>"
    const char* error = nullptr; // error nodes: the result entry's name
    const char* unterminated = nullptr; // "unterminated_tag_syntax": the markup that was open
    std::size_t errorOffset = 0; // the "<" that began the faulty markup
};

inline bool isXmlBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// Where a tag name ends (after "<" or "</").
inline bool endsTagName(char16_t c)
{
    return isXmlBlank(c) || c == u'/' || c == u'>';
}

// Where a name ends when element names are matched or searched for.
inline bool endsMatchName(char16_t c)
{
    switch (c) {
    case u' ':
    case u'\t':
    case u'\n':
    case u'\r':
    case u'<':
    case u'>':
    case u'=':
    case u'\\':
    case u'/':
    case u'?':
    case u'!':
    case u'\'':
    case u';':
    case u'"':
        return true;
    default:
        return false;
    }
}

std::size_t matchNameLength(std::u16string_view name);

// Offset of the next "<" at or after `from`, or the text size.
std::size_t findLessThan(std::u16string_view text, std::size_t from);

// Reads the text node by node. Remembers failed searches so that text full of
// unterminated markup is still read in linear time.
class NodeScanner {
public:
    explicit NodeScanner(std::u16string_view text)
        : text_(text)
    {
    }

    // The node starting at `offset` (< text size).
    Node next(std::size_t offset);

private:
    Node textNode(std::size_t p) const;
    Node errorNode(std::size_t p, const char* error, std::size_t errorOffset,
        const char* unterminated = nullptr) const;
    std::size_t findTerminator(
        std::u16string_view terminator, std::size_t from, std::size_t& noneFrom) const;
    Node startTag(std::size_t p);
    Node endTag(std::size_t p);
    Node processingInstruction(std::size_t p);
    Node comment(std::size_t p);
    Node cdataSection(std::size_t p);
    Node documentType(std::size_t p);
    std::size_t runStartTag(std::size_t p, std::size_t& closedQuote, bool mark);
    std::size_t runDocumentType(std::size_t p, std::size_t& badDeclaration, bool mark);
    std::uint8_t* marks();

    std::u16string_view text_;
    // No terminator of the kind begins at or after these offsets.
    std::size_t noGreaterThanFrom_ = SIZE_MAX;
    std::size_t noPiEndFrom_ = SIZE_MAX;
    std::size_t noCommentEndFrom_ = SIZE_MAX;
    std::size_t noCDataEndFrom_ = SIZE_MAX;
    // Per offset and scanner state: a scan from here reaches the end of the text.
    std::vector<std::uint8_t> marks_;
};

} // namespace kadrix::xml
