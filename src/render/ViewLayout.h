#pragma once

#include "Geometry.h"

namespace qv::render {

// The view's regions laid out at the window's size. The fixed regions are
// those of a window of kBaseWidth x kBaseHeight; a larger
// window gives the graphs and panels its extra width, and the graphs and
// the panel under them its extra height, while texts keep their size and
// the regions above a graph keep their place. At the base size (or
// less) every region is the fixed one.
struct ViewLayout {
    static constexpr int kBaseWidth = 800;
    static constexpr int kBaseHeight = 600;
    // The least view the fixed regions fit in.
    static constexpr int kLeastViewWidth = 740;
    static constexpr int kLeastViewHeight = 460;

    static ViewLayout ofWindow(int width, int height);

    // What the window has beyond the base size (never below zero).
    int extraWidth = 0;
    int extraHeight = 0;

    Rect headerStrip() const { return wider(kHeaderStripRect); }
    Rect readoutPanel() const { return wider(kReadoutPanelRect); }
    Rect curvePlot() const { return larger(kCurvePlotRect); }
    Rect comparedReadout() const;
    Rect diagnosePlot() const { return larger(kDiagnosePlotRect); }

    // A region of the base layout as wide as the view allows, at its height.
    Rect wider(Rect base) const;
    // A region of the base layout taking the view's extra width and height.
    Rect larger(Rect base) const;

    bool operator==(const ViewLayout&) const = default;
};

} // namespace qv::render
