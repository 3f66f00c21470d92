#pragma once

#include <chrono>
#include <cstdint>

namespace qv::link {
class UnitLink;
}

namespace qv::procedures {

inline constexpr const char* kCommunicationError = "Error in communication";

// Tells a unit that has gone from one that is merely waiting: the port
// reports it unplugged, or (when silence counts) no frame arrived for a
// whole second although the unit sends a thousand a second.
class UnitWatch {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kSilenceLimit { 1000 };

    enum class Silence { Fails, Waits };

    explicit UnitWatch(const link::UnitLink& link, Silence silence = Silence::Fails);

    // At the start of an acquisition.
    void restart(Clock::time_point now = Clock::now());
    // Whether the unit has gone since the restart.
    bool failed(Clock::time_point now = Clock::now());

private:
    const link::UnitLink& link_;
    Silence silence_;
    int64_t frames_ = 0;
    Clock::time_point lastFrame_ {};
};

} // namespace qv::procedures
