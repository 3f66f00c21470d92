#pragma once

#include "core/Workspace.h"

#include <chrono>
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
