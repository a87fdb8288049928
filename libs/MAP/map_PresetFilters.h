#pragma once
// The map display's fixed feature-type filters of areas, lines and points. Each is one
// process-wide filter built on its first call and read-only afterwards; any thread may use it.

#include "MPL/filter/mpl_Filter.h"

namespace map
{
// Areas (inclusive).
const mpl::Filter_t& CityAreaFilter();
const mpl::Filter_t& IsoAreaFilter();
const mpl::Filter_t& LandAreaFilter();
const mpl::Filter_t& PublicLandSurveyFilter();
const mpl::Filter_t& ManMadeAreaFilter();
const mpl::Filter_t& MiscAreaFilter();
const mpl::Filter_t& ImageryAreaFilter();
const mpl::Filter_t& ParkAreaFilter();
const mpl::Filter_t& RunwayAreaFilter();
const mpl::Filter_t& WaterAreaFilter();
const mpl::Filter_t& WoodsAreaFilter();

// Lines (inclusive).
const mpl::Filter_t& MinorContourLineFilter();
const mpl::Filter_t& IntContourLineFilter();
const mpl::Filter_t& MajorContourLineFilter();
const mpl::Filter_t& AllLineFilter();
const mpl::Filter_t& RoadFilter();
const mpl::Filter_t& MarineLineFilter();
const mpl::Filter_t& FishingLineFilter();

// Points.
const mpl::Filter_t& ExcludePointPopupFilter();
const mpl::Filter_t& ServiceFilter();
const mpl::Filter_t& GpnFilter();
const mpl::Filter_t& SmallCityFilter();
const mpl::Filter_t& SoundingFilter();
// Tide stations are type 0x1d with subtypes 0, 1, 2, 3 and 6; current stations the same type
// with subtypes 4, 5, 7 and 8.
const mpl::Filter_t& ExcludeTideStationsFilter();
const mpl::Filter_t& IncludeTideStationsFilter();
const mpl::Filter_t& IncludeCurrentStationsFilter();
// Excludes every type from 0x000 to 0x143; passes 0x144 and above.
const mpl::Filter_t& ExcludeAllPointsFilter();
const mpl::Filter_t& ExcludeContourPointsFilter();
const mpl::Filter_t& IncludeContourPointsFilter();
const mpl::Filter_t& ExcludeFishingPointsFilter();
const mpl::Filter_t& IncludeFishingPointsFilter();
const mpl::Filter_t& IncludeNavaidPointsFilter();

// Builds 29 of the filters above (all but the fishing and navaid point filters), so that
// they exist before several threads use them.
void InitializeFilterTypes();
} // namespace map
