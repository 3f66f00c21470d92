#pragma once

#include "Geometry.h"

namespace qv::render {

// The view's regions laid out at the window's size. The fixed regions are
// those of a window of kDesignWindowWidth x kDesignWindowHeight; a larger
// window gives the graphs and panels its extra width, and the graphs and
// the panel under them its extra height, while texts keep their size and
// the regions above a graph keep their place. At the design's size (or
// less) every region is the fixed one.
struct ViewLayout {
    static constexpr int kDesignWindowWidth = 800;
    static constexpr int kDesignWindowHeight = 600;
    // The least view the fixed regions fit in.
    static constexpr int kLeastViewWidth = 740;
    static constexpr int kLeastViewHeight = 460;

    static ViewLayout ofWindow(int width, int height);

    // What the window has beyond the design's size (never below zero).
    int extraWidth = 0;
    int extraHeight = 0;

    Rect headerStrip() const { return wider(kHeaderStripRect); }
    Rect readoutPanel() const { return wider(kReadoutPanelRect); }
    Rect curvePlot() const { return larger(kCurvePlotRect); }
    Rect comparedReadout() const;
    Rect diagnosePlot() const { return larger(kDiagnosePlotRect); }

    // A region of the design as wide as the view allows, at its height.
    Rect wider(Rect design) const;
    // A region of the design taking the view's extra width and height.
    Rect larger(Rect design) const;

    bool operator==(const ViewLayout&) const = default;
};

} // namespace qv::render
