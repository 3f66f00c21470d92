#include "MainFrame.h"

#include "FolderCheck.h"
#include "OperatorPrompts.h"
#include "ProposedName.h"
#include "RecoveryKeeper.h"
#include "SubjectRegister.h"
#include "TestRunner.h"
#include "ThalvimorView.h"

#include "core/Workspace.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>

namespace qv::app {

namespace {

const QString kNotSaved = QStringLiteral("Data not saved. Save?");
const QString kOutsideFolder
    = QStringLiteral("You are about to store data outside of predefined directory.");
const QString kNoAttempts
    = QStringLiteral("The measurement holds no attempts, so there is nothing to save.");
const QString kNameTaken = QStringLiteral(
    "Another station has just saved a file named %1 in this folder; it is kept. Save under "
    "the next free name proposed, or choose another.");

QString dialogFilter(std::string_view filter)
{
    return QString::fromLatin1(filter.data(), qsizetype(filter.size()));
}

} // namespace

bool CMainFrame::askToSaveFirst()
{
    if (ws_.record.dataSaved != 0)
        return true;
    if (prompts_->askYesNo(kNotSaved))
        return saveMeasurement();
    recovery_.drop(); // given up
    return true;
}

void CMainFrame::offerRecovery()
{
    if (!recovery_.offer(*prompts_, reader_))
        return;
    // held as after EXIT: unsaved, offered for saving, then shown
    ws_.record.resultsReady = 1;
    ws_.record.dataSaved = 0;
    // The register starts with no subject: it takes the register subject
    // the recording was made for, where it still is one; otherwise the
    // recovered details, so the save flow's subject dialog offers them
    // instead of blank fields.
    SubjectRegister* subjects = context_.subjectRegister;
    if (subjects && !subjectValid(*subjects)) {
        if (!recovery_.restoredSubjectFolder().empty())
            subjects->selectByPath(recovery_.restoredSubjectFolder());
        if (!subjectValid(*subjects))
            subjects->takeOverDetails(ws_.subjectDetails);
    }
    showSubject();
    view_->resetView();
    saveMeasurement();
    view_->showCurveGraph();
    updateCommandStates();
}

void CMainFrame::saveCommand()
{
    // a file without attempts would only be left out of the subject's history
    if (ws_.record.attemptCount.load(std::memory_order_acquire) < 1) {
        prompts_->message(kNoAttempts);
        return;
    }
    saveMeasurement();
}

bool CMainFrame::saveMeasurement()
{
    SubjectRegister* subjects = context_.subjectRegister;
    if (subjects && !subjectValid(*subjects)) {
        if (!subjects->subjectDialog())
            return false;
        subjects->fillDetails(ws_.subjectDetails);
        subjectValid_ = true;
        showSubject();
    }
    const results::FileType& type = results::saveFileType(ws_.record.powerTest);
    QString folder;
    QString proposed;
    // Without a name given, the day's next test is proposed, so a save
    // does not start with typing.
    const QString extension = dialogFilter(type.defaultExtension);
    if (subjects) {
        folder = QString::fromStdString(subjects->dataFolder(ws_.record.testDateTime));
        const std::string& given = context_.initialFileName;
        proposed = QDir(folder).filePath(
            given.empty() ? nextTestName(folder, extension) : QString::fromStdString(given));
    } else if (lastFilePath_.isEmpty()) {
        const QString dataFolder = QString::fromStdString(context_.dataDirectory.string());
        proposed = QDir(dataFolder).filePath(nextTestName(dataFolder, extension));
    } else {
        proposed = QString::fromStdString(
            (context_.dataDirectory / lastFilePath_.toStdString()).string());
    }
    for (;;) {
        const auto chosen = prompts_->saveFileName(
            proposed, dialogFilter(type.nameFilter), dialogFilter(type.defaultExtension.substr(1)));
        if (!chosen)
            return false;
        lastFilePath_ = *chosen;
        if (subjects && !liesInFolder(lastFilePath_, folder))
            prompts_->message(kOutsideFolder);
        // Replacing a file is what the operator confirmed in the dialog;
        // any other name is saved only as a new file, so a measurement that
        // another station saved under it meanwhile is never overwritten.
        const std::filesystem::path path = lastFilePath_.toStdString();
        const results::NewFileSave outcome = QFileInfo::exists(lastFilePath_)
            ? (results::writeMeasurementFile(path, ws_, *prompts_) ? results::NewFileSave::Saved
                                                                   : results::NewFileSave::Failed)
            : results::writeNewMeasurementFile(path, ws_, *prompts_);
        if (outcome == results::NewFileSave::Saved) {
            recovery_.drop();
            titleFile_ = lastFilePath_;
            showTitle();
            showStatus(QStringLiteral("Saved %1").arg(QFileInfo(lastFilePath_).fileName()));
        }
        if (outcome != results::NewFileSave::NameTaken)
            return outcome == results::NewFileSave::Saved;
        prompts_->message(kNameTaken.arg(QFileInfo(lastFilePath_).fileName()));
        proposed = QString::fromStdString(results::nextFreeName(path).string());
    }
}

void CMainFrame::openMeasurement(results::OpenCommand command)
{
    testRunner_->endWithoutSaving(); // a prepared test would record into what is read
    if (!askToSaveFirst())
        return;
    SubjectRegister* subjects = context_.subjectRegister;
    int32_t loadResult = SubjectRegister::kLoadCancelled;
    if (subjects) {
        loadResult = subjects->loadDialog();
        if (loadResult == SubjectRegister::kLoadCancelled)
            return;
    }
    lastFilePath_.clear();
    std::string subjectFolder;
    if (subjects && loadResult == SubjectRegister::kLoadSubjectData) {
        subjectFolder = subjects->subjectFolder();
        subjectValid_ = true;
    }
    const QString folder = subjectFolder.empty()
        ? QString::fromStdString(context_.dataDirectory.string())
        : QString::fromStdString(subjectFolder);
    const results::FileType& type = results::openFileType(command);
    const auto chosen = prompts_->openFileName(folder, dialogFilter(type.nameFilter));
    const bool read = chosen && openMeasurementFile(*chosen, command, subjectFolder);
    // The load dialog may have made another subject current: a weighing
    // held from before must not go with that subject's next tests.
    if (!read && loadResult == SubjectRegister::kLoadSubjectData)
        ws_.record.bodyWeight = 0.0f;
    updateHistoryCommand(); // the load dialog may have chosen a subject
}

bool CMainFrame::openMeasurementFile(
    const QString& path, results::OpenCommand command, const std::string& subjectFolder)
{
    lastFilePath_ = path;
    auto& record = ws_.record;
    record.powerTest = results::powerTestBeforeRead(command);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool read = reader_.read(lastFilePath_.toStdString(), ws_, *prompts_);
    QApplication::restoreOverrideCursor();
    if (!read) {
        updateCommandStates(); // the power flag is the command's now
        return false;
    }
    if (SubjectRegister* subjects = context_.subjectRegister) {
        // The subject of the file's folder, unless it is the one the load
        // dialog chose; the register's details win over the file's. Old data
        // are selected by their folder too, so a subject still current from
        // earlier never lends its name to another subject's file.
        if (subjectFolder.empty()
            || !beginsWithFolder(lastFilePath_, QString::fromStdString(subjectFolder)))
            subjects->selectByPath(lastFilePath_.toStdString());
        if (subjectValid(*subjects))
            subjects->fillDetails(ws_.subjectDetails);
        else
            subjects->takeOverDetails(ws_.subjectDetails);
    }
    record.powerTest = results::powerTestAfterRead(command);
    record.resultsReady = 1;
    titleFile_ = lastFilePath_;
    showSubject();
    view_->resetView();
    view_->showCurveGraph();
    updateCommandStates();
    return true;
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // the reader must not outlive the window's answer
    testRunner_->endWithoutSaving();
    // Closing would lose a recording that was never saved: offer to save it
    // and stay open on Cancel or when the save does not happen.
    if (ws_.record.dataSaved == 0) {
        switch (prompts_->askYesNoCancel(kNotSaved)) {
        case OperatorPrompts::Choice::No:
            recovery_.drop();
            break;
        case OperatorPrompts::Choice::Yes:
            if (saveMeasurement())
                break;
            [[fallthrough]];
        case OperatorPrompts::Choice::Cancel:
            event->ignore();
            return;
        }
    }
    event->accept();
}

} // namespace qv::app
