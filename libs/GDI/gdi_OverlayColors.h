#pragma once
// The colours of raster overlays, shared by the map display's palette and the overlay
// writer's pens and brushes.

#include "GDI/gdi_Color.h"

namespace gdi
{
// Black at alpha 150.
inline const Color_t gcOverlaySelectionStroke(150, 0, 0, 0);
inline const Color_t gcOverlaySelectionFill(128, 128, 192, 255);
inline const Color_t gcOverlayCoverageFill(32, 74, 0, 0);
} // namespace gdi
