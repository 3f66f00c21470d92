#pragma once

// The ranges a subject's numbers must keep, one table for the subject
// dialog and for tools entering subjects without it.

#include <cstdint>

namespace kadrix {

struct SubjectRange {
    const char* field; // as the dialog labels it
    int32_t lowest;
    int32_t highest;
};

// kg and cm a person can have; 0 where it was not measured.
inline constexpr SubjectRange weightRange { "Weight (kg)", 0, 200 };
inline constexpr SubjectRange heightRange { "Height (cm)", 0, 300 };
// The subject's folder is named after the birth year, so it must be one:
// from this year back to 1900.
inline constexpr int32_t lowestBirthYear = 1900;

} // namespace kadrix
