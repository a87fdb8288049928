#pragma once
// The pen, brushes and icon that JNX overlays are drawn with, and the overlay colours of the
// map display. Each resource is made on first use and shared for the rest of the program.

#include "GDI/gdi_Color.h"
#include "GDI/gdi_CoreGraphicsImage.h"
#include "GDI/gdi_PenBrush.h"

#include "GLO/glo_SmartPtr.h"

namespace jnx
{
inline const gdi::Color_t gcOverlaySelectionStroke(150, 0, 0, 0);
inline const gdi::Color_t gcOverlaySelectionFill(128, 128, 192, 255);
inline const gdi::Color_t gcOverlayCoverageFill(32, 74, 0, 0);

// Width 2 in the selection stroke colour.
glo::SmartPtr_t<gdi::CoreGraphicsPen_t> OverlayPen();
// Overlays being selected or processed.
glo::SmartPtr_t<gdi::CoreGraphicsBrush_t> InProcessBrush();
// Imagery coverage.
glo::SmartPtr_t<gdi::CoreGraphicsBrush_t> CoverageBrush();
// The image resource "JNX_CorvaineIcon" (PNG).
glo::SmartPtr_t<gdi::CoreGraphicsImage_t> CorvaineIcon();
} // namespace jnx
