#pragma once

#include "procedures/ForceTestProcedure.h"
#include "procedures/PowerTestProcedure.h"

#include <QObject>
#include <QTimer>

#include <cstdint>

namespace qv::core {
struct Workspace;
}

namespace qv::app {

class CThalvimorView;
class OperatorPrompts;
class RecoveryKeeper;
class TestHost;
enum class DisplayMode : int32_t;

// The force test (Perform, 32772) and the power test (Power perform,
// 32782) in the window: the test bar's START, STOP, IGNORE and EXIT, and
// the 100 ms tick (32790) that draws what the unit sent since the last one.
class TestRunner : public QObject {
    Q_OBJECT
public:
    static constexpr int kTickMs = 100;

    TestRunner(core::Workspace& workspace, link::UnitLink& link, TestHost& host,
        CThalvimorView& view, RecoveryKeeper& recovery, OperatorPrompts& prompts);
    ~TestRunner() override;

    // The test running now, or the last one.
    const procedures::AttemptProcedure& test() const { return *test_; }
    bool active() const { return test_->state() != procedures::AttemptProcedure::State::Idle; }

    void perform();
    void powerPerform();
    // A test bar button or the tick.
    void onCommand(int id);
    // Ends a test without the save flow, leaving its attempts held as EXIT
    // would (the caller asks about saving): before closing the window or
    // before a command that replaces the record or opens the unit.
    void endWithoutSaving();

private:
    // How a test's live graph starts.
    struct LiveGraph {
        DisplayMode mode;
        int32_t y1;
        int32_t y2;
        int32_t windowEnd;
    };

    // The set-up both tests share once the operator confirmed and `test`
    // tried to open the unit.
    void beginTest(procedures::AttemptProcedure& test, bool unitOpened, const LiveGraph& graph);
    void start();
    void tick();
    void stop();
    void ignore();
    void exit();
    void finish();
    // The attempts held so far go to the recovery file.
    void keepRecording();
    void showButtons();

    core::Workspace& ws_;
    link::UnitLink& link_;
    TestHost& host_;
    CThalvimorView& view_;
    RecoveryKeeper& recovery_;
    OperatorPrompts& prompts_;
    procedures::ForceTestProcedure forceTest_;
    procedures::PowerTestProcedure powerTest_;
    procedures::AttemptProcedure* test_ = &forceTest_;
    QTimer timer_;
};

} // namespace qv::app
