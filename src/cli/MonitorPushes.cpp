/*
 * Prints pushes live while the unit records as a test would. monitorPushes sets up the record and
 * the test control block once (record mode, slot 0, the record's samples as the store, the
 * offset), then calls recordSlot again and again; each call restarts the acquisition into the same
 * slot with a fresh LivePushes, feeds it the stored count every tick and prints each new push
 * through pushLine. A Slot carries the ticks left and the last push number from one call to the
 * next, so the time limit covers all slots and the numbering runs on. It stops when the ticks run
 * out, on Ctrl+C or when the unit is lost.
 */
#include "MonitorPushes.h"

#include "CliSupport.h"
#include "Interrupt.h"

#include "analysis/LivePushes.h"
#include "analysis/PushTable.h"
#include "link/UnitLink.h"
#include "results/NumberText.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace qv::cli {

namespace {

using analysis::PushFigure;

// A figure with its unit, or "-" when the push has no value for it; width 0 leaves it unpadded.
std::string figure(const results::NumberText& number, const std::optional<double>& value,
    int decimals, const char* unit)
{
    return value ? number.fixed(*value, 0, decimals) + unit : std::string("-");
}

// "push 12  left  net peak 612.3 N (0.78 body weights)  impulse 103.21 N s  work 85.1 J
// RFD 0-100 ms 5231 N/s  stroke rate 131.0/min  left-right 4.2 %"
std::string pushLine(
    int64_t number, const analysis::Push& push, const analysis::AttemptFigures& sofar)
{
    const results::NumberText text;
    // Each figure takes its decimals from figureDecimals, so the line rounds as the push tables
    // do.
    const auto value = [&](PushFigure f, const char* unit) {
        return figure(text, push[f], analysis::figureDecimals(f), unit);
    };
    std::string line = "push " + std::to_string(number) + "  " + analysis::legText(push.span.leg);
    if (push.span.cut())
        line += " (cut)";
    line += "  net peak " + value(PushFigure::NetPeak, " N");
    // The body-weight part appears only when that figure exists.
    if (push[PushFigure::NetPeakPerWeight])
        line += " (" + value(PushFigure::NetPeakPerWeight, " body weights") + ')';
    line += "  impulse " + value(PushFigure::Impulse, " N s") + "  work "
        + value(PushFigure::Work, " J") + "  RFD 0-100 ms " + value(PushFigure::Rfd100, " N/s")
        + "  stroke rate " + figure(text, sofar.strokeRate, 1, "/min") + "  left-right "
        + analysis::balanceText(sofar.peakBalance);
    return line + '\n';
}

// One slot of recording: until it is full, `ticks` have passed, Ctrl+C or
// the unit is lost. The pushes are numbered on from `printed`.
struct Slot {
    // Decremented once per tick in every slot, so the whole run ends after the ticks given,
    // however many slots it took.
    int64_t ticksLeft;
    // Number of the last push printed; the next push gets printed + 1.
    int64_t printed;
    bool lost = false;
};

void recordSlot(core::Workspace& workspace, link::UnitLink& link,
    const analysis::PushDetectionSettings& settings, double tickMs, Slot& slot)
{
    auto& block = workspace.testControl;
    // Both are cleared before each slot, since a full flag left over from the last slot would end
    // this one at its first tick.
    block.stopped.store(0);
    block.storedCount.store(0);
    // A new LivePushes for each slot, because the slot's samples start over from the beginning.
    analysis::LivePushes live(workspace, 0, settings);
    if (!link.StartAcquisition(block)) {
        slot.lost = true;
        return;
    }
    std::size_t shown = 0;
    // shown remembers how many of live's pushes are already printed, so each push is printed once
    // even when show runs again.
    const auto show = [&] {
        for (; shown < live.pushes().size(); ++shown) {
            const std::string line = pushLine(++slot.printed, live.pushes()[shown], live.figures());
            std::fputs(line.c_str(), stdout);
        }
        std::fflush(stdout);
    };
    const auto start = std::chrono::steady_clock::now();
    const std::chrono::duration<double, std::milli> tick(tickMs);
    bool full = false;
    for (int64_t k = 1; slot.ticksLeft > 0 && !full && !interruptRequested(); ++k) {
        std::this_thread::sleep_until(start + k * tick);
        --slot.ticksLeft;
        // full is read before update so that the tick on which the slot fills still analyses and
        // prints what was stored.
        full = block.stopped.load(std::memory_order_acquire) == 1;
        live.update(block.storedCount.load(std::memory_order_acquire));
        show();
        // A lost unit ends the slot with lost set, which also ends monitorPushes' loop.
        if (link.unitLost()) {
            slot.lost = true;
            break;
        }
    }
    // Stopped before finish so the stored count no longer changes while the last pushes are found.
    link.StopAcquisition();
    // as a test's STOP keeps them: all but the newest
    live.finish(block.storedCount.load(std::memory_order_acquire) - 1);
    // Prints the pushes that finish completed after the loop.
    show();
}

} // namespace

bool monitorPushes(core::Workspace& workspace, link::UnitLink& link,
    const analysis::PushDetectionSettings& settings, int64_t ticks, double tickMs)
{
    auto& record = workspace.record;
    // The test's calibration is the current one, as for a recording made from the window.
    record.testCalibration = workspace.settings.currentCalibration;
    record.attemptCount = 0;
    auto& block = workspace.testControl;
    block.mode = core::RecordMode;
    block.fixedSlot = 0;
    block.store = &record.samples;
    // The acquisition stores at most the channel's length less one sample per slot.
    block.budget = core::SampleStore::kChannelLength - 1;
    block.offset = core::truncatedForceOffset(workspace.settings.currentCalibration.forceOffset);
    // Starts numbering at 0, so the first push printed is push 1.
    Slot slot { ticks, 0 };
    // A slot that returns with ticks left and not lost ended full or by Ctrl+C; a full one starts
    // the next slot.
    while (slot.ticksLeft > 0 && !slot.lost && !interruptRequested())
        recordSlot(workspace, link, settings, tickMs, slot);
    return !slot.lost;
}

} // namespace qv::cli
