// House numbers, cities and postcodes of LPL group points read through the engine's own link
// address readers: the road tile's link A carries classic address data and nothing stands in
// for the readers.

#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/tile/mdb_Lpl.h"

#include "UNT/MDB/core/tests/mdb_OpenedTile.h"
#include "mapwriter/mdbw_AdrHeader.h"
#include "mapwriter/mdbw_AdrStream.h"
#include "mapwriter/mdbw_Aux.h"
#include "mapwriter/mdbw_Lpl.h"
#include "mapwriter/mdbw_LplRoads.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace
{
constexpr MDB_bbox_type kLpaWorld = {0x40000000, 0x7FFFFFFF, -0x40000000, INT32_MIN};

// Link A's three ranges, every number on both sides: side A rises (120-140, 160-170,
// 200-220), side B falls (120-100, 90-80, 70-60). Stored ends lie one step past the last
// number.
mdbw::Bytes_t LpaStream()
{
    mdbw::AdrStreamSpec_t spec;
    spec.skip = {7, 2};
    spec.length = {6, 2};
    spec.start = 120;
    mdbw::AdrStream_t s(spec);
    s.Parity(3, 3);
    s.RangeBoth({}, 21, {}, mdbw::AdrLengthB_t::Value, -21);
    s.RangeBoth(19, 11, -9, mdbw::AdrLengthB_t::Value, -11);
    s.RangeBoth(29, 21, -9, mdbw::AdrLengthB_t::Value, -11);
    return s.Bytes();
}

// Postcodes 11/12, 13, 15/16 and cities 21/22, 23/24, 25/26 (side A/side B) of the three
// ranges.
mdbw::Bytes_t LpaMainAddress()
{
    mdbw::AdrHeader1Spec_t spec;
    spec.range_count = 3;
    spec.postcodes.code = 0;
    spec.postcodes.body =
        mdbw::Concat({mdbw::AdrListItem(1, 3, 1, 11, 12), mdbw::AdrListItem(1, 0, 1, 13),
                      mdbw::AdrListItem(1, 3, 1, 15, 16)});
    spec.cities.code = 0;
    spec.cities.body =
        mdbw::Concat({mdbw::AdrListItem(1, 3, 1, 21, 22), mdbw::AdrListItem(1, 3, 1, 23, 24),
                      mdbw::AdrListItem(1, 3, 1, 25, 26)});
    spec.stream = LpaStream();
    // A classic record's link header has no address byte: a label-mask list follows, here
    // empty (every range names every street).
    spec.label_masks = mdbw::Bytes_t{};
    return mdbw::AdrHeader1(spec);
}

struct LpaCase_t
{
    const char* name;
    // The group's line index and attribute byte (0x10: link counts; 0x14 also street kind 1).
    std::uint16_t line;
    std::uint8_t attributes;
    // The name entry: position number, side, link count and house-number offset.
    std::uint32_t number, side, links, offset;
    int status;
    const char* address;
    std::uint32_t city, postcode;
};

// Line 1 has two address-bearing points, so a point of line 2 starts at entry 2.
const LpaCase_t kLpaCases[] = {
    {"offset 3 on a rising range", 0, 0x10, 0, 0, 0, 3, 0, "123 MAIN ST", 21, 11},
    {"offset 3 on a falling range", 0, 0x10, 0, 1, 0, 3, 0, "117 MAIN ST", 22, 12},
    {"the rising range's last number", 0, 0x10, 0, 0, 0, 20, 0, "140 MAIN ST", 21, 11},
    {"the falling range's last number", 0, 0x10, 0, 1, 0, 20, 0, "100 MAIN ST", 22, 12},
    {"past the rising range", 0, 0x10, 0, 0, 0, 21, 1, "", 0, 0},
    {"past the falling range", 0, 0x10, 0, 1, 0, 21, 1, "", 0, 0},
    {"position number 1", 0, 0x10, 1, 1, 0, 3, 0, "87 MAIN ST", 24, 13},
    {"line 2, street of kind 1", 1, 0x14, 0, 0, 0, 5, 0, "205 OAK AVE", 25, 15},
    {"an entry past the link's ranges", 1, 0x14, 1, 0, 0, 3, 1, "", 0, 0},
    // Classic road records name no next link (their link header carries no address byte),
    // so no step forward along the road can be taken.
    {"one link forward", 0, 0x10, 0, 0, 1, 3, 1, "", 0, 0},
    // The name entry's attributes end in the last bytes of the RGN file.
    {"the group that ends the file", 0, 0x10, 0, 0, 0, 3, 0, "123 MAIN ST", 21, 11},
};

// One one-point group per case, in case order (records 1 to n of subdivision 2).
mdbw::Bytes_t LpaPoints(const mdbw::LplRoadLabels_t& labels)
{
    mdbw::Bytes_t out;
    std::int16_t dlat = 0;
    for (const LpaCase_t& c : kLpaCases)
    {
        mdbw::LplBits_t bits = {{c.side, 1}, {c.links, 3}};
        mdbw::LplHouseOffset(bits, c.offset);
        bits.push_back({0, 1});
        mdbw::LplEntry_t entry;
        entry.label = labels.cafe;
        entry.number = c.number;
        entry.attributes = bits;
        mdbw::LplGroup_t group;
        group.line_index = c.line;
        group.attributes = c.attributes;
        group.entries = {entry};
        group.types = {0x20};
        mdbw::AuxRecord_t record;
        record.type_byte = 10;
        record.subtype = mdbw::LplSubtype(group);
        record.dlat = dlat += 0x10;
        record.dlon = 1;
        record.class_fields = mdbw::LplGroup(group);
        const mdbw::Bytes_t bytes = mdbw::AuxRecord(record);
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}
} // namespace

TEST(LplAddresses, HouseNumbersCitiesAndPostcodesFromTheLinkAddressData)
{
    // The engine's own address readers, not stand-ins.
    ASSERT_EQ(mdb_seams().get_adr_hdr, mdb_default_seams().get_adr_hdr);
    ASSERT_EQ(mdb_seams().get_nxt_list_item, mdb_default_seams().get_nxt_list_item);
    ASSERT_EQ(mdb_seams().get_nxt_anum_rng, mdb_default_seams().get_nxt_anum_rng);
    const mdbw::LplRoadTile_t road = mdbw::LplRoadTile(LpaPoints, 3u << 14, LpaMainAddress());
    mdbt::OpenedTile_t tile(road.tile, false);
    ASSERT_EQ(tile.Open(), 0);
    MDB_work_area_tag_type* wa = tile.Wa();
    wa->search.srch_bbox.outer = kLpaWorld;
    wa->search.srch_bbox.inner = *MDB_get_invalid_bbox();

    std::uint32_t id = 0x28001;
    for (const LpaCase_t& c : kLpaCases)
    {
        SCOPED_TRACE(c.name);
        MDB_upnt_type p;
        MDB_init_pnt(&p, id++);
        ASSERT_EQ(MDB_get_pnt(wa, &p, nullptr), 0);
        ASSERT_TRUE(mdb_is_lpl_pnt(&p));
        MDB_upinfo_tag_type info;
        EXPECT_EQ(MDB_get_pinfo_with_opts(wa, &info, &p, gcMdbPinfoMapText), c.status);
        if (c.status != 0)
            continue;
        EXPECT_EQ(std::string(info.address, strnlen(info.address, sizeof info.address)), c.address);
        EXPECT_EQ(info.city, c.city);
        EXPECT_EQ(info.postcode, c.postcode);
    }
}
