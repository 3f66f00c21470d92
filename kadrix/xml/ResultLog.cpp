/*
 * Builds a small XML-like result log in a UTF-16 string, where each entry is an empty element
 * "<event a="v"/>" with values passed through appendEscaped. addResult appends entries until the
 * log grows past resultLogLimit. updateResult edits the first entry with a given name in place, by
 * plain text search rather than parsing.
 */
#include "xml/ResultLog.h"

#include "xml/XmlText.h"

namespace kadrix::xml {

std::u16string asciiText(std::string_view text)
{
    // Each char becomes one UTF-16 unit, so the text is meant to be ASCII.
    return std::u16string(text.begin(), text.end());
}

namespace {

void appendAttribute(std::u16string& out, const LogAttribute& attribute)
{
    out += u' ';
    out.append(attribute.name.begin(), attribute.name.end());
    out += u"=\"";
    appendEscaped(out, attribute.value, true);
    out += u'"';
}

// Offset of the "<" of the first entry named `event`, or npos.
std::size_t findEntry(const std::u16string& log, std::string_view event)
{
    std::u16string opening(1, u'<');
    opening.append(event.begin(), event.end());
    for (std::size_t at = log.find(opening); at != std::u16string::npos;
         at = log.find(opening, at + 1)) {
        std::size_t after = at + opening.size();
        // The unit after the name must be " ", "/" or ">", so a search for "err" skips "<error/>".
        // A match that ends the log is not taken.
        if (after < log.size() && (log[after] == u' ' || log[after] == u'/' || log[after] == u'>'))
            return at;
    }
    return std::u16string::npos;
}

} // namespace

void addResult(
    std::u16string& log, std::string_view event, std::initializer_list<LogAttribute> attributes)
{
    // The check comes before appending, so a log of exactly 999 units still takes one more entry
    // of any length.
    if (resultLogFull(log))
        return;
    log += u'<';
    log.append(event.begin(), event.end());
    for (const LogAttribute& attribute : attributes)
        appendAttribute(log, attribute);
    log += u"/>";
}

void updateResult(
    std::u16string& log, std::string_view event, std::initializer_list<LogAttribute> attributes)
{
    std::size_t at = findEntry(log, event);
    if (at == std::u16string::npos)
        return;
    for (const LogAttribute& attribute : attributes) {
        // The entry's "/>" is found again for each attribute, because the previous replace or
        // insert shifts it. A " name=" match only counts when it lies before that "/>".
        std::size_t end = log.find(u"/>", at);
        if (end == std::u16string::npos)
            return;
        std::u16string key(1, u' ');
        key.append(attribute.name.begin(), attribute.name.end());
        key += u"=\"";
        std::size_t found = log.find(key, at);
        if (found != std::u16string::npos && found < end) {
            std::size_t valueStart = found + key.size();
            std::size_t valueEnd = log.find(u'"', valueStart);
            std::u16string value;
            appendEscaped(value, attribute.value, true);
            log.replace(valueStart, valueEnd - valueStart, value);
        } else {
            std::u16string added;
            appendAttribute(added, attribute);
            log.insert(end, added);
        }
    }
}

} // namespace kadrix::xml
