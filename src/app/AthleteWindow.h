#pragma once

#include "AthleteContent.h"

#include "analysis/LivePushes.h"
#include "analysis/Targets.h"

#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

namespace qv::core {
struct Workspace;
}

namespace qv::app {

class CMainFrame;

// View > Athlete screen: a window for a monitor in front of the treadmill,
// full screen on the screen chosen in its context menu (remembered), an
// ordinary window when there is one screen. It follows the running test on
// its own timer, at the display's frame rate while an attempt records and
// slowly otherwise, reading only samples the reader has published; the
// pushes are found here on the window's thread by the same detection as the
// saved attempt's, sample by sample. The operator's 100 ms tick and drawing
// stay as they are.
class AthleteWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kIdleIntervalMs = 100;
    static constexpr int32_t kTraceSamples = 5000;

    AthleteWindow(
        const core::Workspace& workspace, const CMainFrame& frame, QWidget* parent = nullptr);
    ~AthleteWindow() override;

    void setTargets(const analysis::Targets& targets);
    const analysis::Targets& targets() const { return targets_; }
    // The pushes of the attempt followed now or last; null before any.
    const analysis::LivePushes* livePushes() const { return live_.get(); }
    // What the last paint showed.
    const render::AthleteScreenContent& shown() const { return shown_; }
    // Full screen on the chosen screen (or the first beside the operator's
    // window); an ordinary window when there is one screen.
    void place();

signals:
    // At the end of each paint: the samples of the attempt it showed and the
    // pushes it knew.
    void painted(int32_t samples, qsizetype pushes);
    void visibilityChanged(bool visible);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    AthletePhase phaseNow() const;
    void follow();
    void startAttempt(int32_t attempt);
    AthleteState state();
    int frameIntervalMs() const;

    const core::Workspace& ws_;
    const CMainFrame& frame_;
    analysis::Targets targets_;
    QTimer timer_;
    AthletePhase phase_ = AthletePhase::NoTest;
    std::unique_ptr<analysis::LivePushes> live_;
    int32_t attempt_ = -1;
    int32_t seen_ = 0; // the reader's count the window has looked at
    std::vector<float> trace_;
    render::AthleteScreenContent shown_;
};

} // namespace qv::app
