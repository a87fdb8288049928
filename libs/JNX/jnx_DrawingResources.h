#pragma once
// The pen, brushes and icon that JNX overlays are drawn with, in the overlay colours that the
// map display shares (gdi_OverlayColors.h). Each resource is made on first use and shared for
// the rest of the program.

#include "GDI/gdi_CoreGraphicsImage.h"
#include "GDI/gdi_OverlayColors.h"
#include "GDI/gdi_PenBrush.h"

#include "GLO/glo_SmartPtr.h"

namespace jnx
{
using gdi::gcOverlayCoverageFill;
using gdi::gcOverlaySelectionFill;
using gdi::gcOverlaySelectionStroke;

// Width 2 in the selection stroke colour.
glo::SmartPtr_t<gdi::CoreGraphicsPen_t> OverlayPen();
// Overlays being selected or processed.
glo::SmartPtr_t<gdi::CoreGraphicsBrush_t> InProcessBrush();
// Imagery coverage.
glo::SmartPtr_t<gdi::CoreGraphicsBrush_t> CoverageBrush();
// The image resource "JNX_CorvaineIcon" (PNG).
glo::SmartPtr_t<gdi::CoreGraphicsImage_t> CorvaineIcon();
} // namespace jnx
