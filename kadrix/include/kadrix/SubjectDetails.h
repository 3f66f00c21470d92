#pragma once

#include <cstdint>
#include <string>

namespace kadrix {

// The caller's record of the tested subject, fields in the designed order;
// narrow (UTF-8) for the A functions, wide (UTF-16) for the W functions.
template <typename Text> struct BasicSubjectDetails {
    Text name {};
    int32_t sex = 0; // 0 female, 1 male (-1 none chosen)
    int32_t age = 0; // years
    int32_t height = 0; // cm
    int32_t weight = 0; // kg
    Text comment1 {};
    Text comment2 {};
    Text comment3 {};

    bool operator==(const BasicSubjectDetails&) const = default;
};

using SubjectDetailsA = BasicSubjectDetails<std::string>;
using SubjectDetailsW = BasicSubjectDetails<std::u16string>;

} // namespace kadrix
