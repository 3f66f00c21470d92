#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

// Runs one test in UTC so the date row is known; restores TZ after.
class UtcZone {
public:
    UtcZone()
    {
        if (const char* tz = std::getenv("TZ"))
            previous_ = tz;
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
    ~UtcZone()
    {
        if (previous_)
            ::setenv("TZ", previous_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::optional<std::string> previous_;
};
