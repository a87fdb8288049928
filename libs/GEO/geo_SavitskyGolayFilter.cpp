#include "GEO/geo_SavitskyGolayFilter.h"

#include "GEO/geo_Semicircle.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace geo
{
namespace
{
constexpr std::uint32_t scMinimumWindowSize = 5;
constexpr std::uint32_t scMinimumDifferentiatorWindowSize = 3;
constexpr std::uint32_t scMaximumDifferentiatorWindowSize = 9;
constexpr std::size_t scMaximumNumberOfPoints = 10000000;
// Windows below this use the Savitzky-Golay rows, the others Hamming weights.
constexpr std::uint32_t scFirstHammingWindow = 26;

// Quadratic Savitzky-Golay smoothing weights of the windows 5, 7, ..., 25: w(0) to w(m) in
// smallest whole numbers, then their divisor.
constexpr double scSavitskyGolayTable[][14] = {
    {17, 12, -3, 35},
    {7, 6, 3, -2, 21},
    {59, 54, 39, 14, -21, 231},
    {89, 84, 69, 44, 9, -36, 429},
    {25, 24, 21, 16, 9, 0, -11, 143},
    {167, 162, 147, 122, 87, 42, -13, -78, 1105},
    {43, 42, 39, 34, 27, 18, 7, -6, -21, 323},
    {269, 264, 249, 224, 189, 144, 89, 24, -51, -136, 2261},
    {329, 324, 309, 284, 249, 204, 149, 84, 9, -76, -171, 3059},
    {79, 78, 75, 70, 63, 54, 43, 30, 15, -2, -21, -42, 805},
    {467, 462, 447, 422, 387, 342, 287, 222, 147, 62, -33, -138, -253, 5175},
};

// Derivative weights of the windows 3, 5, 7 and 9 are w(k) = k over these divisors.
constexpr double scDifferentiatorTable[] = {2, 10, 28, 60};

struct Weights_t
{
    std::vector<double> w; // w(0) to w(m)
    double divisor;
};

// The Savitzky-Golay row of the window 2 row + 5, padded with zero weights to m + 1.
Weights_t SavitskyGolayWeights(std::uint32_t row, std::uint32_t m)
{
    const double* weights = scSavitskyGolayTable[row];
    const std::uint32_t rowM = row + 2;
    Weights_t result{std::vector<double>(m + 1, 0.0), weights[rowM + 1]};
    std::copy(weights, weights + std::min(rowM, m) + 1, result.w.begin());
    return result;
}

Weights_t HammingWeights(std::uint32_t window, std::uint32_t m)
{
    Weights_t result{std::vector<double>(m + 1), 0};
    for (std::uint32_t k = 0; k <= m; ++k)
    {
        result.w[k] = 0.54 + 0.46 * std::cos(k * gcTwoPi * (1.0 / (window - 1.0)));
        result.divisor += k == 0 ? result.w[k] : 2 * result.w[k];
    }
    return result;
}

std::uint32_t MadeOdd(std::uint32_t window)
{
    return window % 2 == 0 ? window + 1 : window;
}

// The value at index i of the series, continued beyond its ends by point reflection.
double At(const SavitskyGolayFilter_t::Points_t& points, std::int64_t i)
{
    const std::int64_t last = std::int64_t(points.size()) - 1;
    if (i < 0)
    {
        const std::int64_t j = -i;
        return j <= last ? 2 * points.front().second - points[j].second : points.back().second;
    }
    if (i > last)
    {
        const std::int64_t j = i - last;
        return j <= last ? 2 * points.back().second - points[last - j].second
                         : points.front().second;
    }
    return points[i].second;
}

// The series' value at x = t, interpolated from the first point at or beyond t onwards.
class Sampler_t
{
public:
    explicit Sampler_t(const SavitskyGolayFilter_t::Points_t& points) : mPoints(points) {}

    // Whether a point lies at or beyond t.
    bool Remains(double t)
    {
        while (mNext < mPoints.size() && mPoints[mNext].first < t)
            ++mNext;
        return mNext < mPoints.size();
    }
    // Only after Remains(t) returned true.
    double Value(double t) const
    {
        const auto& after = mPoints[mNext];
        const auto& before = mNext > 0 ? mPoints[mNext - 1] : after;
        if (before.first == after.first)
            return after.second;
        return before.second +
               (t - before.first) * (after.second - before.second) / (after.first - before.first);
    }

private:
    const SavitskyGolayFilter_t::Points_t& mPoints;
    std::size_t mNext = 0;
};
} // namespace

SavitskyGolayFilter_t::SavitskyGolayFilter_t(unsigned int window, unsigned int differentiatorWindow,
                                             double step, bool monotonic,
                                             const glo::Optional_t<double>& lower,
                                             const glo::Optional_t<double>& upper)
    : mWindow(window), mDifferentiatorWindow(differentiatorWindow), mStep(step),
      mMonotonic(monotonic), mLower(lower), mUpper(upper)
{
}

bool SavitskyGolayFilter_t::StepIsValid() const
{
    return std::isfinite(mStep) && mStep > 0;
}

double SavitskyGolayFilter_t::Output(double value, double& previous) const
{
    double g = mMonotonic && previous > value ? previous : value;
    if (mLower.IsKnown())
        g = std::max(mLower.Value(), g);
    if (mUpper.IsKnown())
        g = std::min(mUpper.Value(), g);
    previous = g;
    return g;
}

SavitskyGolayFilter_t::Points_t SavitskyGolayFilter_t::ResamplePoints(const Points_t& points) const
{
    Points_t result;
    if (points.empty() || !StepIsValid())
        return result;
    const double expected = std::trunc((points.back().first + mStep) / mStep) + 2;
    result.reserve(expected > 0 ? std::size_t(std::min(expected, double(scMaximumNumberOfPoints)))
                                : 0);
    double t = 0;
    const std::pair<double, double>* previous = &points.front();
    for (const auto& point : points)
    {
        // The cap counts every sample: one long segment with a small step stops at it too.
        while (point.first >= t && result.size() < scMaximumNumberOfPoints)
        {
            const double v = point.first == previous->first
                                 ? point.second
                                 : previous->second + (t - previous->first) *
                                                          (point.second - previous->second) /
                                                          (point.first - previous->first);
            result.emplace_back(t, v);
            t += mStep;
        }
        previous = &point;
    }
    return result;
}

SavitskyGolayFilter_t::Points_t SavitskyGolayFilter_t::SmoothPoints(const Points_t& points) const
{
    Points_t result;
    if (points.empty())
        return result;
    const std::uint32_t d = MadeOdd(std::max(mWindow, scMinimumWindowSize));
    const std::uint32_t m = d / 2;
    const Weights_t weights = d < scFirstHammingWindow
                                  ? SavitskyGolayWeights((d - scMinimumWindowSize) / 2, m)
                                  : HammingWeights(d, m);
    result.reserve(points.size());
    double previous = 0;
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        const std::int64_t index = std::int64_t(i);
        double s = weights.w[0] * points[i].second;
        for (std::uint32_t k = 1; k <= m; ++k)
            s += weights.w[k] * (At(points, index - k) + At(points, index + k));
        result.emplace_back(points[i].first, Output(s * (1 / weights.divisor), previous));
    }
    return result;
}

SavitskyGolayFilter_t::Points_t
SavitskyGolayFilter_t::ResampleAndSmoothPoints(const Points_t& points, unsigned int count) const
{
    Points_t result;
    if (count == 0 || points.empty() || !StepIsValid())
        return result;
    const std::uint32_t d = std::max(mWindow, scMinimumWindowSize);
    const std::uint32_t m = d / 2;
    const std::uint32_t c = MadeOdd(d);
    // An even window takes the row of the window below it, padded with a zero weight.
    const Weights_t weights = d < scFirstHammingWindow
                                  ? SavitskyGolayWeights((d - scMinimumWindowSize) / 2, m)
                                  : HammingWeights(d, m);

    const auto [x0, y0] = points.front();
    std::deque<std::pair<double, double>> window{points.front()};
    Sampler_t sampler(points);
    double t = mStep;
    while (window.size() < c)
    {
        if (sampler.Remains(t))
        {
            const double v = sampler.Value(t);
            window.emplace_back(t, v);
            window.emplace_front(2 * x0 - t, 2 * y0 - v);
            t += mStep;
        }
        else
        {
            window.push_back(window.back());
            window.push_front(window.front());
        }
    }

    double previous = 0;
    while (window.size() >= m + 1)
    {
        const double last = window.back().second;
        double s = weights.w[0] * window[m].second;
        for (std::uint32_t k = 1; k <= m; ++k)
        {
            const double left = window[m - k].second;
            const double right = m + k < window.size() ? window[m + k].second : 2 * last - left;
            s += weights.w[k] * (left + right);
        }
        result.emplace_back(window[m].first, Output(s / weights.divisor, previous));

        const std::size_t removed = std::min<std::size_t>(count, window.size());
        window.erase(window.begin(), window.begin() + std::ptrdiff_t(removed));
        if (removed < count)
            t += double(count - removed) * mStep;
        while (window.size() < c && sampler.Remains(t))
        {
            window.emplace_back(t, sampler.Value(t));
            t += mStep;
        }
    }
    return result;
}

SavitskyGolayFilter_t::Points_t
SavitskyGolayFilter_t::DifferentiatePoints(const Points_t& points) const
{
    Points_t result;
    if (points.empty())
        return result;
    const std::uint32_t n =
        MadeOdd(std::clamp(mDifferentiatorWindow, scMinimumDifferentiatorWindowSize,
                           scMaximumDifferentiatorWindowSize));
    const std::uint32_t m = n / 2;
    const double divisor = scDifferentiatorTable[m - 1];
    result.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        const std::int64_t index = std::int64_t(i);
        double s = 0;
        for (std::uint32_t k = 1; k <= m; ++k)
            s += k * (At(points, index + k) - At(points, index - k));
        double derivative = s * (1 / (divisor * mStep));
        if (mMonotonic && derivative < 0)
            derivative = 0;
        result.emplace_back(points[i].first, derivative);
    }
    return result;
}
} // namespace geo
