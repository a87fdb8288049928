#include "GDI/gdi_PenBrush.h"

#include "GDI/gdi_ImageResource.h"

#include "GLO/glo_Assert.h"

namespace gdi
{
const CoreGraphicsLineDash_t& CoreGraphicsLineDash_t::Solid()
{
    static const CoreGraphicsLineDash_t solid(0.0f, {});
    return solid;
}

const CoreGraphicsLineDash_t& CoreGraphicsLineDash_t::Dash()
{
    static const CoreGraphicsLineDash_t dash(0.0f, {6.0f, 3.5f});
    return dash;
}

const CoreGraphicsLineDash_t& CoreGraphicsLineDash_t::Dot()
{
    static const CoreGraphicsLineDash_t dot(0.0f, {2.0f, 2.0f});
    return dot;
}

CoreGraphicsPen_t::CoreGraphicsPen_t(const Color_t& color, float width)
    : CoreGraphicsPen_t(CoreGraphicsLineDash_t::Solid(), width, color)
{
}

CoreGraphicsPen_t::CoreGraphicsPen_t(const CoreGraphicsLineDash_t& dash, float width,
                                     const Color_t& color)
    : mDash(dash), mWidth(width), mColor(color)
{
}

CoreGraphicsPen_t::CoreGraphicsPen_t(const win::ResourceId_t& pattern, const Color_t& color)
    : mDash(CoreGraphicsLineDash_t::Solid()), mWidth(1.0f), mColor(color),
      mPattern(ImageFromResource(pattern, gcPngResourceType).Take())
{
}

CoreGraphicsBrush_t::CoreGraphicsBrush_t(const Color_t& color, bool solid)
    : mColor(color), mSolid(solid)
{
}

CoreGraphicsBrush_t::CoreGraphicsBrush_t(glo::AutoPtr<CoreGraphicsImage_t>& pattern)
    : mColor(0, 0, 0, 0), mSolid(true), mPattern(&*pattern)
{
    pattern.Take();
}
} // namespace gdi
