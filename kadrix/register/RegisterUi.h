#pragma once

#include "register/Messages.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace kadrix::reg {

class Register;

// The register's windows: message boxes, the two modal dialogs and the
// splash window. The library implements it with Qt Widgets; without a
// display it shows nothing and the dialogs end as cancelled.
class RegisterUi : public Messages {
public:
    // Subject dialog; true when it ended with OK (the current subject then
    // holds the entered values).
    virtual bool runSubjectDialog(Register& reg) = 0;
    // Load dialog; its end code: 1 Enter, 2 Cancel, 11 or 12.
    virtual int32_t runLoadDialog(Register& reg) = 0;

    virtual void showSplash(const std::u16string& text) = 0;
    virtual void setSplashText(const std::u16string& text) = 0;
    virtual void hideSplash() = 0;
    // Holds a splash text long enough to be read.
    virtual void hold(std::chrono::milliseconds time) = 0;
};

} // namespace kadrix::reg
