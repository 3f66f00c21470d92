#pragma once

#include "UnitPort.h"

#include <chrono>
#include <cstdint>
#include <mutex>
#include <vector>

namespace qv::link {

// The simulated unit's hidden calibration: what calibrating against it finds.
struct TrueCalibration {
    double forceOffset = 148.0; // channel 1 with the plate empty
    double newtonsPerUnit = 0.981;
    double speedFactor = 6000.0; // km/h x channel 2
};

// A measuring unit in software: the real 4-byte frame stream at 1000 frames
// per simulated second, from a scenario that may change while it runs, with
// faults on demand. Frames are made when the reader asks, in bursts like a
// USB converter's (one per latency period), so it costs next to nothing.
// Every member may be called from any thread.
class SimulatedUnit : public UnitPort {
public:
    static constexpr double kGravity = 9.81;
    static constexpr int kFramesPerSecond = 1000;
    // How often the converter hands over what it has, in real time: its
    // latency timer, as the program sets it on the real converter.
    static constexpr std::chrono::milliseconds kDeliveryInterval { 5 };

    explicit SimulatedUnit(uint64_t seed = 1, TrueCalibration truth = {});

    // Scenario.
    void setWeight(double kg); // load resting on the plate; 0 = empty plate
    void setStrokes(double peakKg, double strokesPerMinute); // pushes on top; 0 = none
    void setSpeed(double kmh); // belt speed; 0 = belt stopped
    void setNoise(double rawUnits); // uniform noise of +- rawUnits on both channels
    // What a real plate adds: its zero wandering +- `driftN` to and fro once
    // a minute, mains hum of `humN` at `humHz`; and a skater whose left leg
    // (every other push, the first one left) pushes `leftStronger` harder.
    void setPlate(double driftN, double humN, double humHz);
    void setLeftStronger(double share);
    void setTimeScale(double factor); // simulated seconds per real second; 1 = real time

    // Faults.
    void loseBytes(int count); // the next `count` bytes never arrive
    void insertGarbage(int count); // `count` random bytes appear before the next frame
    void setSilent(bool silent); // sends nothing (its clock runs on)
    void setPlugged(bool plugged); // unplugging kills the open session until it is closed
    void setInUse(bool inUse); // held by another program: opening fails

    const TrueCalibration& trueCalibration() const { return truth_; }
    int64_t framesSent() const;
    bool isOpen() const;

    // UnitPort
    std::string name() const override;
    bool open(std::string_view description) override;
    void close() override;
    bool setLine() override;
    bool purge() override;
    bool setRts() override;
    bool setDtr() override;
    WaitResult waitForData(std::chrono::milliseconds bound) override;
    int bytesWaiting() override;
    int read(uint8_t* buffer, int count) override;

private:
    using Clock = std::chrono::steady_clock;

    double simulatedMs(Clock::time_point now) const;
    Clock::time_point realTimeOfFrame(int64_t frame) const;
    void produce(Clock::time_point now);
    void emitFrame(int64_t frame);
    void push(uint8_t byte);
    uint64_t random();
    double noise();
    bool sessionUsable() const { return open_ && plugged_ && !sessionLost_; }

    const TrueCalibration truth_;
    mutable std::mutex mutex_;

    double weightKg_ = 0.0;
    double strokePeakKg_ = 0.0;
    double strokesPerMinute_ = 0.0;
    double speedKmh_ = 0.0;
    double noise_ = 1.0;
    double driftN_ = 0.0;
    double humN_ = 0.0;
    double humHz_ = 50.0;
    double leftStronger_ = 0.0;
    double timeScale_ = 1.0;

    int lossPending_ = 0;
    int garbagePending_ = 0;
    bool silent_ = false;
    bool plugged_ = true;
    bool inUse_ = false;
    bool open_ = false;
    bool sessionLost_ = false;

    uint64_t state_;
    Clock::time_point anchorReal_ {};
    double anchorMs_ = 0.0;
    int64_t framesElapsed_ = 0;
    int64_t framesSent_ = 0;
    Clock::time_point lastDelivery_ {};

    // Receive queue of fixed size, as in the converter's driver; bytes that
    // do not fit are lost.
    std::vector<uint8_t> queue_;
    std::size_t head_ = 0;
    std::size_t size_ = 0;
};

} // namespace qv::link
