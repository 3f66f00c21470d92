#pragma once

#include "analysis/AttemptFigures.h"
#include "analysis/Targets.h"
#include "render/AthleteScreen.h"

#include <cstdint>
#include <span>

namespace qv::app {

// Where the test stands, as the athlete screen follows it.
enum class AthletePhase { NoTest, Prepared, Recording, BetweenAttempts };

// What the athlete screen is given to show: the test's phase, the attempt
// (from 0), its samples so far and its length, its pushes so far and the
// last seconds of its force.
struct AthleteState {
    AthletePhase phase = AthletePhase::NoTest;
    int32_t attempt = 0;
    int32_t samples = 0;
    int32_t attemptLength = 0;
    bool waitingForStartForce = false;
    std::span<const analysis::Push> pushes;
    const analysis::AttemptFigures* figures = nullptr;
    std::span<const float> trace;
};

// How many of the last pushes the live stroke rate is taken over.
inline constexpr std::size_t kStrokeRatePushes = 8;

// The screen's words: while recording, the last whole push's net peak
// force, impulse and work, the stroke rate over the last pushes, left
// against right so far and the pushes within target; between attempts the
// attempt's means of the same; each rated against the coach's targets.
render::AthleteScreenContent athleteContent(
    const AthleteState& state, const analysis::Targets& targets);

} // namespace qv::app
