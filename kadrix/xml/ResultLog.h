#pragma once

#include "xml/XmlText.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace kadrix::xml {

// Entries are not added once the log is longer than this.
inline constexpr std::size_t resultLogLimit = 999;

struct LogAttribute {
    std::string_view name;
    std::u16string value;
};

std::u16string asciiText(std::string_view text);

inline bool resultLogFull(const std::u16string& log)
{
    return log.size() > resultLogLimit;
}

// Appends <event a="v" .../>, attributes in the given order, values escaped.
void addResult(std::u16string& log, std::string_view event,
    std::initializer_list<LogAttribute> attributes = {});

// Sets the attributes on the first existing entry named `event` (replacing a
// value or inserting the attribute before "/>"); nothing when there is none.
void updateResult(
    std::u16string& log, std::string_view event, std::initializer_list<LogAttribute> attributes);

} // namespace kadrix::xml
