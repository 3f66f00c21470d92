#pragma once

#include "results/FileTypes.h"

#include <QString>

#include <filesystem>
#include <optional>
#include <string>

namespace qv::core {
struct SubjectDetails;
struct Workspace;
} // namespace qv::core

namespace qv::app {

class OperatorPrompts;
class SubjectRegister;

// The rules of saving and opening a measurement, apart from the window:
// which name Save proposes, which folder a subject's files belong in, what
// happens when another station takes the chosen name, which subject an
// opened file belongs to. They talk to the operator through OperatorPrompts
// and to the register through SubjectRegister (none when the lab keeps no
// register), so a test drives them with scripted answers.
class MeasurementFlows {
public:
    MeasurementFlows(core::Workspace& workspace, OperatorPrompts& prompts,
        SubjectRegister* subjects, std::filesystem::path dataDirectory,
        std::string initialFileName);

    // Where Save starts: the subject's dated folder (empty without a
    // register) and the name proposed in it, the name given on the command
    // line or the day's next test; without a register the data folder's
    // next test, or the last file's name once there is one.
    struct SavePlace {
        QString folder;
        QString proposed;
    };
    SavePlace savePlace(const QString& lastFilePath) const;

    // Save from its file dialog on: asks for the name, warns when it lies
    // outside the subject's folder, and writes the file; a name that exists
    // is replaced as the dialog confirmed, any other is only made new, so a
    // file another station saved under it meanwhile is kept and the next
    // free name proposed. `lastFilePath` follows each name chosen. The path
    // written; none when the operator cancelled or the write failed.
    std::optional<QString> save(const SavePlace& place, QString& lastFilePath);

    // Open's start: the register's load dialog, then the file dialog in the
    // chosen subject's folder (else the data folder) for the command's files.
    struct OpenStart {
        bool cancelled = false; // at the load dialog: nothing changed
        // The load dialog made a subject current (its data were asked for).
        bool subjectChosen = false;
        std::string subjectFolder; // that subject's folder
        std::optional<QString> file; // none when the file dialog was cancelled
    };
    OpenStart startOpen(results::OpenCommand command);

    // Open did not read a file: when the load dialog made another subject
    // current, a weighing held from before must not go with that subject's
    // next tests.
    void openFailed(const OpenStart& start);

    // After `path` was read: the register's subject is the one of the
    // file's folder, unless it lies in `subjectFolder` the load dialog
    // chose; the register's details win over the file's, and a file of no
    // subject lends its details to the register. True when the register
    // holds a valid subject then.
    bool takeSubjectOf(const QString& path, const std::string& subjectFolder);

    // The register's subject dialog (Subject Info, or Save without a valid
    // subject); OK takes the register's details. False when cancelled or
    // when the lab keeps no register.
    bool chooseSubject();

    // After the subject's details changed from `before`: a weighing belongs
    // to the skater who stood on the plate, so another subject's tests do
    // not carry it.
    void subjectChanged(const core::SubjectDetails& before);

private:
    core::Workspace& ws_;
    OperatorPrompts& prompts_;
    SubjectRegister* subjects_;
    std::filesystem::path dataDirectory_;
    std::string initialFileName_;
};

} // namespace qv::app
