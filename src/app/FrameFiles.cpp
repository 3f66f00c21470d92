#include "MainFrame.h"

#include "MeasurementFlows.h"
#include "OperatorPrompts.h"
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
const QString kNoAttempts
    = QStringLiteral("The measurement holds no attempts, so there is nothing to save.");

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
        if (!flows_->chooseSubject())
            return false;
        subjectValid_ = true;
        showSubject();
    }
    const std::optional<QString> saved
        = flows_->save(flows_->savePlace(lastFilePath_), lastFilePath_);
    if (!saved)
        return false;
    recovery_.drop();
    titleFile_ = *saved;
    showTitle();
    showStatus(QStringLiteral("Saved %1").arg(QFileInfo(*saved).fileName()));
    return true;
}

void CMainFrame::openMeasurement(results::OpenCommand command)
{
    testRunner_->endWithoutSaving(); // a prepared test would record into what is read
    if (!askToSaveFirst())
        return;
    const MeasurementFlows::OpenStart start = flows_->startOpen(command);
    if (start.cancelled)
        return;
    lastFilePath_.clear();
    if (start.subjectChosen)
        subjectValid_ = true;
    const bool read = start.file && openMeasurementFile(*start.file, command, start.subjectFolder);
    if (!read)
        flows_->openFailed(start);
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
    if (context_.subjectRegister) {
        subjectValid_ = flows_->takeSubjectOf(lastFilePath_, subjectFolder);
        updateHistoryCommand();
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
