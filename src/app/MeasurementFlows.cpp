/*
 * Carries out Save's and Open's steps on the workspace's record, asking the operator through
 * OperatorPrompts and, when one is given, the subject register. savePlace picks the folder and the
 * proposed name, and save keeps asking from there until a file is written, the operator cancels or
 * a write fails. startOpen runs the load dialog and then the file dialog. After a read,
 * takeSubjectOf settles whose file it is, while openFailed and subjectChanged drop a held body
 * weight when the subject may have changed.
 */
#include "MeasurementFlows.h"

#include "FolderCheck.h"
#include "OperatorPrompts.h"
#include "ProposedName.h"
#include "SubjectRegister.h"

#include "results/MeasurementFile.h"

#include "core/Workspace.h"

#include <QDir>
#include <QFileInfo>

namespace qv::app {

namespace {

// Shown once a name outside the subject's dated folder is chosen; the save still goes on.
const QString kOutsideFolder
    = QStringLiteral("You are about to store data outside of predefined directory.");
// %1 takes the chosen file's name alone, without its folder.
const QString kNameTaken = QStringLiteral(
    "Another station has just saved a file named %1 in this folder; it is kept. Save under "
    "the next free name proposed, or choose another.");

// The same person: a register fills name, sex and age from the subject,
// the program's own dialog takes them as typed.
bool sameSubject(const core::SubjectDetails& a, const core::SubjectDetails& b)
{
    // Only name, sex and age are compared, so any other detail may differ and the body weight is
    // still kept.
    return a.name == b.name && a.sex == b.sex && a.age == b.age;
}

QString dialogFilter(std::string_view filter)
{
    // The size is passed because a string_view need not end in a null; the bytes are read as
    // Latin-1.
    return QString::fromLatin1(filter.data(), qsizetype(filter.size()));
}

} // namespace

MeasurementFlows::MeasurementFlows(core::Workspace& workspace, OperatorPrompts& prompts,
    SubjectRegister* subjects, std::filesystem::path dataDirectory, std::string initialFileName)
    : ws_(workspace)
    , prompts_(prompts)
    , subjects_(subjects)
    , dataDirectory_(std::move(dataDirectory))
    , initialFileName_(std::move(initialFileName))
{
}

MeasurementFlows::SavePlace MeasurementFlows::savePlace(const QString& lastFilePath) const
{
    const QString extension
        = dialogFilter(results::saveFileType(ws_.record.powerTest).defaultExtension);
    // With a register the folder follows the test's date and time, and a command-line name wins
    // over the day's next test name.
    if (subjects_) {
        const QString folder
            = QString::fromStdString(subjects_->dataFolder(ws_.record.testDateTime));
        const QString name = initialFileName_.empty() ? nextTestName(folder, extension)
                                                      : QString::fromStdString(initialFileName_);
        return { folder, QDir(folder).filePath(name) };
    }
    // Before any save or open without a register, the folder stays empty, so save never warns
    // about it.
    if (lastFilePath.isEmpty()) {
        const QString dataFolder = QString::fromStdString(dataDirectory_.string());
        return { {}, QDir(dataFolder).filePath(nextTestName(dataFolder, extension)) };
    }
    // std::filesystem's operator/ gives back the right side when it is absolute, so a full last
    // path is kept as it is.
    return { {}, QString::fromStdString((dataDirectory_ / lastFilePath.toStdString()).string()) };
}

std::optional<QString> MeasurementFlows::save(const SavePlace& place, QString& lastFilePath)
{
    const results::FileType& type = results::saveFileType(ws_.record.powerTest);
    QString proposed = place.proposed;
    for (;;) {
        const auto chosen = prompts_.saveFileName(
            proposed, dialogFilter(type.nameFilter), dialogFilter(type.defaultExtension.substr(1)));
        if (!chosen)
            return std::nullopt;
        // Set before writing, so the chosen name is remembered even when the write fails or the
        // name proves taken.
        lastFilePath = *chosen;
        if (subjects_ && !liesInFolder(lastFilePath, place.folder))
            prompts_.message(kOutsideFolder);
        const std::filesystem::path path = lastFilePath.toStdString();
        // An existing name was confirmed for replacing in the dialog and is overwritten; any other
        // goes through writeNewMeasurementFile, which can also answer that the name was taken
        // meanwhile.
        const results::NewFileSave outcome = QFileInfo::exists(lastFilePath)
            ? (results::writeMeasurementFile(path, ws_, prompts_) ? results::NewFileSave::Saved
                                                                  : results::NewFileSave::Failed)
            : results::writeNewMeasurementFile(path, ws_, prompts_);
        if (outcome == results::NewFileSave::Saved)
            return lastFilePath;
        if (outcome == results::NewFileSave::Failed)
            return std::nullopt;
        // Name taken: the operator is told, and the next pass proposes the next free name.
        prompts_.message(kNameTaken.arg(QFileInfo(lastFilePath).fileName()));
        proposed = QString::fromStdString(results::nextFreeName(path).string());
    }
}

MeasurementFlows::OpenStart MeasurementFlows::startOpen(results::OpenCommand command)
{
    OpenStart start;
    if (subjects_) {
        const int32_t loaded = subjects_->loadDialog();
        // Cancelling here returns before the file dialog, with every other field left at its
        // default.
        if (loaded == SubjectRegister::kLoadCancelled) {
            start.cancelled = true;
            return start;
        }
        // Only kLoadSubjectData makes a subject current; other answers go on to the file dialog in
        // the data folder.
        if (loaded == SubjectRegister::kLoadSubjectData) {
            start.subjectChosen = true;
            start.subjectFolder = subjects_->subjectFolder();
        }
    }
    const QString folder = QString::fromStdString(
        start.subjectFolder.empty() ? dataDirectory_.string() : start.subjectFolder);
    start.file
        = prompts_.openFileName(folder, dialogFilter(results::openFileType(command).nameFilter));
    return start;
}

void MeasurementFlows::openFailed(const OpenStart& start)
{
    // The weight is dropped only when the load dialog made a subject current.
    if (start.subjectChosen)
        ws_.record.bodyWeight = 0.0f;
}

bool MeasurementFlows::takeSubjectOf(const QString& path, const std::string& subjectFolder)
{
    // Without a register the details read from the file stay as they are.
    if (!subjects_)
        return false;
    // Old data are selected by their folder too, so a subject still current
    // from earlier never lends its name to another subject's file.
    if (subjectFolder.empty() || !beginsWithFolder(path, QString::fromStdString(subjectFolder)))
        subjects_->selectByPath(path.toStdString());
    // A valid subject's details overwrite the workspace's; otherwise the file's details are handed
    // to the register.
    const bool valid = subjects_->hasValidSubject();
    if (valid)
        subjects_->fillDetails(ws_.subjectDetails);
    else
        subjects_->takeOverDetails(ws_.subjectDetails);
    return valid;
}

bool MeasurementFlows::chooseSubject()
{
    // Without a register no dialog is shown; a cancelled dialog leaves the details untouched.
    if (!subjects_ || !subjects_->subjectDialog())
        return false;
    subjects_->fillDetails(ws_.subjectDetails);
    return true;
}

void MeasurementFlows::subjectChanged(const core::SubjectDetails& before)
{
    // For example, the same name and sex with age 20 before and 21 now count as another subject.
    if (!sameSubject(before, ws_.subjectDetails))
        ws_.record.bodyWeight = 0.0f;
}

} // namespace qv::app
