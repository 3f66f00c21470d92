#include "MainFrame.h"

#include "AboutDlg.h"
#include "CalibDlg.h"
#include "CheckDlg.h"
#include "CommandIds.h"
#include "CommandTable.h"
#include "DialogBar.h"
#include "FolderCheck.h"
#include "ProposedName.h"
#include "PushesMenu.h"
#include "QtOperatorPrompts.h"
#include "RecoveryKeeper.h"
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
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>

namespace qv::app {

namespace {

const QString kNotSaved = QStringLiteral("Data not saved. Save?");
const QString kOutsideFolder
    = QStringLiteral("You are about to store data outside of predefined directory.");
const QString kNameTaken = QStringLiteral(
    "Another station has just saved a file named %1 in this folder; it is kept. Save under "
    "the next free name proposed, or choose another.");

// The same person: a register fills name, sex and age from the subject,
// the program's own dialog takes them as typed.
bool sameSubject(const core::SubjectDetails& a, const core::SubjectDetails& b)
{
    return a.name == b.name && a.sex == b.sex && a.age == b.age;
}

QString dialogFilter(std::string_view filter)
{
    return QString::fromLatin1(filter.data(), qsizetype(filter.size()));
}

} // namespace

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
    if (!context_.prompts)
        ownPrompts_ = std::make_unique<QtOperatorPrompts>(this);
    prompts_ = context_.prompts ? context_.prompts : ownPrompts_.get();
    if (!context_.unitLink)
        ownLink_ = std::make_unique<link::UnitLink>(ws_, link::makeUnitPort({}));
    link::UnitLink& unitLink = context_.unitLink ? *context_.unitLink : *ownLink_;

    setWindowTitle(QStringLiteral("Pendarik - Quorvalenta"));
    setWindowIcon(QIcon(programPicture(64)));
    view_ = new CThalvimorView(ws_, *this, this);
    view_->setPrompts(*prompts_);
    setCentralWidget(view_);
    createMenus();
    createToolBar();
    createStatusBar();
    link_ = &unitLink;
    testRunner_ = std::make_unique<TestRunner>(ws_, unitLink, *this, *view_, recovery_, *prompts_);
    if (context_.simulator)
        simulatorPanel_ = std::make_unique<SimulatorPanel>(*context_.simulator);
    connectCommands();
    updateCommandStates();
    resize(800, 600);
}

CMainFrame::~CMainFrame() = default;

QAction* CMainFrame::createAction(int id)
{
    const CommandInfo* info = findCommand(id);
    auto* action = new QAction(QString::fromLatin1(info->menuText), this);
    if (info->shortcut)
        action->setShortcut(QKeySequence(QString::fromLatin1(info->shortcut)));
    action->setStatusTip(QString::fromLatin1(info->prompt));
    action->setToolTip(QString::fromLatin1(info->tooltip));
    action->setIcon(commandIcon(id));
    action->setIconVisibleInMenu(false);
    actions_.insert(id, action);
    addAction(action); // shortcuts work without a menu item too
    return action;
}

void CMainFrame::createMenus()
{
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
    addExportPdfItem(*popups.value(QStringLiteral("&File")));
    addViewMenu(*menuBar(), *view_);
    addCompareItem();
}

void CMainFrame::createToolBar()
{
    toolBar_ = new QToolBar(QStringLiteral("Toolbar"), this);
    toolBar_->setObjectName(QStringLiteral("toolbar59392"));
    toolBar_->setIconSize(QSize(19, 17));
    for (int id : toolbarLayout()) {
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
    // A prepared test holds the unit, and the steps record into slot 0 of
    // the held measurement's count: offer to save it first.
    testRunner_->endWithoutSaving();
    if (!askToSaveFirst())
        return;
    bool accepted = false;
    {
        CCalibDlg dialog(ws_, *link_, *prompts_, calibrationFields_, this);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    // the held measurement counts no attempts now: nothing is left to save
    ws_.record.dataSaved = 1;
    view_->resetView();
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
    auto on = [this](int id, auto handler) {
        connect(actions_.value(id), &QAction::triggered, this, handler);
    };
    on(cmd::Open, [this] { openMeasurement(results::OpenCommand::Open); });
    on(cmd::OpenPower, [this] { openMeasurement(results::OpenCommand::OpenPower); });
    on(cmd::Save, [this] { saveMeasurement(); });
    on(cmd::SubjectInfo, [this] { subjectInfo(); });
    on(cmd::History, [this] { showHistory(); });
    on(cmd::Perform, [this] { testRunner_->perform(); });
    on(cmd::PowerPerform, [this] { testRunner_->powerPerform(); });
    on(cmd::Calibration, [this] { calibrate(); });
    on(cmd::Check, [this] { check(); });
    on(cmd::Print, [this] { print(); });
    on(cmd::PrintPreview, [this] { printPreview(); });
    on(cmd::PrintSetup, [this] { printSetup(); });
    on(cmd::Exit, [this] { close(); });
    on(cmd::GraphSetup, [this] { graphSetup(); });
    on(cmd::About, [this] { about(); });
    on(cmd::CurveGraph, [this] { view_->showCurveGraph(); });
    on(cmd::Digital, [this] { view_->showDigitalReport(); });
    on(cmd::Summary, [this] { view_->showSummaryReport(); });
    on(cmd::DiagnoseGraph, [this] { view_->showDiagnoseGraph(); });
    on(cmd::PushesReport, [this] { view_->showPushesReport(); });
    connect(this, &CMainFrame::barCommand, this, [this](int id) {
        if (id == cmd::ExportXml)
            exportSpreadsheet();
    });
    connect(this, &CMainFrame::barCommand, testRunner_.get(), &TestRunner::onCommand);
}

bool CMainFrame::runCommand(int id)
{
    QAction* action = actions_.value(id);
    if (id == cmd::ResetView) {
        view_->resetView();
        return true;
    }
    if (!action || !action->isEnabled())
        return false;
    action->trigger();
    return true;
}

void CMainFrame::updateCommandStates()
{
    for (auto it = actions_.cbegin(); it != actions_.cend(); ++it)
        it.value()->setEnabled(commandEnabled(it.key(), ws_.record));
    exportPdfAction_->setEnabled(commandEnabled(cmd::Print, ws_.record));
    updateHistoryCommand();
}

void CMainFrame::showDialogBar(int templateId)
{
    hideDialogBar();
    DialogBar* bar = DialogBar::create(templateId);
    if (!bar)
        return;
    dialogBar_ = bar;
    connect(bar, &DialogBar::commandIssued, view_, &CThalvimorView::onBarCommand);
    connect(bar, &DialogBar::selectionChanged, view_, &CThalvimorView::onBarSelection);
    connect(bar, &DialogBar::commandIssued, this, &CMainFrame::barCommand);
    connect(bar, &DialogBar::selectionChanged, this, &CMainFrame::barSelection);
    barDock_ = new QToolBar(QStringLiteral("Dialog bar"), this);
    barDock_->setObjectName(QString::number(templateId));
    barDock_->setMovable(false);
    barDock_->setFloatable(false);
    barDock_->addWidget(bar);
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, barDock_);
}

void CMainFrame::hideDialogBar()
{
    if (!barDock_)
        return;
    removeToolBarBreak(barDock_);
    removeToolBar(barDock_);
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
    return dialogBar_ ? dialogBar_->selectedIndex(controlId) : -1;
}

void CMainFrame::fillDropDown(int controlId, const QStringList& texts, int selection)
{
    if (dialogBar_)
        dialogBar_->fillDropDown(controlId, texts, selection);
}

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
    // The register starts with no subject: it takes the recovered one, so
    // the save flow's subject dialog offers it instead of blank fields.
    SubjectRegister* subjects = context_.subjectRegister;
    if (subjects && !subjectValid(*subjects))
        subjects->takeOverDetails(ws_.subjectDetails);
    showSubject();
    view_->resetView();
    saveMeasurement();
    view_->showCurveGraph();
    updateCommandStates();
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
        if (outcome == results::NewFileSave::Saved)
            recovery_.drop();
        if (outcome != results::NewFileSave::NameTaken)
            return outcome == results::NewFileSave::Saved;
        prompts_->message(kNameTaken.arg(QFileInfo(lastFilePath_).fileName()));
        proposed = QString::fromStdString(results::nextFreeName(path).string());
    }
}

void CMainFrame::subjectInfo()
{
    const core::SubjectDetails before = ws_.subjectDetails;
    if (SubjectRegister* subjects = context_.subjectRegister) {
        if (subjects->subjectDialog()) {
            subjects->fillDetails(ws_.subjectDetails);
            subjectValid_ = true;
        }
    } else {
        CSubjectDlg dialog(ws_.subjectDetails, *prompts_, this);
        dialog.exec();
    }
    // A weighing belongs to the skater who stood on the plate: the next
    // skater's tests must not carry it.
    if (!sameSubject(before, ws_.subjectDetails))
        ws_.record.bodyWeight = 0.0f;
    showSubject();
    view_->update();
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
    // and stay open when the save does not happen.
    if (ws_.record.dataSaved == 0) {
        if (!prompts_->askYesNo(kNotSaved)) {
            recovery_.drop();
        } else if (!saveMeasurement()) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

void CMainFrame::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!simulatorPanel_ || simulatorPanel_->isVisible())
        return;
    // beside the window's right edge, as far as the screen allows
    simulatorPanel_->adjustSize();
    QPoint place = frameGeometry().topRight() + QPoint(8, 0);
    if (const QScreen* screen = this->screen()) {
        const QRect room = screen->availableGeometry();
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

QPrinter& CMainFrame::printer()
{
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

void CMainFrame::printPage(QPrinter& printer)
{
    QPainter painter(&printer);
    const double pixelsPerMm = printer.resolution() / 25.4;
    const int pages = view_->printPage(painter, pixelsPerMm, 0);
    for (int page = 1; page < pages; ++page) {
        printer.newPage();
        view_->printPage(painter, pixelsPerMm, page);
    }
}

void CMainFrame::print()
{
    QPrintDialog dialog(&printer(), this);
    // every page of the report
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() == QDialog::Accepted)
        printPage(printer());
}

void CMainFrame::printPreview()
{
    QPrintPreviewDialog preview(&printer(), this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
        [this](QPrinter* p) { printPage(*p); });
    preview.exec();
}

void CMainFrame::printSetup()
{
    QPageSetupDialog dialog(&printer(), this);
    dialog.exec();
}

void CMainFrame::graphSetup()
{
    CYaxesDlg dialog(ws_.settings.graphSettings, *prompts_, this);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    view_->repaint();
    // the calibration file keeps the graph settings: a crash must not lose them
    if (accepted && !context_.calibrationPath.empty())
        core::WriteCalibrationFile(context_.calibrationPath, ws_.settings);
}

void CMainFrame::about()
{
    CAboutDlg dialog(this);
    dialog.exec();
}

} // namespace qv::app
