#pragma once

#include <string>

namespace kadrix::reg {

// Where the register reports a problem to the operator ("Cannot open file:
// subject.xml", "kluby.xml is not created"). The library shows a message box;
// tests record the texts.
class Messages {
public:
    virtual ~Messages() = default;
    virtual void show(const std::u16string& text) = 0;
};

} // namespace kadrix::reg
