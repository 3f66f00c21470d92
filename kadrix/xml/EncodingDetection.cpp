/*
 * Finds the encoding a text declares in its markup. That is either the encoding attribute of an
 * XML declaration at offset 0, or the charset of an HTML meta http-equiv Content-Type element.
 * encodingFromText walks the nodes given by NodeScanner and returns empty as soon as no such
 * declaration can follow: on a scanner error, on a first start tag other than html, or at the end
 * of head. attributeValue and charsetOf pick the value out of a tag's markup and compare names
 * with sameIgnoringCase.
 */
#include "xml/XmlEncoding.h"

#include "xml/NodeScanner.h"
#include "xml/TagNames.h"

#include <optional>

namespace kadrix::xml {

namespace {

bool sameIgnoringCase(std::u16string_view a, std::u16string_view b)
{
    return tagNamesEqual(a, b, true);
}

// The value of the attribute `name` in the markup after a tag's name.
std::optional<std::u16string_view> attributeValue(
    std::u16string_view markup, std::u16string_view name)
{
    // Each pass reads one attribute and returns at once if its name matches, so the first match
    // wins. The scan ends at the end of the markup or at a '>', '/' or '?' where a name would
    // start.
    std::size_t i = 0;
    const std::size_t n = markup.size();
    auto skipBlanks = [&] {
        while (i < n && isXmlBlank(markup[i]))
            ++i;
    };
    while (true) {
        skipBlanks();
        if (i >= n || markup[i] == u'>' || markup[i] == u'/' || markup[i] == u'?')
            return std::nullopt;
        std::size_t nameStart = i;
        while (i < n && !isXmlBlank(markup[i]) && markup[i] != u'=' && markup[i] != u'>'
            && markup[i] != u'/')
            ++i;
        std::u16string_view attribute = markup.substr(nameStart, i - nameStart);
        skipBlanks();
        std::u16string_view value;
        // An attribute without '=' keeps an empty value.
        if (i < n && markup[i] == u'=') {
            ++i;
            skipBlanks();
            if (i < n && (markup[i] == u'"' || markup[i] == u'\'')) {
                char16_t quote = markup[i++];
                std::size_t end = markup.find(quote, i);
                // An unclosed quote takes the rest of the markup. i then moves past n, and the
                // next skipBlanks check sees the end.
                if (end == std::u16string_view::npos)
                    end = n;
                value = markup.substr(i, end - i);
                i = end + 1;
            } else {
                std::size_t valueStart = i;
                while (i < n && !isXmlBlank(markup[i]) && markup[i] != u'>')
                    ++i;
                value = markup.substr(valueStart, i - valueStart);
            }
        }
        if (sameIgnoringCase(attribute, name))
            return value;
    }
}

// The name after "charset=" in a Content-Type value; empty when there is none.
std::u16string charsetOf(std::u16string_view content)
{
    // An occurrence of "charset" not followed by '=' is skipped, and the search resumes one
    // position later.
    for (std::size_t at = 0; at + 7 <= content.size(); ++at) {
        if (!sameIgnoringCase(content.substr(at, 7), u"charset"))
            continue;
        std::size_t i = at + 7;
        while (i < content.size() && isXmlBlank(content[i]))
            ++i;
        if (i >= content.size() || content[i] != u'=')
            continue;
        ++i;
        while (i < content.size() && isXmlBlank(content[i]))
            ++i;
        // For "text/html; charset=utf-8" the value starts at the 'u' and runs until endsMatchName
        // accepts a unit or the text ends.
        std::size_t start = i;
        while (i < content.size() && !endsMatchName(content[i]))
            ++i;
        return std::u16string(content.substr(start, i - start));
    }
    return {};
}

} // namespace

std::u16string encodingFromText(std::u16string_view text)
{
    NodeScanner scanner(text);
    bool inHtml = false;
    // Each pass resumes right after the node just read; text and other kinds of node fall through
    // to the default case.
    for (std::size_t p = 0; p < text.size();) {
        Node node = scanner.next(p);
        p = node.offset + node.length;
        std::u16string_view markup = text.substr(node.offset, node.length);
        switch (node.kind) {
        case kindError:
            return {};
        case kindProcessingInstruction: {
            // Only a processing instruction at offset 0 can be the XML declaration; later ones are
            // passed over.
            if (node.offset != 0 || markup.size() < 4)
                break;
            // Drops the two opening and two closing units of the processing instruction's markup.
            std::u16string_view body = markup.substr(2, markup.size() - 4);
            std::size_t target = 0;
            while (target < body.size() && !isXmlBlank(body[target]) && body[target] != u'?')
                ++target;
            if (!sameIgnoringCase(body.substr(0, target), u"xml"))
                break;
            // An XML declaration ends the search either way. One without an encoding attribute
            // gives an empty result.
            return std::u16string(
                attributeValue(body.substr(target), u"encoding").value_or(std::u16string_view {}));
        }
        case kindStartTag: {
            std::u16string_view tag = markup.substr(1, node.nameLength);
            std::u16string_view name = tag.substr(0, matchNameLength(tag));
            // The first start tag decides: anything but html means no meta element is looked for.
            if (!inHtml) {
                if (!sameIgnoringCase(name, u"html"))
                    return {};
                inHtml = true;
                break;
            }
            if (!sameIgnoringCase(name, u"meta"))
                break;
            std::u16string_view attributes = markup.substr(1 + node.nameLength);
            auto equiv = attributeValue(attributes, u"http-equiv");
            // Only a meta element whose http-equiv is Content-Type, in any case, counts; other
            // meta elements are skipped.
            if (!equiv || !sameIgnoringCase(*equiv, u"Content-Type"))
                break;
            return charsetOf(
                attributeValue(attributes, u"content").value_or(std::u16string_view {}));
        }
        case kindEndTag: {
            std::u16string_view tag = markup.substr(2, node.nameLength);
            // Past the end of head, a meta element no longer counts.
            if (sameIgnoringCase(tag.substr(0, matchNameLength(tag)), u"head"))
                return {};
            break;
        }
        default:
            break;
        }
    }
    return {};
}

} // namespace kadrix::xml
