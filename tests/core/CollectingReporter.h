#pragma once

#include "core/Reporter.h"

#include <string>
#include <vector>

// Keeps every reported message in order.
struct CollectingReporter : qv::core::Reporter {
    std::vector<std::string> messages;
    void report(const std::string& message) override { messages.push_back(message); }
};
