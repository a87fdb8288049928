// Search criteria on a writer-made tile: the map's resolution, boxes and type filters come
// back when the criteria end, nested criteria included.
#include "MPL/map/mpl_SearchCriteria.h"

#include "MPL/host/tests/mpl_TestMaps.h"
#include "MPL/map/mpl_Map.h"

#include "mapwriter/mdbw_Subdivision.h"
#include "mapwriter/mdbw_Tile.h"

#include <gtest/gtest.h>

namespace
{
// A tile of three levels (resolutions 24, 22 and 20) without features.
struct CriteriaMapFolder_t
{
    // The folder member is already constructed when this body runs, so the tile files can be
    // written straight into it.
    CriteriaMapFolder_t()
    {
        std::vector<mdbw::SubdivSpec_t> s(3);
        s[0] = {2, 0, 0, 0x1000, 0x1000, 0x1000, {}, 0};
        s[1] = {1, 1, 0, 0x1000, 0x800, 0x800, {}, 0};
        s[2] = {0, 2, 0, 0x1000, 0x400, 0x400, {}, 0};
        mdbw::TileValues_t v;
        // The middle number of each entry is the resolution; the tests can select 24 and 22
        // because both are listed here. The levels and subdivisions must be in v before MakeTile
        // reads it.
        v.levels = {{0, 24, 0}, {1, 22, 0}, {2, 20, 0}};
        mdbw::PutSubdivisions(v, s);
        mplt::WriteFiles(folder, mdbw::MakeTile(v).SeparateFiles("12345678"));
    }
    tst::ScratchFolder_t folder;
};

// Takes the north-east corner first, then the south-west one, all in raw semicircle units. For
// example (2000, 3000, 1000, -500) spans latitudes 1000 to 2000 and longitudes -500 to 3000.
geo::Box_t CriteriaBox(std::int32_t north, std::int32_t east, std::int32_t south, std::int32_t west)
{
    return geo::Box_t(geo::Position_t(geo::Semicircle_t(north), geo::Semicircle_t(east)),
                      geo::Position_t(geo::Semicircle_t(south), geo::Semicircle_t(west)));
}

void ExpectCriteriaBox(const geo::Box_t& expected, const geo::Box_t& actual)
{
    EXPECT_EQ(expected.NE().Lat().Value(), actual.NE().Lat().Value());
    EXPECT_EQ(expected.NE().Lon().Value(), actual.NE().Lon().Value());
    EXPECT_EQ(expected.SW().Lat().Value(), actual.SW().Lat().Value());
    EXPECT_EQ(expected.SW().Lon().Value(), actual.SW().Lon().Value());
}

// The settings of the map.
struct CriteriaSettings_t
{
    // Stores the settings by value, so later changes to the map do not alter the snapshot and it
    // can be compared once criteria have ended.
    explicit CriteriaSettings_t(const mpl::Map_t& map)
        : resolution(map.Resolution()), box(map.BoundingBox()),
          exclusion(map.ExclusionaryBoundingBox()), areas(map.AreaTypes()), lines(map.LineTypes()),
          points(map.PointTypes())
    {
    }
    void ExpectOn(const mpl::Map_t& map) const
    {
        EXPECT_EQ(resolution, map.Resolution());
        ExpectCriteriaBox(box, map.BoundingBox());
        // A mismatch leaves this method at once, so Value below is read only when both boxes are
        // known. The caller still continues, and the filter comparisons are skipped in that case.
        ASSERT_EQ(exclusion.IsKnown(), map.ExclusionaryBoundingBox().IsKnown());
        if (exclusion.IsKnown())
            ExpectCriteriaBox(exclusion.Value(), map.ExclusionaryBoundingBox().Value());
        EXPECT_TRUE(areas.Equals(map.AreaTypes()));
        EXPECT_TRUE(lines.Equals(map.LineTypes()));
        EXPECT_TRUE(points.Equals(map.PointTypes()));
    }
    std::uint8_t resolution;
    geo::Box_t box;
    glo::Optional_t<geo::Box_t> exclusion;
    mpl::Filter_t areas, lines, points;
};
} // namespace

TEST(SearchCriteria, EndingRestoresTheSettingsOfTheMapAlsoNested)
{
    // Declared before the map so that the folder is destroyed after it.
    CriteriaMapFolder_t f;
    // The map is const, yet its search settings can still be changed through it and through
    // criteria built on it.
    const mpl::Map_t map(1, mplt::Database(f.folder), L"12345678", L"");
    map.Resolution(22);
    map.BoundingBox(CriteriaBox(2000, 3000, 1000, -500));
    map.ExclusionaryBoundingBox(CriteriaBox(1500, 100, 1200, 0));
    map.ValidPointTypes(mpl::Filter_t(mpl::FilterElement_t(0x2F, 3), mpl::Filter_t::Inclusive));
    const CriteriaSettings_t before(map);
    ASSERT_EQ(22, before.resolution);
    // Without a known box here, the final comparison would check only that the box is absent, not
    // that its corners come back.
    ASSERT_TRUE(before.exclusion.IsKnown());

    // A circle becomes the box around it: centre 0 with radius 100 gives -100 to 100 on both axes,
    // and centre 10 with radius 5 gives 5 to 15.
    const geo::Circle_t circle(geo::Position_t(geo::Semicircle_t(0), geo::Semicircle_t(0)),
                               geo::Semidiff_t(100));
    const geo::Circle_t small(geo::Position_t(geo::Semicircle_t(10), geo::Semicircle_t(10)),
                              geo::Semidiff_t(5));
    {
        mpl::SearchCriteria_t outer(map);
        outer.Resolution(24);
        outer.BoundingCircle(circle);
        outer.ExclusionaryBoundingCircle(small);
        outer.AreaTypes(mpl::Filter_t(1, 3, mpl::Filter_t::Inclusive));
        outer.LineTypes(mpl::Filter_t(mpl::FilterElement_t(0x16, 1), mpl::Filter_t::Exclusive));
        outer.PointTypes(mpl::Filter_t(mpl::Filter_t::Exclusive));
        EXPECT_EQ(24, outer.Resolution());
        ExpectCriteriaBox(CriteriaBox(100, 100, -100, -100), outer.BoundingBox());
        ExpectCriteriaBox(CriteriaBox(15, 15, 5, 5), outer.ExclusionaryBoundingBox().Value());
        // The range 1 to 3 includes both ends, hence three elements.
        EXPECT_EQ(3u, outer.AreaTypes().size());
        EXPECT_TRUE(outer.PointTypes().empty());
        // Taken while outer is active, so it holds outer's values and not those of before; inner
        // has to bring back exactly these.
        const CriteriaSettings_t during(map);
        {
            mpl::SearchCriteria_t inner(map);
            inner.Resolution(22);
            inner.BoundingBox(CriteriaBox(50, 50, 40, 40));
            // The exclusionary box set through outer does not show up here, so nested criteria
            // must set their own if they need one.
            EXPECT_FALSE(inner.ExclusionaryBoundingBox().IsKnown());
            inner.ExclusionaryBoundingBox(CriteriaBox(45, 45, 41, 41));
            // An empty optional removes the box set on the line above, and the map itself loses it
            // as well, not just the criteria object.
            inner.ExclusionaryBoundingCircle(glo::Optional_t<geo::Circle_t>());
            EXPECT_FALSE(map.ExclusionaryBoundingBox().IsKnown());
            inner.PointTypes(mpl::Filter_t(0x10, 0x11, mpl::Filter_t::Inclusive));
            inner.AreaTypes(mpl::Filter_t(mpl::Filter_t::Exclusive));
            // Read from the map, not from inner: the empty filter has already replaced outer's
            // three area types.
            EXPECT_TRUE(map.AreaTypes().empty());
        }
        // Inner has just ended, so the resolution goes from 22 back to 24 and the exclusionary box
        // of 5 to 15 is known again. The inner block must close before outer ends, because each
        // level returns the map to the state it found.
        during.ExpectOn(map);
    }
    // With outer gone too, resolution 22, the 2000/3000/1000/-500 box and the first point filter
    // are back, along with the area and line filters the map had before any criteria.
    before.ExpectOn(map);
}
