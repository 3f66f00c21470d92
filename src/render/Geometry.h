#pragma once

namespace qv::render {

// A rectangle in the surface's logical units, as the drawing rules give it:
// left, top, right, bottom. On paper y grows upward, so top > bottom there.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const Rect&) const = default;
};

// Scale factors of the last full drawing of a graph; the live drawing of a
// test and the mouse placement of cursors reuse them.
struct ScaleFactors {
    double pixelsPerSample = 0.0;
    double pixelsPerY1Unit = 0.0;
    double pixelsPerY2Unit = 0.0;
};

// Fixed screen regions of the view, in client pixels.
inline constexpr Rect kHeaderStripRect { 10, 5, 730, 30 };
inline constexpr Rect kReadoutPanelRect { 100, 40, 640, 120 };
inline constexpr Rect kCurvePlotRect { 60, 150, 680, 350 };
inline constexpr Rect kDiagnosePlotRect { 60, 250, 640, 450 };

} // namespace qv::render
