#pragma once

#include "FrameDecoder.h"
#include "UnitPort.h"

#include "core/AcquisitionControl.h"
#include "core/Workspace.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>

namespace qv::link {

// The link to the measuring unit: one acquisition at a time, the port it
// runs on and the reader thread that feeds every received byte to the frame
// decoder. The program owns one beside its Workspace; start and stop are
// called from the user-interface thread.
class UnitLink {
public:
    // The reader never waits longer than this for the unit, so a stop ends
    // it promptly even when the unit has gone silent or was unplugged.
    static constexpr std::chrono::milliseconds kWaitBound { 20 };
    static constexpr int kReadChunk = 1024;

    UnitLink(core::Workspace& workspace, std::unique_ptr<UnitPort> port);
    ~UnitLink();
    UnitLink(const UnitLink&) = delete;
    UnitLink& operator=(const UnitLink&) = delete;

    // Makes `block` the active block and opens the unit. False when an
    // acquisition is already active (it is left undisturbed) or the unit
    // cannot be opened; the caller then shows "Error in communication".
    bool StartAcquisition(core::AcquisitionControl& block);
    // Ends whatever acquisition is active; harmless when none is.
    void StopAcquisition();
    // STOP and START of an attempt on `block`, which the reader may be
    // recording into. Each returns once no pair routed for the attempt
    // before can still land: not its count, its slot or its full store in
    // the next attempt, nothing after STOP.
    void stopAttempt(core::AcquisitionControl& block);
    void startAttempt(core::AcquisitionControl& block, int32_t slot);

    bool acquisitionActive() const { return acquisitionActive_; }
    UnitPort& port() { return *port_; }
    const UnitPort& port() const { return *port_; }

    // Frames decoded and framing errors repaired since the link was made.
    int64_t framesDecoded() const { return decoder_.framesDecoded.load(std::memory_order_relaxed); }
    int64_t framingErrors() const { return decoder_.framingErrors.load(std::memory_order_relaxed); }
    // True once the port reported the unit gone during this acquisition.
    bool unitLost() const { return unitLost_.load(std::memory_order_acquire) != 0; }

private:
    bool ProbeUnit();
    bool OpenUnit();
    void CloseUnit();
    void readUnit();

    core::Workspace& workspace_;
    std::unique_ptr<UnitPort> port_;
    FrameDecoder decoder_;

    // Owned by the user-interface thread; the reader only reads the active
    // block, which is set before the reader starts.
    core::AcquisitionControl* activeBlock_ = nullptr;
    bool acquisitionActive_ = false;
    bool unitOpen_ = false;
    std::thread reader_;

    std::atomic<int32_t> stopRequest_ { 0 };
    // Odd while the reader routes the pairs of one read.
    std::atomic<uint32_t> routing_ { 0 };
    std::atomic<int32_t> unitLost_ { 0 };
};

} // namespace qv::link
