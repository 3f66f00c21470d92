/*
 * Makes the cursor readout panel of one attempt. readoutValue converts one stored sample to a
 * quantity, and readoutSums adds those values from the left to the right cursor.
 * cursorReadoutTexts turns cursor positions, values and sums into eleven strings, which
 * drawReadoutTexts places in three rows. drawCursorReadouts frames the panel and computes the sums
 * itself.
 */
#include "CursorReadouts.h"

#include "GraphStyle.h"
#include "TextFormat.h"

#include "results/SignalConversion.h"

#include <algorithm>

namespace qv::render {

namespace {

void quantityTexts(
    const CursorReadoutInput& in, int32_t quantity, float sum, const char* name, QString* out)
{
    const int32_t xl = in.cursorLeft;
    const int32_t xr = in.cursorRight;
    const QString n = QString::fromLatin1(name);
    out[0] = n + QStringLiteral("L: ") + fixedText(readoutValue(in, xl, quantity), 7, 1);
    // The sum over the samples divided by 1000 is shown as the integral, the same scale the
    // compared panel uses.
    out[1] = QStringLiteral("int ") + n + QStringLiteral(": ") + fixedText(sum / 1000.0f, 7, 1);
    // an empty range (an attempt without samples) averages to zero, not NaN
    const int64_t count = int64_t { xr } - xl + 1;
    const float average = count > 0 ? sum / static_cast<float>(count) : 0.0f;
    out[2] = QStringLiteral("avr ") + n + QStringLiteral(": ") + fixedText(average, 7, 1);
    out[3] = n + QStringLiteral("R: ") + fixedText(readoutValue(in, xr, quantity), 7, 1);
}

} // namespace

// Samples inside the attempt's storage; indices outside are read as absent.
float readoutValue(const CursorReadoutInput& in, int32_t index, int32_t quantity)
{
    // A missing record, or an attempt outside 0..kMaxAttempts-1, also reads as 0.
    if (!in.record || index < 0 || index >= core::SampleStore::kChannelLength
        || in.selectedAttempt < 0 || in.selectedAttempt >= core::kMaxAttempts)
        return 0.0f;
    return results::convertSample(
        *in.record, index, static_cast<core::Quantity>(quantity), in.selectedAttempt);
}

ReadoutSums readoutSums(const CursorReadoutInput& in)
{
    ReadoutSums sums;
    // The loop stays within 0 and the channel's last index; with the left cursor past the right
    // one, both sums stay 0.
    const int32_t last = std::min(in.cursorRight, core::SampleStore::kChannelLength - 1);
    for (int32_t i = std::max(in.cursorLeft, 0); i <= last; ++i) {
        sums.y1 = sums.y1 + readoutValue(in, i, in.y1Quantity);
        sums.y2 = sums.y2 + readoutValue(in, i, in.y2Quantity);
    }
    return sums;
}

ReadoutTexts cursorReadoutTexts(const CursorReadoutInput& in)
{
    return cursorReadoutTexts(in, readoutSums(in));
}

ReadoutTexts cursorReadoutTexts(const CursorReadoutInput& in, const ReadoutSums& sums)
{
    ReadoutTexts t;
    t[0] = QStringLiteral("XL: ") + integerText(in.cursorLeft);
    // Subtracts in int64, so cursors at opposite ends of int32 cannot overflow.
    t[1] = QStringLiteral("diff X: ") + integerText(int64_t { in.cursorRight } - in.cursorLeft);
    t[2] = QStringLiteral("XR: ") + integerText(in.cursorRight);
    quantityTexts(in, in.y1Quantity, sums.y1, "Y1", &t[3]);
    // Y1 fills texts 3 to 6 and Y2 texts 7 to 10.
    quantityTexts(in, in.y2Quantity, sums.y2, "Y2", &t[7]);
    return t;
}

void drawCursorReadouts(Surface& surface, const Rect& r, const CursorReadoutInput& in)
{
    surface.drawRect(r);
    drawReadoutTexts(surface, r, in, readoutSums(in));
}

void drawReadoutTexts(
    Surface& surface, const Rect& r, const CursorReadoutInput& in, const ReadoutSums& sums)
{
    const QColor oldText = surface.textColor();
    const ReadoutTexts t = cursorReadoutTexts(in, sums);

    // Same grid as the compared panel: rows a third of the height plus 2, starting 5 above the
    // frame, and four equal columns.
    const int h = (r.bottom - r.top) / 3 + 2;
    const int w = (r.right - r.left) / 4;
    const int c1 = r.left + w;
    const int c2 = r.left + 2 * w;
    const int c3 = r.left + 3 * w;
    const int y0 = r.top - 5;
    auto row = [&](int k, int from, int to) {
        return Rect { from, y0 + k * h, to, y0 + (k + 1) * h };
    };

    surface.setTextColor(Qt::black);
    surface.drawText(row(0, r.left, c1), Qt::AlignCenter, t[0]);
    // The first row has three cells, with the distance spanning the two middle columns.
    surface.drawText(row(0, c1, c3), Qt::AlignCenter, t[1]);
    surface.drawText(row(0, c3, r.right), Qt::AlignCenter, t[2]);
    const int edges[] = { r.left, c1, c2, c3, r.right };
    for (int k = 1; k <= 2; ++k) {
        surface.setTextColor(k == 1 ? kY1Color : kY2Color);
        for (int col = 0; col < 4; ++col)
            surface.drawText(row(k, edges[col], edges[col + 1]), Qt::AlignCenter,
                t[std::size_t(3 + (k - 1) * 4 + col)]);
    }
    surface.setTextColor(oldText);
}

} // namespace qv::render
