/*
 * Turns a loaded document's result log and text into the first problem to report. The log is read
 * as a run of "<name attr="value" .../>" entries. firstProblem splits each entry into a LogEntry,
 * returns a file error as it stands, maps parser entries to a reason through reasonFor, and turns
 * the entry's offset into a line with lineAt. Without such an entry, an index holding only the
 * document and then a bare "&" found by bareAmpersand are the remaining problems.
 */
#include "xml/XmlProblem.h"

#include "xml/NodeScanner.h"
#include "xml/XmlEncoding.h"
#include "xml/XmlText.h"

#include <algorithm>
#include <string_view>

namespace kadrix::xml {

namespace {

// Views into the log: the entry's name, and the rest up to "/>", with each attribute led by a
// space.
struct LogEntry {
    std::u16string_view name;
    std::u16string_view attributes;
};

// The value of `name` in an entry's attributes, unescaped.
std::u16string attribute(std::u16string_view attributes, std::u16string_view name)
{
    // The leading space and the trailing `="` keep the key from matching a longer name; "offset"
    // does not match inside "offset2".
    const std::u16string key = u" " + std::u16string(name) + u"=\"";
    const std::size_t at = attributes.find(key);
    if (at == std::u16string_view::npos)
        return {};
    const std::size_t from = at + key.size();
    // With no closing quote, the value runs to the end.
    const std::size_t to = attributes.find(u'"', from);
    std::u16string value;
    appendUnescaped(value, attributes.substr(from, to - from));
    return value;
}

std::size_t offsetOf(std::u16string_view attributes)
{
    std::size_t offset = 0;
    for (const char16_t c : attribute(attributes, u"offset")) {
        if (c < u'0' || c > u'9')
            break;
        offset = offset * 10 + (c - u'0');
    }
    return offset;
}

std::size_t lineAt(std::u16string_view text, std::size_t offset)
{
    offset = std::min(offset, text.size());
    return 1
        + static_cast<std::size_t>(std::count(text.begin(), text.begin() + long(offset), u'\n'));
}

// The operator's reason for a parser entry, empty for entries that are no
// fault (the reader's steps).
std::u16string reasonFor(const LogEntry& entry)
{
    const std::u16string tag = attribute(entry.attributes, u"tagname");
    if (entry.name == u"unended_start_tag")
        return u"<" + tag + u"> is never closed (the file may be cut short)";
    if (entry.name == u"lone_end_tag")
        return u"</" + tag + u"> closes no element";
    if (entry.name == u"unterminated_tag_syntax")
        return u"markup is cut short (no closing >)";
    if (entry.name == u"root_has_sibling")
        return u"more than one root element";
    // Every other parser error whose name ends in _syntax gets this one reason.
    if (entry.name.ends_with(u"_syntax"))
        return u"malformed markup";
    return {};
}

// The first "&" in text that begins no reference the engine knows.
std::optional<std::size_t> bareAmpersand(std::u16string_view text)
{
    NodeScanner scanner(text);
    for (std::size_t p = 0; p < text.size();) {
        const Node node = scanner.next(p);
        if (node.kind == kindText) {
            const std::u16string_view content = text.substr(node.offset, node.length);
            for (std::size_t amp = content.find(u'&'); amp != content.npos;
                 amp = content.find(u'&', amp + 1)) {
                // The candidate runs from the "&" to the next ";" in this text node, or to the
                // node's end.
                const std::size_t end = content.find(u';', amp);
                // An unknown reference stays as it was written.
                const std::u16string_view reference = end == content.npos
                    ? content.substr(amp)
                    : content.substr(amp, end - amp + 1);
                std::u16string decoded;
                appendUnescaped(decoded, reference);
                // Unescaping leaves an unknown reference untouched, so an unchanged candidate is
                // no reference: "Beta & Co" gives "& Co", which stays the same.
                if (decoded == reference)
                    return node.offset + amp;
            }
        }
        // Always advances by at least one character, even on a node of length zero.
        p = std::max(node.offset + node.length, p + 1);
    }
    return std::nullopt;
}

} // namespace

std::optional<XmlProblem> firstProblem(const XmlDocument& document)
{
    const std::u16string_view log = document.resultLog();
    const std::u16string_view text = document.text();
    // Each "<" in the log starts an entry; entries are taken in log order, so the first one with a
    // reason wins.
    for (std::size_t at = log.find(u'<'); at != log.npos; at = log.find(u'<', at + 1)) {
        const std::size_t end = log.find(u"/>", at);
        const std::u16string_view whole = log.substr(at + 1, end - at - 1);
        const std::size_t nameEnd = std::min(whole.find(u' '), whole.size());
        const LogEntry entry { whole.substr(0, nameEnd), whole.substr(nameEnd) };
        if (entry.name == u"file_error") {
            const std::u16string number = attribute(entry.attributes, u"n");
            int error = 0;
            for (const char16_t c : number)
                error = error * 10 + (c - u'0');
            return XmlProblem { 0, attribute(entry.attributes, u"msg"), error };
        }
        const std::u16string reason = reasonFor(entry);
        if (reason.empty())
            continue;
        std::size_t offset = offsetOf(entry.attributes);
        if (entry.name == u"root_has_sibling") // where the second one starts
            offset = document.entry(document.entry(document.entry(0).firstChild).nextSibling).start;
        return XmlProblem { lineAt(text, offset), reason };
    }
    // Having only entry 0 means no element was found; the problem is then put on the last line.
    if (document.entryCount() < 2)
        return XmlProblem { lineAt(text, text.size()),
            text.empty() ? u"the file is empty" : u"no element" };
    // A bare "&" is checked last, after every log entry and the element count.
    if (const std::optional<std::size_t> amp = bareAmpersand(text))
        return XmlProblem { lineAt(text, *amp), u"a bare & (written as &amp; in XML)" };
    return std::nullopt;
}

} // namespace kadrix::xml
