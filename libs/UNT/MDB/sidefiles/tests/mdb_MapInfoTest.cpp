// The map summary of writer-made tiles, and the constant switches and date conversions.
#include "UNT/MDB/sidefiles/mdb_MapInfo.h"

#include "UNT/MDB/core/tests/mdb_OpenedTile.h"

#include "mapwriter/mdbw_Dem.h"
#include "mapwriter/mdbw_Label.h"
#include "mapwriter/mdbw_MapInfo.h"
#include "mapwriter/mdbw_Mar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace
{
// The container's key in the host's file map. It has to match the opened tile's name: indexing the
// map with another key would add an empty entry and leave the container unchanged.
constexpr const char* gcMapInfoTestOmp = "12345678.OMP";

struct MapInfoTestResult_t
{
    int status = -1;
    MDB_map_info_tag_type info{};
    std::uint32_t copyrights[4] = {0xAA000000, 0xBB000000, 0xCC000000, 0xDD000000};
};

// Opens the tile (after change, which may edit its subfiles and files) and asks its summary.
MapInfoTestResult_t
MapInfoTestRun(const mdbw::TileValues_t& values, bool omp = false, std::uint32_t capacity = 4,
               const std::function<void(mdbw::Tile_t&)>& change = {},
               const std::function<void(std::map<std::string, mdbw::Bytes_t>&)>& files = {})
{
    // The order matters: change edits the tile before the host is built from it, and files edits
    // the host's map before Open.
    mdbw::Tile_t tile = mdbw::MakeTile(values);
    if (change)
        change(tile);
    mdbt::OpenedTile_t opened(tile, omp);
    if (files)
        files(opened.Host().Files());
    MapInfoTestResult_t result;
    // This is EXPECT because the fatal ASSERT checks of gtest return without a value and so do not
    // compile in a function with a result. If opening fails, the summary is still asked for.
    EXPECT_EQ(0, opened.Open());
    result.status = MDB_get_map_info(opened.Wa(), &result.info, capacity, result.copyrights);
    return result;
}

TEST(MapInfoTest, DatesFromTheTreHeader)
{
    // The packed date is (year - 1900) * 16 + month: May 2005 gives 105 * 16 + 5 = 1685. A year
    // before 1900 counts as 0, so July 1899 leaves just the month, 7.
    const struct
    {
        std::uint16_t year;
        std::uint8_t month;
        std::uint16_t date;
    } cases[] = {{2005, 5, 1685}, {1900, 1, 1}, {1899, 7, 7}, {2000, 12, 1612}};
    for (const auto& c : cases)
    {
        mdbw::TileValues_t values;
        values.date.year = c.year;
        values.date.month = c.month;
        const MapInfoTestResult_t r = MapInfoTestRun(values);
        ASSERT_EQ(0, r.status);
        EXPECT_EQ(c.date, r.info.date) << c.year;
    }
}

TEST(MapInfoTest, MarineChartsTakeTheLaterChartDate)
{
    // A chart date takes two bytes: the year's low eight bits, then the month in the high nibble
    // above the year's top bits. March 2010 (year 0x7DA) becomes 0xDA, 0x37.
    const auto word = [](std::uint16_t year, std::uint8_t month)
    {
        return mdbw::Bytes_t{static_cast<std::uint8_t>(year),
                             static_cast<std::uint8_t>(month << 4 | year >> 8)};
    };
    // The later date wins in either position, and an all-zero word does not displace the other
    // date. The year 1850 is cut to 0 like an early header year, which leaves month 5.
    const struct
    {
        const char* name;
        mdbw::Bytes_t first, second;
        std::uint16_t date;
    } cases[] = {{"second later", word(2010, 3), word(2012, 7), 112 * 16 + 7},
                 {"first later", word(2013, 1), word(2012, 7), 113 * 16 + 1},
                 {"first before 1900, no second", word(1850, 5), word(0, 0), 5}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        mdbw::TileValues_t values;
        values.family = 18u << 16;
        // A result taken from the header would be 105 * 16 = 1680 plus a month, apart from the
        // expected 1799, 1809 and 5.
        values.date.year = 2005;
        mdbw::Bytes_t record(46, 0);
        std::copy(c.first.begin(), c.first.end(), record.begin() + 35);
        std::copy(c.second.begin(), c.second.end(), record.begin() + 37);
        values.chart_metadata = record;
        const MapInfoTestResult_t r = MapInfoTestRun(values);
        ASSERT_EQ(0, r.status);
        EXPECT_EQ(c.date, r.info.date);
    }
}

TEST(MapInfoTest, RoutingBitsNeedTheNodSubfile)
{
    const std::uint32_t routing = 1u << 14, nod25 = 1u << 25, nod29 = 1u << 29;
    const struct
    {
        const char* name;
        bool nod;
        std::uint32_t family;
        std::uint32_t capability, content;
    } cases[] = {{"no NOD", false, 0, 0, 0},
                 {"NOD", true, 0, routing, nod25 | nod29},
                 {"NOD, family 42", true, 42u << 16, 0, nod25 | nod29}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        mdbw::TileValues_t values;
        values.nod = c.nod;
        // Both bits are set in each case, so "no NOD" shows that they count for nothing without
        // the subfile. Family 42 loses the routing bit in flags but keeps the two content bits in
        // elevation.
        values.nod_flags = 1u << 22 | 1u << 28;
        values.family = c.family;
        const MapInfoTestResult_t r = MapInfoTestRun(values);
        ASSERT_EQ(0, r.status);
        EXPECT_EQ(c.capability, r.info.flags & routing);
        EXPECT_EQ(c.content, r.info.elevation & (nod25 | nod29));
    }
}

TEST(MapInfoTest, ScaleByteFromTheTreValueAt120)
{
    // The scale byte fits 255 - 20 * log10(value): 1000 gives 195, 10 gives 235, 1 gives 255; 0,
    // which has no logarithm, gives 0. The value fills bytes 120 to 123, so a header of 124 bytes
    // is the shortest that holds it, and length 123 gives 0.
    const struct
    {
        std::uint32_t value;
        std::uint16_t length;
        std::uint8_t scale;
    } cases[] = {{1000, 273, 195}, {1, 273, 255}, {0, 273, 0}, {1000, 123, 0}, {10, 124, 235}};
    for (const auto& c : cases)
    {
        mdbw::TileValues_t values;
        values.tre_length = c.length;
        const MapInfoTestResult_t r = MapInfoTestRun(
            values, false, 4, [&](mdbw::Tile_t& t) { t.Get("TRE").Put32(120, c.value); });
        ASSERT_EQ(0, r.status);
        EXPECT_EQ(c.scale, r.info.scale) << c.value << " " << c.length;
    }
}

TEST(MapInfoTest, CitySearchAndPointSearchByTableOrByTheirTypes)
{
    // Each search bit can be set in two ways: by its table, which sets the table bit too, or by a
    // fitting type in the point list, which sets the search bit alone. The table cases use type
    // 0x20, which sets neither by itself.
    const std::uint32_t city_table = 1, city_search = 1u << 17, poi_table = 1u << 4,
                        poi_search = 1u << 18;
    struct Case_t
    {
        const char* name;
        mdbw::Bytes_t points;
        bool city_table, point_index;
        std::uint32_t flags;
    };
    const Case_t cases[] = {
        {"neither", {0x20, 0, 0}, false, false, 0},
        {"a city point type", {0x04, 0, 0}, false, false, city_search},
        {"a point-of-interest type", {0x2A, 0, 0}, false, false, poi_search},
        {"a city table", {0x20, 0, 0}, true, false, city_table | city_search},
        {"a point index", {0x20, 0, 0}, false, true, poi_table | poi_search},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.name);
        mdbw::TileValues_t values;
        values.type_lists[2] = c.points;
        const MapInfoTestResult_t r =
            MapInfoTestRun(values, false, 4,
                           [&](mdbw::Tile_t& t)
                           {
                               if (c.city_table)
                                   mdbw::PutLblTable(t.Get("LBL"), 59, {1, 0, 0, 2, 0, 0}, 3);
                               if (c.point_index)
                                   mdbw::PutLblTable(t.Get("LBL"), 73, {1, 0, 0, 2, 0, 0}, 3);
                           });
        ASSERT_EQ(0, r.status);
        EXPECT_EQ(c.flags, r.info.flags & (city_table | city_search | poi_table | poi_search));
    }
}

TEST(MapInfoTest, PropertiesFamilyAndSeriesByte)
{
    mdbw::TileValues_t values;
    values.props = 0x1F | 1u << 6 | 0x1F00 | 1u << 20 | 1u << 28 | 1u << 29 | 1u << 30;
    values.family = 0x00123401;
    const MapInfoTestResult_t r = MapInfoTestRun(values);
    ASSERT_EQ(0, r.status);
    const std::uint32_t expected = 1u << 5 | 1u << 6 | 1u << 7 | 1u << 12 | 1u << 13 | 1u << 15 |
                                   1u << 19 | 1u << 21 | 1u << 22 | 1u << 23;
    // Bit 11 is masked out, so this check says nothing about it; the other bits must match
    // exactly, including those that have to be clear.
    EXPECT_EQ(expected, r.info.flags & ~(1u << 11));
    EXPECT_EQ(0x3F, r.info.flags_a);
    // Series and family are bytes of the one family word 0x00123401: bits 8 to 15 give 0x34, bits
    // 16 to 23 give 0x12.
    EXPECT_EQ(0x34, r.info.series);
    EXPECT_EQ(0x12, r.info.family);
    EXPECT_EQ(1u << 26, r.info.elevation);
    EXPECT_EQ(0x1234567u, r.info.map_id);
}

TEST(MapInfoTest, CopyrightIdsUpToTheCapacity)
{
    const auto put = [](mdbw::Tile_t& t) {
        mdbw::PutCopyrights(t.Get("TRE"), {0x123456, 0x10, 0x777}, 4);
    };
    // An id fills the low three bytes of its slot and the top byte keeps its marker: 0x10 turns
    // 0xBB000000 into 0xBB000010. The smaller of the capacity and the three ids limits the
    // writing, so capacity 2 leaves the third slot alone and capacity 4 the fourth.
    const MapInfoTestResult_t none = MapInfoTestRun({}, false, 0, put);
    ASSERT_EQ(0, none.status);
    EXPECT_EQ(0xAA000000u, none.copyrights[0]);
    const MapInfoTestResult_t two = MapInfoTestRun({}, false, 2, put);
    ASSERT_EQ(0, two.status);
    EXPECT_EQ(0xAA123456u, two.copyrights[0]);
    EXPECT_EQ(0xBB000010u, two.copyrights[1]);
    EXPECT_EQ(0xCC000000u, two.copyrights[2]);
    const MapInfoTestResult_t all = MapInfoTestRun({}, false, 4, put);
    EXPECT_EQ(0xCC000777u, all.copyrights[2]);
    EXPECT_EQ(0xDD000000u, all.copyrights[3]);
}

TEST(MapInfoTest, LevelsResolutionAndSeriesCode)
{
    mdbw::TileValues_t values;
    // The level marked true drops out of the summary: three levels give a count of 2, with display
    // bits 24 and 20. The 3 put at bits 11 and 12 of ext_offsets_flags is added to 24 for a
    // resolution of 27.
    values.levels = {{0, 24, 4}, {1, 22, 2, true}, {2, 20, 1}};
    values.date.year = 2005;
    values.ext_offsets_flags = 3u << 11;
    const auto series = [](mdbw::Tile_t& t) {
        // The third record's bytes 0x34, 0x12 read low byte first as series code 0x1234, and the
        // 0x34 also takes the place of the 20 in the second display entry.
        mdbw::PutLevelRecords(t.Get("TRE"), {{0, 0, 0, 0}, {0, 0}, {0x34, 0x12, 9}}, 6);
    };
    for (const bool with_series : {false, true})
    {
        mdbw::Tile_t tile = mdbw::MakeTile(values);
        if (with_series)
            series(tile);
        mdbt::OpenedTile_t opened(tile, false);
        ASSERT_EQ(0, opened.Open());
        MDB_map_info_tag_type info{};
        ASSERT_EQ(0, MDB_get_map_info(opened.Wa(), &info, 0, nullptr));
        EXPECT_EQ(2, info.level_count);
        EXPECT_EQ(24, info.level_display_bits[0]);
        EXPECT_EQ(with_series ? 0x34 : 20, info.level_display_bits[1]);
        EXPECT_EQ(24 + 3, info.resolution);
        EXPECT_EQ(with_series ? 0x1234 : 0, info.series_code);

        // The shorter query has to agree with the full one on levels, resolution and series code,
        // while flags stays 0 as initialised.
        MDB_map_info_tag_type short_info{};
        ASSERT_EQ(0, MDB_get_map_fam_ser_rsltn(opened.Wa(), &short_info));
        EXPECT_EQ(info.level_count, short_info.level_count);
        EXPECT_EQ(info.resolution, short_info.resolution);
        EXPECT_EQ(info.series_code, short_info.series_code);
        EXPECT_EQ(0, short_info.flags);
    }
}

TEST(MapInfoTest, ElevationAndMarineContent)
{
    mdbw::DemValues_t dem;
    mdbw::DemLayer_t layer = mdbw::DemGridLayer({{1, 2}, {3, 4}}, 4, 4);
    layer.lat_step = 0x345;
    // The layers differ in level and latitude step, so the low bits of the result tell which one
    // was used: 0x123 is the upper layer's.
    mdbw::DemLayer_t upper = layer;
    upper.level = 1;
    upper.lat_step = 0x123;
    dem.layers = {layer, upper};
    dem.flags2 = 2;
    mdbw::MarValues_t mar;
    mar.layers.resize(1);
    struct Case_t
    {
        const char* name;
        bool omp, with_dem, with_mar;
        std::uint32_t content;
    };
    const Case_t cases[] = {
        {"nothing", true, false, false, 0},
        {"DEM", false, true, false, 0x123 | 1u << 27},
        {"MAR in the container", true, false, true, 1u << 24},
        {"DEM and MAR", true, true, true, 0x123 | 1u << 24 | 1u << 27},
        {"MAR beside separate files", false, false, true, 0},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.name);
        const MapInfoTestResult_t r =
            MapInfoTestRun({}, c.omp, 4, {},
                           [&](std::map<std::string, mdbw::Bytes_t>& files)
                           {
                               // With a container the subfiles are added to its bytes, otherwise
                               // they become entries of their own in the map. A MAR adds bit 24 in
                               // the first form and nothing in the second.
                               if (c.omp && c.with_dem)
                                   mdbw::AddDemToOmp(files[gcMapInfoTestOmp], dem);
                               if (c.omp && c.with_mar)
                                   mdbw::AddMarToOmp(files[gcMapInfoTestOmp], mar);
                               if (!c.omp && c.with_dem)
                                   mdbw::AddDemFile(files, "12345678", dem);
                               if (!c.omp && c.with_mar)
                                   mdbw::AddMarFile(files, "12345678", mar);
                           });
        ASSERT_EQ(0, r.status);
        EXPECT_EQ(c.content, r.info.elevation);
    }
}

TEST(MapInfoTest, ConstantSwitchesAndInternalDates)
{
    EXPECT_FALSE(MDB_premium_3d_mdl_supported());
    EXPECT_FALSE(MDB_phonetics_royalty_supported());
    EXPECT_FALSE(MDB_sql_poi_is_enabled());
    EXPECT_FALSE(MDB_sql_is_poi_closed(1, 2));
    date_type date{};
    // One day of seconds gives 1 January 1990, so second 0 falls on 31 December 1989.
    mdb_cnvt_date_from_internal(86400, &date);
    EXPECT_EQ(1990, date.year);
    EXPECT_EQ(1, date.month);
    EXPECT_EQ(1, date.day);
    // The fields of date_type are month, day, year. The leap day has to survive the trip to
    // seconds and back.
    const date_type leap = {2, 29, 1992};
    std::uint32_t seconds = 0;
    mdb_cnvt_date_to_internal(&leap, &seconds);
    mdb_cnvt_date_from_internal(seconds, &date);
    EXPECT_EQ(29, date.day);
    EXPECT_EQ(2, date.month);
    time_type time{};
    // 90061 is 86400 + 3600 + 60 + 1: the whole day drops out and 1:01:01 is left.
    mdb_cnvt_time_from_internal(90061, &time);
    EXPECT_EQ(1, time.hours);
    EXPECT_EQ(1, time.minutes);
    EXPECT_EQ(1, time.seconds);
}
} // namespace
