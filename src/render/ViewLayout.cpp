#include "ViewLayout.h"

#include "ComparedReadouts.h"

#include <algorithm>

namespace qv::render {

ViewLayout ViewLayout::ofWindow(int width, int height)
{
    return { std::max(0, width - kBaseWidth), std::max(0, height - kBaseHeight) };
}

Rect ViewLayout::comparedReadout() const
{
    // under the curve graph, which takes the extra height above it
    Rect r = wider(kComparedReadoutRect);
    r.top += extraHeight;
    r.bottom += extraHeight;
    return r;
}

Rect ViewLayout::wider(Rect base) const
{
    base.right += extraWidth;
    return base;
}

Rect ViewLayout::larger(Rect base) const
{
    base.right += extraWidth;
    base.bottom += extraHeight;
    return base;
}

} // namespace qv::render
