#pragma once

// The program's QSettings kept out of the user's while a test or a picture
// tool runs: an INI file in a folder of the test's own.

#include <QSettings>
#include <QString>
#include <QTemporaryDir>

// Points the program's settings at `folder` from now on.
inline void sandboxSettings(const QString& folder)
{
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}

// The settings in a temporary folder for as long as this lives.
class SettingsSandbox {
public:
    SettingsSandbox() { sandboxSettings(dir_.path()); }
    SettingsSandbox(const SettingsSandbox&) = delete;
    SettingsSandbox& operator=(const SettingsSandbox&) = delete;

    bool isValid() const { return dir_.isValid(); }

private:
    QTemporaryDir dir_;
};
