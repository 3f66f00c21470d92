#pragma once

#include "CalibrationFields.h"
#include "RecoveryKeeper.h"
#include "TestHost.h"

#include "results/FileTypes.h"
#include "results/MeasurementFile.h"

#include <QMainWindow>
#include <QMap>
#include <QPointer>

#include <filesystem>
#include <memory>
#include <string>

class QAction;
class QLabel;
class QMenu;
class QToolBar;

namespace qv::core {
struct Workspace;
}

namespace qv::link {
class SimulatedUnit;
class UnitLink;
} // namespace qv::link

namespace qv::app {

class CThalvimorView;
class DialogBar;
class HistoryWindow;
class TestRunner;
class OperatorPrompts;
class QtOperatorPrompts;
class MeasurementFlows;
class ReportPrinting;
class SimulatorPanel;
class SubjectRegister;

// What the frame needs from start-up.
struct FrameContext {
    std::filesystem::path dataDirectory;
    // The file name the save dialog proposes (from the command line).
    std::string initialFileName;
    // The subject register; null when the lab keeps none, and the frame
    // then asks for the subject with its own dialog.
    SubjectRegister* subjectRegister = nullptr;
    // Dialogs and messages; the frame's own Qt prompts when null.
    OperatorPrompts* prompts = nullptr;
    // The measuring unit; the frame looks for one itself when null.
    link::UnitLink* unitLink = nullptr;
    // The unit is the simulator: the window says so.
    bool simulatedUnit = false;
    // The simulated unit itself, for its control panel; null otherwise.
    link::SimulatedUnit* simulator = nullptr;
    // Where an accepted calibration is written.
    std::filesystem::path calibrationPath;
    // Where an unsaved recording is kept against a crash; none when empty.
    std::filesystem::path recoveryPath;
    // Where the history keeps the results of files it has read; nothing is
    // kept when empty.
    std::filesystem::path historyCachePath;
    // The register already holds a valid subject (chosen at start-up).
    bool subjectChosen = false;
};

// The program's main window: menu, toolbar, status bar, one dialog bar at
// a time and the view.
class CMainFrame : public QMainWindow, public TestHost {
    Q_OBJECT
public:
    explicit CMainFrame(core::Workspace& workspace, QWidget* parent = nullptr);
    CMainFrame(core::Workspace& workspace, const FrameContext& context, QWidget* parent = nullptr);
    ~CMainFrame() override;

    CThalvimorView* view() const { return view_; }
    DialogBar* dialogBar() const { return dialogBar_; }
    QAction* commandAction(int id) const { return actions_.value(id); }
    // Issues a command as a menu item would: only when it is enabled.
    bool runCommand(int id);
    // Enables and disables the commands by the record's flags; whatever
    // changes the flags calls it.
    void updateCommandStates() override;
    const QString& lastFilePath() const { return lastFilePath_; }
    const TestRunner& testRunner() const { return *testRunner_; }
    // The simulated unit's panel, a window beside this one; null on a real unit.
    SimulatorPanel* simulatorPanel() const { return simulatorPanel_.get(); }

    void showDialogBar(int templateId) override;
    void hideDialogBar() override;
    void showBarControl(int controlId, bool visible) override;
    int selectedIndex(int controlId) const override;
    void fillDropDown(int controlId, const QStringList& texts, int selection) override;
    void fillNumberedDropDown(
        int controlId, const QString& prefix, int count, int selection) override;

    // Save (32781); true when the file was written.
    bool saveMeasurement() override;
    // Open (57601) and Open Power (32824).
    void openMeasurement(results::OpenCommand command);
    // The open flow from the chosen file on: read, subject, curve graph.
    // `subjectFolder` is the folder the load dialog's subject offered
    // (empty when none); true when the file was read.
    bool openMeasurementFile(
        const QString& path, results::OpenCommand command, const std::string& subjectFolder = {});
    // Subject Info (32771).
    void subjectInfo();
    // Subject > History: the current subject's measurements and their trend.
    void showHistory();
    HistoryWindow* historyWindow() const;
    // A measurement of the history at `attempt` (from 0) in the main window,
    // brought to the front: opened as Open does unless it is the one held;
    // true when it is shown.
    bool openFromHistory(const QString& path, int attempt);
    // "Data not saved. Save?" when the record holds unsaved data; Yes saves.
    // False when the operator wanted the data saved and they were not: the
    // operation that would replace them stops.
    bool askToSaveFirst() override;
    // At start: a recording left unsaved by a crash is offered back.
    void offerRecovery();
    // The status bar's subject pane follows the held subject.
    void showSubject();
    // File > Save: refused, with a message, while no attempt is held.
    void saveCommand();
    // The title bar: the measurement's file and subject once it has a
    // file, "Pendarik" for a new one.
    void showTitle();
    void showStatus(const QString& text) override;

signals:
    // A button or drop-down list of whichever dialog bar is shown; the
    // view's own controls reach the view as well.
    void barCommand(int id);
    void barSelection(int id, int index);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void forgetLastFilePath() override;
    void showReady() override;
    void createMenus();
    void createToolBar();
    void createStatusBar();
    void calibrate();
    void check();
    QAction* createAction(int id);
    void connectCommands();
    void addExportPdfItem(QMenu& fileMenu);
    // "Export PDF...": the printed page filed as PDF.
    void exportPdf();
    // Export xml (32812): noname.xml in the data folder, opened in the
    // spreadsheet program.
    void exportSpreadsheet();
    void graphSetup();
    // View > Fit axes: the shown quantities' axes to the curve graph's
    // attempt, stored as Graph setup's OK stores them.
    void fitAxes();
    // New axis settings on the view and in the calibration file.
    void keepGraphSettings();
    // View > Compare with... (FrameCompare.cpp): another measurement's
    // attempt laid under the curve graph, or none again.
    void addCompareItem();
    void compareWith();
    void about();
    // History is there only for a valid subject of the register. Its state
    // follows what the flows learn of the subject, so that refreshing it
    // never adds a call to the register's designed sequences.
    void updateHistoryCommand();
    bool subjectValid(SubjectRegister& subjects);

    core::Workspace& ws_;
    FrameContext context_;
    RecoveryKeeper recovery_;
    std::unique_ptr<QtOperatorPrompts> ownPrompts_;
    OperatorPrompts* prompts_;
    std::unique_ptr<MeasurementFlows> flows_; // Save's and Open's rules
    CThalvimorView* view_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QLabel* messagePane_ = nullptr;
    QLabel* subjectPane_ = nullptr;
    QToolBar* barDock_ = nullptr;
    DialogBar* dialogBar_ = nullptr;
    QMap<int, QAction*> actions_;
    QString lastFilePath_;
    QString titleFile_; // the file the held measurement was read from or saved as
    results::MeasurementFileReader reader_;
    std::unique_ptr<ReportPrinting> printing_; // the view's report on paper
    QAction* exportPdfAction_ = nullptr;
    std::unique_ptr<link::UnitLink> ownLink_;
    link::UnitLink* link_ = nullptr;
    // after the link: a running test ends before the link goes
    std::unique_ptr<TestRunner> testRunner_;
    std::unique_ptr<SimulatorPanel> simulatorPanel_;
    QPointer<HistoryWindow> history_;
    bool subjectValid_;
    CalibrationFields calibrationFields_;
};

} // namespace qv::app
