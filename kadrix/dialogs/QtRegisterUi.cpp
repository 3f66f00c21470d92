/*
 * Carries out the register's messages, dialogs and splash with Qt Widgets when the process runs a
 * QApplication; otherwise it writes to the standard error stream or does nothing. At most one
 * splash window exists at a time. It is held through a QPointer that clears when the window is
 * deleted, so text and hold calls after hiding do nothing.
 */
#include "dialogs/QtRegisterUi.h"

#include "dialogs/KadrixDlg.h"
#include "dialogs/LogoBitmap.h"
#include "dialogs/QtText.h"
#include "dialogs/nLoadDlg.h"
#include "register/TextConvert.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <thread>

namespace kadrix::dialogs {

QtRegisterUi::~QtRegisterUi()
{
    delete splash_.data();
}

void setUpRegisterSplash(CSplashScreenEx& splash, const QString& text)
{
    splash.create(nullptr, text, 0,
        CSplashScreenEx::FadeIn | CSplashScreenEx::FadeOut | CSplashScreenEx::DropShadow
            | CSplashScreenEx::CenterOnScreen);
    splash.setBitmap(logoBitmap(), logoTransparentColor);
    splash.setTextFont(QStringLiteral("Impact"), 10);
    splash.setTextRect(QRect(10, 220, 300, 30)); // left 10, top 220, right 310, bottom 250
    splash.setTextColor(QColor(255, 0, 0));
    splash.setTextFormat(Qt::AlignCenter | Qt::TextSingleLine);
}

bool QtRegisterUi::hasWindows()
{
    // A QCoreApplication, a QGuiApplication without widgets, or no application object at all
    // counts as headless.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

void QtRegisterUi::show(const std::u16string& text)
{
    if (!hasWindows()) {
        std::fprintf(stderr, "kadrix: %s\n", reg::toNarrow(text).c_str());
        return;
    }
    // titled as the program's own messages: the operator knows no library
    QMessageBox box(QMessageBox::Warning, QApplication::applicationName(), qText(text),
        QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

bool QtRegisterUi::ask(const std::u16string& text, const std::u16string& question)
{
    if (!hasWindows()) {
        // Headless, the question is printed together with the answer taken, and the call returns
        // false, as No would.
        std::fprintf(stderr, "kadrix: %s (%s No)\n", reg::toNarrow(text).c_str(),
            reg::toNarrow(question).c_str());
        return false;
    }
    QMessageBox box(QMessageBox::Question, QApplication::applicationName(), qText(text),
        QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    box.setInformativeText(qText(question));
    // No is the default, so Enter without a choice declines.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

bool QtRegisterUi::runSubjectDialog(reg::Register& reg)
{
    if (!hasWindows())
        return false;
    KadrixDlg dialog(reg, *this, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

int32_t QtRegisterUi::runLoadDialog(reg::Register& reg)
{
    // Headless, the load dialog ends with the dialog's own Cancel code, 2.
    if (!hasWindows())
        return nLoadDlg::cancelCode;
    nLoadDlg dialog(reg, *this, QApplication::activeWindow());
    return dialog.exec();
}

void QtRegisterUi::showSplash(const std::u16string& text)
{
    if (!hasWindows())
        return;
    // Any splash still open is replaced; deleting through a null QPointer does nothing.
    delete splash_.data();
    splash_ = new CSplashScreenEx;
    setUpRegisterSplash(*splash_, qText(text));
    splash_->showSplash();
}

void QtRegisterUi::setSplashText(const std::u16string& text)
{
    if (splash_)
        splash_->setText(qText(text));
}

void QtRegisterUi::hideSplash()
{
    if (!splash_)
        return;
    splash_->hideSplash();
    // Deleting clears splash_, so setSplashText and hold do nothing until the next showSplash.
    delete splash_.data();
}

void QtRegisterUi::hold(std::chrono::milliseconds time)
{
    if (splash_) // only a text on screen is worth waiting for
        std::this_thread::sleep_for(time);
}

} // namespace kadrix::dialogs
