/*
 * Builds pens and brushes from a plain colour or from an image pattern. A patterned pen loads its
 * pattern from the resources and keeps a copy tinted in its colour beside it, while a patterned
 * brush takes over an image the caller already holds.
 */
#include "GDI/gdi_PenBrush.h"

#include "GDI/gdi_ImageResource.h"

#include "GLO/glo_Assert.h"

#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QPainter>

namespace gdi
{
namespace
{
// The pattern's alpha in the colour: one pattern serves pens of every colour.
CoreGraphicsImage_t* PenTint(const CoreGraphicsImage_t& pattern, const Color_t& color)
{
    // The pattern's own colours are ignored. DestinationIn scales the filled colour by the
    // pattern's alpha, so an opaque colour under a pattern alpha of 128 ends with alpha 128.
    QImage tinted(pattern.Image().size(), QImage::Format_ARGB32_Premultiplied);
    tinted.fill(QColor(color.GetRed(), color.GetGreen(), color.GetBlue(), color.GetAlpha()));
    {
        // The block ends the painter before the image is handed on, so no painter is active on it
        // when SetImage receives it.
        QPainter painter(&tinted);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.drawImage(0, 0, pattern.Image());
    }
    auto* image = new CoreGraphicsImage_t();
    image->SetImage(tinted);
    return image;
}
} // namespace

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

// The tint reads *mPattern, so mPattern must be declared before mTinted in the class. The
// dereference relies on ImageFromResource never returning an empty holder.
CoreGraphicsPen_t::CoreGraphicsPen_t(const win::ResourceId_t& pattern, const Color_t& color)
    : mDash(CoreGraphicsLineDash_t::Solid()), mWidth(1.0f), mColor(color),
      mPattern(ImageFromResource(pattern, gcPngResourceType).Take()),
      mTinted(PenTint(*mPattern, color))
{
}

CoreGraphicsBrush_t::CoreGraphicsBrush_t(const Color_t& color, bool solid)
    : mColor(color), mSolid(solid)
{
}

CoreGraphicsBrush_t::CoreGraphicsBrush_t(glo::AutoPtr<CoreGraphicsImage_t>& pattern)
    : mColor(0, 0, 0, 0), mSolid(true), mPattern(&*pattern)
{
    // The holder gives up the image only after mPattern refers to it, which leaves the caller's
    // holder empty.
    pattern.Take();
}
} // namespace gdi
