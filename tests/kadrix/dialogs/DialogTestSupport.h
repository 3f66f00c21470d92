#pragma once

#include "register/Register.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

namespace kadrix::dialogs::test {

class RecordingMessages : public reg::Messages {
public:
    void show(const std::u16string& text) override { shown << QString::fromStdU16String(text); }
    // Keeps what another station wrote.
    bool ask(const std::u16string& text, const std::u16string&) override
    {
        shown << QString::fromStdU16String(text);
        return false;
    }
    QStringList shown;
};

// A register over a fresh data directory.
struct TestRegister {
    TestRegister()
    {
        reg.dataRoot = directory.path().toStdU16String();
        reg.applicationFolder = u"QUORVALENTA";
    }

    // Saves a subject as the subject dialog's OK does; `withData` also makes
    // its dated data folder.
    void addSubject(const reg::SubjectInfo& subject, bool withData)
    {
        reg.currentSubject = subject;
        reg.saveSubject();
        if (withData)
            reg.dataName(1238155200);
        reg.currentSubject = {};
        reg.subjectValid = false;
    }

    QTemporaryDir directory;
    RecordingMessages messages;
    reg::Register reg { messages };
};

} // namespace kadrix::dialogs::test
