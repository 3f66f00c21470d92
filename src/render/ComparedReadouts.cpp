/*
 * Builds the readout panel that sets a compared attempt beside the shown one. comparedRange maps
 * the shown cursors into the compared attempt by subtracting its shift. comparedReadoutTexts turns
 * the values and both attempts' sums into ten strings, and drawComparedReadoutTexts lays them out
 * in three rows of four columns. drawComparedReadouts first finds both sums through readoutSums.
 */
#include "ComparedReadouts.h"

#include "GraphStyle.h"
#include "TextFormat.h"

#include <algorithm>
#include <optional>

namespace qv::render {

namespace {

QString signedText(double value)
{
    // Only positive differences get a "+" here; zero gets none.
    return (value > 0.0 ? QStringLiteral("+") : QString()) + fixedText(value, 0, 1);
}

// "Y1L: 498.1  Δ +14.2", or the label alone where the compared attempt has
// no value.
QString cell(const QString& label, std::optional<float> compared, float shown)
{
    if (!compared)
        return label + QStringLiteral(": -");
    return label + QStringLiteral(": ") + fixedText(*compared, 0, 1) + QStringLiteral("  Δ ")
        + signedText(double(shown) - double(*compared));
}

float average(float sum, int64_t count)
{
    return count > 0 ? sum / static_cast<float>(count) : 0.0f;
}

void quantityTexts(const ComparedReadoutInput& in, int32_t quantity, float shownSum,
    float comparedSum, const char* name, QString* out)
{
    const CursorReadoutInput range = comparedRange(in);
    const int32_t last = comparedLastSample(in.compared);
    auto comparedAt = [&](int32_t cursor) -> std::optional<float> {
        // Example: cursor 1500 and shift 200 read compared sample 1300; an index before 0 or past
        // the last sample shows "-".
        const int64_t index = int64_t { cursor } - in.compared.shift;
        if (index < 0 || index > last)
            return std::nullopt;
        return readoutValue(range, static_cast<int32_t>(index), quantity);
    };
    const QString n = QString::fromLatin1(name);
    const int32_t xl = in.shown.cursorLeft;
    const int32_t xr = in.shown.cursorRight;
    // Counts the compared range, so the empty range from comparedRange (0 to -1) gives 0 and
    // leaves integral and mean absent.
    const int64_t comparedCount = int64_t { range.cursorRight } - range.cursorLeft + 1;
    std::optional<float> integral;
    std::optional<float> mean;
    if (comparedCount > 0) {
        integral = comparedSum / 1000.0f;
        mean = average(comparedSum, comparedCount);
    }
    out[0] = cell(n + QStringLiteral("L"), comparedAt(xl), readoutValue(in.shown, xl, quantity));
    out[1] = cell(QStringLiteral("int ") + n, integral, shownSum / 1000.0f);
    // The shown average divides by the full cursor span.
    out[2] = cell(QStringLiteral("avr ") + n, mean, average(shownSum, int64_t { xr } - xl + 1));
    out[3] = cell(n + QStringLiteral("R"), comparedAt(xr), readoutValue(in.shown, xr, quantity));
}

} // namespace

CursorReadoutInput comparedRange(const ComparedReadoutInput& in)
{
    const CurveComparison& c = in.compared;
    // Example: cursors 100 to 3000, shift 200 and last sample 2500 give 0 to 2500.
    const int64_t left = std::max<int64_t>(int64_t { in.shown.cursorLeft } - c.shift, 0);
    const int64_t right
        = std::min<int64_t>(int64_t { in.shown.cursorRight } - c.shift, comparedLastSample(c));
    if (left > right)
        return { c.record, c.attempt, in.shown.y1Quantity, in.shown.y2Quantity, 0, -1 };
    return { c.record, c.attempt, in.shown.y1Quantity, in.shown.y2Quantity,
        static_cast<int32_t>(left), static_cast<int32_t>(right) };
}

ComparedTexts comparedReadoutTexts(
    const ComparedReadoutInput& in, const ReadoutSums& shown, const ReadoutSums& compared)
{
    ComparedTexts t;
    t[0] = QStringLiteral("Compared: ") + in.compared.name;
    t[1] = QStringLiteral("Shift: ") + integerText(in.compared.shift)
        + QStringLiteral(" ms   Δ = shown - compared");
    // Y1 fills texts 2 to 5 and Y2 texts 6 to 9, each in the order L, int, avr, R.
    quantityTexts(in, in.shown.y1Quantity, shown.y1, compared.y1, "Y1", &t[2]);
    quantityTexts(in, in.shown.y2Quantity, shown.y2, compared.y2, "Y2", &t[6]);
    return t;
}

void drawComparedReadouts(Surface& surface, const Rect& r, const ComparedReadoutInput& in)
{
    surface.drawRect(r);
    drawComparedReadoutTexts(surface, r, in, readoutSums(in.shown), readoutSums(comparedRange(in)));
}

void drawComparedReadoutTexts(Surface& surface, const Rect& r, const ComparedReadoutInput& in,
    const ReadoutSums& shown, const ReadoutSums& compared)
{
    const QColor oldText = surface.textColor();
    const ComparedTexts t = comparedReadoutTexts(in, shown, compared);

    // the grid of the cursor readouts: three rows, four columns
    const int h = (r.bottom - r.top) / 3 + 2;
    const int w = (r.right - r.left) / 4;
    const int edges[] = { r.left, r.left + w, r.left + 2 * w, r.left + 3 * w, r.right };
    const int y0 = r.top - 5;
    auto box = [&](int row, int from, int to) {
        return Rect { edges[from], y0 + row * h, edges[to], y0 + (row + 1) * h };
    };

    surface.setTextColor(Qt::black);
    // The first row splits in halves: what is compared, and the shift.
    surface.drawText(box(0, 0, 2), Qt::AlignCenter, t[0]);
    surface.drawText(box(0, 2, 4), Qt::AlignCenter, t[1]);
    for (int row = 1; row <= 2; ++row) {
        surface.setTextColor(row == 1 ? kY1Color : kY2Color);
        for (int col = 0; col < 4; ++col)
            surface.drawText(
                box(row, col, col + 1), Qt::AlignCenter, t[std::size_t(2 + (row - 1) * 4 + col)]);
    }
    // The caller's text colour is restored.
    surface.setTextColor(oldText);
}

} // namespace qv::render
