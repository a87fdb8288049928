#pragma once
// The datum that belongs to each grid: the national grids name their own, the others WGS 84.

#include "GEO/geo_Datum.h"
#include "GEO/geo_Grid.h"

#include <map>

namespace geo
{
struct DatumInfo_t
{
    Datums_t datum;
    // False for the national grids that name a datum of their own, and for grid 34; every row
    // where it is true names WGS 84.
    bool flag;
};

// One row for every grid identifier from 0 to 41.
const std::map<Grids_t, DatumInfo_t>& GridDatumMap();
// The row of a grid; an identifier outside the table halts (callers pass 0 to 41).
const DatumInfo_t& GetAssociatedDatumInfo(const Grids_t& grid);
} // namespace geo
