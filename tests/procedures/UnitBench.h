#pragma once

#include "core/Workspace.h"
#include "link/SimulatedUnit.h"
#include "link/UnitLink.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

// A workspace on a noiseless simulated unit running 20 times faster than
// real time, with hidden constants the tests choose.
struct UnitBench {
    std::unique_ptr<qv::core::Workspace> workspace = std::make_unique<qv::core::Workspace>();
    qv::link::SimulatedUnit* unit = nullptr;
    std::unique_ptr<qv::link::UnitLink> unitLink;

    explicit UnitBench(qv::link::TrueCalibration truth = {}, double timeScale = 20.0)
    {
        auto owned = std::make_unique<qv::link::SimulatedUnit>(3, truth);
        unit = owned.get();
        unit->setNoise(0.0);
        unit->setTimeScale(timeScale);
        unitLink = std::make_unique<qv::link::UnitLink>(*workspace, std::move(owned));
    }

    qv::core::MeasurementRecord& record() { return workspace->record; }
    qv::core::CalibrationSet& calibration() { return workspace->settings.currentCalibration; }

    // Calls `tick` every `periodMs` (real time) until it returns true.
    static bool tickUntil(const std::function<bool()>& tick, int periodMs = 5,
        std::chrono::seconds limit = std::chrono::seconds(10))
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (tick())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(periodMs));
        }
        return false;
    }
};
