#pragma once

#include <QImage>
#include <QRegion>

namespace kadrix::dialogs {

// The window shape of a bitmap: one rectangle per horizontal run of pixels
// that are not `transparent`. A run ends at a transparent pixel or at the
// end of its row, a single pixel in the last column included.
QRegion regionFromBitmap(const QImage& bitmap, QRgb transparent);

} // namespace kadrix::dialogs
