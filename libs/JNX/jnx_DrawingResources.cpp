/*
 * Hands out drawing objects held in function-local statics. The first call of each function
 * creates its object, even when threads race for it, and later calls return a pointer to the same
 * one, so a change made through one pointer shows wherever that object is used.
 */
#include "JNX/jnx_DrawingResources.h"

#include "GDI/gdi_ImageResource.h"
#include "WIN/win_ResourceId.h"

namespace jnx
{
glo::SmartPtr_t<gdi::CoreGraphicsPen_t> OverlayPen()
{
    static const glo::SmartPtr_t<gdi::CoreGraphicsPen_t> pen(
        new gdi::CoreGraphicsPen_t(gcOverlaySelectionStroke, 2.0f));
    return pen;
}

glo::SmartPtr_t<gdi::CoreGraphicsBrush_t> InProcessBrush()
{
    static const glo::SmartPtr_t<gdi::CoreGraphicsBrush_t> brush(
        new gdi::CoreGraphicsBrush_t(gcOverlaySelectionFill, true));
    return brush;
}

glo::SmartPtr_t<gdi::CoreGraphicsBrush_t> CoverageBrush()
{
    static const glo::SmartPtr_t<gdi::CoreGraphicsBrush_t> brush(
        new gdi::CoreGraphicsBrush_t(gcOverlayCoverageFill, true));
    return brush;
}

glo::SmartPtr_t<gdi::CoreGraphicsImage_t> CorvaineIcon()
{
    static const glo::SmartPtr_t<gdi::CoreGraphicsImage_t> icon(
        gdi::ImageFromResource(win::ResourceId_t(L"JNX_CorvaineIcon"), gdi::gcPngResourceType)
            .Take());
    return icon;
}
} // namespace jnx
