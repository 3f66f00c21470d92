/*
 * Builds a window region from a bitmap as one-pixel-high rectangles, one for each run of
 * non-transparent pixels, row by row.
 */
#include "dialogs/SplashRegion.h"

#include <QRect>
#include <vector>

namespace kadrix::dialogs {

QRegion regionFromBitmap(const QImage& bitmap, QRgb transparent)
{
    const QImage pixels = bitmap.convertToFormat(QImage::Format_RGB32);
    // RGB32 pixels are read with alpha 0xFF, so the key is given the same alpha before comparing.
    const QRgb key = transparent | 0xFF000000u;
    std::vector<QRect> runs;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        int x = 0;
        while (x < pixels.width()) {
            while (x < pixels.width() && row[x] == key)
                ++x;
            const int start = x;
            while (x < pixels.width() && row[x] != key)
                ++x;
            // For example, a row M A A M B with M transparent gives a run at x 1 of width 2 and a
            // run at x 4 of width 1.
            if (x > start)
                runs.emplace_back(start, y, x - start, 1);
        }
    }
    QRegion region;
    region.setRects(runs.data(), static_cast<int>(runs.size()));
    return region;
}

} // namespace kadrix::dialogs
