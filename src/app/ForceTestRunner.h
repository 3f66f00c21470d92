#pragma once

#include "procedures/ForceTestProcedure.h"

#include <QObject>
#include <QTimer>

namespace qv::core {
struct Workspace;
}

namespace qv::app {

class CMainFrame;
class CThalvimorView;
class OperatorPrompts;

// The force test in the window: Perform (32772), the test bar's START,
// STOP, IGNORE and EXIT, and the 100 ms tick (32790) that draws what the
// unit sent since the last one.
class ForceTestRunner : public QObject {
    Q_OBJECT
public:
    static constexpr int kTickMs = 100;

    ForceTestRunner(core::Workspace& workspace, link::UnitLink& link, CMainFrame& frame,
        OperatorPrompts& prompts);
    ~ForceTestRunner() override;

    const procedures::ForceTestProcedure& test() const { return test_; }
    bool active() const { return test_.state() != procedures::ForceTestProcedure::State::Idle; }

    void perform();
    // A test bar button or the tick.
    void onCommand(int id);
    // Ends a test without the save flow, leaving its attempts held as EXIT
    // would (the caller asks about saving): before closing the window or
    // before a command that replaces the record.
    void endWithoutSaving();

private:
    void start();
    void tick();
    void stop();
    void ignore();
    void exit();
    void finish();
    void showButtons();

    core::Workspace& ws_;
    CMainFrame& frame_;
    OperatorPrompts& prompts_;
    procedures::ForceTestProcedure test_;
    QTimer timer_;
};

} // namespace qv::app
