#include "UNT/MDB/mdb_Lpl.h"

#include "UNT/MDB/mdb_Aux.h"
#include "UNT/MDB/mdb_NetLinks.h"
#include "UNT/MDB/mdb_Seams.h"

#include "mapwriter/mdbw_Aux.h"
#include "mapwriter/mdbw_DeltaStream.h"
#include "mapwriter/mdbw_Huffman.h"
#include "mapwriter/mdbw_Label.h"
#include "mapwriter/mdbw_Lines.h"
#include "mapwriter/mdbw_Lpl.h"
#include "mapwriter/mdbw_Net.h"
#include "mapwriter/mdbw_PointInfo.h"
#include "mapwriter/mdbw_Subdivision.h"
#include "mdb_LabelTile.h"
#include "mdb_OpenedTile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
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

// The routing graph's point reader as the tests have it: 8 bits of latitude and 8 of
// longitude per delta (in level units), read backwards after the bits already consumed.
int LplFakePointReader(MDB_work_area_tag_type* wa)
{
    MDB_lpl_state_type& s = wa->aux.lpl;
    mdb_fbitbuf_tag_type r;
    std::uint32_t dlat = 0, dlon = 0;
    int status = mdb_fbitbuf_rev_init(wa->rgn.rgn_file, s.group_end - 1 - s.consumed_bits / 8,
                                      s.consumed_bits % 8, &r);
    if (status == 0)
        status = mdb_fbitbuf_rev_get_bits(&r, &dlat, 8);
    if (status == 0)
        status = mdb_fbitbuf_rev_get_bits(&r, &dlon, 8);
    if (status != 0)
        return status;
    const auto sign = [](std::int8_t code) { return code < 0 ? -1 : 1; };
    s.position.lat += sign(s.signs[0]) * static_cast<std::int32_t>(dlat) * kLplUnit;
    s.position.lon += sign(s.signs[1]) * static_cast<std::int32_t>(dlon) * kLplUnit;
    s.consumed_bits += 16;
    return 0;
}

// Address data of the search code as the tests have it: links by id with their next link;
// list entry i of a list at position p holds p * 100 + i + 1 on the first side and
// p * 100 + 50 + i + 1 on the second; range i of the first stream runs from 120 + 100 i up by
// 20 on side A and down by 20 on side B, eight ranges; range i of the second stream starts at
// 1000 + 100 i on both sides (rising on A), label mask 1 for even i, 2 for odd i.
std::map<std::uint32_t, std::uint32_t> gLplNextLinks;
std::uint32_t gLplSecondLink = kLplNone;

int LplFakeAdrHdr(MDB_work_area_tag_type*, const MDB_ulnk_hdr_type* link, mdb_uadr_hdr_type* a,
                  void* location, void* state)
{
    if (location || state)
        return 1;
    *a = {};
    const auto next = gLplNextLinks.find(link->link_id);
    a->next_link = next == gLplNextLinks.end() ? kLplNone : next->second;
    a->cities.position = 1;
    a->postcodes.position = 2;
    a->has_second = link->link_id == gLplSecondLink;
    return 0;
}

int LplFakeListItem(mdb_list_state_type* list, mdb_fbuf_type* reader)
{
    if (!reader)
        return 1;
    const std::int32_t i = list->repeat++;
    list->first_value = list->position * 100 + i + 1;
    list->second_value = list->position * 100 + 50 + i + 1;
    return 0;
}

int LplFakeRange(MDB_work_area_tag_type*, mdb_strm_state_type* s, mdb_fbuf_type*,
                 std::uint8_t second)
{
    const std::int32_t i = s->bytes_left++;
    if (!second && i >= 8)
    {
        s->end_of_stream = 1;
        return 0;
    }
    const std::int32_t start = (second ? 1000 : 120) + 100 * i;
    s->start_a = s->start_b = start;
    s->end_a = start + 20;
    s->end_b = second ? start + 20 : start - 20;
    s->label_mask = second ? (i % 2 ? 2 : 1) : 0xFF;
    return 0;
}

// The seams table with the fakes, restored at the end.
class LplSeams_t
{
public:
    LplSeams_t() : mSaved(mdb_seams())
    {
        mdb_seams().fetch_aux_pnt_huff_frmt2 = LplFakePointReader;
        mdb_seams().get_adr_hdr = LplFakeAdrHdr;
        mdb_seams().get_nxt_list_item = LplFakeListItem;
        mdb_seams().get_nxt_anum_rng = LplFakeRange;
    }
    ~LplSeams_t()
    {
        mdb_seams() = mSaved;
        gLplNextLinks.clear();
        gLplSecondLink = kLplNone;
    }
    LplSeams_t(const LplSeams_t&) = delete;
    LplSeams_t& operator=(const LplSeams_t&) = delete;

private:
    MDB_seams_type mSaved;
};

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

struct LplLabels_t
{
    std::uint32_t cafe, main, oak, elm, pine, unit_house, seven;
};

// A tile whose subdivision 2 holds three road lines (links A of lines 1 and 2, B of none,
// C of line 3 without address data) and the extended points `points` makes from the labels.
struct LplTile_t
{
    using Points_t = std::function<mdbw::Bytes_t(const LplLabels_t&)>;
    explicit LplTile_t(const Points_t& points) : tile(Build(points), false)
    {
        EXPECT_EQ(tile.Open(), 0);
        tile.Wa()->search.srch_bbox.outer = kLplWorld;
        tile.Wa()->search.srch_bbox.inner = *MDB_get_invalid_bbox();
        gLplNextLinks[links[0]] = links[1];
    }
    mdbw::Tile_t Build(const Points_t& points)
    {
        mdbw::LabelArea_t area;
        labels.cafe = area.Add(mdbw::EightBitLabel("CAFE"));
        labels.main = area.Add(mdbw::EightBitLabel("MAIN ST"));
        labels.oak = area.Add(mdbw::EightBitLabel("OAK AVE"));
        labels.elm = area.Add(mdbw::EightBitLabel("ELM ST"));
        labels.pine = area.Add(mdbw::EightBitLabel("PINE RD"));
        labels.unit_house = area.Add(mdbw::EightBitLabel("12-3B"));
        labels.seven = area.Add(mdbw::EightBitLabel("7"));
        mdbw::NetRoads_t roads;
        mdbw::NetRoad_t a;
        a.labels = {{labels.main}, {labels.oak}};
        a.address = true;
        a.lines = {{0x20001, 0x20002}};
        links.push_back(roads.Add(a));
        mdbw::NetRoad_t b;
        b.labels = {{labels.elm}};
        b.address = true;
        b.lines = {{0x20003}};
        links.push_back(roads.Add(b));
        mdbw::NetRoad_t c;
        c.labels = {{labels.pine}};
        c.lines = {{0x20003}};
        links.push_back(roads.Add(c));

        std::vector<mdbw::SubdivSpec_t> s(3);
        s[0] = {1, 0, 0, 0x1000, 0x1000, 0x1000, {}, 0};
        s[1] = {0, 1, -0x800, 0x1000, 0x400, 0x400, {}, 0};
        s[2] = {0, 1, 0x800, 0x1000, 0x400, 0x400, {}, 0};
        // Line 1 has two address-bearing points (odd latitude steps), line 2 one.
        s[1].sections[2] = mdbw::Concat({
            mdbw::ShapeRecord(0x06, 0xC00000 | links[0], 0, 0,
                              mdbw::EncodeDeltas({{4, 1}, {4, 2}, {4, 3}}, 15, true)),
            mdbw::ShapeRecord(0x06, 0xC00000 | links[0], 12, 6,
                              mdbw::EncodeDeltas({{4, 1}, {4, 2}}, 15, true)),
            mdbw::ShapeRecord(0x06, 0xC00000 | links[2], 0, 0x20,
                              mdbw::EncodeDeltas({{4, 0}}, 15, true)),
        });
        const mdbw::Bytes_t aux_points = points(labels);
        mdbw::TileValues_t v;
        v.date.year = 2005;
        v.levels = {{0, 24, 0}, {1, 22, 0}};
        mdbw::PutSubdivisions(v, s);
        v.type_lists[0] = {6, 0, 0};
        const auto size = [](const mdbw::Bytes_t& b)
        { return static_cast<std::uint32_t>(b.size()); };
        const mdbw::AuxLocations_t locations = mdbw::AuxLocations(
            {{0, 0, 0}, {0, 0, 0}, {0, 0, size(aux_points)}, {0, 0, size(aux_points)}}, 0x7);
        v.ext_offsets = locations.records;
        v.ext_offsets_rec_size = locations.rec_size;
        v.ext_offsets_flags = locations.flags;
        v.aux_data[2] = aux_points;
        // Brand ids of 4 bits.
        return mdbt::LabelTile(
            area, 9, 1252,
            [&](mdbw::Tile_t& t)
            {
                mdbw::PutPinfoTable(t.Get("LBL"), {}, 0, 3u << 14);
                mdbw::PutNetRoads(t.Get("NET"), roads);
            },
            v);
    }
    MDB_work_area_tag_type* Wa() { return tile.Wa(); }

    LplLabels_t labels = {};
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

std::vector<LplRow_t> LplWalk(MDB_work_area_tag_type* wa, int* end)
{
    std::vector<LplRow_t> rows;
    MDB_upnt_type p;
    MDB_init_pnt(&p, 0);
    int status = MDB_get_1st_pnt(wa, &p, nullptr);
    for (; status == 0; status = MDB_get_nxt_pnt(wa, &p, nullptr))
        rows.emplace_back(p.id, p.type, p.subtype, static_cast<std::uint32_t>(p.label), p.lat,
                          p.lon);
    *end = status;
    return rows;
}

std::string LplText(const char* text, std::size_t capacity)
{
    return std::string(text, strnlen(text, capacity));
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
    LplSeams_t seams;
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
    LplSeams_t seams;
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
        EXPECT_EQ(MDB_get_pinfo_with_opts(t.Wa(), &info, &p, gcMdbPinfoMapText), row.status)
            << std::hex << row.id;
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
    gLplSecondLink = t.links[0];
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
        LplSeams_t seams;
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
    LplSeams_t seams;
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
    LplSeams_t seams;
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
