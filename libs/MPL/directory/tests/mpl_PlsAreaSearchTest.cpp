// The survey area search over a family's maps, and the comparison of a survey description with
// an area's survey values.
#include "MPL/directory/mpl_PlsSearch.h"

#include "MPL/directory/mpl_MapDirectory.h"
#include "MPL/directory/tests/mpl_TestFamily.h"
#include "MPL/factory/mpl_MdrMapCache.h"

#include "mapwriter/mdbw_Aux.h"
#include "mapwriter/mdbw_Marine.h"
#include "mapwriter/mdbw_Mdr.h"
#include "mapwriter/mdbw_Postcode.h"
#include "mapwriter/mdbw_Subdivision.h"
#include "mapwriter/mdbw_Tile.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
void PlsAreaTestPut(MDB_aux_info_tag_type& aux, unsigned at, std::uint32_t value)
{
    std::memcpy(&aux.block[at], &value, sizeof value);
}

TEST(PlsAreaMatchesTest, EveryValueOfTheDescriptionCounts)
{
    MDB_pls_info_input_type description;
    description.state_id = 300;
    description.meridian = 6;
    description.township_direction = 1;
    description.township_fraction = 2;
    description.township_number = 412;
    description.range_direction = 1;
    description.range_fraction = 3;
    description.range_number = 68;
    description.range_alternate = 1;
    description.section_number = 36;
    MDB_aux_info_tag_type survey{};
    survey.cls = mpl::gcPlsAuxKind;
    const std::uint32_t values[] = {300, 6, 1, 2, 412, 1, 3, 68, 36};
    for (unsigned i = 0; i < 9; ++i)
        PlsAreaTestPut(survey, 4 * i, values[i]);
    survey.block[36] = 1;
    EXPECT_TRUE(mpl::PlsAreaMatches(survey, description));

    for (unsigned at = 0; at <= 36; at += 4)
    {
        MDB_aux_info_tag_type other = survey;
        other.block[at] ^= 1;
        EXPECT_FALSE(mpl::PlsAreaMatches(other, description)) << at;
    }
    MDB_aux_info_tag_type otherKind = survey;
    otherKind.cls = 18;
    EXPECT_FALSE(mpl::PlsAreaMatches(otherKind, description));
}

constexpr std::uint16_t gcPlsAreaTestFamily = 0xE5;

std::uint32_t PlsAreaTestMapId(std::uint32_t number)
{
    return std::uint32_t(gcPlsAreaTestFamily) << 12 | number;
}

mdbw::MdrPlsTable_t PlsAreaTestTable(const mdbw::MsbBits_t& bits, std::uint32_t count,
                                     std::uint16_t recordBits, std::uint32_t flags = 0)
{
    return {bits.Bytes(), count * recordBits, recordBits, flags};
}

// One section with two objects: the first in a map the family index does not list, the second
// in a listed map without survey areas. The search passes over the first and finds nothing in
// the second.
TEST(PlsAreaSearchTest, AnObjectOfAMapTheIndexLacksIsPassedOver)
{
    const tst::ScratchFolder_t folder;
    mdbw::TileValues_t values;
    values.map_id = PlsAreaTestMapId(1);

    mdbw::MdrWriter_t w;
    w.PutTable(29, mdbw::Concat({mdbw::Le32(PlsAreaTestMapId(1)), mdbw::Le32(PlsAreaTestMapId(2))}),
               4);
    mdbw::MsbBits_t states, townships, ranges, sections, objects;
    states.Put(6, 7).Put(1, 2).Put(4, 3).Put(1, 1);
    townships.Put(1, 1).Put(0, 2).Put(12, 9).Put(1, 1);
    ranges.Put(1, 1).Put(2, 2).Put(0, 1).Put(68, 9).Put(1, 1);
    sections.Put(36, 10).Put(1, 2);
    for (std::uint32_t map : {2u, 1u})
        objects.Put(map, 2).Put(0x10, 24).Put(0x20, 24).Put(0x30, 24).Put(0x40, 24).Put(4, 3);
    w.PutPls(72, {PlsAreaTestTable(states, 1, 13), PlsAreaTestTable(townships, 1, 13),
                  PlsAreaTestTable(ranges, 1, 14), PlsAreaTestTable(sections, 1, 12),
                  PlsAreaTestTable(objects, 2, 101, 2)});
    mpl::MapDirectory_t directory;
    mplt::InstallTestFamily(folder, gcPlsAreaTestFamily, {{1, mdbw::MakeTile(values)}},
                            {values.map_id}, w.Bytes(), directory);
    ASSERT_TRUE(directory.IsOpen());

    MDB_pls_info_input_type description;
    description.section_number = 36;
    EXPECT_TRUE(directory.FindPlsAreas(mpl::PlsAreaCriteria_t(1, description)).empty());
    mpl::MdrMapCacheShutdown();
}

// A map whose detailed subdivision holds one survey area (type 0x93, subtype 9) with the values
// of section 36 of township 12N, range 68½W Alt., meridian 6 (the map has no regions, so the
// state index takes no bits).
mdbw::Tile_t PlsAreaTestSurveyMap(std::uint32_t mapId)
{
    mdbw::MsbBits_t values;
    values.Put(6, 7).Put(1, 1).Put(0, 2).Put(12, 9).Put(0, 1).Put(2, 2).Put(68, 9).Put(36, 10);
    mdbw::AuxRecord_t area;
    area.type_byte = 0x93 - 0x80;
    area.subtype = 9;
    area.geometry = mdbw::AuxGeometry({{4, 0}, {0, 4}});
    // Low bits of the block's first byte: a 10-bit section (bit 0), an alternate range (bit 1).
    area.class_fields = mdbw::ClassField(3, values.Bytes(), true);
    const mdbw::Bytes_t areas = mdbw::AuxRecord(area);

    std::vector<mdbw::SubdivSpec_t> s(2);
    s[0] = {1, 0, 0, 0x1000, 0x1000, 0x1000, {}, 0};
    s[1] = {0, 1, 0, 0x1000, 0x400, 0x400, {}, 0};
    mdbw::TileValues_t v;
    v.map_id = mapId;
    v.date.year = 2005;
    v.levels = {{0, 24, 0}, {1, 22, 0}};
    // The extended-type list names the area type at the detailed level (type byte, level,
    // subtype), so that a search filtered to it reads the level.
    v.ext_types = {0x93 - 0x80, 0, 9};
    v.ext_types_rec_size = 3;
    v.ext_types_counts[1] = 1;
    mdbw::PutSubdivisions(v, s);
    const mdbw::AuxLocations_t locations = mdbw::AuxLocations(
        {{0, 0, 0}, {0, 0, 0}, {static_cast<std::uint32_t>(areas.size()), 0, 0}}, 0x7);
    v.ext_offsets = locations.records;
    v.ext_offsets_rec_size = locations.rec_size;
    v.ext_offsets_flags = locations.flags;
    v.aux_data[0] = areas;
    return mdbw::MakeTile(v);
}

// The section's first object lies in a map the index lacks and is passed over; the second
// object's map holds the section's area, which is found when every survey value matches.
TEST(PlsAreaSearchTest, TheAreaOfASectionIsFoundInItsMap)
{
    const tst::ScratchFolder_t folder;
    const std::uint16_t family = gcPlsAreaTestFamily + 0x10;
    const std::uint32_t mapId = std::uint32_t(family) << 12 | 1;
    mdbw::MdrWriter_t w;
    w.PutTable(29, mdbw::Concat({mdbw::Le32(mapId), mdbw::Le32(mapId + 1)}), 4);
    mdbw::MsbBits_t states, townships, ranges, sections, objects;
    states.Put(6, 7).Put(1, 2).Put(4, 3).Put(1, 1);
    townships.Put(1, 1).Put(0, 2).Put(12, 9).Put(1, 1);
    ranges.Put(1, 1).Put(2, 2).Put(0, 1).Put(68, 9).Put(1, 1);
    sections.Put(36, 10).Put(1, 2);
    // South, west, north, east (24-bit units) around the map's area; container 0.
    for (std::uint32_t map : {2u, 1u})
        objects.Put(map, 2)
            .Put(0xFFE000, 24)
            .Put(0xFFE000, 24)
            .Put(0x3000, 24)
            .Put(0x3000, 24)
            .Put(0, 3);
    w.PutPls(72, {PlsAreaTestTable(states, 1, 13), PlsAreaTestTable(townships, 1, 13),
                  PlsAreaTestTable(ranges, 1, 14), PlsAreaTestTable(sections, 1, 12),
                  PlsAreaTestTable(objects, 2, 101, 2)});
    mpl::MapDirectory_t directory;
    mplt::InstallTestFamily(folder, family, {{1, PlsAreaTestSurveyMap(mapId)}}, {mapId}, w.Bytes(),
                            directory);
    ASSERT_TRUE(directory.IsOpen());

    MDB_pls_info_input_type description;
    description.meridian = 6;
    description.township_direction = 1;
    description.township_fraction = 0;
    description.township_number = 12;
    description.range_direction = 0;
    description.range_fraction = 2;
    description.range_number = 68;
    description.range_alternate = 1;
    description.section_number = 36;
    std::vector<std::pair<std::uint16_t, std::uint8_t>> found;
    for (const mpl::FoundPlsArea_t& area :
         directory.FindPlsAreas(mpl::PlsAreaCriteria_t(1, description)))
    {
        EXPECT_EQ(1u, area.mapNumber);
        found.emplace_back(area.area.main.type, area.area.main.subtype);
    }
    EXPECT_EQ((std::vector<std::pair<std::uint16_t, std::uint8_t>>{{0x93, 9}}), found);

    description.range_alternate = 0;
    EXPECT_TRUE(directory.FindPlsAreas(mpl::PlsAreaCriteria_t(1, description)).empty());
    mpl::MdrMapCacheShutdown();
}
} // namespace
