#pragma once

#include <cstdint>
#include <string>

namespace qv::results {

// `testDateTime` in local time as "%d.%m.%Y  at  %H:%M:%S", e.g.
// "07.03.2011  at  14:05:09".
std::string testDateText(int32_t testDateTime);

// `testDateTime` in local time through a strftime pattern; empty when the
// conversion fails.
std::string testDateText(int32_t testDateTime, const char* pattern);

} // namespace qv::results
