/*
 * Builds a workspace holding one attempt whose force and raw-speed samples come from caller
 * functions, plus a white 740×480 RGB32 image. input() turns a sample window into a
 * CurveGraphInput pointing at that record, and drawGraph() draws into the image. The samples must
 * be filled before an input is drawn.
 */
#pragma once

#include "render/CurveGraph.h"
#include "render/Surface.h"

#include "core/Workspace.h"

#include <QImage>
#include <QPainter>

#include <functional>
#include <memory>

// A workspace with one attempt whose samples come from a function, and a
// white 740 x 480 image to draw it into.
struct RenderFixture {
    std::unique_ptr<qv::core::Workspace> ws = std::make_unique<qv::core::Workspace>();
    QImage image { 740, 480, QImage::Format_RGB32 };

    // The constructor clears the image to white.
    RenderFixture() { clearImage(); }

    void clearImage() { image.fill(Qt::white); }

    // Force in N with factor 1; speed in km/h through speedFactor 360 / raw.
    void fill(int32_t count, const std::function<int32_t(int32_t)>& force,
        const std::function<int32_t(int32_t)>& speedRaw)
    {
        // fill overwrites the calibration, so a test that needs another forceFactor has to set it
        // after calling fill.
        auto& r = ws->record;
        r.testCalibration.forceFactor = 1.0f;
        r.testCalibration.speedFactor = 360.0f;
        r.sampleCount[0] = count;
        r.attemptCount = 1;
        // The loop writes count + 1 samples, so the functions are called for index count too.
        for (int32_t i = 0; i <= count; ++i) {
            r.samples.force(0)[i] = force(i);
            r.samples.speed(0)[i] = speedRaw(i);
        }
    }

    // Shows the whole window: the last index is end and the cursors sit on the window edges.
    qv::render::CurveGraphInput input(int32_t start, int32_t end) const
    {
        qv::render::CurveGraphInput in;
        in.record = &ws->record;
        in.settings = &ws->settings.graphSettings;
        in.windowStart = start;
        in.windowEnd = end;
        in.lastIndex = end;
        in.cursorLeft = start;
        in.cursorRight = end;
        return in;
    }

    qv::render::ScaleFactors drawGraph(const qv::render::CurveGraphInput& in,
        const qv::render::Rect& rect = qv::render::kCurvePlotRect)
    {
        QPainter painter(&image);
        auto surface = qv::render::Surface::screen(painter);
        return qv::render::drawCurveGraph(surface, rect, in);
    }

    // Masks off alpha so pixels compare with the colour constants below.
    QRgb at(int x, int y) const { return image.pixel(x, y) & 0xFFFFFF; }
};

inline constexpr QRgb kBlue = 0x0000FF;
inline constexpr QRgb kRed = 0xFF0000;
inline constexpr QRgb kBlack = 0x000000;
inline constexpr QRgb kWhite = 0xFFFFFF;
