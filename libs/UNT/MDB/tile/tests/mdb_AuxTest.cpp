#include "UNT/MDB/tile/mdb_Aux.h"
#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/tile/mdb_Areas.h"

#include "UNT/MDB/core/tests/mdb_OpenedTile.h"

#include "mapwriter/mdbw_Aux.h"
#include "mapwriter/mdbw_DeltaStream.h"
#include "mapwriter/mdbw_FeatureTypes.h"
#include "mapwriter/mdbw_Lines.h"
#include "mapwriter/mdbw_LocalFields.h"
#include "mapwriter/mdbw_Marine.h"
#include "mapwriter/mdbw_Subdivision.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <tuple>
#include <vector>

namespace
{
constexpr MDB_bbox_type kAuxWorld = {0x40000000, 0x7FFFFFFF, -0x40000000, INT32_MIN};
// The centre of subdivision 2 in semicircles (subdivision 3 lies east of it).
constexpr std::int32_t kAuxLat = 0x100000;
constexpr std::int32_t kAuxLon2 = -0x80000;

// Point table: type override (2 bytes) and external information (variable), with a bitmap.
mdbw::LocalFieldTable_t AuxPointTable()
{
    mdbw::LocalFieldTable_t t;
    t.fields = {{6, 1}, {11, 3}};
    t.bitmap = true;
    return t;
}

// Area table: height or depth (variable).
mdbw::LocalFieldTable_t AuxAreaTable()
{
    mdbw::LocalFieldTable_t t;
    t.fields = {{3, 3}};
    return t;
}

// External information of one record of kind 3 with the given bits.
mdbw::Bytes_t AuxExternal(std::uint32_t bits)
{
    return mdbw::Concat({{0x08}, mdbw::LsbBits_t().Put(3, 8).Put(bits, 32).Bytes()});
}

mdbw::Bytes_t AuxPoint(std::uint8_t type, std::uint8_t subtype, std::int16_t dlat,
                       std::optional<std::uint32_t> label = {},
                       std::optional<mdbw::Bytes_t> local = {}, mdbw::Bytes_t class_fields = {})
{
    mdbw::AuxRecord_t r;
    r.type_byte = type;
    r.subtype = subtype;
    r.dlat = dlat;
    r.dlon = 1;
    r.label = label;
    r.local_fields = local;
    r.class_fields = class_fields;
    return mdbw::AuxRecord(r);
}

mdbw::Bytes_t AuxShape(std::uint8_t type, std::int16_t dlat,
                       const std::vector<std::pair<std::int32_t, std::int32_t>>& steps,
                       std::optional<mdbw::Bytes_t> local = {})
{
    mdbw::AuxRecord_t r;
    r.type_byte = type;
    r.dlat = dlat;
    r.geometry = mdbw::AuxGeometry(steps);
    r.label = 0x000042;
    r.local_fields = local;
    return mdbw::AuxRecord(r);
}

// Subdivision 2: a basic point, a basic line, extended points and an extended line.
// Subdivision 3: no basic section but a road reference; two extended areas and an extended
// line.
mdbw::TileValues_t AuxValues()
{
    const mdbw::LocalFieldTable_t points = AuxPointTable();
    const mdbw::LocalFieldTable_t areas = AuxAreaTable();
    const mdbw::Bytes_t light = mdbw::ClassField(0, {0x21, 0x43, 0x05});
    const mdbw::Bytes_t aux_points = mdbw::Concat({
        AuxPoint(3, 0, 0x10, 0x000123),
        AuxPoint(3, 1, 0x20, 0x400055),
        AuxPoint(13, 22, 0x30, {}, mdbw::LocalFields(points, {{11, AuxExternal(0x5)}})),
        AuxPoint(57, 0, 0x40),
        AuxPoint(13, 22, 0x50),
        AuxPoint(11, 0, 0x60, 0x000077, {}, light),
        AuxPoint(3, 2, 0x70, {}, mdbw::LocalFields(points, {{6, mdbw::Le16(0x0D14)}})),
    });
    const mdbw::Bytes_t lines2 = AuxShape(1, 0, {{2, 2}, {1, -1}});
    const mdbw::Bytes_t lines3 = AuxShape(2, 4, {{-3, 0}});
    const mdbw::Bytes_t aux_areas = mdbw::Concat({
        AuxShape(1, 0, {{4, 0}, {0, 4}}, mdbw::LocalFields(areas, {{3, {0x05, 10}}})),
        AuxShape(2, 8, {{4, 0}, {0, 4}}),
    });
    std::vector<mdbw::SubdivSpec_t> s(3);
    s[0] = {1, 0, 0, 0x1000, 0x1000, 0x1000, {}, 0};
    s[1] = {0, 1, -0x800, 0x1000, 0x400, 0x400, {}, 0};
    s[2] = {0, 1, 0x800, 0x1000, 0x400, 0x400, {}, 0};
    s[1].sections[0] = mdbw::PointRecord(0x05, 9, 0, 0);
    s[1].sections[2] = mdbw::ShapeRecord(0x05, 1, 0, 0, mdbw::EncodeDeltas({{1, 0}}));
    mdbw::RoadRefBlock_t refs;
    refs.link_block = 5;
    refs.codes[1] = refs.codes[2] = 0;
    refs.ones = {1};
    s[2].sections[4] = mdbw::RoadRefBlock(refs);
    mdbw::TileValues_t v;
    v.date.year = 2005;
    v.levels = {{0, 24, 0}, {1, 22, 0}};
    mdbw::PutSubdivisions(v, s);
    const auto size = [](const mdbw::Bytes_t& b) { return static_cast<std::uint32_t>(b.size()); };
    // Offsets (areas, lines, points) of subdivisions 1, 2, 3 and the end.
    const mdbw::AuxLocations_t locations =
        mdbw::AuxLocations({{0, 0, 0},
                            {0, 0, 0},
                            {0, size(lines2), size(aux_points)},
                            {size(aux_areas), size(lines2) + size(lines3), size(aux_points)}},
                           0x7);
    v.ext_offsets = locations.records;
    v.ext_offsets_rec_size = locations.rec_size;
    v.ext_offsets_flags = locations.flags;
    v.aux_data[0] = aux_areas;
    v.aux_data[1] = mdbw::Concat({lines2, lines3});
    v.aux_data[2] = aux_points;
    areas.Words(v.aux_words[0]);
    points.Words(v.aux_words[2]);
    mdbw::RgnExtension_t ext;
    ext.stadium_flags = 1;
    v.rgn_extension = mdbw::RgnExtension(ext);
    mdbw::AuxExtension_t aux_ext;
    aux_ext.stadium_flags = 1;
    aux_ext.local_types = true;
    mdbw::PutAuxExtension(v.rgn_extension, aux_ext);
    v.rgn_flags = 1;
    return v;
}

// A routing graph that gives a road reference one point at latitude 0.
int AuxFakeFetch(MDB_work_area_tag_type*, MDB_uline_type* line, std::uint32_t, void*)
{
    line->ual.box = {0, 0, 0, 0};
    return mdb_posn_list_append(&line->ual.points, {0, 0});
}

class AuxTile_t
{
public:
    AuxTile_t() : mTile(mdbw::MakeTile(AuxValues()), false)
    {
        EXPECT_EQ(mTile.Open(), 0);
        mTile.Wa()->search.srch_bbox.outer = kAuxWorld;
        mTile.Wa()->search.srch_bbox.inner = *MDB_get_invalid_bbox();
    }
    MDB_work_area_tag_type* Wa() { return mTile.Wa(); }

private:
    mdbt::OpenedTile_t mTile;
};

using AuxPointRow_t = std::tuple<std::uint32_t, int, int, std::int32_t, std::int32_t>;

std::vector<AuxPointRow_t> AuxWalkPoints(MDB_work_area_tag_type* wa)
{
    std::vector<AuxPointRow_t> rows;
    MDB_upnt_type p;
    MDB_init_pnt(&p, 0);
    int status = MDB_get_1st_pnt(wa, &p, nullptr);
    for (; status == 0; status = MDB_get_nxt_pnt(wa, &p, nullptr))
        rows.emplace_back(p.id, p.type, p.subtype, p.label, p.lat);
    EXPECT_EQ(status, 3);
    return rows;
}

TEST(Aux, PointWalkReadsExtendedPointsAfterTheBasicOnes)
{
    AuxTile_t tile;
    const std::vector<AuxPointRow_t> rows = AuxWalkPoints(tile.Wa());
    const std::int32_t step = 0x100;
    EXPECT_EQ(rows, (std::vector<AuxPointRow_t>{
                        {0x20001, 5, 0, 9, kAuxLat},
                        // A label field's third byte of 64 or more is no label.
                        {0x28001, 259, 0, 0x123, kAuxLat + 0x10 * step},
                        {0x28002, 259, 1, 0, kAuxLat + 0x20 * step},
                        // Extended-information types take the class field's label (none
                        // without one).
                        {0x28003, 269, 22, -1, kAuxLat + 0x30 * step},
                        {0x28004, 313, 0, -1, kAuxLat + 0x40 * step},
                        {0x28005, 269, 22, -1, kAuxLat + 0x50 * step},
                        {0x28006, 267, 0, 0x054321, kAuxLat + 0x60 * step},
                        // The local type field replaces the stored type.
                        {0x28007, 276, 13, -1, kAuxLat + 0x70 * step},
                    }));
    MDB_upnt_type p;
    MDB_init_pnt(&p, 0x28007);
    ASSERT_EQ(MDB_get_pnt(tile.Wa(), &p, nullptr), 0);
    EXPECT_EQ(p.saved_type, 259);
    EXPECT_EQ(p.saved_subtype, 2);
    EXPECT_EQ(p.lon, kAuxLon2 + 0x100);
    MDB_init_pnt(&p, 0x28006);
    MDB_aux_info_tag_type aux = {};
    ASSERT_EQ(MDB_get_pnt(tile.Wa(), &p, &aux), 0);
    EXPECT_EQ(aux.cls, 14);
    EXPECT_NE(p.ext_word, 0u);
    MDB_init_pnt(&p, 0x28008);
    EXPECT_EQ(MDB_get_pnt(tile.Wa(), &p, nullptr), 3);
}

TEST(Aux, FiltersSwitchesAndStadiumPoints)
{
    AuxTile_t tile;
    MDB_work_area_tag_type* wa = tile.Wa();
    const auto read = [wa](std::uint32_t id)
    {
        MDB_upnt_type p;
        MDB_init_pnt(&p, id);
        return MDB_get_pnt(wa, &p, nullptr);
    };
    // Only stadium subtype 26: the stadium point whose external record sets bits 0 and 2
    // passes; one without an external-information field fails without halting.
    mpl::Filter_t filter(mpl::Filter_t::Inclusive);
    filter.insert(269, 26);
    wa->search.active_filter = &filter;
    EXPECT_EQ(read(0x28003), 0);
    EXPECT_EQ(read(0x28005), 3);
    EXPECT_EQ(read(0x28001), 3);
    // A record filtered out still moves the cursor past it.
    EXPECT_EQ(wa->aux.points.next_number, 2u);
    filter.erase(269);
    filter.insert(269, 25);
    EXPECT_EQ(read(0x28003), 3);
    // With local types the filter asks the type the point ends with: the replaced one, or the
    // stored one when its local fields hold no type (never no type at all).
    mpl::Filter_t replaced(mpl::Filter_t::Inclusive);
    replaced.insert(276);
    wa->search.active_filter = &replaced;
    EXPECT_EQ(read(0x28007), 0);
    EXPECT_EQ(read(0x28003), 3);
    wa->search.active_filter = nullptr;
    // Type 313 needs switch bit 0; the other types are never switched off.
    wa->aux_settings.map_func_switches = 0;
    EXPECT_EQ(read(0x28004), 3);
    EXPECT_EQ(read(0x28001), 0);
    for (const std::uint16_t type : {313, 314, 320, 317})
        EXPECT_EQ(mdb_map_func_is_pnt_enabled(wa, type), 0) << type;
    wa->aux_settings.map_func_switches = 0xF;
    for (const std::uint16_t type : {313, 314, 320, 317, 259, 318})
        EXPECT_EQ(mdb_map_func_is_pnt_enabled(wa, type), 1) << type;
    wa->aux_settings.map_func_switches = 0xB;
    EXPECT_EQ(mdb_map_func_is_pnt_enabled(wa, 320), 0);
    EXPECT_FALSE(MDB_sql_poi_is_enabled());
    EXPECT_FALSE(MDB_sql_is_poi_closed(1, 2));
}

TEST(Aux, AreasAndLinesOfTheExtendedSections)
{
    AuxTile_t tile;
    MDB_work_area_tag_type* wa = tile.Wa();
    using Row_t = std::tuple<std::uint32_t, int, std::uint32_t, std::vector<std::int32_t>>;
    const auto rows_of = [](const mdb_ual_type_tag& r)
    {
        std::vector<std::int32_t> lats;
        for (std::uint32_t i = 0; i < r.points.count; ++i)
            lats.push_back(r.points.items[i].lat);
        return Row_t(r.id, r.type, r.label, lats);
    };
    // A subdivision without a polygon section yields its extended areas only.
    std::vector<Row_t> areas;
    mdb_ual_type_tag a = {};
    MDB_init_area(&a, 0);
    for (int status = MDB_get_1st_area(wa, &a, 100, nullptr); status == 0;
         status = MDB_get_nxt_area(wa, &a, 100, nullptr))
        areas.push_back(rows_of(a));
    EXPECT_EQ(areas, (std::vector<Row_t>{
                         {0x38001, 129, 0x42, {kAuxLat, kAuxLat, kAuxLat + 0x400}},
                         {0x38002, 130, 0x42, {kAuxLat + 0x800, kAuxLat + 0x800, kAuxLat + 0xC00}},
                     }));
    // The building-height filter: 10 in unit code 2 passes 1070 and fails 1071; the area
    // without a height passes.
    wa->aux_settings.height_filter = 1;
    for (const auto& [threshold, status] : {std::pair{1070u, 0}, std::pair{1071u, 3}})
    {
        wa->aux_settings.height_threshold = threshold;
        MDB_init_area(&a, 0x38001);
        EXPECT_EQ(MDB_get_area(wa, &a, 2, nullptr), status) << threshold;
        MDB_init_area(&a, 0x38002);
        EXPECT_EQ(MDB_get_area(wa, &a, 2, nullptr), 0);
    }
    mdb_free_ual(&a);
    // Lines: the basic line, then the extended ones; subdivision 3 yields its road reference
    // after an empty line section, then its extended line.
    wa->road_ref.link_blocks = 10;
    mdb_seams().fetch_link_geo_feature_frmt2 = AuxFakeFetch;
    std::vector<Row_t> lines;
    MDB_uline_type l;
    l.ual = {};
    MDB_init_line(&l, 0);
    for (int status = MDB_get_1st_line(wa, &l, 1, nullptr); status == 0;
         status = MDB_get_nxt_line(wa, &l, 1, nullptr))
        lines.push_back(rows_of(l.ual));
    mdb_seams() = mdb_default_seams();
    EXPECT_EQ(lines, (std::vector<Row_t>{{0x20001, 5, 1, {kAuxLat}},
                                         {0x28001, 65, 0x42, {kAuxLat}},
                                         {0x32001, 0, 0xFFFFFFFF, {0}},
                                         {0x38001, 66, 0x42, {kAuxLat + 0x400}}}));
    // Cap 0 reads no point; all points decode from the stream after its descriptor.
    l.ual.id = 0x28001;
    ASSERT_EQ(MDB_get_line(wa, &l, 0, nullptr), 0);
    EXPECT_EQ(l.ual.points.count, 0u);
    ASSERT_EQ(MDB_get_line(wa, &l, 10, nullptr), 0);
    EXPECT_EQ(rows_of(l.ual),
              Row_t(0x28001, 65, 0x42, {kAuxLat, kAuxLat + 0x200, kAuxLat + 0x100}));
    EXPECT_EQ(l.ual.points.items[2].lon, kAuxLon2 + 0x300);
    l.ual.id = 0x28002;
    EXPECT_EQ(MDB_get_line(wa, &l, 10, nullptr), 3);
    mdb_free_ual(&l.ual);
}

// Subdivision 2 at the most detailed level with one extra bit of precision: two extended
// points with their refinement table, and an extended line with a fixed-width refinement.
mdbw::TileValues_t AuxRefinedValues()
{
    const mdbw::Bytes_t points = mdbw::Concat({AuxPoint(3, 0, 0x10), AuxPoint(4, 0, 0x20)});
    // Latitude, then longitude, 2 bits each: (+1, -1) and (-2, +1).
    const mdbw::Bytes_t table = mdbw::LsbBits_t().Put(1, 2).Put(3, 2).Put(2, 2).Put(1, 2).Bytes();
    const mdbw::Bytes_t line = AuxShape(1, 0, {{2, 2}, {1, -1}});
    const mdbw::Bytes_t extra = mdbw::ExtraEntry(mdbw::FixedRefinement({{1, -1}}, 1));
    std::vector<mdbw::SubdivSpec_t> s(3);
    s[0] = {1, 0, 0, 0x1000, 0x1000, 0x1000, {}, 0};
    s[1] = {0, 1, -0x800, 0x1000, 0x400, 0x400, {}, 0};
    s[2] = {0, 1, 0x800, 0x1000, 0x400, 0x400, {}, 0};
    mdbw::TileValues_t v;
    v.date.year = 2005;
    v.levels = {{0, 24, 0}, {1, 22, 0}};
    mdbw::PutSubdivisions(v, s);
    const auto size = [](const mdbw::Bytes_t& b) { return static_cast<std::uint32_t>(b.size()); };
    // Lines, points, the lines' extra stream and the points' refinement table.
    const std::uint32_t lines_end = size(line);
    const std::uint32_t points_end = size(points);
    const mdbw::AuxLocations_t locations = mdbw::AuxLocations(
        {{0, 0, lines_end, points_end},
         {0, 0, lines_end, points_end},
         {lines_end, points_end, lines_end + size(extra), points_end + size(table)},
         {lines_end, points_end, lines_end + size(extra), points_end + size(table)}},
        0x6 | 1u << 11);
    v.ext_offsets = locations.records;
    v.ext_offsets_rec_size = locations.rec_size;
    v.ext_offsets_flags = locations.flags;
    v.aux_data[1] = mdbw::Concat({line, extra});
    v.aux_data[2] = mdbw::Concat({points, table});
    mdbw::RgnExtension_t ext;
    ext.refinement_mode = 1;
    v.rgn_extension = mdbw::RgnExtension(ext);
    v.rgn_flags = 1;
    return v;
}

TEST(Aux, ExtraPrecisionRefinesExtendedPointsAndLines)
{
    mdbt::OpenedTile_t tile(mdbw::MakeTile(AuxRefinedValues()), false);
    ASSERT_EQ(tile.Open(), 0);
    MDB_work_area_tag_type* wa = tile.Wa();
    MDB_upnt_type p;
    std::vector<std::pair<std::int32_t, std::int32_t>> got;
    for (const std::uint32_t id : {0x28002u, 0x28001u})
    {
        MDB_init_pnt(&p, id);
        ASSERT_EQ(MDB_get_pnt(wa, &p, nullptr), 0) << id;
        got.emplace_back(p.lat, p.lon);
    }
    EXPECT_EQ(got, (std::vector<std::pair<std::int32_t, std::int32_t>>{
                       {kAuxLat + 0x2000 - 0x100, kAuxLon2 + 0x100 + 0x80},
                       {kAuxLat + 0x1000 + 0x80, kAuxLon2 + 0x100 - 0x80}}));
    MDB_uline_type l;
    l.ual = {};
    MDB_init_line(&l, 0x28001);
    ASSERT_EQ(MDB_get_line(wa, &l, 10, nullptr), 0);
    ASSERT_GE(l.ual.points.count, 1u);
    EXPECT_EQ(l.ual.points.items[0].lat, kAuxLat - 0x80);
    EXPECT_EQ(l.ual.points.items[0].lon, kAuxLon2 + 0x80);
    // Cap 1 hands out the first position unrefined.
    ASSERT_EQ(MDB_get_line(wa, &l, 1, nullptr), 0);
    EXPECT_EQ(l.ual.points.items[0].lat, kAuxLat);
    mdb_free_ual(&l.ual);
}
} // namespace
