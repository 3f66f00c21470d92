#pragma once

#include <cstdint>
#include <cstdio>

namespace qv::cli {

// Progress of a recording on stderr: on a terminal one bar redrawn in place
// with the seconds and the samples of the running attempt, otherwise a
// plain line each second and at the end of every attempt.
class RecordProgress {
public:
    RecordProgress(std::FILE* out, bool terminal, int32_t attemptSamples);

    // The running attempt (counted from 1) holds `samples` samples.
    void update(int attempt, int32_t samples);
    // The attempt has ended with `samples` samples.
    void finish(int attempt, int32_t samples);

private:
    std::FILE* out_;
    bool terminal_;
    int32_t attemptSamples_; // the budget: a full attempt
    int32_t lastSecond_ = -1;
};

} // namespace qv::cli
