#pragma once

#include <cstdint>
#include <limits>
#include <optional>

class QLineEdit;

namespace qv::app {

class OperatorPrompts;

struct IntegerRange {
    int32_t min = std::numeric_limits<int32_t>::min();
    int32_t max = std::numeric_limits<int32_t>::max();
};

// The value of `edit` when it is a whole number within `range`; otherwise
// the operator is told what to enter ("Please enter an integer between 5
// and 260.", or "Please enter an integer." without a range) and the field
// is selected.
std::optional<int32_t> validatedInteger(
    QLineEdit* edit, IntegerRange range, OperatorPrompts& prompts);

} // namespace qv::app
