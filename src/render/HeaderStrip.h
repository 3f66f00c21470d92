#pragma once

#include "Surface.h"

#include <cstdint>
#include <string>

namespace qv::render {

struct HeaderStripInput {
    int32_t selectedAttempt = 0;
    std::string subjectName;
    int32_t testDateTime = 0;

    bool operator==(const HeaderStripInput&) const = default;
};

// Attempt number, subject name and test date in a framed strip.
void drawHeaderStrip(Surface& surface, const Rect& rect, const HeaderStripInput& input);

} // namespace qv::render
