// The line pens of a view: the day table, widths that follow the zoom, the near-scale flag,
// and custom pens across product changes.
#include "map_TestStyles.h"

#include "MAP/linux/map_PenCache.h"
#include "MAP/map_Color.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
using map::PenCache_t;
using PenType_t = PenCache_t::PenType_t;
using CustomPenKey_t = PenCache_t::CustomPen_t;

// The caches built in the tests follow the selection and scale they are given, so a test changes
// those objects and then looks at what the cache returns.
class PenCache : public testing::Test
{
protected:
    map::test::TwoProducts_t mProducts;
    // At 826 the zoom multiplier is exactly 1, so zoomed pens start with their table width.
    map::test::TestScale_t mScale{826.0};
};

// 1 / (ln s / ln 826)^2 within 0.25 and 3; type 3 is zoomed (4 wide), type 1 is not.
TEST_F(PenCache, ZoomedWidthsFollowTheResolution)
{
    struct Case_t
    {
        double scale;
        float multiplier;
    };
    // For 20000 the ratio of the logarithms is about 1.4745, its square 2.174 and the multiplier
    // 0.46. At 826 squared the ratio is 2, which gives the lower limit of 0.25. At 1.0 the
    // logarithm is 0, and the division by it has to end at the upper limit of 3.
    const Case_t cases[] = {
        {826.0, 1.0f},  {20000.0, 0.46f}, {826.0 * 826.0, 0.25f}, {1e12, 0.25f}, {48.3, 3.0f},
        {1.0001, 3.0f}, {1.0, 3.0f},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.scale);
        map::test::TestScale_t scale(c.scale);
        const PenCache_t cache(mProducts.Selection(), scale, false);
        EXPECT_NEAR(c.multiplier, cache.ZoomMultiplier(), 0.005f);
        EXPECT_NEAR(4.0f * c.multiplier, cache.find(PenType_t(3)).GetWidth(), 0.02f);
        EXPECT_EQ(1.0f, cache.find(PenType_t(1)).GetWidth());
    }
    map::test::TestScale_t exact(826.0);
    EXPECT_EQ(4.0f, PenCache_t(mProducts.Selection(), exact, false).find(PenType_t(3)).GetWidth());
}

// An unchanged address shows that a pen was kept. The rebuilt pens are checked by width, because a
// new pen may be given the address of the old one.
TEST_F(PenCache, AChangedMultiplierDropsExactlyTheZoomedPens)
{
    PenCache_t cache(mProducts.Selection(), mScale, false);
    const gdi::CoreGraphicsPen_t* plain = &cache.find(PenType_t(1));
    const gdi::CoreGraphicsPen_t* dashed = &cache.find(PenType_t(33));
    const gdi::CoreGraphicsPen_t* zoomed = &cache.find(PenType_t(3));

    // Setting the same scale again leaves the multiplier as it was, so even the zoomed pen stays.
    mScale.Change(826.0);
    EXPECT_EQ(zoomed, &cache.find(PenType_t(3)));

    // At 1000 the multiplier is about 0.945, so type 3 shrinks from 4 to about 3.78. The pointer
    // in zoomed must not be used from here on.
    mScale.Change(1000.0);
    const float multiplier = cache.ZoomMultiplier();
    EXPECT_LT(multiplier, 1.0f);
    EXPECT_FLOAT_EQ(4.0f * multiplier, cache.find(PenType_t(3)).GetWidth());
    EXPECT_FLOAT_EQ(5.0f * multiplier, cache.find(PenType_t(4)).GetWidth());
    EXPECT_FLOAT_EQ(3.0f * multiplier, cache.find(PenType_t(14)).GetWidth());
    EXPECT_EQ(plain, &cache.find(PenType_t(1)));
    EXPECT_EQ(dashed, &cache.find(PenType_t(33)));

    // Type 1 has been fetched before and type 2 has not; removing either is allowed, and the next
    // find makes the pen again.
    cache.RemovePen(PenType_t(1));
    cache.RemovePen(PenType_t(2));
    EXPECT_EQ(1.0f, cache.find(PenType_t(1)).GetWidth());
}

// The limit itself counts as far: 19999.99 is near and 20000 is not. A cache built with the flag
// forced stays near at any scale used here.
TEST_F(PenCache, TheNearScaleFlagFollowsTheResolutionUnlessForced)
{
    map::test::TestScale_t far(20000.0);
    PenCache_t cache(mProducts.Selection(), far, false);
    EXPECT_FALSE(cache.NearScale());
    far.Change(19999.99);
    EXPECT_TRUE(cache.NearScale());
    far.Change(20000.0);
    EXPECT_FALSE(cache.NearScale());

    const PenCache_t forced(mProducts.Selection(), far, true);
    EXPECT_TRUE(forced.NearScale());
    far.Change(1e9);
    EXPECT_TRUE(forced.NearScale());
    EXPECT_FALSE(cache.NearScale());
}

// 76 solid, 6 dashed and 5 dotted pens, 16 image pens over 13 drawn images; pens of one
// image hold equal patterns.
TEST_F(PenCache, TheDayTableHasOneHundredAndThreePens)
{
    const PenCache_t cache(mProducts.Selection(), mScale, false);
    int solid = 0;
    int dashed = 0;
    int dotted = 0;
    int images = 0;
    std::vector<QImage> patterns;
    for (std::int32_t type = 0; type <= 102; ++type)
    {
        const gdi::CoreGraphicsPen_t& pen = cache.find(PenType_t(type));
        // The pattern is looked at first, so an image pen is counted once and never as solid or
        // dashed. The four counts add up to the 103 types from 0 to 102.
        if (pen.Pattern() != nullptr)
        {
            ++images;
            // Images are compared by content, so 16 pens come down to 13 different patterns.
            if (std::find(patterns.begin(), patterns.end(), pen.Pattern()->Image()) ==
                patterns.end())
                patterns.push_back(pen.Pattern()->Image());
            EXPECT_TRUE(map::test::Shows(*pen.Pattern())) << type;
            EXPECT_EQ(1.0f, pen.GetWidth()) << type;
        }
        else if (pen.GetDash().Lengths().empty())
            ++solid;
        else if (pen.GetDash().Lengths().front() == 6.0f)
            ++dashed;
        else
            ++dotted;
    }
    EXPECT_EQ(76, solid);
    EXPECT_EQ(6, dashed);
    EXPECT_EQ(5, dotted);
    EXPECT_EQ(16, images);
    EXPECT_EQ(13u, patterns.size());

    EXPECT_EQ(0u, cache.find(PenType_t(0)).GetColor().GetValue());
    EXPECT_EQ(0.0f, cache.find(PenType_t(0)).GetWidth());
    // Types 56 and 57 share an image but keep separate colours.
    EXPECT_EQ(cache.find(PenType_t(56)).Pattern()->Image(),
              cache.find(PenType_t(57)).Pattern()->Image());
    EXPECT_EQ(map::gcMarineLand.GetValue(), cache.find(PenType_t(56)).GetColor().GetValue());
    EXPECT_EQ(map::gcMarineGray.GetValue(), cache.find(PenType_t(57)).GetColor().GetValue());
    EXPECT_EQ(gdi::Color_t(40, 85, 175).GetValue(),
              cache.find(PenType_t(90)).GetColor().GetValue());

    // Types just outside the table on either side halt instead of returning a pen.
    EXPECT_DEATH(cache.find(PenType_t(103)), "");
    EXPECT_DEATH(cache.find(PenType_t(-1)), "");
}

TEST_F(PenCache, CustomPensLastUntilTheProductChanges)
{
    PenCache_t cache(mProducts.Selection(), mScale, false);
    // Keys are ordered by their first number before the others, and the last flag counts too, so
    // two pens that differ in that flag alone are separate entries.
    EXPECT_TRUE(CustomPenKey_t(1, 0, true, false) < CustomPenKey_t(1, 0, true, true));
    EXPECT_TRUE(CustomPenKey_t(1, 255, true, true) < CustomPenKey_t(2, 0, false, false));

    glo::AutoPtr<gdi::CoreGraphicsPen_t> pen(new gdi::CoreGraphicsPen_t(map::gcRed, 2.0f));
    const auto entry = cache.insert(CustomPenKey_t(0x20, 3, false, false), pen);
    // A successful insert takes the pen over and leaves the caller's pointer empty.
    EXPECT_EQ(nullptr, pen.get());
    EXPECT_EQ(cache.custom_end(), cache.find(CustomPenKey_t(0x20, 3, false, true)));
    glo::AutoPtr<gdi::CoreGraphicsPen_t> again(new gdi::CoreGraphicsPen_t(map::gcBlue, 1.0f));
    // Inserting under a key already in use returns the existing entry, and the first pen, red,
    // stays in place.
    EXPECT_EQ(entry, cache.insert(CustomPenKey_t(0x20, 3, false, false), again));
    EXPECT_EQ(map::gcRed.GetValue(), entry->second->GetColor().GetValue());

    const gdi::CoreGraphicsPen_t* standard = &cache.find(PenType_t(3));
    // The change of product drops the custom pens, so entry must not be used after it. The
    // standard pen keeps its address.
    mProducts.Selection().CurrentProduct(map::test::TwoProducts_t::gcSecond);
    EXPECT_EQ(cache.custom_end(), cache.find(CustomPenKey_t(0x20, 3, false, false)));
    EXPECT_EQ(standard, &cache.find(PenType_t(3)));
}
} // namespace
