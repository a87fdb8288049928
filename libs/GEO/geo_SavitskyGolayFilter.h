#pragma once
// Smoothing of profiles: a series of (x, y) points, x ascending (a distance along the
// profile), y the value. Series are resampled at an even step, smoothed with a quadratic
// Savitzky-Golay window (a Hamming-weighted moving average for windows of 26 points or more)
// and differentiated. Values beyond either end of a series are its point reflections about
// that end. No operation throws; an empty series gives an empty series, and so does a step
// that is not a positive finite number.

#include "GLO/glo_Optional.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace geo
{
class SavitskyGolayFilter_t
{
public:
    using Points_t = std::vector<std::pair<double, double>>;

    // window: the smoothing window in points (at least 5); differentiatorWindow: that of
    // DifferentiatePoints (3 to 9); step: the resampling spacing in units of x; monotonic:
    // smoothed values never decrease (and never fall below 0) and derivatives are never
    // negative; lower and upper: the limits of smoothed values, when known.
    SavitskyGolayFilter_t(unsigned int window, unsigned int differentiatorWindow, double step,
                          bool monotonic, const glo::Optional_t<double>& lower,
                          const glo::Optional_t<double>& upper);
    virtual ~SavitskyGolayFilter_t() = default;

    // Samples at x = 0, step, 2 step, ... up to the last x, linearly interpolated (samples
    // before the first point take its value); at most 10,000,000 of them.
    Points_t ResamplePoints(const Points_t& points) const;
    // One smoothed point per point, x unchanged.
    Points_t SmoothPoints(const Points_t& points) const;
    // Resamples at the step and smooths, keeping every count-th sample, from the first point's
    // x on; holds one window of samples at a time. Empty for a count of 0.
    Points_t ResampleAndSmoothPoints(const Points_t& points, unsigned int count) const;
    // dy/dx at each point, x unchanged.
    Points_t DifferentiatePoints(const Points_t& points) const;

private:
    // Applies monotony and limits to a smoothed value; previous is the last output value.
    double Output(double value, double& previous) const;
    bool StepIsValid() const;

    std::uint32_t mWindow;
    std::uint32_t mDifferentiatorWindow;
    double mStep;
    bool mMonotonic;
    glo::Optional_t<double> mLower;
    glo::Optional_t<double> mUpper;
};
} // namespace geo
