#include "UNT/MDB/tile/mdb_Lpl.h"

#include "UNT/MDB/tile/mdb_Aux.h"

#include "UNT/MDB/core/tests/mdb_OpenedTile.h"
#include "mapwriter/mdbw_Aux.h"
#include "mapwriter/mdbw_Huffman.h"
#include "mapwriter/mdbw_Lpl.h"
#include "mapwriter/mdbw_LplRoads.h"
#include "mdb_LabelTile.h"
#include "mdb_LplStandIns.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace
{
constexpr MDB_bbox_type kLplWorld = {0x40000000, 0x7FFFFFFF, -0x40000000, INT32_MIN};
constexpr std::uint32_t kLplNone = 0xFFFFFFFF;
// The centre of subdivision 2 (level 0, 24 bits: level units of 0x100 semicircles).
constexpr std::int32_t kLplLat = 0x100000;
constexpr std::int32_t kLplLon = -0x80000;
constexpr std::int32_t kLplUnit = 0x100;

mdbw::LplEntry_t LplEntry(std::uint32_t label, std::optional<std::uint32_t> number,
                          const mdbw::LplBits_t& attributes)
{
    mdbw::LplEntry_t e;
    e.label = label;
    e.number = number;
    e.attributes = attributes;
    return e;
}

// Side, link count and a house-number offset, then no phone and no brand.
mdbw::LplBits_t LplOffsetAttrs(std::uint32_t side, std::uint32_t links, std::uint32_t offset,
                               bool link_count = true)
{
    mdbw::LplBits_t bits = {{side, 1}};
    if (link_count)
        bits.push_back({links, 3});
    mdbw::LplHouseOffset(bits, offset);
    bits.push_back({0, 1});
    return bits;
}

mdbw::Bytes_t LplRecord(const mdbw::LplGroup_t& group, std::int16_t dlat)
{
    mdbw::AuxRecord_t r;
    r.type_byte = 10;
    r.subtype = mdbw::LplSubtype(group);
    r.dlat = dlat;
    r.dlon = 1;
    r.class_fields = mdbw::LplGroup(group);
    return mdbw::AuxRecord(r);
}

mdbw::Bytes_t LplPlainPoint(std::uint8_t type, std::int16_t dlat)
{
    mdbw::AuxRecord_t r;
    r.type_byte = type;
    r.dlat = dlat;
    r.dlon = 1;
    return mdbw::AuxRecord(r);
}

using LplLabels_t = mdbw::LplRoadLabels_t;

// The road tile with the extended points `points` makes from its labels, opened, searching the
// whole world.
struct LplTile_t
{
    using Points_t = std::function<mdbw::Bytes_t(const LplLabels_t&)>;
    explicit LplTile_t(const Points_t& points, std::uint32_t pinfo_flags = 3u << 14)
        : road(mdbw::LplRoadTile(points, pinfo_flags)), labels(road.labels), links(road.links),
          tile(road.tile, false)
    {
        EXPECT_EQ(tile.Open(), 0);
        tile.Wa()->search.srch_bbox.outer = kLplWorld;
        tile.Wa()->search.srch_bbox.inner = *MDB_get_invalid_bbox();
        mdbt::LplStandIns_t::NextLinks()[links[0]] = links[1];
    }
    MDB_work_area_tag_type* Wa() { return tile.Wa(); }

    mdbw::LplRoadTile_t road;
    LplLabels_t labels;
    std::vector<std::uint32_t> links;
    mdbt::OpenedTile_t tile;
};

// Group 1 (records 2-4) on line 1: three points, signs + and -, two deltas. Group 2 (record
// 5) on line 2: subtype 31 with a count byte of 0, each entry its own kind. Group 3 (records
// 6-7) on line 1: a step to the next link, then a house number of its own label. Group 4
// (records 8-9) on line 3, a link without address data. Group 5 (records 10-11): offsets
// beyond their ranges. Then a plain point (record 12).
mdbw::Bytes_t LplPoints(const LplLabels_t& l)
{
    mdbw::LplGroup_t g1;
    g1.line_index = 0;
    g1.attributes = 0x10;
    mdbw::LplBits_t brand = LplOffsetAttrs(0, 0, 3);
    brand.insert(brand.end(), {{1, 1}, {9, 4}});
    g1.entries = {LplEntry(l.cafe, 0, brand), LplEntry(0, 0, LplOffsetAttrs(1, 0, 3)),
                  LplEntry(0, 1, {{0, 1}, {0, 3}, {15, 4}, {0, 1}})};
    g1.entries[1].text = mdbw::EightBitLabel("BAR");
    g1.types = {0x45, 0x00, 0xE1};
    g1.stream =
        mdbw::LplPositionStream({{1, 1}, {0, 1}, {1, 1}, {1, 1}, {2, 8}, {1, 8}, {3, 8}, {4, 8}});

    mdbw::LplGroup_t g2;
    g2.line_index = 1;
    g2.attributes = 0x1D;
    g2.count_byte = true;
    g2.entries = {LplEntry(0, 1, {{0, 1}, {1, 2}, {0, 3}, {0, 1}, {5, 8}, {0, 1}})};
    g2.types = {0x22};

    mdbw::LplGroup_t g3;
    g3.attributes = 0x10;
    mdbw::LplBits_t own = {{0, 1}, {0, 3}};
    mdbw::LplHouseLabel(own, l.unit_house);
    own.push_back({0, 1});
    g3.entries = {LplEntry(0, 0, LplOffsetAttrs(0, 1, 2)), LplEntry(0, 0, own)};
    g3.types = {0x20, 0x21};
    g3.stream = mdbw::LplPositionStream({{0, 1}, {0, 1}, {1, 8}, {1, 8}});

    mdbw::LplGroup_t g4;
    g4.line_index = 2;
    g4.wide_line = true;
    mdbw::LplBits_t seven = {{0, 1}};
    mdbw::LplHouseLabel(seven, l.seven);
    seven.push_back({0, 1});
    g4.entries = {LplEntry(0, 0, LplOffsetAttrs(0, 0, 3, false)), LplEntry(0, 0, seven)};
    g4.types = {0x20, 0x20};
    g4.stream = mdbw::LplPositionStream({{0, 1}, {0, 1}, {0, 8}, {0, 8}});

    mdbw::LplGroup_t g5;
    g5.attributes = 0x10;
    g5.entries = {LplEntry(0, 0, LplOffsetAttrs(0, 0, 21)),
                  LplEntry(0, 0, LplOffsetAttrs(1, 0, 200))};
    g5.types = {0x20, 0x20};
    g5.stream = mdbw::LplPositionStream({{0, 1}, {0, 1}, {0, 8}, {0, 8}});
    return mdbw::Concat({LplPlainPoint(3, 0x10), LplRecord(g1, 0x20), LplRecord(g2, 0x30),
                         LplRecord(g3, 0x40), LplRecord(g4, 0x50), LplRecord(g5, 0x58),
                         LplPlainPoint(5, 0x60)});
}

using LplRow_t = std::tuple<std::uint32_t, int, int, std::uint32_t, std::int32_t, std::int32_t>;

std::string LplText(const char* text, std::size_t capacity)
{
    return std::string(text, strnlen(text, capacity));
}

// The points of a walk; with addresses, each point's address line (or its status) read
// between the walk's steps.
std::vector<LplRow_t> LplWalk(MDB_work_area_tag_type* wa, int* end,
                              std::vector<std::string>* addresses = nullptr)
{
    std::vector<LplRow_t> rows;
    MDB_upnt_type p;
    MDB_init_pnt(&p, 0);
    int status = MDB_get_1st_pnt(wa, &p, nullptr);
    for (; status == 0; status = MDB_get_nxt_pnt(wa, &p, nullptr))
    {
        rows.emplace_back(p.id, p.type, p.subtype, static_cast<std::uint32_t>(p.label), p.lat,
                          p.lon);
        if (!addresses || !mdb_is_lpl_pnt(&p))
            continue;
        MDB_upinfo_tag_type info;
        const int read = MDB_get_pinfo(wa, &info, &p);
        addresses->push_back(read == 0 ? LplText(info.address, sizeof info.address)
                                       : "status " + std::to_string(read));
    }
    *end = status;
    return rows;
}

MDB_upnt_type LplPoint(MDB_work_area_tag_type* wa, std::uint32_t id)
{
    MDB_upnt_type p;
    MDB_init_pnt(&p, id);
    EXPECT_EQ(MDB_get_pnt(wa, &p, nullptr), 0) << std::hex << id;
    return p;
}
} // namespace

TEST(LplGroups, PointWalkHandsOutEveryGroupPoint)
{
    mdbt::LplStandIns_t stand_ins;
    LplTile_t t(LplPoints);
    int end = 0;
    const std::vector<LplRow_t> rows = LplWalk(t.Wa(), &end);
    EXPECT_EQ(end, 3);
    const std::int32_t lon = kLplLon + kLplUnit;
    ASSERT_EQ(rows.size(), 12u);
    const auto at = [&](std::size_t i) { return rows[i]; };
    EXPECT_EQ(at(0), LplRow_t(0x28001, 259, 0, 0, kLplLat + 0x10 * kLplUnit, lon));
    // Group 1: the record's position, then one delta each, latitude +, longitude -.
    const std::int32_t lat1 = kLplLat + 0x20 * kLplUnit;
    EXPECT_EQ(at(1), LplRow_t(0x28002, 269, 5, t.labels.cafe, lat1, lon));
    EXPECT_EQ(std::get<1>(at(2)), 267);
    EXPECT_NE(std::get<3>(at(2)) & 0x80000000u, 0u);
    EXPECT_EQ(std::get<4>(at(2)), lat1 + 2 * kLplUnit);
    EXPECT_EQ(std::get<5>(at(2)), lon - 1 * kLplUnit);
    EXPECT_EQ(at(3), LplRow_t(0x28004, 274, 1, 0, lat1 + 5 * kLplUnit, lon - 5 * kLplUnit));
    // Group 2: subtype 31, count byte 0: one point.
    EXPECT_EQ(at(4), LplRow_t(0x28005, 268, 2, 0, kLplLat + 0x30 * kLplUnit, lon));
    // Without sign codes the deltas are added.
    EXPECT_EQ(std::get<4>(at(6)), kLplLat + 0x41 * kLplUnit);
    EXPECT_EQ(std::get<0>(at(11)), 0x2800Cu);
    EXPECT_EQ(std::get<1>(at(11)), 261);

    // Reading each group point's address between the walk's steps leaves the walk as it was.
    std::vector<std::string> addresses;
    EXPECT_EQ(LplWalk(t.Wa(), &end, &addresses), rows);
    EXPECT_EQ(end, 3);
    EXPECT_EQ(addresses,
              (std::vector<std::string>{"123 MAIN ST", "117 MAIN ST", "MAIN ST", "425 OAK AVE",
                                        "122 ELM ST", "12 MAIN ST DEPT B", "status 1", "7 PINE RD",
                                        "status 1", "status 1"}));

    // Reading by id gives the same points, backwards and forwards.
    MDB_upnt_type p = LplPoint(t.Wa(), 0x28004);
    EXPECT_EQ(p.lat, lat1 + 5 * kLplUnit);
    p = LplPoint(t.Wa(), 0x28003);
    EXPECT_EQ(p.lon, lon - kLplUnit);
    p = LplPoint(t.Wa(), 0x28007);
    EXPECT_EQ(p.type, 268);
    EXPECT_EQ(p.subtype, 1);
    p = LplPoint(t.Wa(), 0x2800C);
    EXPECT_EQ(p.type, 261);
    MDB_init_pnt(&p, 0x2800D);
    EXPECT_EQ(MDB_get_pnt(t.Wa(), &p, nullptr), 3);
}

TEST(LplGroups, HouseNumbersStreetsAndBrands)
{
    mdbt::LplStandIns_t stand_ins;
    LplTile_t t(LplPoints);
    struct Row_t
    {
        std::uint32_t id;
        int status;
        const char* address;
        std::uint32_t city;
    };
    const Row_t rows[] = {
        // Offset 3 on the rising side A of range 0 (from 120), and on the falling side B.
        {0x28002, 0, "123 MAIN ST", 101},
        {0x28003, 0, "117 MAIN ST", 151},
        // Prefix 1111: no house number, the address starts with the street.
        {0x28004, 0, "MAIN ST", 102},
        // Line 2 after line 1's two address-bearing points: entry 3, street of kind 1.
        {0x28005, 0, "425 OAK AVE", 104},
        // One link forward: link B's entry 0.
        {0x28006, 0, "122 ELM ST", 101},
        // A house number of its own label with a unit part.
        {0x28007, 0, "12 MAIN ST DEPT B", 101},
        // A link without address data: an offset gives 1, a label is the house number.
        {0x28008, 1, "", kLplNone},
        {0x28009, 0, "7 PINE RD", kLplNone},
        // An offset that leaves its range's numbers (120-140 up, 120-100 down, never below 0).
        {0x2800A, 1, "", 101},
        {0x2800B, 1, "", 151},
    };
    for (const Row_t& row : rows)
    {
        const MDB_upnt_type p = LplPoint(t.Wa(), row.id);
        MDB_upinfo_tag_type info;
        EXPECT_EQ(MDB_get_pinfo(t.Wa(), &info, &p), row.status) << std::hex << row.id;
        EXPECT_EQ(LplText(info.address, sizeof info.address), row.address) << std::hex << row.id;
        EXPECT_EQ(info.city, row.city) << std::hex << row.id;
    }
    // The brand comes from the name entry; none without one.
    std::uint32_t brand = 0;
    MDB_upnt_type p = LplPoint(t.Wa(), 0x28002);
    EXPECT_EQ(MDB_get_brand_id(t.Wa(), &p, &brand), 0);
    EXPECT_EQ(brand, 9u);
    p = LplPoint(t.Wa(), 0x28003);
    EXPECT_EQ(MDB_get_brand_id(t.Wa(), &p, &brand), 0);
    EXPECT_EQ(brand, kLplNone);
    EXPECT_EQ(mdb_get_lpl_brand_id(t.Wa(), &p, nullptr), 1);
    // System text without the map-text options; the point information path gives the same.
    p = LplPoint(t.Wa(), 0x28002);
    MDB_upinfo_tag_type info;
    ASSERT_EQ(MDB_get_pinfo_with_opts(t.Wa(), &info, &p, 0), 0);
    EXPECT_EQ(mdbt::LabelWide(info.address, sizeof info.address), L"123 MAIN ST");
    EXPECT_EQ(info.house_len, 3);
    EXPECT_EQ(info.street_len, 7);
    EXPECT_EQ(info.street_label, t.labels.main);
    EXPECT_EQ(info.postcode, 201u);
    // With a second range stream the range comes from it, counting only the ranges of the
    // point's street (kind 1: odd ranges): entry 3 is range 7.
    mdbt::LplStandIns_t::SecondLink() = t.links[0];
    p = LplPoint(t.Wa(), 0x28005);
    ASSERT_EQ(MDB_get_pinfo_with_opts(t.Wa(), &info, &p, gcMdbPinfoMapText), 0);
    EXPECT_EQ(LplText(info.address, sizeof info.address), "1705 OAK AVE");
}

namespace
{
// A type-10 record of the subtype whose class field is the lead byte, the var-size size of
// rest, and rest.
mdbw::Bytes_t LplRawRecord(std::uint8_t subtype, std::uint8_t lead, const mdbw::Bytes_t& rest)
{
    mdbw::AuxRecord_t r;
    r.type_byte = 10;
    r.subtype = subtype;
    r.dlon = 1;
    r.class_fields =
        mdbw::Concat({{lead}, mdbw::VarSize(static_cast<std::uint32_t>(rest.size())), rest});
    return mdbw::AuxRecord(r);
}

// A name entry of a 22-bit label id 5 and no position number (1-byte size field).
const mdbw::Bytes_t kLplEntry = {0x18, 0x05, 0x00, 0x00};
} // namespace

TEST(LplGroups, DamagedGroupsGiveOne)
{
    struct Case_t
    {
        const char* name;
        mdbw::Bytes_t record;
        // The points read before the walk ends, and its status.
        std::size_t points;
        int status;
    };
    const mdbw::Bytes_t two_entries = mdbw::Concat({{0x00}, kLplEntry, kLplEntry});
    const Case_t cases[] = {
        {"lead byte 0xC0", LplRawRecord(0, 0xC0, {0, 0, 0}), 0, 1},
        {"entry past the group's end", LplRawRecord(0, 0xE0, {0x00, 0xF8, 0x05, 0x00, 0x00, 0x20}),
         0, 1},
        {"type list past the group's end",
         LplRawRecord(2, 0xE0, mdbw::Concat({two_entries, kLplEntry, {0x20, 0x20}})), 0, 1},
        {"no room for the sign codes",
         LplRawRecord(1, 0xE0, mdbw::Concat({two_entries, {0x20, 0x20}})), 0, 1},
        {"position stream past the group's end",
         LplRawRecord(1, 0xE0, mdbw::Concat({two_entries, {0x20, 0x20, 0x00}})), 1, 1},
        {"a valid group of two",
         LplRawRecord(1, 0xE0, mdbw::Concat({two_entries, {0x20, 0x20, 0, 0, 0}})), 3, 3},
    };
    for (const Case_t& c : cases)
    {
        mdbt::LplStandIns_t stand_ins;
        LplTile_t t(
            [&](const LplLabels_t&) {
                return mdbw::Concat({c.record, LplPlainPoint(5, 2)});
            });
        int end = 0;
        EXPECT_EQ(LplWalk(t.Wa(), &end).size(), c.points) << c.name;
        EXPECT_EQ(end, c.status) << c.name;
    }
}

TEST(LplGroups, GroupsBeforeTheWantedPointAreSkippedUnread)
{
    mdbt::LplStandIns_t stand_ins;
    // Entries that overrun the group: a group of one point, and one of five (subtype 31, count
    // byte 4), then a plain point.
    const mdbw::Bytes_t bad = {0x00, 0xF8, 0x05, 0x00, 0x00, 0x20};
    LplTile_t t(
        [&](const LplLabels_t&)
        {
            return mdbw::Concat(
                {LplRawRecord(0, 0xE0, bad),
                 LplRawRecord(31, 0xE0, mdbw::Concat({{0x00, 0x04}, {bad.begin() + 1, bad.end()}})),
                 LplPlainPoint(5, 2)});
        });
    const MDB_upnt_type p = LplPoint(t.Wa(), 0x28007);
    EXPECT_EQ(p.type, 261);
    MDB_upnt_type q;
    MDB_init_pnt(&q, 0x28001);
    EXPECT_EQ(MDB_get_pnt(t.Wa(), &q, nullptr), 1);
}

TEST(LplGroups, AOnePointGroupEndsWithItsStart)
{
    mdbt::LplStandIns_t stand_ins;
    LplTile_t t(
        [](const LplLabels_t&)
        {
            return mdbw::Concat({LplRawRecord(0, 0xE0, mdbw::Concat({{0x00}, kLplEntry, {0x41}})),
                                 LplPlainPoint(5, 2)});
        });
    MDB_upnt_type p = LplPoint(t.Wa(), 0x28001);
    EXPECT_EQ(p.type, 269);
    EXPECT_EQ(p.subtype, 1);
    EXPECT_EQ(p.label, 5);
    EXPECT_EQ(p.info_offset, 1);
    EXPECT_EQ(t.Wa()->aux.lpl.type_list, 0u);
    EXPECT_EQ(mdb_get_nxt_lpl_pnt(t.Wa(), &p), 1);
    p = LplPoint(t.Wa(), 0x28002);
    EXPECT_EQ(p.type, 261);
}

TEST(LplGroups, PhonesLabelReferencesAndFieldsAfterThePhone)
{
    mdbt::LplStandIns_t stand_ins;
    // Brand ids of 4 bits, the extra label reference, the 24-bit value and extended flags.
    const std::uint32_t flags = 3u << 14 | 1u << 13 | 1u << 24 | 1u << 26;
    LplTile_t t(
        [](const LplLabels_t& l)
        {
            mdbw::LplGroup_t g;
            // Attribute reference bit 22: each entry may hold a label reference.
            g.attributes = 0x20;
            mdbw::LplBits_t all = {{0, 1}};
            mdbw::LplHouseOffset(all, 4);
            all.insert(all.end(), {{1, 1},
                                   {0x2ABCDE, 22},
                                   // The phone: a label.
                                   {1, 1},
                                   {0, 1},
                                   {l.phone, 22},
                                   {1, 1},
                                   {7, 4},
                                   {1, 1},
                                   {0x1234, 22},
                                   {1, 1},
                                   {0xABCDEF, 24},
                                   {1, 1},
                                   {0, 2},
                                   {0x5A, 8}});
            // No fields after the phone: the entry ends there, whatever the flags say.
            const mdbw::LplBits_t bare = {{1, 1}, {15, 4}, {0, 1}, {0, 1}};
            g.entries = {LplEntry(l.cafe, 0, all), LplEntry(0, 0, bare)};
            g.types = {0x20, 0x20};
            g.stream = mdbw::LplPositionStream({{0, 1}, {0, 1}, {0, 8}, {0, 8}});
            return LplRecord(g, 0);
        },
        flags);
    MDB_upinfo_tag_type info;
    MDB_upnt_type p = LplPoint(t.Wa(), 0x28001);
    ASSERT_EQ(MDB_get_pinfo(t.Wa(), &info, &p), 0);
    EXPECT_EQ(LplText(info.address, sizeof info.address), "124 MAIN ST");
    EXPECT_EQ(LplText(info.number, sizeof info.number), "5551234");
    EXPECT_EQ(mdbt::LabelWide(info.phone_fmt, sizeof info.phone_fmt), L"5551234");
    EXPECT_EQ(info.brand, 7u);
    EXPECT_EQ(info.extra_label, 0x1234u);
    EXPECT_EQ(info.extra_value, 0xABCDEFu);
    EXPECT_EQ(info.ext_pflags, 0x5Au);
    EXPECT_EQ(info.label, t.labels.cafe);
    p = LplPoint(t.Wa(), 0x28002);
    ASSERT_EQ(MDB_get_pinfo(t.Wa(), &info, &p), 0);
    EXPECT_EQ(LplText(info.address, sizeof info.address), "MAIN ST");
    EXPECT_EQ(info.city, 151u);
    EXPECT_EQ(info.brand, kLplNone);
    EXPECT_EQ(info.extra_label, kLplNone);
    EXPECT_EQ(info.ext_pflags, 0u);
}

TEST(LplGroups, HouseNumberPrefixesAndAttributeFields)
{
    mdbt::LplStandIns_t stand_ins;
    struct Case_t
    {
        mdbw::LplBits_t house;
        std::uint32_t value;
        std::uint8_t not_offset;
    };
    const auto offset = [](std::uint32_t v)
    {
        mdbw::LplBits_t b;
        mdbw::LplHouseOffset(b, v);
        return b;
    };
    mdbw::LplBits_t label;
    mdbw::LplHouseLabel(label, 0x2ABCDE);
    mdbw::LplBits_t none;
    mdbw::LplHouseNone(none);
    const std::vector<Case_t> cases = {{offset(200), 200, 0},
                                       {offset(3000), 3000, 0},
                                       {offset(60000), 60000, 0},
                                       {label, 0x2ABCDE, 1},
                                       {none, kLplNone, 1}};
    LplTile_t t(
        [&](const LplLabels_t&)
        {
            mdbw::LplGroup_t g;
            // Width code 3 (10-bit numbers), kind 3 (each entry its own), link counts.
            g.attributes = 0x1F;
            for (std::size_t i = 0; i < cases.size(); ++i)
            {
                mdbw::LplBits_t bits = {{1, 1}, {static_cast<std::uint32_t>(i % 4), 2}, {5, 3}};
                bits.insert(bits.end(), cases[i].house.begin(), cases[i].house.end());
                bits.push_back({0, 1});
                g.entries.push_back(LplEntry(0, 1000 - i, bits));
                g.types.push_back(0x20);
            }
            mdbw::LplBits_t stream = {{0, 1}, {0, 1}};
            for (std::size_t i = 1; i < cases.size(); ++i)
                stream.insert(stream.end(), {{0, 8}, {0, 8}});
            g.stream = mdbw::LplPositionStream(stream);
            return LplRecord(g, 0);
        });
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        const MDB_upnt_type p = LplPoint(t.Wa(), 0x28001 + static_cast<std::uint32_t>(i));
        lpl_name_attr_t a;
        ASSERT_EQ(mdb_lpl_get_name_attr(t.Wa(), &p, &a), 0) << i;
        EXPECT_EQ(a.house, cases[i].value) << i;
        EXPECT_EQ(a.not_offset, cases[i].not_offset) << i;
        EXPECT_EQ(a.number, 1000 - i) << i;
        EXPECT_EQ(a.side, 1) << i;
        EXPECT_EQ(a.kind, i % 4) << i;
        EXPECT_EQ(a.link_count, 5) << i;
    }
}
