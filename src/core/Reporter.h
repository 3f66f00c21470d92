#pragma once

#include <string>

namespace qv::core {

// Where GUI-free code sends the messages the operator must see (shown as
// message boxes by the program, collected by tests).
class Reporter {
public:
    virtual ~Reporter() = default;
    virtual void report(const std::string& message) = 0;
};

} // namespace qv::core
