// The area, line and point searches of the open map object as ranges, their ownership of the
// found items, and the filters, boxes and data questions they leave behind.
#include "MPL/map/mpl_Map.h"

#include "MPL/host/tests/mpl_TestMaps.h"

#include "mapwriter/mdbw_Label.h"
#include "mapwriter/mdbw_NrstTile.h"
#include "mapwriter/mdbw_Subdivision.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
geo::Position_t MapSearchAt(std::int32_t lon24, std::int32_t lat24)
{
    return geo::Position_t(geo::Semicircle_t(lat24 * 256), geo::Semicircle_t(lon24 * 256));
}

// One cell at the detailed level (24 bits): a square area 0x1000..0x1100 (type 0x4C), four
// lines (types 6, 5, 2, 4) and three points (0x2A).
struct MapSearchFolder_t
{
    MapSearchFolder_t()
    {
        mdbw::LabelArea_t area;
        const std::uint32_t label = area.Add(mdbw::EightBitLabel("MAIN ST"));
        mdbw::NrstCell_t c;
        c.lon = c.lat = 0x1080;
        c.areas = {
            {0x4C, 1, {{0x1000, 0x1000}, {0x1000, 0x1100}, {0x1100, 0x1100}, {0x1100, 0x1000}}}};
        c.lines = {{6, label, {{0x1000, 0x1080}, {0x1080, 0x1080}, {0x1100, 0x1080}}},
                   {5, 1, {{0x1080, 0x1080}, {0x1080, 0x1100}}},
                   {2, 1, {{0x1080, 0x1000}, {0x1080, 0x1080}}},
                   {4, 1, {{0x1040, 0x1040}, {0x1080, 0x1080}}}};
        c.points = {{0x2A, label, 0x1010, 0x1090},
                    {0x2A, label, 0x1020, 0x1090},
                    {0x2A, label, 0x1030, 0x1090}};
        mdbw::TileValues_t v = mdbw::NrstTileValues({c});
        mdbw::Tile_t tile = mdbw::MakeTile(v);
        mdbw::PutLabelArea(tile.Get("LBL"), area, 9);
        mplt::WriteFiles(folder, tile.SeparateFiles("12345678"));
    }
    mpl::Map_t Open() const { return mpl::Map_t(1, mplt::Database(folder), L"12345678", L""); }
    tst::ScratchFolder_t folder;
};

const geo::Box_t gcMapSearchBox(MapSearchAt(0x1400, 0x1400), MapSearchAt(0x0C00, 0x0C00));

mpl::Criteria_t MapSearchCriteria(std::uint8_t resolution,
                                  const mpl::Filter_t& filter = mpl::Filter_t())
{
    return mpl::Criteria_t{resolution, gcMapSearchBox, filter};
}

std::uint16_t MapSearchTypeOf(const mpl::Line_t& line)
{
    return line.main.ual.type;
}
std::uint16_t MapSearchTypeOf(const mpl::Area_t& area)
{
    return area.main.type;
}
std::uint16_t MapSearchTypeOf(const mpl::Point_t& point)
{
    return point.main.type;
}

template <class Range> std::vector<std::uint16_t> MapSearchTypes(const Range& range)
{
    std::vector<std::uint16_t> types;
    for (auto it = range.begin(); it != range.end(); ++it)
        types.push_back(MapSearchTypeOf(*it));
    return types;
}

TEST(MapSearch, FindsEveryFeatureOfTheLevelThroughTheFilter)
{
    MapSearchFolder_t f;
    const mpl::Map_t map = f.Open();
    EXPECT_EQ(MapSearchTypes(map.FindLines(MapSearchCriteria(24))).size(), 4u);
    EXPECT_EQ(MapSearchTypes(map.FindPoints(MapSearchCriteria(24))).size(), 3u);
    EXPECT_EQ(MapSearchTypes(map.FindAreas(MapSearchCriteria(24))),
              std::vector<std::uint16_t>{0x4C});
    // An inclusive filter keeps only its types.
    const mpl::Filter_t five(5, 5, mpl::Filter_t::Inclusive);
    EXPECT_EQ(MapSearchTypes(map.FindLines(MapSearchCriteria(24, five))),
              std::vector<std::uint16_t>{5});
    // No type of the filter at the level: empty at once.
    const mpl::Filter_t absent(0x30, 0x30, mpl::Filter_t::Inclusive);
    const mpl::FoundLines_t none = map.FindLines(MapSearchCriteria(24, absent));
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(none.begin() == none.end());
}

TEST(MapSearch, IteratorsOwnTheirItems)
{
    MapSearchFolder_t f;
    const mpl::Map_t map = f.Open();
    const mpl::FoundLines_t lines = map.FindLines(MapSearchCriteria(24));
    ASSERT_FALSE(lines.empty());
    mpl::FoundLines_t::iterator kept = lines.begin();
    const std::uint32_t first = kept->main.ual.id;
    const std::size_t points = kept->main.ual.points.count;
    std::size_t walked = 0;
    for (auto it = lines.begin(); it != lines.end(); ++it)
        ++walked;
    EXPECT_EQ(walked, 4u);
    // The copy taken before the walk still holds the first line, shape and all.
    EXPECT_EQ(kept->main.ual.id, first);
    EXPECT_EQ(kept->main.ual.points.count, points);
    EXPECT_FALSE(kept == lines.end());
    mpl::FoundLines_t::iterator& self = kept;
    kept = self;
    EXPECT_EQ(kept->main.ual.id, first);
    // The range still starts at the first line.
    EXPECT_EQ(lines.begin()->main.ual.id, first);
    // A range never walked (deleted once: checked by the sanitizer build).
    const mpl::FoundAreas_t unwalked = map.FindAreas(MapSearchCriteria(24));
    EXPECT_FALSE(unwalked.empty());
}

TEST(MapSearch, SearchesLeaveTheirSettings)
{
    MapSearchFolder_t f;
    const mpl::Map_t map = f.Open();
    map.ExclusionaryBoundingBox(glo::Optional_t<geo::Box_t>(gcMapSearchBox));
    (void)map.FindAreas(MapSearchCriteria(24));
    EXPECT_EQ(map.BoundingBox().NE().Lat().Value(), gcMapSearchBox.NE().Lat().Value());
    EXPECT_EQ(map.BoundingBox().SW().Lon().Value(), gcMapSearchBox.SW().Lon().Value());
    EXPECT_FALSE(map.ExclusionaryBoundingBox().IsKnown());
    EXPECT_EQ(map.AreaCriteria().resolution, map.Resolution());

    map.ValidAreaType(0x4C);
    const mpl::Criteria_t criteria = map.AreaCriteria();
    EXPECT_FALSE(criteria.filter.exclusive());
    EXPECT_EQ(criteria.filter.size(), 1u);
    EXPECT_TRUE(criteria.filter.has(0x4C));
    EXPECT_TRUE(criteria.filter.has(0x4C, 0x1F));
    EXPECT_TRUE(map.HaveAreaData());

    map.ValidAreaType(0x30);
    EXPECT_FALSE(map.HaveAreaData());
    map.ValidLineTypes(mpl::Filter_t());
    EXPECT_TRUE(map.HaveLineData());
    EXPECT_TRUE(map.HavePointData());
    map.ValidPointTypes(mpl::Filter_t(0x30, 0x30, mpl::Filter_t::Inclusive));
    EXPECT_FALSE(map.HavePointData());
    map.ValidLineTypes(mpl::Filter_t(0x30, 0x30, mpl::Filter_t::Inclusive));
    EXPECT_FALSE(map.HaveLineData());
}

TEST(MapSearch, NearestAreasContainThePosition)
{
    MapSearchFolder_t f;
    const mpl::Map_t map = f.Open();
    const mpl::NrstCriteria_t inside{24, gcMapSearchBox, mpl::Filter_t(),
                                     MapSearchAt(0x1020, 0x1084)};
    const mpl::FoundNrstAreas_t found = map.FindNrstAreas(inside);
    ASSERT_FALSE(found.empty());
    std::size_t count = 0;
    for (auto it = found.begin(); it != found.end(); ++it, ++count)
        EXPECT_TRUE(it->Contains(inside.position));
    EXPECT_EQ(count, 1u);
    mpl::NrstCriteria_t outside = inside;
    outside.position = MapSearchAt(0x1200, 0x1200);
    EXPECT_TRUE(map.FindNrstAreas(outside).empty());
}
} // namespace
