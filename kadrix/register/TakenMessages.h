#pragma once

#include "register/Register.h"

namespace kadrix::reg {

// Takes a register's messages for one step instead of showing them; the
// first is the step's answer. Questions are answered no: a script keeps
// what another station wrote.
class TakenMessages : public Messages {
public:
    explicit TakenMessages(Register& reg)
        : reg_(reg)
        , shown_(reg.messages)
    {
        reg_.messages = this;
    }
    ~TakenMessages() override { reg_.messages = shown_; }
    TakenMessages(const TakenMessages&) = delete;
    TakenMessages& operator=(const TakenMessages&) = delete;

    void show(const std::u16string& text) override
    {
        if (first.empty())
            first = text;
    }
    bool ask(const std::u16string& text, const std::u16string&) override
    {
        show(text);
        return false;
    }

    std::u16string first;

private:
    Register& reg_;
    Messages* shown_;
};

} // namespace kadrix::reg
