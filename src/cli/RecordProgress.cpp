/*
 * Reports a recording's progress on a stdio stream. The constructor fixes the output, the mode and
 * how many samples make a full attempt. update is called repeatedly while an attempt runs, and
 * finish once when it ends. lastSecond_ carries the throttling of plain lines from one update call
 * to the next, and finish resets it between attempts.
 */
#include "RecordProgress.h"

#include <algorithm>
#include <string>

namespace qv::cli {

namespace {

constexpr int kBarWidth = 30;

} // namespace

RecordProgress::RecordProgress(std::FILE* out, bool terminal, int32_t attemptSamples)
    : out_(out)
    , terminal_(terminal)
    , attemptSamples_(std::max(attemptSamples, 1))
{
}

void RecordProgress::update(int attempt, int32_t samples)
{
    // One sample per millisecond.
    const double seconds = samples / 1000.0;
    if (terminal_) {
        // The 64-bit product keeps samples times the width from overflowing. With a budget of
        // 10000 and 2500 samples, 2500*30/10000 fills 7 of 30 cells; the clamp keeps an overlong
        // attempt at 30.
        const int filled = int(
            int64_t { std::clamp(samples, 0, attemptSamples_) } * kBarWidth / attemptSamples_);
        const std::string bar = std::string(std::size_t(filled), '#')
            + std::string(std::size_t(kBarWidth - filled), '.');
        std::fprintf(
            out_, "\rAttempt %d [%s] %5.1f s %6d samples", attempt, bar.c_str(), seconds, samples);
        std::fflush(out_);
        return;
    }
    // Samples 1999 and 1500 both fall in second 1, so only the first of them prints a line.
    const int32_t second = samples / 1000;
    if (second == lastSecond_ || samples == 0)
        return;
    lastSecond_ = second;
    std::fprintf(out_, "Attempt %d: %.1f s, %d samples\n", attempt, seconds, samples);
}

void RecordProgress::finish(int attempt, int32_t samples)
{
    if (terminal_)
        std::fputc('\r', out_);
    std::fprintf(out_, "Attempt %d: %d samples%s\n", attempt, samples,
        terminal_ ? std::string(kBarWidth, ' ').c_str() : "");
    std::fflush(out_);
    // Reset so that the next attempt's first second prints a line again.
    lastSecond_ = -1;
}

} // namespace qv::cli
