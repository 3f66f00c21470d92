#include "UnitLink.h"

#include <algorithm>
#include <array>

namespace qv::link {

UnitLink::UnitLink(core::Workspace& workspace, std::unique_ptr<UnitPort> port)
    : workspace_(workspace)
    , port_(std::move(port))
{
}

UnitLink::~UnitLink()
{
    StopAcquisition();
}

bool UnitLink::StartAcquisition(core::AcquisitionControl& block)
{
    if (acquisitionActive_)
        return false;

    activeBlock_ = &block;
    block.storedCount.store(0, std::memory_order_relaxed);
    block.stopped.store(0, std::memory_order_relaxed);
    block.triggerArmed.store(block.triggerRequest != 0 ? 1 : 0, std::memory_order_relaxed);

    if (!ProbeUnit() || !OpenUnit())
        return false;
    acquisitionActive_ = true;
    return true;
}

void UnitLink::StopAcquisition()
{
    if (!acquisitionActive_)
        return;
    CloseUnit();
    acquisitionActive_ = false;
}

void UnitLink::stopAttempt(core::AcquisitionControl& block)
{
    // Every read routed from here on sees `stopped`; one being routed now
    // may not have, so it is waited out (a few microseconds; a lock held
    // per read made START wait tens of ms). Test:
    // UnitLinkAttempts.startWhileTheReaderRecordsNeverMixesAttempts.
    block.stopped.store(1, std::memory_order_seq_cst);
    const uint32_t routing = routing_.load(std::memory_order_seq_cst);
    if (routing % 2 == 1)
        while (routing_.load(std::memory_order_acquire) == routing)
            std::this_thread::yield();
}

void UnitLink::startAttempt(core::AcquisitionControl& block, int32_t slot)
{
    stopAttempt(block);
    workspace_.record.attemptCount.store(slot, std::memory_order_release);
    block.storedCount.store(0, std::memory_order_release);
    block.stopped.store(0, std::memory_order_release);
}

bool UnitLink::ProbeUnit()
{
    if (!port_->open(kUnitDescription))
        return false;
    port_->close();
    return true;
}

bool UnitLink::OpenUnit()
{
    if (unitOpen_)
        return false;
    stopRequest_.store(0, std::memory_order_relaxed);
    unitLost_.store(0, std::memory_order_relaxed);
    if (!port_->open(kUnitDescription))
        return false;
    unitOpen_ = true;
    port_->setLine();
    port_->purge();
    port_->setRts();
    port_->setDtr();
    reader_ = std::thread(&UnitLink::readUnit, this);
    return true;
}

void UnitLink::CloseUnit()
{
    if (!reader_.joinable())
        return;
    stopRequest_.store(1, std::memory_order_release);
    // The reader's wait is bounded, so this returns within one bound.
    reader_.join();
    port_->close();
    unitOpen_ = false;
}

void UnitLink::readUnit()
{
    std::array<uint8_t, kReadChunk> buffer;
    core::AcquisitionControl& block = *activeBlock_;
    port_->purge();
    while (stopRequest_.load(std::memory_order_acquire) == 0) {
        const WaitResult waited = port_->waitForData(kWaitBound);
        if (waited == WaitResult::Lost)
            unitLost_.store(1, std::memory_order_release);
        if (waited != WaitResult::DataWaiting)
            continue;
        int waiting = port_->bytesWaiting();
        if (waiting < 0) {
            // Data said to wait, yet no count: the port is gone. Without the
            // pause the reader would spin on the same answer until stopped.
            unitLost_.store(1, std::memory_order_release);
            std::this_thread::sleep_for(kWaitBound);
            continue;
        }
        do {
            const int chunk = std::min(waiting, kReadChunk);
            waiting -= chunk;
            const int got = port_->read(buffer.data(), chunk);
            if (got > 0) {
                routing_.fetch_add(1, std::memory_order_seq_cst);
                DecodeBytes(decoder_, workspace_, block, buffer.data(),
                    static_cast<std::size_t>(std::min(got, chunk)));
                routing_.fetch_add(1, std::memory_order_release);
            }
        } while (waiting > 0);
    }
}

} // namespace qv::link
