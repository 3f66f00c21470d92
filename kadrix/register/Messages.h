#pragma once

#include <string>

namespace kadrix::reg {

// Where the register reports a problem to the operator ("Cannot open file:
// subject.xml", "kluby.xml is not created") and asks before it replaces
// what another station wrote. The library shows message boxes; tests record
// the texts and script the answers.
class Messages {
public:
    virtual ~Messages() = default;
    virtual void show(const std::u16string& text) = 0;
    // `text` followed by a question with Yes and No; true for Yes.
    virtual bool ask(const std::u16string& text, const std::u16string& question) = 0;
};

} // namespace kadrix::reg
