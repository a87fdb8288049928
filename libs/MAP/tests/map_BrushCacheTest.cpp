// The fill brushes of a view: the day table, custom brushes across product changes, and the
// pattern origin that follows the scale.
#include "map_TestStyles.h"

#include "MAP/linux/map_BrushCache.h"
#include "MAP/map_Color.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using map::BrushCache_t;
using BrushType_t = BrushCache_t::BrushType_t;
using CustomBrushKey_t = BrushCache_t::CustomBrush_t;

// A cache in these tests is a local of the test body, built on these two members by reference. It
// is therefore destroyed before them, which matters because it is registered as a listener of the
// scale.
class BrushCache : public testing::Test
{
protected:
    map::test::TwoProducts_t mProducts;
    map::test::TestScale_t mScale{826.0};
};

TEST_F(BrushCache, EachTypeHasItsOwnBrushPerCache)
{
    const BrushCache_t cache(mProducts.Selection(), mScale);
    const gdi::CoreGraphicsBrush_t& transparent = cache.find(BrushType_t(0));
    EXPECT_EQ(0u, transparent.GetColor().GetValue());
    // A null pattern is what marks a plain colour. The colour alone would not do, since textured
    // brushes report 0 as well, just like this transparent one.
    EXPECT_EQ(nullptr, transparent.Pattern());
    EXPECT_EQ(&transparent, &cache.find(BrushType_t(0)));

    const BrushCache_t other(mProducts.Selection(), mScale);
    EXPECT_NE(&transparent, &other.find(BrushType_t(0)));

    // Types 76 and 77 have the same light grey but separate brush objects, so a brush is
    // identified by its type and not by its colour.
    const gdi::CoreGraphicsBrush_t& grey = cache.find(BrushType_t(76));
    EXPECT_NE(&grey, &cache.find(BrushType_t(77)));
    EXPECT_EQ(map::gcLightGray.GetValue(), grey.GetColor().GetValue());
    EXPECT_EQ(grey.GetColor().GetValue(), cache.find(BrushType_t(77)).GetColor().GetValue());
}

// Every texture of the table is one of the drawn resources: a misspelt name would give the
// blank stand-in.
TEST_F(BrushCache, FortyNineSolidAndThirtyFiveDrawnTextures)
{
    const BrushCache_t cache(mProducts.Selection(), mScale);
    int solid = 0;
    int textured = 0;
    // Types 0 to 84 are 85 values. Leaving out 66, which has no brush, gives 84, and that is the
    // 49 plain and 35 textured ones counted below.
    for (std::int32_t type = 0; type <= 84; ++type)
    {
        if (type == 66)
            continue;
        const gdi::CoreGraphicsBrush_t& brush = cache.find(BrushType_t(type));
        EXPECT_TRUE(brush.IsSolid()) << type;
        if (brush.Pattern() == nullptr)
        {
            ++solid;
            continue;
        }
        ++textured;
        EXPECT_EQ(0u, brush.GetColor().GetValue()) << type;
        EXPECT_TRUE(map::test::Shows(*brush.Pattern())) << type;
    }
    EXPECT_EQ(49, solid);
    EXPECT_EQ(35, textured);
    EXPECT_EQ(map::gcBlue.GetValue(), cache.find(BrushType_t(84)).GetColor().GetValue());
}

TEST_F(BrushCache, TypesWithoutABrushHalt)
{
    const BrushCache_t cache(mProducts.Selection(), mScale);
    // 66 is a gap inside the range, 85 the first value past its end and -1 the value below its
    // start. Each death check runs in a child process, so the cache here outlives all three.
    EXPECT_DEATH(cache.find(BrushType_t(66)), "");
    EXPECT_DEATH(cache.find(BrushType_t(85)), "");
    EXPECT_DEATH(cache.find(BrushType_t(-1)), "");
}

TEST_F(BrushCache, CustomBrushesLastUntilTheProductChanges)
{
    BrushCache_t cache(mProducts.Selection(), mScale);
    // The first value decides before the second: (1, 255) sorts before (2, 0) although 255 is
    // greater than 0.
    EXPECT_TRUE(CustomBrushKey_t(1, 255) < CustomBrushKey_t(2, 0));
    EXPECT_FALSE(CustomBrushKey_t(2, 0) < CustomBrushKey_t(1, 255));
    EXPECT_EQ(cache.custom_end(), cache.find(CustomBrushKey_t(0x10, 1)));

    glo::AutoPtr<gdi::CoreGraphicsBrush_t> first(
        new gdi::CoreGraphicsBrush_t(gdi::Color_t(1, 2, 3), true));
    // The raw pointer is kept because insert empties the AutoPtr; it serves only to compare
    // addresses afterwards.
    const gdi::CoreGraphicsBrush_t* held = first.get();
    const auto entry = cache.insert(CustomBrushKey_t(0x10, 1), first);
    EXPECT_EQ(nullptr, first.get());
    EXPECT_EQ(held, entry->second.get());
    EXPECT_EQ(entry, cache.find(CustomBrushKey_t(0x10, 1)));
    EXPECT_EQ(cache.custom_end(), cache.find(CustomBrushKey_t(0x10, 2)));

    // A second brush under the key goes; the first stays.
    glo::AutoPtr<gdi::CoreGraphicsBrush_t> second(
        new gdi::CoreGraphicsBrush_t(gdi::Color_t(4, 5, 6), true));
    // An insert under a key in use returns the entry already there, yet it still takes the brush
    // handed in. The caller must not count on having its brush back when the key was a duplicate.
    EXPECT_EQ(entry, cache.insert(CustomBrushKey_t(0x10, 1), second));
    EXPECT_EQ(nullptr, second.get());
    EXPECT_EQ(held, cache.find(CustomBrushKey_t(0x10, 1))->second.get());

    // The product change empties the custom brushes only. The brush of type 7 keeps its address,
    // so references to table brushes stay good, while the custom entry and the held pointer must
    // not be used past the change.
    const gdi::CoreGraphicsBrush_t* standard = &cache.find(BrushType_t(7));
    mProducts.Selection().CurrentProduct(map::test::TwoProducts_t::gcSecond);
    EXPECT_EQ(cache.custom_end(), cache.find(CustomBrushKey_t(0x10, 1)));
    EXPECT_EQ(standard, &cache.find(BrushType_t(7)));
}

// The origin is the reference position over the scale, cut toward zero; scales of 0 hold it
// within 32 bits (NaN gives 0).
TEST_F(BrushCache, ThePatternOriginFollowsTheScale)
{
    const BrushCache_t cache(mProducts.Selection(), mScale);
    const gdi::CoreGraphicsBrush_t* brush = &cache.find(BrushType_t(2));
    EXPECT_EQ(0, cache.PatternOriginX());

    struct Case_t
    {
        double scale;
        std::int32_t lat;
        std::int32_t lon;
        std::int32_t x;
        std::int32_t y;
    };
    // Longitude drives x and latitude drives y. 505 / 10 is 50.5 and gives 50, and -505 gives -50
    // where rounding down would give -51. With scale 0, 505 / 0 is infinite and is held at the
    // largest 32-bit value, while the other axis is 0 / 0, the NaN case.
    const Case_t cases[] = {
        {10.0, 0, 505, 50, 0},
        {10.0, 0, -505, -50, 0},
        {10.0, 1005, 0, 0, 100},
        {0.0, 0, 505, std::numeric_limits<std::int32_t>::max(), 0},
        {0.0, 0, -505, std::numeric_limits<std::int32_t>::min(), 0},
    };
    for (const Case_t& c : cases)
    {
        mScale.Change(c.scale, geo::Position_t(geo::Semicircle_t(c.lat), geo::Semicircle_t(c.lon)));
        EXPECT_EQ(c.x, cache.PatternOriginX()) << c.lon;
        EXPECT_EQ(c.y, cache.PatternOriginY()) << c.lat;
    }
    // Five changes of scale moved the origin but did not replace the brush.
    EXPECT_EQ(brush, &cache.find(BrushType_t(2)));
}

TEST_F(BrushCache, AGoneCacheListensNoMore)
{
    {
        const BrushCache_t cache(mProducts.Selection(), mScale);
        EXPECT_EQ(1u, mScale.ListenerCount());
    }
    EXPECT_EQ(0u, mScale.ListenerCount());
    // The listener count covers the scale only. This change of product comes after the cache is
    // gone, so a registration left with the selection would call into a destroyed object here.
    mProducts.Selection().CurrentProduct(map::test::TwoProducts_t::gcSecond);
}
} // namespace
