#pragma once

#include <cstdint>
#include <string>

namespace qv::core {

// The subject of the held measurement. Texts are the locale's 8-bit
// text (UTF-8).
struct SubjectDetails {
    std::string name;
    int32_t sex = -1; // 0 female, 1 male, -1 none chosen
    int32_t age = 0; // years
    int32_t height = 0; // cm
    int32_t weight = 0; // kg
    std::string comment1;
    std::string comment2;
    std::string comment3;

    bool operator==(const SubjectDetails&) const = default;
};

} // namespace qv::core
