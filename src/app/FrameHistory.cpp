// The frame's part in the subject's history: the command's state, the
// window, and a measurement opened from the trend.
#include "MainFrame.h"

#include "CommandIds.h"
#include "CommandTable.h"
#include "DialogBar.h"
#include "HistoryWindow.h"
#include "SubjectRegister.h"
#include "TestRunner.h"
#include "ThalvimorView.h"

#include "core/Workspace.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>

namespace qv::app {

HistoryWindow* CMainFrame::historyWindow() const
{
    return history_;
}

bool CMainFrame::subjectValid(SubjectRegister& subjects)
{
    subjectValid_ = subjects.hasValidSubject();
    updateHistoryCommand();
    return subjectValid_;
}

void CMainFrame::updateHistoryCommand()
{
    if (QAction* history = actions_.value(cmd::History))
        history->setEnabled(
            commandEnabled(cmd::History, ws_.record) && context_.subjectRegister && subjectValid_);
}

void CMainFrame::showHistory()
{
    SubjectRegister* subjects = context_.subjectRegister;
    if (!subjects || !subjectValid_)
        return;
    if (!history_) {
        history_ = new HistoryWindow(*prompts_, this);
        connect(history_, &HistoryWindow::attemptChosen, this, &CMainFrame::openFromHistory);
    }
    core::SubjectDetails subject;
    subjects->fillDetails(subject);
    history_->read(subjects->subjectFolder(), subject.name, view_->pushMarks().detection(),
        context_.historyCachePath);
    history_->show();
    history_->raise();
    history_->activateWindow();
}

bool CMainFrame::openFromHistory(const QString& path, int attempt)
{
    // Open waits for a running test to end; so does a dot
    if (!commandEnabled(cmd::Open, ws_.record))
        return false;
    const bool held = !titleFile_.isEmpty() && ws_.record.resultsReady
        && QFileInfo(titleFile_) == QFileInfo(path);
    if (!held) {
        // the path File > Open takes once the file is chosen
        testRunner_->endWithoutSaving();
        if (!askToSaveFirst())
            return false;
        const results::OpenCommand command
            = QFileInfo(path).suffix().compare(QLatin1String("cv2"), Qt::CaseInsensitive) == 0
            ? results::OpenCommand::OpenPower
            : results::OpenCommand::Open;
        if (!openMeasurementFile(path, command))
            return false;
    }
    // a view without the attempts' list shows the curve graph's
    auto attempts = [this] {
        return dialogBar_ ? qobject_cast<QComboBox*>(dialogBar_->control(cmd::Repetition))
                          : nullptr;
    };
    if (!attempts())
        view_->showCurveGraph();
    // chosen as in the attempt list
    if (QComboBox* list = attempts(); list && attempt >= 0 && attempt < list->count()) {
        list->setCurrentIndex(attempt);
        emit list->activated(attempt);
    }
    // the operator looks at the attempt in the main window
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    return true;
}

} // namespace qv::app
