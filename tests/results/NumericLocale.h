#pragma once

#include <clocale>
#include <locale.h>

// Switches LC_NUMERIC for one scope on this thread only: the process's other
// threads (Qt Test's watchdog, a link's reader) never see the locale change.
class NumericLocale {
public:
    explicit NumericLocale(const char* name)
    {
        const locale_t base = ::duplocale(::uselocale(nullptr));
        if (!base)
            return;
        locale_ = ::newlocale(LC_NUMERIC_MASK, name, base);
        if (!locale_) {
            ::freelocale(base);
            return;
        }
        previous_ = ::uselocale(locale_);
    }
    ~NumericLocale()
    {
        if (!locale_)
            return;
        ::uselocale(previous_);
        ::freelocale(locale_);
    }
    NumericLocale(const NumericLocale&) = delete;
    NumericLocale& operator=(const NumericLocale&) = delete;

    bool active() const { return locale_ != nullptr; }

private:
    locale_t locale_ = nullptr;
    locale_t previous_ = nullptr;
};

// scripts/test generates this locale; it prints a decimal comma.
inline constexpr const char* kCommaLocale = "sk_SK.UTF-8";
