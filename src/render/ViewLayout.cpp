#include "ViewLayout.h"

#include "ComparedReadouts.h"

#include <algorithm>

namespace qv::render {

ViewLayout ViewLayout::ofWindow(int width, int height)
{
    return { std::max(0, width - kDesignWindowWidth), std::max(0, height - kDesignWindowHeight) };
}

Rect ViewLayout::comparedReadout() const
{
    // under the curve graph, which takes the extra height above it
    Rect r = wider(kComparedReadoutRect);
    r.top += extraHeight;
    r.bottom += extraHeight;
    return r;
}

Rect ViewLayout::wider(Rect design) const
{
    design.right += extraWidth;
    return design;
}

Rect ViewLayout::larger(Rect design) const
{
    design.right += extraWidth;
    design.bottom += extraHeight;
    return design;
}

} // namespace qv::render
