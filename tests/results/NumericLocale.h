#pragma once

#include <clocale>
#include <string>

// Switches LC_NUMERIC for one scope and restores the previous one.
class NumericLocale {
public:
    explicit NumericLocale(const char* name)
        : previous_(std::setlocale(LC_NUMERIC, nullptr))
    {
        active_ = std::setlocale(LC_NUMERIC, name) != nullptr;
    }
    ~NumericLocale() { std::setlocale(LC_NUMERIC, previous_.c_str()); }
    NumericLocale(const NumericLocale&) = delete;
    NumericLocale& operator=(const NumericLocale&) = delete;

    bool active() const { return active_; }

private:
    std::string previous_;
    bool active_ = false;
};

// scripts/test generates this locale; it prints a decimal comma.
inline constexpr const char* kCommaLocale = "sk_SK.UTF-8";
