/*
 * Sums the climbs and the drops along a profile of (distance, elevation) pairs, either as given or
 * after a Savitsky-Golay filter has resampled and smoothed it. The filter's window follows the
 * number of points, and it is also handed their mean spacing. Both routes end in the same summing
 * loop.
 */
#include "GEO/geo_AscentDescent.h"

#include "GEO/geo_SavitskyGolayFilter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace geo
{
namespace
{
constexpr std::size_t scMaximumSmoothingWindow = 50;
constexpr std::size_t scMinimumSmoothingWindow = 3;
constexpr unsigned int scDifferentiatorWindow = 5;
constexpr double scResamplingStep = 1.0;

// The mean spacing of the points rounded up to whole metres; 0 when it is not a number of
// metres at all (distances that do not increase).
unsigned int MeanSpacing(const std::vector<std::pair<double, double>>& points)
{
    // The last distance stands for the whole length, so the profile is taken to start at 0: 5
    // points ending at 10 give 10 / 4 = 2.5, hence 3. At least two points are needed, which the
    // caller checks.
    const double spacing = std::ceil(points.back().first / double(points.size() - 1));
    // Written as a negation so that NaN, which fails every comparison, also gives 0.
    if (!(spacing >= 0))
        return 0;
    if (spacing >= double(std::numeric_limits<unsigned int>::max()))
        return std::numeric_limits<unsigned int>::max();
    return static_cast<unsigned int>(spacing);
}
} // namespace

bool AscentDescent(const std::vector<std::pair<double, double>>& points, double& ascent,
                   double& descent, bool smooth)
{
    // This return leaves both outputs untouched; the later one comes after they are set to 0.
    if (points.size() < 2)
        return false;
    SavitskyGolayFilter_t::Points_t smoothed;
    const SavitskyGolayFilter_t::Points_t* profile = &points;
    if (smooth)
    {
        // 2 points give a window of 3, 20 give 20 and 200 give 50.
        const std::size_t window =
            std::max(std::min(points.size(), scMaximumSmoothingWindow), scMinimumSmoothingWindow);
        const SavitskyGolayFilter_t filter(static_cast<unsigned int>(window),
                                           scDifferentiatorWindow, scResamplingStep, false, {}, {});
        smoothed = filter.ResampleAndSmoothPoints(points, MeanSpacing(points));
        profile = &smoothed;
    }
    ascent = 0;
    descent = 0;
    if (profile->empty())
        return false;
    for (std::size_t i = 1; i < profile->size(); ++i)
    {
        const double e1 = (*profile)[i - 1].second;
        const double e2 = (*profile)[i].second;
        // Equal neighbours add to neither sum: 100, 110, 110, 105 gives ascent 10 and descent 5.
        if (e1 > e2)
            descent += e1 - e2;
        else if (e1 < e2)
            ascent += e2 - e1;
    }
    return true;
}
} // namespace geo
