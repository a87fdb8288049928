#include "UNT/MDB/index/mdb_MdrPcodeFndrAdrSearch.h"

#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/search/mdb_NrstLines.h"

#include "UNT/MDB/search/tests/mdb_NrstTestSupport.h"
#include "UNT/MDB/tile/tests/mdb_LabelTile.h"
#include "mapwriter/mdbw_Label.h"
#include "mapwriter/mdbw_MdrPcodeFndr.h"
#include "mapwriter/mdbw_Postcode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
using mdbt::NrstAt;

// The finder's position, and the line ids of the tile: a stream 2 units north of the finder
// and the road 8 units south of it.
constexpr std::int32_t gcFndrTestAt = 0x1000;
constexpr std::uint32_t gcFndrTestStream = 0x20001;

mdbw::HuffmanCode_t FndrTestCode()
{
    mdbw::HuffmanSpec_t spec;
    for (std::uint32_t s = 0; s < 16; ++s)
        spec.codes.push_back({s, 5});
    spec.codes.push_back({300, 5});
    spec.width = 16;
    return mdbw::HuffmanCode_t(spec);
}

// A member map with one postcode, AB1, whose finder (record 0, entry 0) lies at the finder's
// position; the road near it carries the names in its label slots. *labels gets their ids.
mdbw::Tile_t FndrTestTile(const std::vector<std::string>& names, bool pcode_label,
                          std::vector<std::uint32_t>* labels)
{
    mdbw::LabelArea_t area;
    const std::uint32_t pcode = area.Add(mdbw::EightBitLabel("AB1"));
    mdbw::NetRoad_t road;
    for (const std::string& name : names)
    {
        labels->push_back(area.Add(mdbw::EightBitLabel(name)));
        road.labels.push_back({labels->back()});
    }
    // A road without names holds label 0 in its first slot.
    if (road.labels.empty())
        road.labels.push_back({0});
    road.length = 4;
    road.lines = {{0x20002}};
    mdbw::NetRoads_t roads(0);
    const std::uint32_t link = roads.Add(road);
    mdbw::NrstCell_t c;
    c.lon = c.lat = gcFndrTestAt;
    c.lines = {{0x18, 1, {{0xF00, gcFndrTestAt + 2}, {0x1100, gcFndrTestAt + 2}}},
               {6, 0x800000 | link, {{0xF00, gcFndrTestAt - 8}, {0x1100, gcFndrTestAt - 8}}}};
    const mdbw::HuffmanCode_t code = FndrTestCode();
    mdbw::TileValues_t values = mdbw::NrstTileValues({c});
    values.huffman_records = code.Record();
    mdbw::PostcodeRecord_t finder;
    finder.flag = pcode_label;
    finder.lon = finder.lat = gcFndrTestAt;
    finder.entries = {mdbw::PostcodeEntry_t{}};
    return mdbt::LabelTile(
        area, 9, 1252,
        [&](mdbw::Tile_t& t)
        {
            mdbw::PutNetRoads(t.Get("NET"), roads);
            mdbw::PutNetRoadTable(t.Get("NET"), {{link, 0}});
            mdbw::PutLblTable(t.Get("LBL"), 114, mdbw::MdrLe(pcode, 3), 3);
            mdbw::PutPostcodeFinder(t.Get("LBL"), mdbw::PostcodeRecord(code, finder, 0), 0);
        },
        values);
}

struct FndrTestCall_t
{
    std::uint32_t street;
    std::vector<MDB_csc_type> entries;
    std::int32_t postcode;
    std::uint8_t full_label;
};

struct FndrTestOptions_t
{
    std::vector<std::string> road = {"ELM ST", "OAK AVE", "PINE RD"};
    // The index's postcode text.
    std::string pcode = "AB1";
    bool pcode_label = true;
};

// The index over the one member map: ELM ST and OAK AVE in the state (index 4 in the map), the
// postcode and the finder; the one-map address search answers what `addresses` holds for a
// street label.
class FndrTestSet_t
{
public:
    explicit FndrTestSet_t(const FndrTestOptions_t& o = {})
    {
        std::vector<std::uint32_t> labels;
        mdbw::Tile_t tile = FndrTestTile(o.road, o.pcode_label, &labels);
        mdbw::MdrPcodeFndrSpec_t spec;
        for (std::size_t k = 0; k < o.road.size() && k < 2; ++k)
            spec.streets.push_back({1, labels[k], o.road[k]});
        spec.pcodes = {{1, 1, o.pcode}};
        spec.finders = {{1, 0, 0}};
        spec.state_maps = {{1, 4}};
        mMdr = std::make_unique<mdbw::MdrOpened_t>(
            std::map<std::string, mdbw::Bytes_t>{{"FAMILY.MDR", mdbw::MdrPcodeFndrIndex(spec)}});
        EXPECT_EQ(mMdr->Open(), 0);
        mMembers = std::make_unique<mdbw::MdrMembers_t>(
            std::map<std::uint32_t, mdbw::Tile_t>{{1, std::move(tile)}});
        street_labels = labels;
        mSaved = mdb_seams();
        sFndrTestSet = this;
        mdb_seams().adr_srch = FakeAdrSrch;
    }
    ~FndrTestSet_t()
    {
        mdb_seams() = mSaved;
        sFndrTestSet = nullptr;
        EXPECT_EQ(mMembers->Loads(), mMembers->Releases());
    }
    FndrTestSet_t(const FndrTestSet_t&) = delete;
    FndrTestSet_t& operator=(const FndrTestSet_t&) = delete;

    MDB_mdr_work_area_type* Wa() { return mMdr->Wa(); }

    int Search(std::uint32_t finder = 1)
    {
        results.assign(6, {});
        std::vector<MDB_mdr_ainfo_type> scratch(6);
        MDB_ainfo_type per_map[4];
        return MDB_mdr_pcode_fndr_adr_srch(Wa(), "12", finder, results.data(), 6, scratch.data(), 6,
                                           nullptr, 0, per_map, 4);
    }

    std::vector<std::uint32_t> street_labels;
    std::map<std::uint32_t, std::vector<MDB_ainfo_type>> addresses;
    std::vector<FndrTestCall_t> calls;
    std::vector<MDB_mdr_ainfo_type> results;

private:
    static int FakeAdrSrch(MDB_work_area_tag_type*, const MDB_dsrd_adr_type* desired,
                           MDB_uline_type*, std::uint16_t, MDB_ainfo_type* out, std::uint32_t n,
                           std::uint8_t full_label, std::uint32_t*, std::uint32_t)
    {
        FndrTestSet_t* t = sFndrTestSet;
        const auto street = static_cast<std::uint32_t>(desired->street_label);
        t->calls.push_back(
            {street,
             std::vector<MDB_csc_type>(desired->cities, desired->cities + desired->city_count),
             desired->postcode, full_label});
        for (std::uint32_t k = 0; k < n; ++k)
            mdb_clear_ainfo_slot(&out[k]);
        const auto& given = t->addresses[street];
        for (std::uint32_t k = 0; k < n && k < given.size(); ++k)
            out[k] = given[k];
        return 0;
    }

    static inline FndrTestSet_t* sFndrTestSet = nullptr;
    std::unique_ptr<mdbw::MdrOpened_t> mMdr;
    std::unique_ptr<mdbw::MdrMembers_t> mMembers;
    MDB_seams_type mSaved;
};

MDB_ainfo_type FndrTestAddress(std::int32_t number, std::uint32_t key)
{
    MDB_ainfo_type a;
    mdb_clear_ainfo_slot(&a);
    a.number = number;
    a.key = key;
    return a;
}

struct FndrTestProgress_t
{
    std::vector<int> seen;
    int stop_at = -1;
};

// Records the percentages; the searches' polls (kind 0) are let through.
std::uint8_t FndrTestProgressCb(std::uint8_t kind, std::uint8_t percent, void* user)
{
    auto* p = static_cast<FndrTestProgress_t*>(user);
    if (kind != 1)
        return 1;
    p->seen.push_back(percent);
    return p->stop_at == percent ? 0 : 1;
}

TEST(MdrPcodeFndrAdrSearch, EachStreetOfTheNearestRoadIsSearchedAndMerged)
{
    FndrTestSet_t t;
    const std::uint32_t elm = t.street_labels[0], oak = t.street_labels[1];
    t.addresses[elm] = {FndrTestAddress(1, 5), FndrTestAddress(3, 9)};
    t.addresses[oak] = {FndrTestAddress(2, 7)};
    FndrTestProgress_t p;
    ASSERT_EQ(MDB_mdr_set_srch_prg_cb(t.Wa(), FndrTestProgressCb, &p), 0);
    ASSERT_EQ(t.Search(), 0);
    // PINE RD is not in the state: its round adds nothing.
    ASSERT_EQ(t.calls.size(), 2u);
    EXPECT_EQ(t.calls[0].street, elm);
    EXPECT_EQ(t.calls[1].street, oak);
    for (const FndrTestCall_t& call : t.calls)
    {
        ASSERT_EQ(call.entries.size(), 1u);
        EXPECT_EQ(call.entries[0].id, 4u);
        EXPECT_EQ(call.entries[0].kind, MDB_MDR_SEL_STATE);
        EXPECT_EQ(call.postcode, 1);
        EXPECT_EQ(call.full_label, 1);
    }
    EXPECT_EQ(p.seen, (std::vector<int>{33, 67, 100}));
    const std::int32_t numbers[] = {1, 2, 3, -1};
    for (std::size_t k = 0; k < std::size(numbers); ++k)
    {
        EXPECT_EQ(t.results[k].ainfo.number, numbers[k]) << k;
        EXPECT_EQ(t.results[k].map_rnum, numbers[k] < 0 ? 0u : 1u) << k;
    }
    // Stopped after the first round: what it merged stays.
    FndrTestSet_t u;
    u.addresses[u.street_labels[0]] = {FndrTestAddress(1, 5)};
    FndrTestProgress_t stop;
    stop.stop_at = 33;
    ASSERT_EQ(MDB_mdr_set_srch_prg_cb(u.Wa(), FndrTestProgressCb, &stop), 0);
    EXPECT_EQ(u.Search(), 4);
    EXPECT_EQ(u.calls.size(), 1u);
    EXPECT_EQ(u.results[0].ainfo.number, 1);
}

TEST(MdrPcodeFndrAdrSearch, TheNearestRoadIsFoundWithoutChangingTheMapsFilter)
{
    // The stream lies nearer to the finder than the road; only the road counts.
    FndrTestSet_t t({{"ELM ST", "OAK AVE"}});
    ASSERT_EQ(mdb_mdr_borrow_map(t.Wa(), 1), 0);
    MDB_work_area_tag_type* map = t.Wa()->map_wa;
    const std::uint8_t level = map->search.rsltn_level;
    const MDB_dbl_bbox_type box = map->search.srch_bbox;
    mdb_mdr_release_map(t.Wa());
    FndrTestProgress_t p;
    ASSERT_EQ(MDB_mdr_set_srch_prg_cb(t.Wa(), FndrTestProgressCb, &p), 0);
    ASSERT_EQ(t.Search(), 0);
    EXPECT_EQ(t.calls.size(), 2u);
    EXPECT_EQ(p.seen, (std::vector<int>{50, 100}));
    // The map as it was: level, box, no type filter and no progress callback of the search.
    EXPECT_EQ(map->search.rsltn_level, level);
    EXPECT_EQ(std::memcmp(&map->search.srch_bbox, &box, sizeof box), 0);
    EXPECT_TRUE(map->line_filter.exclusive());
    EXPECT_TRUE(map->line_filter.empty());
    EXPECT_EQ(map->search.progress, nullptr);
    // A later nearest-lines search on the map sees the stream again.
    ASSERT_EQ(mdb_mdr_borrow_map(t.Wa(), 1), 0);
    const scposn_type at = NrstAt(gcFndrTestAt, gcFndrTestAt);
    (void)MDB_set_rsltn(map, 24, 0);
    MDB_set_srch_bbox(map, &at, 0x10000, 0);
    mdbt::NrstLine_t l;
    MDB_nrst_linfo_type nearest{};
    EXPECT_EQ(MDB_get_nrst_lines(map, &at, &l.line, 100, &nearest, 1, nullptr), 0);
    mdb_mdr_release_map(t.Wa());
    EXPECT_EQ(nearest.line_id, gcFndrTestStream);
}

TEST(MdrPcodeFndrAdrSearch, FailuresSearchNothing)
{
    struct Case_t
    {
        const char* what;
        FndrTestOptions_t options;
        std::uint32_t finder;
        int status;
    };
    const Case_t cases[] = {
        {"a road without names", {{}, "AB1", true}, 1, 3},
        {"a finder without postcode label", {{"ELM ST"}, "AB1", false}, 1, 3},
        {"a postcode the index lacks", {{"ELM ST"}, "ZZ9", true}, 1, 1},
        {"no such finder", {{"ELM ST"}, "AB1", true}, 2, 1},
    };
    for (const Case_t& c : cases)
    {
        FndrTestSet_t t(c.options);
        EXPECT_EQ(t.Search(c.finder), c.status) << c.what;
        EXPECT_TRUE(t.calls.empty()) << c.what;
        EXPECT_EQ(t.results[0].map_rnum, 0u) << c.what;
    }
}

TEST(MdrPcodeFndrAdrSearch, ListsMergeByKeysComparedSigned)
{
    const auto entry = [](std::uint32_t map, std::int32_t number, std::uint32_t key) {
        return MDB_mdr_ainfo_type{0, map, FndrTestAddress(number, key), 0};
    };
    std::vector<MDB_mdr_ainfo_type> results(3);
    mdb_mdr_clear_ainfos(results.data(), 3);
    // Into an empty list: a plain copy up to the first unused entry.
    const MDB_mdr_ainfo_type first[] = {entry(1, 1, 5), entry(1, 2, 9), entry(0, 3, 1)};
    mdb_mdr_merge_mdr_ainfos(results.data(), 3, first, 3);
    EXPECT_EQ(results[1].ainfo.number, 2);
    EXPECT_EQ(results[2].map_rnum, 0u);
    // A key with the top bit set is negative and goes first; the last slot falls off.
    const MDB_mdr_ainfo_type more[] = {entry(2, 4, 0x80000000u), entry(2, 5, 7)};
    mdb_mdr_merge_mdr_ainfos(results.data(), 3, more, 2);
    const std::int32_t want[] = {4, 1, 5};
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_EQ(results[k].ainfo.number, want[k]) << k;
}
} // namespace
