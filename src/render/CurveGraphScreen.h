#pragma once

#include "AttemptSamplesKey.h"
#include "CurveGraph.h"
#include "GraphStyle.h"
#include "HeaderStrip.h"
#include "KeptReadoutSums.h"
#include "ViewLayout.h"

#include <QImage>
#include <QRegion>
#include <QSize>

#include <optional>
#include <vector>

class QPainter;

namespace qv::render {

// The curve graph view on screen, kept as pictures: the frame (header strip,
// readout panel frames, axes, ticks and labels) and the frame with both
// curves, a compared attempt's curves and the push marks. A repaint copies
// the kept picture and draws over it only what a cursor changes (the cursor
// lines and the readout texts, from kept sums);
// each picture is drawn again only when something it shows has changed, so
// it never shows stale pixels.
class CurveGraphScreen {
public:
    // Paints what the plain drawing paints on a white view of `size`, in
    // the regions of `layout`: the header strip (when given), the
    // readout panel, the compared readouts (with a comparison) and the curve
    // graph. Only `exposed` (view coordinates) needs painting. Returns the
    // graph's scale factors.
    ScaleFactors paint(QPainter& painter, QSize size, const ViewLayout& layout,
        const CurveGraphInput& input, const std::optional<HeaderStripInput>& header,
        const QRegion& exposed);

    // What moving the cursors from `oldLeft`, `oldRight` to those of `input`
    // changes on the view: the readout panel and the old and new cursor
    // lines (with a pixel beside each, for a painter that widens lines), and
    // the compared readouts with a comparison.
    static QRegion cursorStepRegion(const ViewLayout& layout, const CurveGraphInput& input,
        const ScaleFactors& scales, int32_t oldLeft, int32_t oldRight);

private:
    struct FrameKey {
        QSize size;
        ViewLayout layout;
        qreal pixelRatio = 1.0;
        std::optional<HeaderStripInput> header;
        int32_t y1Quantity = 0;
        int32_t y2Quantity = 0;
        Axis y1Axis;
        Axis y2Axis;
        int32_t windowStart = 0;
        int32_t windowEnd = 0;
        bool compared = false;

        bool operator==(const FrameKey&) const = default;
    };

    // What the columns of one curve are made from.
    struct ColumnsKey {
        AttemptSamplesKey samples;
        int32_t quantity = 0;
        Axis axis;
        int32_t windowStart = 0;
        int32_t windowEnd = 0;
        int32_t lastIndex = 0;
        Rect plot;

        bool operator==(const ColumnsKey&) const = default;
    };

    // What the push marks are drawn from.
    struct MarksKey {
        double baseline = 0.0;
        std::vector<analysis::PushSpan> spans;

        bool operator==(const MarksKey&) const = default;
    };
    static std::optional<MarksKey> marksKey(const CurveGraphInput& input);

    struct KeptColumns {
        std::optional<ColumnsKey> key;
        std::vector<CurveColumn> columns;
    };

    bool keepFrame(const FrameKey& key, const CurveGraphInput& input);
    static bool keepColumns(KeptColumns& kept, const Rect& plot, const CurveGraphInput& input,
        const ScaleFactors& scales, bool right);
    // The compared attempt's columns; none without a comparison.
    static bool keepComparedColumns(KeptColumns& kept, const Rect& plot,
        const CurveGraphInput& input, const ScaleFactors& scales, bool right);

    std::optional<FrameKey> frameKey_;
    QImage frame_;
    ScaleFactors scales_;
    KeptColumns left_;
    KeptColumns right_;
    KeptColumns comparedLeft_;
    KeptColumns comparedRight_;
    std::optional<MarksKey> marks_;
    QImage graph_;
    KeptReadoutSums sums_;
    KeptReadoutSums comparedSums_;
};

} // namespace qv::render
