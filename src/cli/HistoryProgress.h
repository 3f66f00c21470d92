#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>

namespace qv::cli {

// Progress of reading a history on stderr, once it has taken a second: on a
// terminal one line redrawn in place, otherwise a plain line each second.
// A quick run prints nothing.
class HistoryProgress {
public:
    HistoryProgress(std::FILE* out, bool terminal);

    void update(std::size_t done, std::size_t total);
    // Clears the line of a terminal.
    void finish();

private:
    std::FILE* out_;
    bool terminal_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    long lastSecond_ = 0;
    bool shown_ = false;
};

} // namespace qv::cli
