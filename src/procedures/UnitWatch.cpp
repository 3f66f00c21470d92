/*
 * Detects a lost unit. failed reports an unplugged port at once, and a frame count that changed
 * since the last call resets the silence clock. Under Silence::Fails, a second without a new frame
 * also fails.
 */
#include "UnitWatch.h"

#include "link/UnitLink.h"

namespace qv::procedures {

UnitWatch::UnitWatch(const link::UnitLink& link, Silence silence)
    : link_(link)
    , silence_(silence)
{
}

void UnitWatch::restart(Clock::time_point now)
{
    frames_ = link_.framesDecoded();
    lastFrame_ = now;
}

bool UnitWatch::failed(Clock::time_point now)
{
    if (link_.unitLost())
        return true;
    const int64_t frames = link_.framesDecoded();
    if (frames != frames_) {
        frames_ = frames;
        lastFrame_ = now;
        return false;
    }
    return silence_ == Silence::Fails && now - lastFrame_ >= kSilenceLimit;
}

} // namespace qv::procedures
