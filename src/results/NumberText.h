#pragma once

#include <cstdint>
#include <string>

namespace qv::results {

// Numbers as printf writes them with "%*d" and "%*.*f", in the decimal mark
// of the LC_NUMERIC locale in force when the object is made (the program
// sets the user's at start), except that a value shown as zero has no minus
// sign: "-0.0 %" would read as a fall or a side. One object serves a whole
// table, so the locale is looked up once.
class NumberText {
public:
    NumberText();

    // "%*.*f" of `value`, `precision` 0..60; "0.0", never "-0.0".
    std::string fixed(double value, int width, int precision) const;
    void appendFixed(std::string& out, double value, int width, int precision) const;

    // "%*d" (or "%*lld") of `value`.
    static std::string integer(int64_t value, int width = 0);
    static void appendInteger(std::string& out, int64_t value, int width = 0);

private:
    std::string point_;
};

// One number in the current locale: NumberText().fixed(...).
std::string fixedText(double value, int width, int precision);
// NumberText::integer(...).
std::string integerText(int64_t value, int width = 0);

} // namespace qv::results
