#pragma once

#include "dialogs/CSplashScreenEx.h"
#include "register/RegisterUi.h"

#include <QPointer>

namespace kadrix::dialogs {

// The splash window as the register shows it during initialisation: the
// logo centred on the screen, fading in and out, with a drop shadow and a
// red status line.
void setUpRegisterSplash(CSplashScreenEx& splash, const QString& text);

// The register's windows in Qt Widgets. They need a QApplication: without
// one (a headless tool) messages go to the standard error stream, the
// dialogs end as cancelled and no splash window is shown.
class QtRegisterUi : public reg::RegisterUi {
public:
    ~QtRegisterUi() override;

    void show(const std::u16string& text) override;
    bool ask(const std::u16string& text, const std::u16string& question) override;
    bool runSubjectDialog(reg::Register& reg) override;
    int32_t runLoadDialog(reg::Register& reg) override;
    void showSplash(const std::u16string& text) override;
    void setSplashText(const std::u16string& text) override;
    void hideSplash() override;
    void hold(std::chrono::milliseconds time) override;

    static bool hasWindows();

private:
    QPointer<CSplashScreenEx> splash_;
};

} // namespace kadrix::dialogs
