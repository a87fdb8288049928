#pragma once
// The automatic magnetic variation: a world table of the magnetic declination (east positive)
// at the epoch 1 January 2010, every 5 degrees of latitude and longitude, generated at build
// time from the IGRF 2010 model (docs/magnetic-variation.md). No change with time is applied.

#include "GEO/geo_Position.h"
#include "GLO/glo_Time.h"

#include <array>
#include <cstdint>

namespace geo
{
// Row r lies at latitude -90 + 5r degrees (row 0 the south pole, row 36 the north pole);
// column k at longitude -180 + 5k degrees, column 0 following column 71.
inline constexpr int gcMagVarRows = 37;
inline constexpr int gcMagVarColumns = 72;

// A stored value is in units of 180/32768 degree.
using MagVarTable_t = std::array<std::array<std::int16_t, gcMagVarColumns>, gcMagVarRows>;

extern const MagVarTable_t sMagVarTable;

// Degrees, east positive: bilinear on the stored values, along the meridians first, then
// along the parallel; east of 175 degrees between column 71 and column 0. At the north pole
// only row 36 is read. Never throws.
double AutoMagVar(const Position_t& position);

// The table's epoch: 2010-01-01 12:00 UTC (1262347200).
glo::Time_t MagVarDate();
} // namespace geo
