#include "UNT/MDB/track/mdb_TrkWorkArea.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace
{

std::vector<std::uint32_t> KeptIndices(const std::vector<scposn_type>& points)
{
    std::vector<std::uint8_t> keep(points.size());
    const std::uint32_t kept =
        find_max_dev_pnts(points.data(), static_cast<std::uint32_t>(points.size()), keep.data());
    std::vector<std::uint32_t> out;
    for (std::uint32_t i = 0; i < keep.size(); ++i)
        if (keep[i])
            out.push_back(i);
    EXPECT_EQ(out.size(), kept);
    return out;
}

// The farthest interior point of first..last from their chord (the first of equals) and its
// deviation in units of 128 semicircles, as the thinning measures it.
std::pair<std::uint32_t, std::uint64_t> ChordDeviation(const std::vector<scposn_type>& p,
                                                       std::uint32_t first, std::uint32_t last)
{
    const std::int64_t x0 = p[first].lat >> 7, y0 = p[first].lon >> 7;
    const std::int64_t dx = (p[last].lat >> 7) - x0, dy = (p[last].lon >> 7) - y0;
    std::uint64_t most = 0;
    std::uint32_t at = first + 1;
    for (std::uint32_t i = first + 1; i < last; ++i)
    {
        const std::int64_t cross = ((p[i].lat >> 7) - x0) * dy - ((p[i].lon >> 7) - y0) * dx;
        const auto d = static_cast<std::uint64_t>(cross < 0 ? -cross : cross);
        if (d > most)
        {
            most = d;
            at = i;
        }
    }
    const auto chord = static_cast<std::uint64_t>(
        std::sqrt(static_cast<double>(dx * dx) + static_cast<double>(dy * dy)));
    return {at, chord == 0 ? 0 : most / chord};
}

// The splitting written as the plain recursion over the pieces.
std::vector<std::uint32_t> PlainSplitting(const std::vector<scposn_type>& p)
{
    const auto n = static_cast<std::uint32_t>(p.size());
    if (n < 3)
        return {};
    std::vector<std::uint8_t> keep(n);
    keep[0] = keep[n - 1] = 1;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> open{{0, n - 1}};
    while (!open.empty())
    {
        const auto [first, last] = open.back();
        open.pop_back();
        const auto [at, deviation] = ChordDeviation(p, first, last);
        if (deviation <= 5)
            continue;
        keep[at] = 1;
        open.push_back({first, at});
        open.push_back({at, last});
    }
    std::vector<std::uint32_t> out;
    for (std::uint32_t i = 0; i < n; ++i)
        if (keep[i])
            out.push_back(i);
    return out;
}

TEST(TrkOffRoadTest, TiedTracksKeepTheirPoints)
{
    // Kept indices as the thinning has always chosen them.
    std::vector<scposn_type> zigzag, equal, line, loop;
    for (std::int32_t i = 0; i < 40; ++i)
    {
        // Teeth of 9 and 18 units in steps of 2.34 units: many points tie at each split.
        zigzag.push_back({0x100000 + (i % 2) * (i % 3 == 1 ? 18 : 9) * 128, 0x200000 + i * 300});
        equal.push_back({0x100000, 0x200000});
        line.push_back({0x100000 + i * 0x1000, 0x200000 + i * 0x800});
        // A closed loop: its chord has no length, so nothing inside it is measured.
        loop.push_back({0x100000 + (i == 0 || i == 39 ? 0 : 0x40000), 0x200000 + (i % 39) * 0x800});
    }
    const std::vector<std::uint32_t> zigzagKept{0,  1,  2,  3,  6,  7,  8,  9,  12, 13,
                                                14, 15, 18, 19, 20, 21, 24, 25, 26, 27,
                                                30, 31, 32, 33, 36, 37, 38, 39};
    const std::vector<std::pair<std::vector<scposn_type>, std::vector<std::uint32_t>>> cases{
        {zigzag, zigzagKept}, {equal, {0, 39}}, {line, {0, 39}}, {loop, {0, 39}}};
    for (std::size_t c = 0; c < cases.size(); ++c)
        EXPECT_EQ(KeptIndices(cases[c].first), cases[c].second) << c;
}

TEST(TrkOffRoadTest, LongTiedTracksSplitAsThePlainRecursion)
{
    // Lengths on both sides of the hull tree's leaves and its halves.
    std::mt19937 random(3);
    const auto pick = [&random](std::int32_t n) { return static_cast<std::int32_t>(random() % n); };
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    for (const std::int32_t n : {66, 67, 130, 200, 1000, 4099})
        for (int kind = 0; kind < 5; ++kind)
        {
            std::vector<scposn_type> p;
            for (std::int32_t i = 0; i < n; ++i)
            {
                switch (kind)
                {
                case 0: // equal teeth
                    p.push_back({400000000 + (i % 2) * 2048, 100000000 + i * 300});
                    break;
                case 1: // teeth of random height, as the benchmark's
                    p.push_back({400000000 + (i % 2) * (860 + pick(860)), 100000000 + i * 300});
                    break;
                case 2: // a coarse grid: equal points and many collinear ones
                    p.push_back({pick(5) * 896, pick(5) * 896});
                    break;
                case 3: // a circle: every point on the hull
                {
                    const double a = 6.283185307 * i / n;
                    p.push_back({static_cast<std::int32_t>(2e6 * std::cos(a)),
                                 static_cast<std::int32_t>(2e6 * std::sin(a))});
                    break;
                }
                default: // the coordinates' extremes
                {
                    const std::int32_t v[3] = {kMin, 0, kMax};
                    p.push_back({v[pick(3)], v[pick(3)]});
                }
                }
            }
            EXPECT_EQ(KeptIndices(p), PlainSplitting(p)) << n << " points, kind " << kind;
        }
}

TEST(TrkOffRoadTest, MillionPointZigzagFinishesWithinTolerance)
{
    std::vector<scposn_type> p;
    unsigned seed = 7;
    for (std::int32_t i = 0; i < 1000000; ++i)
    {
        seed = seed * 1103515245u + 12345u;
        p.push_back({400000000 + (i % 2) * static_cast<std::int32_t>(860 + (seed >> 8) % 860),
                     100000000 + i * 300});
    }
    const std::vector<std::uint32_t> kept = KeptIndices(p);
    // As many as the splitting has always kept on this track.
    EXPECT_EQ(kept.size(), 636708u);
    ASSERT_GE(kept.size(), 2u);
    EXPECT_EQ(kept.front(), 0u);
    EXPECT_EQ(kept.back(), p.size() - 1);
    std::uint32_t wide = 0;
    for (std::size_t k = 0; k + 1 < kept.size(); ++k)
        if (ChordDeviation(p, kept[k], kept[k + 1]).second > 5)
            ++wide;
    EXPECT_EQ(wide, 0u);
}

} // namespace
