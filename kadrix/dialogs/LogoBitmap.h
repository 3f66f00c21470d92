#pragma once

#include <QImage>
#include <QRgb>

namespace kadrix::dialogs {

// Magenta marks the pixels outside the logo's shape.
inline constexpr QRgb logoTransparentColor = 0xFFFF00FF;

// The register's logo for the splash window: 329 x 269 pixels in 16
// colours, with a light strip for the status text at (10, 220)-(310, 250).
QImage logoBitmap();

} // namespace kadrix::dialogs
