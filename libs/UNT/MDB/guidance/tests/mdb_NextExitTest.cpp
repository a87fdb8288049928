#include "UNT/MDB/guidance/mdb_NextExit.h"

#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/search/mdb_NrstNodes.h"

#include "UNT/MDB/search/tests/mdb_NrstTestSupport.h"
#include "mapwriter/mdbw_RoadSign.h"
#include "mdb_RoadSignTestMap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <map>
#include <string>

namespace
{
// The junction: the current road R runs from node 10 (behind) to node 11 (ahead); at 11 the
// branches X (to 20) and Y (to 21) leave east and west, S (to 30) goes straight on.
constexpr std::uint32_t gcExitBehind = 10, gcExitAhead = 11;

struct ExitTestLink_t
{
    std::uint32_t link;
    std::uint32_t a, b;
    std::uint8_t bearing;
};

std::vector<ExitTestLink_t> gExitLinks;
bool gExitBend = false;
std::uint32_t gExitRoad = 0;
std::uint32_t gExitMapId = 0;

int ExitTestAdjacency(MDB_rte_nod_wa_type*, std::uint32_t node, MDB_adj_node_info_type* adj,
                      std::uint8_t mode, std::uint16_t* count, void*, std::uint32_t link,
                      std::uint8_t)
{
    *count = 0;
    for (const ExitTestLink_t& l : gExitLinks)
    {
        if (l.a != node && l.b != node)
            continue;
        if (link != 0xFFFFFFFF && link != l.link)
            continue;
        if (gExitBend && link == 0xFFFFFFFF && l.bearing % 128 != 0)
            continue;
        if (*count >= (mode == 0 ? 64 : mode))
            return 2;
        MDB_adj_node_info_type& a = adj[(*count)++];
        a = {};
        a.node_id = l.a == node ? l.b : l.a;
        a.link_ref = l.link;
        a.bearing = l.bearing;
        a.adj_flags = 4;
    }
    return 0;
}

int ExitTestOpen(MDB_work_area_tag_type* wa, MDB_rte_nod_wa_type* graph)
{
    graph->work_area = wa;
    graph->map_id = gExitMapId;
    return 0;
}

int ExitTestNearest(MDB_work_area_tag_type*, const MDB_rte_start_info_type*, MDB_uline_type*,
                    std::uint16_t, MDB_nrst_linfo_type* nearest, MDB_rte_goal_type* goal)
{
    nearest->lnk_id = gExitRoad;
    goal->node1 = gcExitAhead;
    goal->node2 = gcExitBehind;
    goal->flags = 2;
    return 0;
}

// One junction map: R carries the texts (key 1 or 2: exit 1A2 on text 0, B7 on text 1, C and a
// destination on text 2); X and Y carry sign lists for R's stretch xy_key with text numbers 0 and
// y_text (none when negative); Y is a ramp when asked. R's nodes: behind at 0 and ahead at 2, or
// (decreasing) ahead at 2 and behind at 4.
class NextExit : public ::testing::Test
{
protected:
    struct Spec_t
    {
        int x_key = 1, y_key = 1;
        bool decreasing = false;
        bool y_ramp = false;
        // Y's text number; text 2 adds a destination label, whose text this tile lacks.
        std::uint8_t y_text = 1;
    };

    void Make(const Spec_t& spec)
    {
        mdbw::SignText_t t0, t1, t2;
        t0.groups[0] = {{0x1A2, false}};
        t1.groups[0] = {{0xB7, false}};
        t2.groups[0] = {{0xC, false}};
        t2.groups[2] = {{0x200, false}};
        mMap = std::make_unique<mdbt::SignTestMap_t>(
            false, 4,
            [&](const std::vector<std::uint32_t>& id)
            {
                std::vector<mdbt::SignTestLink_t> links(4);
                links[0].texts =
                    mdbw::SignTextBody(1, 2, false, {{1, {t0, t1, t2}}, {2, {t0, t1, t2}}});
                links[0].first_node = spec.decreasing ? gcExitAhead : gcExitBehind;
                links[0].nodes = spec.decreasing
                                     ? std::vector<bool>{false, false, true, false, true}
                                     : std::vector<bool>{true, false, true};
                const mdbw::SignListShape_t shape;
                const auto list = [&](int key, std::uint8_t text)
                {
                    return key < 0 ? mdbw::Bytes_t{}
                                   : mdbw::SignListBody(shape, {{0, static_cast<std::uint16_t>(key),
                                                                 text, id[0]}});
                };
                links[1].list = list(spec.x_key, 0);
                links[2].list = list(spec.y_key, spec.y_text);
                links[2].road_kind = spec.y_ramp ? 3 : 0;
                for (std::size_t i = 1; i < 4; ++i)
                    links[i].first_node = gcExitAhead;
                return links;
            });
        const auto& id = mMap->ids;
        gExitLinks = {{id[0], gcExitBehind, gcExitAhead, 0},
                      {id[1], gcExitAhead, 20, 64},
                      {id[2], gcExitAhead, 21, 192},
                      {id[3], gcExitAhead, 30, 128}};
        gExitRoad = id[0];
        gExitMapId = mMap->Wa()->id.map_id;
        mMap->Wa()->net.net_flags |= 1;
    }

    NextExit()
    {
        mSaved = mdb_seams();
        mdb_seams().get_node_adj_list = ExitTestAdjacency;
        mdb_seams().open_rte_nod_work_area = ExitTestOpen;
        mdb_seams().nxt_sign_nrst = ExitTestNearest;
        gExitBend = false;
    }
    ~NextExit() override { mdb_seams() = mSaved; }

    // Runs the search with 150-byte texts; the exit text as narrow text.
    int Run(std::string* exit, std::uint8_t* ramp, const wchar_t* separator = L", ")
    {
        mSws = std::make_unique<MDB_rte_nxt_sign_sws_type>();
        mSws->wa = mMap->Wa();
        mSws->strt_info = &mStart;
        mSws->line = &mLine.line;
        wchar_t e[38], r[38], d[38];
        const int result =
            MDB_get_nxt_road_sign_along_road(mSws.get(), e, 150, r, 150, d, 150, separator, ramp);
        exit->clear();
        for (const wchar_t* c = e; *c; ++c)
            exit->push_back(static_cast<char>(*c));
        EXPECT_EQ(r[0], 0);
        EXPECT_EQ(d[0], 0);
        return result;
    }

    std::unique_ptr<mdbt::SignTestMap_t> mMap;
    std::unique_ptr<MDB_rte_nxt_sign_sws_type> mSws;
    MDB_seams_type mSaved{};
    MDB_rte_start_info_type mStart{};
    mdbt::NrstLine_t mLine;
};

TEST_F(NextExit, FirstSignedBranchWinsElseTheSecond)
{
    struct Case_t
    {
        const char* what;
        Spec_t spec;
        int result;
        const char* exit;
        std::uint8_t ramp;
    } cases[] = {
        {"both signed", {1, 1, false, true}, 1, "1A2", 0},
        // Key 2 is not before the junction ahead at index 2 when the indices increase.
        {"first does not count", {2, 1, false, true}, 1, "B7", 1},
        {"first unsigned", {-1, 1, false, false}, 1, "B7", 0},
        {"none counts", {2, 2, false, true}, 0, "", 0},
        // Decreasing indices: key 2 (at the index of the node ahead) counts, key 1 does not.
        {"decreasing", {1, 2, true, false}, 1, "B7", 0},
        {"decreasing first", {2, 2, true, false}, 1, "1A2", 0},
        // The ramp flag is set before the texts fail to build.
        {"ramp without texts", {-1, 1, false, true, 2}, 0, "", 1},
    };
    for (const Case_t& c : cases)
    {
        Make(c.spec);
        std::string exit;
        std::uint8_t ramp = 9;
        EXPECT_EQ(Run(&exit, &ramp), c.result) << c.what;
        EXPECT_EQ(exit, c.exit) << c.what;
        EXPECT_EQ(ramp, c.ramp) << c.what;
    }
}

TEST_F(NextExit, BendAndUnknownDirectionGiveNothing)
{
    // The engine's table holds the search itself.
    EXPECT_EQ(mdb_default_seams().get_nxt_road_sign_along_road, &MDB_get_nxt_road_sign_along_road);
    Make({});
    gExitBend = true;
    std::string exit;
    std::uint8_t ramp = 9;
    EXPECT_EQ(Run(&exit, &ramp), 0);
    EXPECT_EQ(exit, "");
    EXPECT_EQ(ramp, 0);
    gExitBend = false;
    // No nearest road.
    mdb_seams().nxt_sign_nrst = [](MDB_work_area_tag_type*, const MDB_rte_start_info_type*,
                                   MDB_uline_type*, std::uint16_t, MDB_nrst_linfo_type*,
                                   MDB_rte_goal_type*) { return 3; };
    EXPECT_EQ(Run(&exit, &ramp), 0);
}

// The installed search is the engine's route-end search: it places the point on R between its
// nodes, and the heading picks the node ahead.
TEST_F(NextExit, EngineRouteEndSearchGivesTheDirectionOfTravel)
{
    Make({});
    mdb_seams().nxt_sign_nrst = mdb_default_seams().nxt_sign_nrst;
    mdb_seams().check_goal_restrictions = [](MDB_rte_nod_wa_type*, MDB_rte_goal_type*,
                                             const MDB_rte_start_info_type*) { return 0; };
    MDB_ulnk_hdr_type h{};
    h.link_id = gExitRoad;
    ASSERT_EQ(MDB_get_lnk_hdr(mMap->Wa(), &h, 0), 0);
    mdbt::NrstLine_t road;
    ASSERT_EQ(MDB_get_lnk_1st_line(mMap->Wa(), &h, &road.line, 0x101), 0);
    ASSERT_GE(road.line.ual.points.count, 2u);
    MDB_nrst_linfo_type cand{};
    cand.line_id = 0x20001;
    cand.lnk_id = gExitRoad;
    cand.seg_start = road.line.ual.points.items[0];
    cand.seg_end = road.line.ual.points.items[1];
    cand.nrst_posn.lat = cand.seg_start.lat / 2 + cand.seg_end.lat / 2;
    cand.nrst_posn.lon = cand.seg_start.lon / 2 + cand.seg_end.lon / 2;
    mStart.posn = cand.nrst_posn;
    mStart.cand = &cand;
    mStart.heading_test = 1;
    mStart.road_side = 1;
    const std::uint8_t along = mdb_rte_calc_seg_angle(&cand.seg_start, &cand.seg_end);
    struct Case_t
    {
        std::uint8_t heading;
        std::uint8_t result;
        const char* exit;
    } cases[] = {
        // Toward node 11: the junction with the signed branches.
        {along, 1, "1A2"},
        // Toward node 10, where R ends alone.
        {static_cast<std::uint8_t>(along + 128), 0, ""},
    };
    for (const Case_t& c : cases)
    {
        mStart.heading = c.heading;
        std::string exit;
        std::uint8_t ramp = 9;
        EXPECT_EQ(Run(&exit, &ramp), c.result) << int(c.heading);
        EXPECT_EQ(exit, c.exit) << int(c.heading);
        EXPECT_EQ(mSws->nrst.lnk_id, gExitRoad);
    }
}

// The joining rules over label records as the label reader delivers them.
TEST(NextExitStrings, CondensedByKind)
{
    auto wa = std::make_unique<MDB_work_area_tag_type>();
    wa->lbl.code_page = 1252;
    const auto record = [](const char* text, std::uint8_t kind)
    {
        mdb_road_sign_str_data_type r{};
        std::strncpy(r.str, text, sizeof r.str - 1);
        r.lbl_kind = kind;
        return r;
    };
    const mdb_road_sign_str_data_type signs[] = {
        record("12", 0),   record("A7", 2),   record("E45", 7),  record("Nord", 6),
        record("Aaby", 4), record("Borg", 5), record("Ring", 3),
    };
    struct Case_t
    {
        const char* separator;
        std::uint32_t len;
        std::string exit, road, dest;
    } cases[] = {
        {", ", 150, "12", "A7, E45", "Aaby, Borg"},
        {"", 150, "12", "A7", "Aaby"},
        // 8 bytes: one character and the terminator.
        {", ", 8, "1", "A", "A"},
    };
    for (const Case_t& c : cases)
    {
        wchar_t e[40] = {}, r[40] = {}, d[40] = {};
        EXPECT_EQ(mdb_get_road_sign_condensed_strs(wa.get(), signs, 7, reinterpret_cast<char*>(e),
                                                   c.len, reinterpret_cast<char*>(r), c.len,
                                                   reinterpret_cast<char*>(d), c.len, c.separator),
                  1);
        const auto narrow = [](const wchar_t* w) { return std::string(w, w + std::wcslen(w)); };
        EXPECT_EQ(narrow(e), c.exit) << c.len;
        EXPECT_EQ(narrow(r), c.road) << c.len;
        EXPECT_EQ(narrow(d), c.dest) << c.len;
    }
    // 150-byte texts hold 36 characters.
    const std::string longText(60, 'x');
    const mdb_road_sign_str_data_type one[] = {record(longText.c_str(), 4)};
    wchar_t e[38] = {}, r[38] = {}, d[38] = {};
    ASSERT_EQ(mdb_get_road_sign_condensed_strs(wa.get(), one, 1, reinterpret_cast<char*>(e), 150,
                                               reinterpret_cast<char*>(r), 150,
                                               reinterpret_cast<char*>(d), 150, ""),
              1);
    EXPECT_EQ(std::wcslen(d), 36u);
}
} // namespace
