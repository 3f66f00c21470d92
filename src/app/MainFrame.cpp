/*
 * The main window joins the workspace to the view, menus, toolbar, status bar and test runner.
 * Prompts and the unit link come from the `FrameContext` when it gives them; otherwise the frame
 * makes and owns its own. Each command id in the command table gets a `QAction`, and
 * `connectCommands` links each one to its handler. `updateCommandStates` enables them from the
 * workspace's record. A dialog bar can be docked under the toolbar; its commands reach the view,
 * this frame and the test runner.
 */
#include "MainFrame.h"

#include "AboutDlg.h"
#include "AthleteMenu.h"
#include "CalibDlg.h"
#include "CheckDlg.h"
#include "CommandIds.h"
#include "CommandTable.h"
#include "DialogBar.h"
#include "MeasurementFlows.h"
#include "PushesMenu.h"
#include "QtOperatorPrompts.h"
#include "RecoveryKeeper.h"
#include "ReportPrinting.h"
#include "SimulatorPanel.h"
#include "SubjectDlg.h"
#include "SubjectRegister.h"
#include "TestRunner.h"
#include "ThalvimorView.h"
#include "ToolbarIcons.h"
#include "YaxesDlg.h"

#include "core/CalibrationFile.h"
#include "core/Workspace.h"
#include "link/UnitChoice.h"
#include "link/UnitLink.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>

namespace qv::app {

// An empty context: the frame's own prompts and unit link, and no subject register.
CMainFrame::CMainFrame(core::Workspace& workspace, QWidget* parent)
    : CMainFrame(workspace, FrameContext {}, parent)
{
}

CMainFrame::CMainFrame(core::Workspace& workspace, const FrameContext& context, QWidget* parent)
    : QMainWindow(parent)
    , ws_(workspace)
    , context_(context)
    , recovery_(workspace, context.recoveryPath)
    , subjectValid_(context.subjectChosen)
{
    // Owned prompts are made only when the context gives none; `prompts_` then points at one or
    // the other.
    if (!context_.prompts)
        ownPrompts_ = std::make_unique<QtOperatorPrompts>(this);
    prompts_ = context_.prompts ? context_.prompts : ownPrompts_.get();
    flows_ = std::make_unique<MeasurementFlows>(
        ws_, *prompts_, context_.subjectRegister, context_.dataDirectory, context_.initialFileName);
    // The same for the unit link: a port made from empty settings.
    if (!context_.unitLink)
        ownLink_ = std::make_unique<link::UnitLink>(ws_, link::makeUnitPort({}));
    link::UnitLink& unitLink = context_.unitLink ? *context_.unitLink : *ownLink_;

    showTitle();
    setWindowIcon(QIcon(programPicture(64)));
    view_ = new CThalvimorView(ws_, *this, this);
    // Pages are drawn by the view, so printing follows what it shows.
    printing_ = std::make_unique<ReportPrinting>(
        this, [this](QPainter& painter, double pixelsPerMm, int page) {
            return view_->printPage(painter, pixelsPerMm, page);
        });
    view_->setPrompts(*prompts_);
    setCentralWidget(view_);
    createMenus();
    createToolBar();
    createStatusBar();
    link_ = &unitLink;
    // Needs `view_` and `recovery_`, so it comes after them. `connectCommands` below uses it, so
    // it must come first.
    testRunner_ = std::make_unique<TestRunner>(ws_, unitLink, *this, *view_, recovery_, *prompts_);
    if (context_.simulator)
        simulatorPanel_ = std::make_unique<SimulatorPanel>(*context_.simulator);
    // With no register, or no valid subject yet, the keeper gets an empty folder.
    recovery_.setSubjectFolderSource([this] {
        SubjectRegister* subjects = context_.subjectRegister;
        return subjects && subjectValid_ ? subjects->subjectFolder() : std::string();
    });
    // Needs the actions `createMenus` made; an id with no action would connect from a null sender.
    connectCommands();
    updateCommandStates();
    resize(800, 600);
}

CMainFrame::~CMainFrame() = default;

QAction* CMainFrame::createAction(int id)
{
    // The ids come from `commandTable()` in `createMenus`.
    const CommandInfo* info = findCommand(id);
    auto* action = new QAction(QString::fromLatin1(info->menuText), this);
    if (info->shortcut)
        action->setShortcut(QKeySequence(QString::fromLatin1(info->shortcut)));
    action->setStatusTip(QString::fromLatin1(info->prompt));
    action->setToolTip(QString::fromLatin1(info->tooltip));
    action->setIcon(commandIcon(id));
    action->setIconVisibleInMenu(false);
    actions_.insert(id, action);
    // Added to the window too, so a command without a menu item keeps its shortcut.
    addAction(action); // shortcuts work without a menu item too
    return action;
}

void CMainFrame::createMenus()
{
    // Menus are made when their title is first met, so the menu bar follows the table's order.
    QMap<QString, QMenu*> popups;
    for (const CommandInfo& info : commandTable()) {
        QAction* action = createAction(info.id);
        if (!info.popup)
            continue;
        const QString popup = QString::fromLatin1(info.popup);
        if (!popups.contains(popup))
            popups.insert(popup, menuBar()->addMenu(popup));
        QMenu* menu = popups.value(popup);
        if (info.id == cmd::Print || info.id == cmd::Exit)
            menu->addSeparator();
        menu->addAction(action);
    }
    // Expects the table to have put a command in a "&File" popup.
    addExportPdfItem(*popups.value(QStringLiteral("&File")));
    addViewMenu(*menuBar(), *view_);
    addCompareItem();
    addAthleteItems(*this, ws_);
}

void CMainFrame::createToolBar()
{
    toolBar_ = new QToolBar(QStringLiteral("Toolbar"), this);
    toolBar_->setObjectName(QStringLiteral("toolbar59392"));
    toolBar_->setIconSize(QSize(19, 17));
    for (int id : toolbarLayout()) {
        // In the layout, 0 stands for a separator.
        if (id == 0)
            toolBar_->addSeparator();
        else
            toolBar_->addAction(actions_.value(id));
    }
    addToolBar(Qt::TopToolBarArea, toolBar_);
}

void CMainFrame::createStatusBar()
{
    messagePane_ = new QLabel(QStringLiteral("Ready"), this);
    messagePane_->setObjectName(QStringLiteral("messagePane"));
    statusBar()->addWidget(messagePane_, 1);
    subjectPane_ = new QLabel(this);
    subjectPane_->setObjectName(QStringLiteral("subjectPane"));
    subjectPane_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    statusBar()->addPermanentWidget(subjectPane_);
    showSubject();
    if (context_.simulatedUnit) {
        auto* simulated = new QLabel(QStringLiteral("Simulated measuring unit"), this);
        simulated->setObjectName(QStringLiteral("simulatedUnit"));
        simulated->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        statusBar()->addPermanentWidget(simulated);
    }
    // Shown greyed, as fixed labels.
    for (const char* indicator : { "CAP", "NUM", "SCRL" }) {
        auto* label = new QLabel(QString::fromLatin1(indicator), this);
        label->setEnabled(false);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        statusBar()->addPermanentWidget(label);
    }
}

void CMainFrame::showSubject()
{
    const std::string& name = ws_.subjectDetails.name;
    subjectPane_->setText(
        name.empty() ? QStringLiteral("No subject") : QString::fromStdString(name));
    updateHistoryCommand();
    showTitle();
}

// With no file, the title is the two program name strings. With a file, it is the file name, then
// the subject's name if there is one, then the program name, joined by " - ".
void CMainFrame::showTitle()
{
    QStringList parts;
    if (titleFile_.isEmpty()) {
        parts << QStringLiteral("Pendarik");
    } else {
        parts << QFileInfo(titleFile_).fileName();
        if (!ws_.subjectDetails.name.empty())
            parts << QString::fromStdString(ws_.subjectDetails.name);
    }
    parts << QStringLiteral("Quorvalenta");
    setWindowTitle(parts.join(QStringLiteral(" - ")));
}

void CMainFrame::forgetLastFilePath()
{
    // Also clears the title's file, so the title goes back to the program names.
    lastFilePath_.clear();
    titleFile_.clear();
    showTitle();
}

void CMainFrame::showReady()
{
    statusBar()->clearMessage();
    messagePane_->setText(QStringLiteral("Ready"));
}

void CMainFrame::showStatus(const QString& text)
{
    // in the pane, not as a passing message: a pointer over the toolbar
    // would wipe that
    statusBar()->clearMessage();
    messagePane_->setText(text);
}

void CMainFrame::calibrate()
{
    // A prepared test holds the unit. The steps record into the calibration
    // store, so the shown measurement, saved or not, stays as it is.
    testRunner_->endWithoutSaving();
    bool accepted = false;
    {
        CCalibDlg dialog(ws_, *link_, *prompts_, calibrationFields_, this);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    view_->update();
    // Written only on accept, and only when a calibration path was given.
    if (accepted && !context_.calibrationPath.empty())
        core::WriteCalibrationFile(context_.calibrationPath, ws_.settings);
}

void CMainFrame::check()
{
    testRunner_->endWithoutSaving(); // a prepared test would keep the unit
    CCheckDlg dialog(ws_, *link_, *prompts_, this);
    dialog.exec();
}

void CMainFrame::connectCommands()
{
    // Connects the action for `id` to a handler, with this frame as receiver.
    auto on = [this](int id, auto handler) {
        connect(actions_.value(id), &QAction::triggered, this, handler);
    };
    on(cmd::Open, [this] { openMeasurement(results::OpenCommand::Open); });
    on(cmd::OpenPower, [this] { openMeasurement(results::OpenCommand::OpenPower); });
    on(cmd::Save, [this] { saveCommand(); });
    on(cmd::SubjectInfo, [this] { subjectInfo(); });
    on(cmd::History, [this] { showHistory(); });
    on(cmd::Perform, [this] { testRunner_->perform(); });
    on(cmd::PowerPerform, [this] { testRunner_->powerPerform(); });
    on(cmd::Calibration, [this] { calibrate(); });
    on(cmd::Check, [this] { check(); });
    on(cmd::Print, [this] { printing_->print(); });
    on(cmd::PrintPreview, [this] { printing_->preview(); });
    on(cmd::PrintSetup, [this] { printing_->setup(); });
    on(cmd::Exit, [this] { close(); });
    on(cmd::GraphSetup, [this] { graphSetup(); });
    on(cmd::FitAxes, [this] { fitAxes(); });
    on(cmd::About, [this] { about(); });
    on(cmd::CurveGraph, [this] { view_->showCurveGraph(); });
    on(cmd::Digital, [this] { view_->showDigitalReport(); });
    on(cmd::Summary, [this] { view_->showSummaryReport(); });
    on(cmd::DiagnoseGraph, [this] { view_->showDiagnoseGraph(); });
    on(cmd::PushesReport, [this] { view_->showPushesReport(); });
    // The frame handles only spreadsheet export from the bar. Every bar command also goes to the
    // test runner.
    connect(this, &CMainFrame::barCommand, this, [this](int id) {
        if (id == cmd::ExportXml)
            exportSpreadsheet();
    });
    connect(this, &CMainFrame::barCommand, testRunner_.get(), &TestRunner::onCommand);
}

bool CMainFrame::runCommand(int id)
{
    QAction* action = actions_.value(id);
    // Handled directly, whether or not it has an action.
    if (id == cmd::ResetView) {
        view_->resetView();
        return true;
    }
    // An unknown or disabled command does nothing and returns false.
    if (!action || !action->isEnabled())
        return false;
    action->trigger();
    return true;
}

void CMainFrame::updateCommandStates()
{
    for (auto it = actions_.cbegin(); it != actions_.cend(); ++it)
        it.value()->setEnabled(commandEnabled(it.key(), ws_.record));
    // Export to PDF is enabled whenever Print is.
    exportPdfAction_->setEnabled(commandEnabled(cmd::Print, ws_.record));
    updateHistoryCommand();
}

void CMainFrame::showDialogBar(int templateId)
{
    // Only one bar at a time: the old one is removed first.
    hideDialogBar();
    DialogBar* bar = DialogBar::create(templateId);
    // If `create` returns null for this template, no bar is shown.
    if (!bar)
        return;
    dialogBar_ = bar;
    // The view gets the bar's signals directly. The frame passes commands on as `barCommand` and
    // selections as `barSelection`.
    connect(bar, &DialogBar::commandIssued, view_, &CThalvimorView::onBarCommand);
    connect(bar, &DialogBar::selectionChanged, view_, &CThalvimorView::onBarSelection);
    connect(bar, &DialogBar::commandIssued, this, &CMainFrame::barCommand);
    connect(bar, &DialogBar::selectionChanged, this, &CMainFrame::barSelection);
    barDock_ = new QToolBar(QStringLiteral("Dialog bar"), this);
    barDock_->setObjectName(QString::number(templateId));
    barDock_->setMovable(false);
    barDock_->setFloatable(false);
    barDock_->addWidget(bar);
    // The break puts the bar on a row of its own under the toolbar.
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, barDock_);
}

void CMainFrame::hideDialogBar()
{
    if (!barDock_)
        return;
    removeToolBarBreak(barDock_);
    removeToolBar(barDock_);
    // Deleting the dock also deletes the bar inside it, so `dialogBar_` is cleared too.
    delete barDock_;
    barDock_ = nullptr;
    dialogBar_ = nullptr;
}

void CMainFrame::showBarControl(int controlId, bool visible)
{
    if (dialogBar_)
        dialogBar_->showControl(controlId, visible);
}

int CMainFrame::selectedIndex(int controlId) const
{
    // -1 when no bar is shown.
    return dialogBar_ ? dialogBar_->selectedIndex(controlId) : -1;
}

void CMainFrame::fillDropDown(int controlId, const QStringList& texts, int selection)
{
    if (dialogBar_)
        dialogBar_->fillDropDown(controlId, texts, selection);
}

void CMainFrame::subjectInfo()
{
    // The old details go to `subjectChanged` so it can compare them with the new ones.
    const core::SubjectDetails before = ws_.subjectDetails;
    if (context_.subjectRegister) {
        // Only a chosen subject sets `subjectValid_`; a cancelled choice leaves it as it was.
        if (flows_->chooseSubject())
            subjectValid_ = true;
    } else {
        // Without a register, the dialog edits `ws_.subjectDetails` directly.
        CSubjectDlg dialog(ws_.subjectDetails, *prompts_, this);
        dialog.exec();
    }
    flows_->subjectChanged(before);
    showSubject();
    view_->update();
}

void CMainFrame::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Placed only on the first show, or after the panel was hidden.
    if (!simulatorPanel_ || simulatorPanel_->isVisible())
        return;
    // beside the window's right edge, as far as the screen allows
    simulatorPanel_->adjustSize();
    QPoint place = frameGeometry().topRight() + QPoint(8, 0);
    if (const QScreen* screen = this->screen()) {
        const QRect room = screen->availableGeometry();
        // The panel's left edge is kept between the screen's left and its right minus the panel's
        // width. Example: screen right 1919, panel width 300, frame right 1800. Then 1808 becomes
        // min(1808, 1619) = 1619.
        place.setX(
            std::max(room.left(), std::min(place.x(), room.right() - simulatorPanel_->width())));
    }
    simulatorPanel_->move(place);
    simulatorPanel_->show();
}

void CMainFrame::hideEvent(QHideEvent* event)
{
    if (simulatorPanel_)
        simulatorPanel_->hide();
    QMainWindow::hideEvent(event);
}

void CMainFrame::graphSetup()
{
    CYaxesDlg dialog(ws_.settings.graphSettings, *prompts_, this);
    // Accepted settings are repainted and written to the calibration file; otherwise the view is
    // only repainted.
    if (dialog.exec() == QDialog::Accepted)
        keepGraphSettings();
    else
        view_->repaint();
}

void CMainFrame::fitAxes()
{
    // the curve graph shows what is fitted
    if (view_->displayMode() != DisplayMode::CurveGraph)
        view_->showCurveGraph();
    // If nothing was fitted, the settings are not kept and no status is shown.
    if (!view_->fitAxes())
        return;
    keepGraphSettings();
    // The status numbers the attempt as `selectedAttempt() + 1`.
    showStatus(QStringLiteral("Axes fitted to attempt %1").arg(view_->selectedAttempt() + 1));
}

void CMainFrame::keepGraphSettings()
{
    // Repaints with the new settings before writing them.
    view_->repaint();
    // the calibration file keeps the graph settings: a crash must not lose them
    if (!context_.calibrationPath.empty())
        core::WriteCalibrationFile(context_.calibrationPath, ws_.settings);
}

void CMainFrame::about()
{
    CAboutDlg dialog(this);
    dialog.exec();
}

} // namespace qv::app
