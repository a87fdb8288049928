#pragma once
// The climb and descent of an elevation profile.

#include <utility>
#include <vector>

namespace geo
{
// points: (distance along the profile in metres, elevation in metres), in order of distance.
// With smooth set the profile is first resampled at 1 m and smoothed over up to 50 points,
// keeping one point per mean spacing. Sets ascent and descent in metres and returns true;
// returns false, leaving both untouched, for fewer than two points, and false with both 0 when
// smoothing leaves no point.
bool AscentDescent(const std::vector<std::pair<double, double>>& points, double& ascent,
                   double& descent, bool smooth);
} // namespace geo
