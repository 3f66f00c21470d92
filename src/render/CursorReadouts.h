#pragma once

#include "Surface.h"

#include "core/MeasurementRecord.h"

#include <QString>

#include <array>
#include <cstdint>

namespace qv::render {

struct CursorReadoutInput {
    const core::MeasurementRecord* record = nullptr;
    int32_t selectedAttempt = 0;
    int32_t y1Quantity = 0;
    int32_t y2Quantity = 1;
    int32_t cursorLeft = 0;
    int32_t cursorRight = 0;
};

// The value of `quantity` at sample `index` of the input's attempt, as the
// panel shows it; 0 outside the attempt's storage.
float readoutValue(const CursorReadoutInput& input, int32_t index, int32_t quantity);

// The twelve texts of the readout panel, row by row: XL, diff X, XR; then
// Y1L, int Y1, avr Y1, Y1R; then the same four for Y2.
using ReadoutTexts = std::array<QString, 11>;
ReadoutTexts cursorReadoutTexts(const CursorReadoutInput& input);

// Sum1 and Sum2 of the panel: the values of both quantities from XL to XR,
// not limited to the axes, added one by one in single precision.
struct ReadoutSums {
    float y1 = 0.0f;
    float y2 = 0.0f;
};
ReadoutSums readoutSums(const CursorReadoutInput& input);

// The texts with sums found elsewhere (the kept ones of the view).
ReadoutTexts cursorReadoutTexts(const CursorReadoutInput& input, const ReadoutSums& sums);

// The framed panel with the cursor positions and the values, integrals and
// averages of both quantities between them.
void drawCursorReadouts(Surface& surface, const Rect& rect, const CursorReadoutInput& input);

// The panel's texts alone, inside its frame.
void drawReadoutTexts(
    Surface& surface, const Rect& rect, const CursorReadoutInput& input, const ReadoutSums& sums);

} // namespace qv::render
