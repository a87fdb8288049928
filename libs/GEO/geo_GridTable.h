#pragma once
// The predefined grids by identifier: 38 process-wide objects built on the first call. The
// grids that carry the user's settings (27, 31, 39 and 40) are not in it. The latitude and
// longitude grids and UTM are the objects of their own accessors.

#include "GEO/geo_Grid.h"

#include <map>

namespace geo
{
const std::map<Grids_t, const Grid_t*>& GridTable();
} // namespace geo
