#pragma once

#include "core/Workspace.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

// Polls `done` until it holds or `limit` has passed.
inline bool waitUntil(
    const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5))
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// How long a stop may take in a test. The reader waits at most 20 ms at a
// time, so a stop ends within the 100 ms asked of it; the rest is room for
// sanitizer builds on busy cores. A stop that hangs still fails.
inline constexpr std::chrono::milliseconds kStopLimit { 1000 };

// The reader drops what came before it started (its purge), and a real port
// cannot tell when that was: sends one frame at a time with `sendOne` until
// the link decodes one, so that what is sent next is read.
template <class Link> bool waitForReader(const Link& link, const std::function<void()>& sendOne)
{
    const int64_t before = link.framesDecoded();
    for (int tries = 0; tries < 50; ++tries) {
        sendOne();
        if (waitUntil(
                [&] { return link.framesDecoded() > before; }, std::chrono::milliseconds(200)))
            return true;
    }
    return false;
}

// Pairs stored ahead of what a test sent, from the frames waitForReader
// sent, whose channel 1 is `marker`.
inline int32_t leadingPairs(const int32_t* force, int32_t count, int32_t marker)
{
    int32_t n = 0;
    while (n < count && force[n] == marker)
        ++n;
    return n;
}

// A force-test block that records into slot 0 of the record, no trigger.
inline std::unique_ptr<qv::core::Workspace> recordingWorkspace(int32_t budget)
{
    auto workspace = std::make_unique<qv::core::Workspace>();
    auto& block = workspace->testControl;
    block.mode = qv::core::RecordMode;
    block.budget = budget;
    block.store = &workspace->record.samples;
    block.offset = 0;
    workspace->record.attemptCount = 0;
    return workspace;
}

template <class F> std::chrono::milliseconds timed(F&& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
}
