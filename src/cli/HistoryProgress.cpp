/*
 * Prints history-reading progress to the given stream, timed from construction; update decides
 * when to print, and finish blanks a terminal line.
 */
#include "HistoryProgress.h"

namespace qv::cli {

HistoryProgress::HistoryProgress(std::FILE* out, bool terminal)
    : out_(out)
    , terminal_(terminal)
{
}

void HistoryProgress::update(std::size_t done, std::size_t total)
{
    const long second = long(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start_)
            .count());
    // Nothing is printed before one second; off a terminal at most one line per whole second,
    // while on a terminal every call redraws.
    if (second < 1 || (!terminal_ && second == lastSecond_))
        return;
    lastSecond_ = second;
    shown_ = true;
    std::fprintf(out_,
        terminal_ ? "\rReading measurement files: %zu of %zu" : "Read %zu of %zu files\n", done,
        total);
    std::fflush(out_);
}

void HistoryProgress::finish()
{
    if (terminal_ && shown_) {
        // Sixty spaces overwrite the redrawn line.
        std::fprintf(out_, "\r%60s\r", "");
        std::fflush(out_);
    }
}

} // namespace qv::cli
