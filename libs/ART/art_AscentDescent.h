#pragma once
// Ground elevations of the installed maps at a position, and the ascent and descent of route
// paths sampled from them.

#include "ART/art_AutoRouteBuilder.h"

#include "GEO/geo_Position.h"
#include "GLO/glo_Optional.h"
#include "MPL/factory/mpl_MapCaching.h"
#include "MPL/factory/mpl_MapFactory.h"
#include "ODB/routes/odb_Path.h"
#include "ODB/routes/odb_Route.h"

namespace art
{
// The ground elevation in metres: of the first map (by map number) of the factory's product
// covering the position that has elevation data and answers, maps of the cache first (others
// are put into it; one that cannot be opened is skipped), else of the factory's base map;
// unknown when none answers.
glo::Optional_t<double> Altitude(const geo::Position_t& position, const mpl::MapFactory_t& factory,
                                 mpl::MapCaching_t& cache);

// The ascent and descent of the path's polyline from the elevations at its positions; kept as
// they were when fewer than two positions have an elevation.
void AddAscentDescent(odb::Path_t& path, const mpl::MapFactory_t& factory,
                      mpl::MapCaching_t& cache);

// The ascent and descent of every straight (two-position) path of the route, sampled every
// 5 m (at most 99 samples between the ends; a path under 5 m by its ends only), reporting
// each leg's text ("From %1$@ to %2$@" over the vias' names) and the progress of each point.
void AddAscentDescent(odb::Route_t& route, const mpl::MapFactory_t& factory,
                      mpl::MapCaching_t& cache, AutoRouteBuilder_t::Progress_t& progress);
} // namespace art
