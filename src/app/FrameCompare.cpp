// The frame's part in laying another measurement's attempt under the curve
// graph: the View menu item, the file and attempt the operator picks.
#include "MainFrame.h"

#include "CommandIds.h"
#include "CompareAttemptDlg.h"
#include "OperatorPrompts.h"
#include "SubjectRegister.h"
#include "ThalvimorView.h"

#include "core/Workspace.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>

#include <memory>
#include <optional>
#include <utility>

namespace qv::app {

namespace {

// Force and power tests alike: a skater's attempts of either kind compare.
const QString kMeasurementFilter = QStringLiteral("Measurement Files (*.qvd *.cv2)");

} // namespace

void CMainFrame::addCompareItem()
{
    QAction* compare = actions_.value(cmd::CompareWith);
    compare->setObjectName(QStringLiteral("viewCompare"));
    compare->setCheckable(true);
    if (auto* viewMenu = menuBar()->findChild<QMenu*>(QStringLiteral("viewMenu")))
        viewMenu->addAction(compare);
    connect(compare, &QAction::triggered, this, &CMainFrame::compareWith);
    QAction* fit = actions_.value(cmd::FitAxes);
    fit->setObjectName(QStringLiteral("viewFitAxes"));
    if (auto* viewMenu = menuBar()->findChild<QMenu*>(QStringLiteral("viewMenu")))
        viewMenu->addAction(fit);
    connect(view_, &CThalvimorView::comparisonChanged, compare, &QAction::setChecked);
}

void CMainFrame::compareWith()
{
    if (view_->comparison()) {
        view_->clearComparison();
        return;
    }
    // checked only once an attempt is laid under the graph
    actions_.value(cmd::CompareWith)->setChecked(false);

    // The subject's folder shows the test days; without a subject (or
    // before its first test), the shown measurement's folder.
    QString folder = QString::fromStdString(context_.dataDirectory.string());
    SubjectRegister* subjects = context_.subjectRegister;
    const QString subjectFolder = subjects && subjects->hasValidSubject()
        ? QString::fromStdString(subjects->subjectFolder())
        : QString();
    if (!subjectFolder.isEmpty() && QDir(subjectFolder).exists())
        folder = subjectFolder;
    else if (!lastFilePath_.isEmpty())
        folder = QFileInfo(lastFilePath_).absolutePath();
    const std::optional<QString> chosen = prompts_->openFileName(folder, kMeasurementFilter);
    if (!chosen)
        return;

    auto measurement = std::make_unique<core::Workspace>();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool read = results::readMeasurementFile(
        chosen->toStdString(), *measurement, *prompts_, reader_.legacyCodePage());
    QApplication::restoreOverrideCursor();
    if (!read)
        return;
    const QString fileName = QFileInfo(*chosen).fileName();
    const int32_t attempts = measurement->record.attemptCount;
    if (attempts < 1) {
        prompts_->message(QStringLiteral("%1 holds no attempt to compare with.").arg(fileName));
        return;
    }
    int32_t attempt = 0;
    if (attempts > 1) {
        CompareAttemptDlg dialog(measurement->record, fileName, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        attempt = dialog.attempt();
    }
    view_->compareWith(std::move(measurement), *chosen, attempt);
    view_->showCurveGraph();
}

} // namespace qv::app
