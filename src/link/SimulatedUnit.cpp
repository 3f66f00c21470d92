/*
 * Simulates a measuring unit behind the UnitPort interface by making frames only when asked:
 * `produce` turns the real time since an anchor into simulated milliseconds and emits every frame
 * index that has come due. Each frame is encoded and pushed byte by byte into a fixed ring buffer,
 * and `read` drains it. Pending loss and garbage faults are applied in `push` and `emitFrame`. One
 * mutex guards all state, and `waitForData` releases it while sleeping so scenario setters and
 * reads from other threads can run. `open` restarts the simulated clock and empties the queue; an
 * unplug marks the session lost until `close`.
 */
#include "SimulatedUnit.h"

#include "FrameFormat.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <thread>

namespace qv::link {

namespace {

// 262144 bytes; indices wrap with `%`, so the capacity need not be a power of two.
constexpr std::size_t kQueueCapacity = std::size_t { 1 } << 18;
// After a long stall, frames older than a full queue would be lost anyway.
constexpr int64_t kMaxCatchUpFrames = static_cast<int64_t>(kQueueCapacity / kFrameSize);

// Rounds to the nearest integer, then clamps into [low, kChannelMax]; for example -3.4 with low 0
// gives 0.
int32_t clampChannel(double value, int32_t low)
{
    return static_cast<int32_t>(std::clamp(std::lround(value), long { low }, long { kChannelMax }));
}

} // namespace

// A xorshift state of 0 stays 0 forever, so seed 0 is replaced by 1.
SimulatedUnit::SimulatedUnit(uint64_t seed, TrueCalibration truth)
    : truth_(truth)
    , state_(seed == 0 ? 1 : seed)
    , queue_(kQueueCapacity)
{
}

void SimulatedUnit::setWeight(double kg)
{
    std::lock_guard lock(mutex_);
    weightKg_ = kg;
}

void SimulatedUnit::setStrokes(double peakKg, double strokesPerMinute)
{
    std::lock_guard lock(mutex_);
    strokePeakKg_ = peakKg;
    strokesPerMinute_ = strokesPerMinute;
}

void SimulatedUnit::setSpeed(double kmh)
{
    std::lock_guard lock(mutex_);
    speedKmh_ = kmh;
}

void SimulatedUnit::setNoise(double rawUnits)
{
    std::lock_guard lock(mutex_);
    // A negative spread gives the same noise as its positive value.
    noise_ = std::abs(rawUnits);
}

void SimulatedUnit::setPlate(double driftN, double humN, double humHz)
{
    std::lock_guard lock(mutex_);
    driftN_ = driftN;
    humN_ = humN;
    humHz_ = humHz;
}

void SimulatedUnit::setLeftStronger(double share)
{
    std::lock_guard lock(mutex_);
    leftStronger_ = share;
}

void SimulatedUnit::setTimeScale(double factor)
{
    std::lock_guard lock(mutex_);
    // Rejects zero, negative and NaN factors; `realTimeOfFrame` divides by the scale.
    if (!(factor > 0.0))
        return;
    const auto now = Clock::now();
    if (open_) {
        // Frames due at the old scale are made first, then the anchor moves to now, so simulated
        // time stays continuous: at 2000 ms switching from 1 to 10, one real second later reads
        // 12000 ms.
        produce(now);
        anchorMs_ = simulatedMs(now);
        anchorReal_ = now;
    }
    timeScale_ = factor;
}

void SimulatedUnit::loseBytes(int count)
{
    std::lock_guard lock(mutex_);
    lossPending_ += std::max(count, 0);
}

void SimulatedUnit::insertGarbage(int count)
{
    std::lock_guard lock(mutex_);
    garbagePending_ += std::max(count, 0);
}

void SimulatedUnit::setSilent(bool silent)
{
    std::lock_guard lock(mutex_);
    silent_ = silent;
}

void SimulatedUnit::setPlugged(bool plugged)
{
    std::lock_guard lock(mutex_);
    // `sessionLost_` stays set after replugging, so `sessionUsable` stays false until `close`
    // clears it.
    if (!plugged && open_)
        sessionLost_ = true;
    plugged_ = plugged;
}

void SimulatedUnit::setInUse(bool inUse)
{
    std::lock_guard lock(mutex_);
    inUse_ = inUse;
}

int64_t SimulatedUnit::framesSent() const
{
    std::lock_guard lock(mutex_);
    return framesSent_;
}

bool SimulatedUnit::isOpen() const
{
    std::lock_guard lock(mutex_);
    return open_;
}

std::string SimulatedUnit::name() const
{
    return "simulated measuring unit";
}

bool SimulatedUnit::open(std::string_view description)
{
    std::lock_guard lock(mutex_);
    // Fails when already open, unplugged, held by another program, or asked for a different
    // description.
    if (open_ || !plugged_ || inUse_ || description != kUnitDescription)
        return false;
    open_ = true;
    sessionLost_ = false;
    // A fresh session restarts simulated time and the frame index at 0 and starts with an empty
    // queue.
    anchorReal_ = lastDelivery_ = Clock::now();
    anchorMs_ = 0.0;
    framesElapsed_ = 0;
    head_ = size_ = 0;
    return true;
}

void SimulatedUnit::close()
{
    std::lock_guard lock(mutex_);
    open_ = false;
    sessionLost_ = false;
    head_ = size_ = 0;
}

bool SimulatedUnit::setLine()
{
    std::lock_guard lock(mutex_);
    return sessionUsable();
}

bool SimulatedUnit::purge()
{
    std::lock_guard lock(mutex_);
    if (!sessionUsable())
        return false;
    // Frames due up to now are counted as elapsed before the queue is cleared, so they are
    // discarded rather than emitted later.
    produce(Clock::now());
    head_ = size_ = 0;
    return true;
}

bool SimulatedUnit::setRts()
{
    return setLine();
}

bool SimulatedUnit::setDtr()
{
    return setLine();
}

WaitResult SimulatedUnit::waitForData(std::chrono::milliseconds bound)
{
    const auto deadline = Clock::now() + bound;
    std::unique_lock lock(mutex_);
    // Rechecked after every sleep, because `close` or an unplug from another thread may have ended
    // the session meanwhile.
    while (sessionUsable()) {
        auto now = Clock::now();
        produce(now);
        // Data is reported only when bytes are queued and at least one delivery interval has
        // passed, so bytes arrive in bursts as from the converter.
        if (size_ > 0 && now - lastDelivery_ >= kDeliveryInterval) {
            lastDelivery_ = now;
            return WaitResult::DataWaiting;
        }
        if (now >= deadline)
            return WaitResult::TimedOut;
        // While silent nothing can arrive before the bound ends.
        const auto next
            = std::max(lastDelivery_ + kDeliveryInterval, realTimeOfFrame(framesElapsed_ + 1));
        // Otherwise it wakes at the later of the next delivery time and the real time the next
        // frame comes due, capped by the deadline.
        const auto wake = silent_ ? deadline : std::min(deadline, next);
        lock.unlock();
        std::this_thread::sleep_until(wake);
        lock.lock();
    }
    // A lost session still sleeps out the bound, so a caller looping on Lost does not spin.
    lock.unlock();
    std::this_thread::sleep_until(deadline);
    return WaitResult::Lost;
}

int SimulatedUnit::bytesWaiting()
{
    std::lock_guard lock(mutex_);
    if (!sessionUsable())
        return -1;
    return static_cast<int>(size_);
}

int SimulatedUnit::read(uint8_t* buffer, int count)
{
    std::lock_guard lock(mutex_);
    if (!sessionUsable())
        return -1;
    // A negative count reads nothing; the copy wraps around the end of the ring.
    const std::size_t n = std::min(size_, static_cast<std::size_t>(std::max(count, 0)));
    for (std::size_t i = 0; i < n; ++i)
        buffer[i] = queue_[(head_ + i) % kQueueCapacity];
    head_ = (head_ + n) % kQueueCapacity;
    size_ -= n;
    return static_cast<int>(n);
}

double SimulatedUnit::simulatedMs(Clock::time_point now) const
{
    // For example, with an anchor of 2000 ms, 100 real ms at scale 10 give 3000 simulated ms.
    const std::chrono::duration<double, std::milli> real = now - anchorReal_;
    return anchorMs_ + real.count() * timeScale_;
}

SimulatedUnit::Clock::time_point SimulatedUnit::realTimeOfFrame(int64_t frame) const
{
    // The inverse of `simulatedMs`: frame 3001 is at 3001 simulated ms, so with anchor 2000 and
    // scale 10 it falls 100.1 real ms after the anchor.
    const double ms
        = (static_cast<double>(frame) * 1000.0 / kFramesPerSecond - anchorMs_) / timeScale_;
    return anchorReal_
        + std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double, std::milli>(ms));
}

void SimulatedUnit::produce(Clock::time_point now)
{
    // The number of frames whose time has passed: 3000.7 ms gives 3000, so indices up to 2999 are
    // emitted.
    const auto due = static_cast<int64_t>(simulatedMs(now) * kFramesPerSecond / 1000.0);
    // Frames skipped here are never encoded and not counted in `framesSent_`.
    if (due - framesElapsed_ > kMaxCatchUpFrames)
        framesElapsed_ = due - kMaxCatchUpFrames;
    // While silent the index still advances, so the clock runs on and those frames are simply
    // never sent.
    for (; framesElapsed_ < due; ++framesElapsed_)
        if (!silent_)
            emitFrame(framesElapsed_);
}

void SimulatedUnit::emitFrame(int64_t frame)
{
    // Garbage goes through `push` before this frame's bytes, so pending loss can swallow it too.
    for (; garbagePending_ > 0; --garbagePending_)
        push(static_cast<uint8_t>(random() >> 56));

    const double seconds = static_cast<double>(frame) / kFramesPerSecond;
    double kg = weightKg_;
    // At 30 strokes per minute and 3 s, strokes is 1.5: phase 0.5 is below 0.6, floor 1 is odd so
    // the right leg pushes, adding peak times sin(150 degrees) = half the peak.
    if (strokePeakKg_ > 0.0 && strokesPerMinute_ > 0.0) {
        // A push takes the first 60 % of each stroke as a half sine.
        const double strokes = seconds * strokesPerMinute_ / 60.0;
        const double phase = std::fmod(strokes, 1.0);
        const bool left = std::fmod(std::floor(strokes), 2.0) == 0.0;
        if (phase < 0.6)
            kg += strokePeakKg_ * (left ? 1.0 + leftStronger_ : 1.0)
                * std::sin(std::numbers::pi * phase / 0.6);
    }
    // Newtons: the load, plus a drift with a 60 s period, plus the hum.
    const double force = kg * kGravity + driftN_ * std::sin(2.0 * std::numbers::pi * seconds / 60.0)
        + humN_ * std::sin(2.0 * std::numbers::pi * humHz_ * seconds);
    // With the default calibration, 10 kg and no noise give 148 + 98.1 / 0.981 = 248.
    const int32_t ch1
        = clampChannel(truth_.forceOffset + force / truth_.newtonsPerUnit + noise(), 0);
    // Inverse to speed: 6000 / 20 km/h gives 300; a stopped belt sends kChannelMax.
    const int32_t ch2
        = speedKmh_ > 0.0 ? clampChannel(truth_.speedFactor / speedKmh_ + noise(), 1) : kChannelMax;
    for (uint8_t byte : encodeFrame(ch1, ch2))
        push(byte);
    // Counts every encoded frame, even when its bytes were lost or the queue was full.
    ++framesSent_;
}

void SimulatedUnit::push(uint8_t byte)
{
    // Loss consumes bytes whether or not the queue has room.
    if (lossPending_ > 0) {
        --lossPending_;
        return;
    }
    // A full queue drops the newest byte, not the oldest.
    if (size_ == kQueueCapacity)
        return;
    queue_[(head_ + size_) % kQueueCapacity] = byte;
    ++size_;
}

uint64_t SimulatedUnit::random()
{
    // xorshift64*: fixed seed, so every run sends the same stream.
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1DULL;
}

double SimulatedUnit::noise()
{
    if (noise_ == 0.0)
        return 0.0;
    // The top 53 bits map to [0, 1), which is then stretched to [-noise_, noise_).
    const double unit
        = static_cast<double>(random() >> 11) / static_cast<double>(uint64_t { 1 } << 53);
    return (2.0 * unit - 1.0) * noise_;
}

} // namespace qv::link
