/*
 * Checks the smoothing, resampling and differentiating of geo::SavitskyGolayFilter_t and the sums
 * of geo::AscentDescent(). A series is a list of (x, y) pairs, and Series() puts its values at
 * whole x so that a step of 1 hits them exactly. The filter's weights are read off by smoothing a
 * single 1 among zeros: the output k places from it is weight k. SmoothPoints() and
 * ResampleAndSmoothPoints() choose their weights differently for even windows, so each has its own
 * table.
 */
#include "GEO/geo_SavitskyGolayFilter.h"
#include "GEO/geo_AscentDescent.h"
#include "GEO/geo_Semicircle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using Points = geo::SavitskyGolayFilter_t::Points_t;

// The step comes second here, but the constructor takes the differentiator window second. Numbers
// convert silently between the two types, so a mix-up would still compile.
geo::SavitskyGolayFilter_t Filter(unsigned int window, double step = 1,
                                  unsigned int differentiatorWindow = 3, bool monotonic = false,
                                  glo::Optional_t<double> lower = {},
                                  glo::Optional_t<double> upper = {})
{
    return geo::SavitskyGolayFilter_t(window, differentiatorWindow, step, monotonic, lower, upper);
}

// y(i) at x = i.
Points Series(const std::vector<double>& values)
{
    Points points;
    for (std::size_t i = 0; i < values.size(); ++i)
        points.emplace_back(double(i), values[i]);
    return points;
}

// A unit impulse at x = 40 in 81 zeros: smoothing it shows the weights.
Points Impulse()
{
    // The impulse has 40 zeros on either side, so even the widest window used with it, reaching 16
    // places, stays clear of the ends.
    std::vector<double> values(81, 0.0);
    values[40] = 1;
    return Series(values);
}

// The value at x in a series sampled at whole x.
double ValueAt(const Points& points, double x)
{
    // Comparing doubles exactly works because whole numbers of this size are stored without
    // rounding.
    for (const auto& [px, py] : points)
        if (px == x)
            return py;
    // ADD_FAILURE() records the failure but does not leave the function, so a value must still be
    // returned.
    ADD_FAILURE() << "no point at " << x;
    return 0;
}

// Hamming weight k of a window of d points, over the sum of weights 0 to m.
double Hamming(double d, int m, int k)
{
    // k counts from the middle of the window, so the cosine is added and the weight is largest at
    // k = 0. For 31 points, k = 15 gives 0.54 - 0.46 = 0.08.
    const auto w = [d](int j) { return 0.54 + 0.46 * std::cos(j * geo::gcTwoPi * (1 / (d - 1))); };
    // Weights other than the middle one occur on both sides and count twice, which makes the whole
    // window sum to 1.
    double divisor = w(0);
    for (int j = 1; j <= m; ++j)
        divisor += 2 * w(j);
    return w(k) / divisor;
}

TEST(SavitskyGolayFilter, SmoothingWeightsByWindow)
{
    struct Case
    {
        unsigned int window;
        std::vector<double> weights; // w(0) to w(m) over the divisor
    };
    // A row runs from the middle weight outwards and ends with a 0 for the first place outside the
    // window. The divisor is the sum over both sides: for window 5, 17 + 2 * 12 - 2 * 3 = 35.
    // Window 3 shares the row of 5, 6 that of 7, and 30 is widened to 31 points.
    const Case cases[] = {
        {3, {17 / 35.0, 12 / 35.0, -3 / 35.0, 0}},
        {5, {17 / 35.0, 12 / 35.0, -3 / 35.0, 0}},
        {6, {7 / 21.0, 6 / 21.0, 3 / 21.0, -2 / 21.0, 0}},
        {7, {7 / 21.0, 6 / 21.0, 3 / 21.0, -2 / 21.0, 0}},
        {25,
         {467 / 5175.0, 462 / 5175.0, 447 / 5175.0, 422 / 5175.0, 387 / 5175.0, 342 / 5175.0,
          287 / 5175.0, 222 / 5175.0, 147 / 5175.0, 62 / 5175.0, -33 / 5175.0, -138 / 5175.0,
          -253 / 5175.0, 0}},
        {30, {Hamming(31, 15, 0), Hamming(31, 15, 1), Hamming(31, 15, 15), 0}},
    };
    for (const Case& c : cases)
    {
        const Points smoothed = Filter(c.window).SmoothPoints(Impulse());
        ASSERT_EQ(smoothed.size(), 81u);
        // This row holds weights 0, 1, 15 and 16 only, so its places are looked up one by one: 40,
        // 39, 25 and 24.
        if (c.window == 30)
        {
            EXPECT_NEAR(ValueAt(smoothed, 40), c.weights[0], 1e-15);
            EXPECT_NEAR(ValueAt(smoothed, 39), c.weights[1], 1e-15);
            EXPECT_NEAR(ValueAt(smoothed, 25), c.weights[2], 1e-15);
            EXPECT_EQ(ValueAt(smoothed, 24), 0);
            continue;
        }
        for (std::size_t k = 0; k < c.weights.size(); ++k)
        {
            EXPECT_NEAR(ValueAt(smoothed, 40 + double(k)), c.weights[k], 1e-15)
                << "window " << c.window << " k " << k;
            EXPECT_NEAR(ValueAt(smoothed, 40 - double(k)), c.weights[k], 1e-15);
        }
    }
}

TEST(SavitskyGolayFilter, SlidingWindowWeightsByWindow)
{
    // An even window keeps the row below it, padded with a zero weight over one more entry.
    struct Case
    {
        unsigned int window;
        std::vector<double> weights;
    };
    // Here window 6 has the row of 5, not of 7, and 30 stays at 30 points instead of 31.
    const Case cases[] = {
        {6, {17 / 35.0, 12 / 35.0, -3 / 35.0, 0}},
        {7, {7 / 21.0, 6 / 21.0, 3 / 21.0, -2 / 21.0, 0}},
        {30, {Hamming(30, 15, 0), Hamming(30, 15, 1), Hamming(30, 15, 15), 0}},
    };
    for (const Case& c : cases)
    {
        const Points smoothed = Filter(c.window).ResampleAndSmoothPoints(Impulse(), 1);
        ASSERT_EQ(smoothed.size(), 81u);
        // The weights index this list, so it must be at least as long as the longest row using it,
        // the 5 entries of window 7.
        const std::vector<double> offsets =
            c.window == 30 ? std::vector<double>{0, 1, 15, 16} : std::vector<double>{0, 1, 2, 3, 4};
        for (std::size_t k = 0; k < c.weights.size(); ++k)
        {
            EXPECT_NEAR(ValueAt(smoothed, 40 - offsets[k]), c.weights[k], 1e-15)
                << "window " << c.window << " k " << k;
            EXPECT_NEAR(ValueAt(smoothed, 40 + offsets[k]), c.weights[k], 1e-15);
        }
    }
}

TEST(SavitskyGolayFilter, ConstantSeriesStayConstant)
{
    // Weights that sum to 1 return a constant unchanged, near the ends too. The list of windows
    // includes sizes without a row of their own above.
    const Points constant = Series(std::vector<double>(40, 7.25));
    for (const unsigned int window :
         {0u, 3u, 5u, 6u, 7u, 9u, 11u, 13u, 15u, 17u, 19u, 21u, 23u, 24u, 25u, 26u, 30u, 31u, 50u})
    {
        for (const auto& [x, y] : Filter(window).SmoothPoints(constant))
            EXPECT_NEAR(y, 7.25, 1e-12) << "window " << window << " x " << x;
        const Points sliding = Filter(window, 0.5).ResampleAndSmoothPoints(constant, 3);
        // Without this check an empty result would pass, since the loop below would have nothing
        // to look at.
        EXPECT_FALSE(sliding.empty());
        for (const auto& [x, y] : sliding)
            EXPECT_NEAR(y, 7.25, 1e-12) << "window " << window << " x " << x;
    }
    for (const unsigned int window : {0u, 3u, 4u, 5u, 7u, 9u, 12u})
        for (const auto& [x, y] : Filter(5, 1, window).DifferentiatePoints(constant))
            EXPECT_NEAR(y, 0, 1e-12) << "window " << window;
}

TEST(SavitskyGolayFilter, LineDifferentiatesToItsSlopeUpToTheEnds)
{
    std::vector<double> values;
    for (int i = 0; i < 12; ++i)
        values.push_back(i);
    for (const unsigned int window : {3u, 5u, 7u, 9u, 20u})
        for (const auto& [x, y] : Filter(5, 1, window).DifferentiatePoints(Series(values)))
            EXPECT_NEAR(y, 1, 1e-12) << "window " << window << " x " << x;
    // The points lie 1 apart but the filter is told 2, and the slope comes out as 1 / 2. The
    // derivative relies on the step and not on the x values, so points must already be spaced by
    // that step.
    for (const auto& [x, y] : Filter(5, 2, 3).DifferentiatePoints(Series(values)))
        EXPECT_NEAR(y, 0.5, 1e-12);
    // Monotonic derivatives are never negative.
    for (const auto& [x, y] : Filter(5, 1, 3, true).DifferentiatePoints(Series({3, 2, 1})))
        EXPECT_EQ(y, 0);
}

TEST(SavitskyGolayFilter, ResamplePoints)
{
    // Samples start at x = 0, not at the first point, whose value 10 is held until x = 5. At 6,
    // halfway to 20, the value is 15.
    const Points resampled = Filter(5).ResamplePoints({{5, 10}, {7, 20}});
    EXPECT_EQ(resampled,
              (Points{{0, 10}, {1, 10}, {2, 10}, {3, 10}, {4, 10}, {5, 10}, {6, 15}, {7, 20}}));
    EXPECT_TRUE(Filter(5).ResamplePoints({}).empty());
    // The next sample, at 6, would lie beyond the last point at 5, so none is made.
    EXPECT_EQ(Filter(5, 2).ResamplePoints({{0, 0}, {5, 5}}), (Points{{0, 0}, {2, 2}, {4, 4}}));
}

TEST(SavitskyGolayFilter, StepsThatCannotAdvanceGiveNothing)
{
    const Points points{{0, 1}, {10, 2}};
    // NaN makes any comparison false, so a check for step <= 0 alone would let it through.
    for (const double step : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity()})
    {
        EXPECT_TRUE(Filter(5, step).ResamplePoints(points).empty()) << step;
        EXPECT_TRUE(Filter(5, step).ResampleAndSmoothPoints(points, 1).empty()) << step;
    }
}

TEST(SavitskyGolayFilter, ResamplingStopsAtTheCapWithinOneSegment)
{
    // A full result would have 20000001 samples. Both points form a single segment, so the cap has
    // to hold while a segment is being filled, not only between points.
    const Points resampled = Filter(5).ResamplePoints({{0, 0}, {20000000, 1}});
    ASSERT_EQ(resampled.size(), 10000000u);
    EXPECT_EQ(resampled.back().first, 9999999);
}

TEST(SavitskyGolayFilter, MonotonyAndLimits)
{
    const Points falling = Series({3, 2, 1, 0.5, -4, -6});
    // Starting from 0 also requires the first value not to be negative; the series starting at -5
    // below is raised to 0.
    double previous = 0;
    for (const auto& [x, y] : Filter(5, 1, 3, true).SmoothPoints(falling))
    {
        EXPECT_GE(y, previous) << x;
        previous = y;
    }
    const Points negative = Series({-5, -6, -7});
    EXPECT_EQ(Filter(5, 1, 3, true).SmoothPoints(negative).front().second, 0);
    for (const auto& [x, y] : Filter(5, 1, 3, false, 0.0).SmoothPoints(falling))
        EXPECT_GE(y, 0);
    for (const auto& [x, y] : Filter(5, 1, 3, false, {}, 1.5).SmoothPoints(falling))
        EXPECT_LE(y, 1.5);
    for (const auto& [x, y] : Filter(5, 1, 3, false, 0.0, 1.5).ResampleAndSmoothPoints(falling, 1))
        EXPECT_TRUE(y >= 0 && y <= 1.5) << y;
}

TEST(SavitskyGolayFilter, SlidingWindowKeepsEveryCountthSample)
{
    const Points points = Series({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    EXPECT_TRUE(Filter(5).ResampleAndSmoothPoints(points, 0).empty());
    EXPECT_TRUE(Filter(5).ResampleAndSmoothPoints({}, 1).empty());
    const Points kept = Filter(5).ResampleAndSmoothPoints(points, 3);
    std::vector<double> xs;
    for (const auto& [x, y] : kept)
        xs.push_back(x);
    EXPECT_EQ(xs, (std::vector<double>{0, 3, 6, 9}));
    // A line stays a line where the window is full and at the start, reflected about it; the
    // last output's missing values are reflected about the last sample instead.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(kept[i].second, kept[i].first, 1e-12);
    // Window 5 at x = 9 needs x = 11, beyond the last sample. The value 7 from two places to the
    // left is reflected about the last sample: 2 * 10 - 7 = 13. That gives 309 / 35, about 8.83
    // instead of 9.
    EXPECT_NEAR(kept[3].second, (17 * 9 + 12 * (8 + 10) - 3 * (7 + 13)) / 35.0, 1e-12);
}

TEST(AscentDescent, SumsTheClimbsAndDescents)
{
    // No sum of climbs can be -1, so finding it afterwards shows that the failed calls left both
    // results alone.
    double ascent = -1;
    double descent = -1;
    EXPECT_FALSE(geo::AscentDescent({{0, 100}}, ascent, descent, false));
    EXPECT_FALSE(geo::AscentDescent({}, ascent, descent, true));
    EXPECT_EQ(ascent, -1);
    EXPECT_EQ(descent, -1);

    EXPECT_TRUE(geo::AscentDescent({{0, 100}, {10, 110}, {20, 105}}, ascent, descent, false));
    EXPECT_EQ(ascent, 10);
    EXPECT_EQ(descent, 5);

    // Noise on a steady climb mostly vanishes with smoothing.
    std::vector<std::pair<double, double>> climb;
    for (int i = 0; i <= 1000; ++i)
        climb.emplace_back(i * 5.0, i * 0.5 + (i % 2 ? 1.5 : -1.5));
    // The noise turns steps into 0.5 + 3 = 3.5 up and 0.5 - 3 = -2.5 in turn. 500 climbs of 3.5
    // make 1750, against a true climb of 1000 * 0.5 = 500.
    ASSERT_TRUE(geo::AscentDescent(climb, ascent, descent, false));
    EXPECT_NEAR(ascent, 1750, 1e-9);
    ASSERT_TRUE(geo::AscentDescent(climb, ascent, descent, true));
    EXPECT_NEAR(ascent - descent, 500, 5);
    EXPECT_LT(descent, 5);

    // Distances that do not increase leave nothing to smooth.
    EXPECT_FALSE(geo::AscentDescent({{0, 1}, {-10, 2}}, ascent, descent, true));
    // Unlike the refusal of too few points above, this one overwrites the results with 0.
    EXPECT_EQ(ascent, 0);
    EXPECT_EQ(descent, 0);
}
} // namespace
