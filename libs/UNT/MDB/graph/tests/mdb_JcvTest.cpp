/*
 * Checks the reading of a JCV file from its header down to the steps of a path, and the choice of
 * the path that follows a route. JcvTestSpec describes a small good file; the tests change a copy
 * of the description or the finished bytes and compare statuses and values. Open, the map search,
 * the link search and the path calls build on one another, and Walk starts from the results that
 * OpenLink leaves in the fixture. The routing graph comes from JcvFakeGraph_t and the route from
 * three callbacks over a JcvTestRoute_t.
 */
#include "UNT/MDB/graph/mdb_Jcv.h"
#include "UNT/MDB/core/mdb_Status.h"

#include "mapwriter/mdbw_Jcv.h"
#include "mapwriter/mdbw_JcvHost.h"
#include "mapwriter/mdbw_TileHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using mdbw::JcvChoose;

// The step count is given apart from the bit fields because the two need not agree: a continuation
// takes two fields but counts as one step, and one test claims more steps than there are bits for.
mdbw::JcvPath_t JcvTestPath(std::uint32_t node, std::vector<mdbw::JcvBits_t> steps,
                            std::uint8_t step_count)
{
    mdbw::JcvPath_t path;
    path.entry_node = node;
    path.steps = std::move(steps);
    path.step_count = step_count;
    // One level with default values, enough for a path whose images do not matter.
    path.levels = {{}};
    return path;
}

// Maps 1 (links 100-102), 2 (link 5000, beyond 9 bits of its base) and 7 (no links).
mdbw::JcvSpec_t JcvTestSpec()
{
    mdbw::JcvSpec_t spec;
    spec.resources = {{1, 2, 3}};
    mdbw::JcvMap_t one{1, 100, {}};
    mdbw::JcvLink_t a{100, {JcvTestPath(10, {JcvChoose(1, 2)}, 1)}, {}, {}, 2};
    // A path in each list: entry node 20 in the first, 10 in the second.
    mdbw::JcvLink_t b{101, {JcvTestPath(20, {}, 0)}, {JcvTestPath(10, {}, 0)}, {}, 2};
    // Only a second list, so this link counts as absent until second lists are admitted.
    mdbw::JcvLink_t c{102, {}, {JcvTestPath(30, {}, 0)}, {}, 2};
    one.links = {a, b, c};
    // 5000 lies 4900 above the base of 100, while 9 bits reach only 511.
    mdbw::JcvMap_t two{2, 100, {{5000, {JcvTestPath(40, {JcvChoose(2, 3)}, 1)}, {}, {}, 2}}};
    // The ids ascend, as the binary search needs, and leave gaps for the misses.
    spec.maps = {one, two, {7, 0, {}}};
    return spec;
}

// Fixture with one file open at a time. mMap and mLink describe the file they were found in and
// are stale after the next Open.
class JcvTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        MDB_jcv_close_wa(&mWa);
        EXPECT_EQ(mdbw::TileHost_t::OpenFiles(), 0);
    }

    // Returns the status instead of asserting it, because several tests expect the file to be
    // refused.
    int Open(const mdbw::Bytes_t& bytes)
    {
        // mBytes backs the open file, so that file is closed before the bytes are replaced.
        MDB_jcv_close_wa(&mWa);
        mBytes = bytes;
        mWa.file =
            mdbw::OpenMemoryFile(mBytes.data(), static_cast<std::uint32_t>(mBytes.size()), 16);
        return MDB_jcv_open_wa(&mWa);
    }

    // Opens the file and finds the map and the link's paths.
    void OpenLink(const mdbw::JcvSpec_t& spec, std::uint32_t map_id, std::uint32_t link_id,
                  int expected = MDB_STATUS_SUCCESS)
    {
        // The file and the map must be found; only the link search may be expected to end
        // otherwise, and mLink is then not to be used.
        ASSERT_EQ(Open(mdbw::JcvFile(spec)), MDB_STATUS_SUCCESS);
        ASSERT_EQ(MDB_jcv_find_jcv_map_wa(map_id, &mWa, &mMap, nullptr, nullptr),
                  MDB_STATUS_SUCCESS);
        ASSERT_EQ(mdb_jcv_find_info_for_link(&mWa, &mMap, link_id, &mLink), expected);
    }

    // The steps of the link's first path: (map, node, link, direction) each, then the status
    // that ended the walk.
    std::vector<std::vector<std::uint32_t>> Walk(int* end)
    {
        mdb_jcv_path_info_type path{};
        std::vector<std::vector<std::uint32_t>> steps;
        *end = mdb_jcv_get_first_path_for_link(&mLink, &path);
        // A link whose path cannot be read gives no steps, and the status tells why.
        if (*end != MDB_STATUS_SUCCESS)
            return steps;
        mdb_jcv_adj_read_state_type state;
        *end = mdb_jcv_path_adj_read_init(&mWa, &mMap, &path, mdbw::JcvFakeGraph_t::RteData,
                                          nullptr, &state);
        // The call that ends the walk adds no step, but the steps before a failure are kept, so a
        // test can see how far the walk came. A start that does not succeed skips the loop.
        for (mdb_jcv_adj_type a{}; *end == MDB_STATUS_SUCCESS;)
        {
            *end = mdb_jcv_path_adj_read_next(&state, &a);
            if (*end == MDB_STATUS_SUCCESS)
                steps.push_back({a.map_id, a.node, a.link, a.direction});
        }
        return steps;
    }

    mdbw::Bytes_t mBytes;
    MDB_jcv_wa_type mWa{};
    MDB_jcv_map_wa_type mMap{};
    mdb_jcv_lnk_info_type mLink{};
    mdbw::JcvFakeGraph_t mGraph;
};

TEST_F(JcvTest, OpensAndChecksTheHeader)
{
    const mdbw::JcvSpec_t good = JcvTestSpec();
    ASSERT_EQ(Open(mdbw::JcvFile(good)), MDB_STATUS_SUCCESS);
    const mdbw::JcvPlaces_t places = mdbw::JcvFilePlaces(good);
    EXPECT_EQ(std::string(mWa.identity, mWa.identity + 12), "JCV-FILE-001");
    EXPECT_EQ(mWa.map_count, 3u);
    // Compared with the writer's own layout rather than fixed numbers, so the check follows
    // changes of the spec.
    EXPECT_EQ(mWa.path_pos, places.path_data);
    EXPECT_EQ(mWa.file_size, places.end);

    struct Case_t
    {
        const char* name;
        void (*damage)(mdbw::JcvSpec_t&);
        int status;
    };
    const Case_t cases[] = {
        {"signature", [](mdbw::JcvSpec_t& s) { s.signature = "ORVELT JCW"; }, MDB_STATUS_FAILURE},
        {"version", [](mdbw::JcvSpec_t& s) { s.version = 2; }, MDB_STATUS_FAILURE},
        {"resources end at 2^31 - 1",
         [](mdbw::JcvSpec_t& s)
         {
             // The end is base + (count << shift): 0x100 << 3 is 0x800, which brings it to exactly
             // 0x7FFFFFFF, the last value allowed.
             s.resource_base = 0x7FFFFFFFu - (0x100u << 3);
             s.resource_shift = 3;
             s.resource_count = 0x100;
         },
         MDB_STATUS_SUCCESS},
        {"resources end beyond 2^31 - 1",
         [](mdbw::JcvSpec_t& s)
         {
             // One more in the base moves the end to 0x80000000.
             s.resource_base = 0x7FFFFFFFu - (0x100u << 3) + 1;
             s.resource_shift = 3;
             s.resource_count = 0x100;
         },
         MDB_STATUS_FAILURE},
        {"count shifted beyond 32 bits",
         [](mdbw::JcvSpec_t& s)
         {
             // 0x40000000 << 3 is 2^33 and leaves 0 in 32 bits. The end would then look like the
             // base alone, so the lost bits have to be noticed.
             s.resource_shift = 3;
             s.resource_count = 0x40000000;
         },
         MDB_STATUS_FAILURE},
    };
    for (const Case_t& c : cases)
    {
        // A fresh copy each time, so that the status comes from this one change.
        mdbw::JcvSpec_t spec = good;
        c.damage(spec);
        EXPECT_EQ(Open(mdbw::JcvFile(spec)), c.status) << c.name;
    }
}

TEST_F(JcvTest, AHeaderIsReadUpTo108BytesAndAShorterOneLeavesZeros)
{
    mdbw::JcvSpec_t spec = JcvTestSpec();
    spec.header_length = 300;
    mdbw::Bytes_t bytes = mdbw::JcvFile(spec);
    // Header bytes beyond the 108 that are read. They must be skipped, while the data behind the
    // 300 is still found, as the search for map 2 shows.
    std::fill(bytes.begin() + 108, bytes.begin() + 300, 0xEE);
    ASSERT_EQ(Open(bytes), MDB_STATUS_SUCCESS);
    EXPECT_EQ(mWa.dim_rec_size, 8);
    MDB_jcv_map_wa_type map{};
    EXPECT_EQ(MDB_jcv_find_jcv_map_wa(2, &mWa, &map, nullptr, nullptr), MDB_STATUS_SUCCESS);

    spec.header_length = 60;
    spec.mask = 0x5A;
    mdb_pckd_jcv_hdr_tag_type header;
    // Marked beforehand, so that a field the reader leaves alone shows up as 0xEE instead of a
    // chance zero.
    std::fill_n(reinterpret_cast<std::uint8_t*>(&header), sizeof header, 0xEE);
    bytes = mdbw::JcvFile(spec);
    // These bytes lie behind the shorter header. Reading 108 bytes regardless of the length would
    // bring them into the fields expected to be 0 below; the mask lies within the first 60 and is
    // kept.
    std::fill(bytes.begin() + 60, bytes.begin() + 108, 0xEE);
    mBytes = bytes;
    MDB_file_hndl_type file =
        mdbw::OpenMemoryFile(mBytes.data(), static_cast<std::uint32_t>(mBytes.size()), 16);
    ASSERT_EQ(mdb_jcv_read_pckd_hdr(file, &header), MDB_STATUS_SUCCESS);
    // This handle belongs to the test and not to mWa, and TearDown expects none to be open.
    mdb_fclose(&file);
    EXPECT_EQ(header.length, 60);
    EXPECT_EQ(header.mask, 0x5A);
    EXPECT_EQ(header.lnk_loc_pos, 0u);
    EXPECT_EQ(header.flags2, 0u);
    EXPECT_EQ(header.dim_tbl_size, 0u);
    EXPECT_EQ(header.kept80, 0);
}

TEST_F(JcvTest, FindsMapsAndLinksByBinarySearch)
{
    ASSERT_EQ(Open(mdbw::JcvFile(JcvTestSpec())), MDB_STATUS_SUCCESS);
    // The statuses are written as numbers: 0 is success and 3 is MDB_STATUS_NOTHING. Maps are
    // missed below the first id, between two ids and above the last; map 7 tries the link search
    // over an empty list.
    struct Case_t
    {
        std::uint32_t map, link;
        int map_status, link_status;
        std::uint32_t links;
    };
    const Case_t cases[] = {
        {1, 100, 0, 0, 3},  {1, 101, 0, 0, 3},  {1, 103, 0, 3, 3}, {1, 99, 0, 3, 3},
        {2, 5000, 0, 0, 1}, {2, 4999, 0, 3, 1}, {7, 1, 0, 3, 0},   {0, 0, 3, 0, 0},
        {5, 0, 3, 0, 0},    {8, 0, 3, 0, 0},
    };
    for (const Case_t& c : cases)
    {
        MDB_jcv_map_wa_type map{};
        ASSERT_EQ(MDB_jcv_find_jcv_map_wa(c.map, &mWa, &map, nullptr, nullptr), c.map_status)
            << c.map;
        // The link columns mean nothing in a row whose map is not found.
        if (c.map_status != MDB_STATUS_SUCCESS)
            continue;
        EXPECT_EQ(map.link_count, c.links) << c.map;
        mdb_jcv_lnk_info_type link{};
        EXPECT_EQ(mdb_jcv_find_info_for_link(&mWa, &map, c.link, &link), c.link_status)
            << c.map << " " << c.link;
        if (c.link_status == MDB_STATUS_SUCCESS)
        {
            EXPECT_EQ(link.link_id, c.link);
        }
    }
    // No image configuration was passed, so no stretch is noted.
    EXPECT_EQ(mWa.stretch_x, 0u);
}

TEST_F(JcvTest, MapsWhoseDataRunsBackwardsAreRefused)
{
    mdbw::Bytes_t bytes = mdbw::JcvFile(JcvTestSpec());
    const mdbw::JcvPlaces_t places = mdbw::JcvFilePlaces(JcvTestSpec());
    ASSERT_EQ(Open(bytes), MDB_STATUS_SUCCESS);
    // Records follow one another, so the last byte of the second is at map_table + 2 × size - 1. A
    // map's paths end where the next map's begin, and a start behind that end leaves no valid
    // range.
    const std::uint32_t record = mWa.map_rec_size;
    // Map 2's path offset (its last byte) below map 1's.
    bytes[places.map_table + 2 * record - 1] = 0;
    bytes[places.map_table + record - 1] = 0xFF;
    // The header is still good, so the open succeeds; the wrong order is found by the map search.
    ASSERT_EQ(Open(bytes), MDB_STATUS_SUCCESS);
    MDB_jcv_map_wa_type map{};
    EXPECT_EQ(MDB_jcv_find_jcv_map_wa(1, &mWa, &map, nullptr, nullptr), MDB_STATUS_FAILURE);
}

TEST_F(JcvTest, LinkFlagsChooseThePathLists)
{
    // (admit second lists, link) → entry nodes of the paths handed out, or 3 from the link.
    struct Case_t
    {
        // Second lists come after the first ones and only when admitted: link 101 gives node 20
        // alone, or 20 and then 10.
        std::uint8_t admit;
        std::uint32_t link;
        std::vector<std::uint32_t> nodes;
    };
    const Case_t cases[] = {
        {0, 101, {20}},
        {1, 101, {20, 10}},
        {0, 102, {}},
        {1, 102, {30}},
    };
    for (const Case_t& c : cases)
    {
        // Set before OpenLink, because the link search already depends on it; the close in Open
        // leaves it alone.
        mWa.admit_second = c.admit;
        OpenLink(JcvTestSpec(), 1, c.link,
                 c.nodes.empty() ? MDB_STATUS_NOTHING : MDB_STATUS_SUCCESS);
        // The link search has already ended with MDB_STATUS_NOTHING, so there is no link to ask
        // for paths.
        if (c.nodes.empty())
            continue;
        std::vector<std::uint32_t> nodes;
        mdb_jcv_path_info_type path{};
        int status = mdb_jcv_get_first_path_for_link(&mLink, &path);
        for (; status == MDB_STATUS_SUCCESS; status = mdb_jcv_get_next_path_for_link(&mLink, &path))
            nodes.push_back(path.entry_node);
        EXPECT_EQ(status, MDB_STATUS_NOTHING);
        EXPECT_EQ(nodes, c.nodes) << int(c.admit) << " " << c.link;
    }

    // A flag field with neither list.
    mdbw::JcvSpec_t spec = JcvTestSpec();
    // The description still has a path for the link, but the flags decide what is looked for, even
    // with second lists admitted.
    spec.maps[0].links[0].flags = 2;
    mWa.admit_second = 1;
    OpenLink(spec, 1, 100, MDB_STATUS_NOTHING);
}

TEST_F(JcvTest, ReadsPathRecordsAndRefusesOnesThatOverrun)
{
    mdbw::JcvSpec_t spec = JcvTestSpec();
    mdbw::JcvPath_t& path = spec.maps[0].links[0].first[0];
    path.direction = 1;
    path.has_position = true;
    // Coordinates are stored with 28 bits and come back shifted left by 4: 0x0ABCDEF becomes
    // 0x0ABCDEF0. The longitude has its top bit set and must turn negative.
    path.lat28 = 0x0ABCDEF;
    path.lon28 = 0xFEDCBA9;
    path.more_header = 0x4000;
    // Padding makes the record longer than its fields; the list of one path must still end right
    // after it.
    path.record_padding = 3;
    OpenLink(spec, 1, 100);
    mdb_jcv_path_info_type info{};
    ASSERT_EQ(mdb_jcv_get_first_path_for_link(&mLink, &info), MDB_STATUS_SUCCESS);
    EXPECT_EQ(info.entry_node, 10u);
    EXPECT_EQ(info.direction, 1);
    EXPECT_EQ(info.position.lat, 0x0ABCDEF0);
    EXPECT_EQ(info.position.lon, static_cast<std::int32_t>(0xFEDCBA90u));
    EXPECT_EQ(info.step_count, 1);
    EXPECT_EQ(info.header & 0x4000, 0x4000u);
    EXPECT_EQ(mdb_jcv_get_next_path_for_link(&mLink, &info), MDB_STATUS_NOTHING);

    // Step data said to reach beyond the record, and a record beyond the path data.
    spec.maps[0].links[0].first[0].steps_size = 40;
    OpenLink(spec, 1, 100);
    EXPECT_EQ(mdb_jcv_get_first_path_for_link(&mLink, &info), MDB_STATUS_FAILURE);
    // Back to the size the writer works out, so that only the size of the path data is wrong from
    // here on.
    spec.maps[0].links[0].first[0].steps_size.reset();
    mdbw::Bytes_t bytes = mdbw::JcvFile(spec);
    ASSERT_EQ(Open(bytes), MDB_STATUS_SUCCESS);
    // Place of the path data's size in the header, four bytes with the lowest first. It is cut to
    // 2 in the finished bytes, so the rest of the file stays as it was written.
    const std::uint32_t pathSizeAt = 72;
    const std::uint32_t pathSize = mWa.path_size;
    bytes[pathSizeAt] = 2;
    bytes[pathSizeAt + 1] = bytes[pathSizeAt + 2] = bytes[pathSizeAt + 3] = 0;
    // Makes sure that 2 really is a cut; otherwise the failure below would prove nothing.
    ASSERT_GT(pathSize, 2u);
    ASSERT_EQ(Open(bytes), MDB_STATUS_SUCCESS);
    // The map and link tables are untouched, so both searches still succeed and the failure comes
    // with the first path record.
    ASSERT_EQ(MDB_jcv_find_jcv_map_wa(1, &mWa, &mMap, nullptr, nullptr), MDB_STATUS_SUCCESS);
    ASSERT_EQ(mdb_jcv_find_info_for_link(&mWa, &mMap, 100, &mLink), MDB_STATUS_SUCCESS);
    EXPECT_EQ(mdb_jcv_get_first_path_for_link(&mLink, &info), MDB_STATUS_FAILURE);
}

TEST_F(JcvTest, WalksStepsThroughTheRoutingGraph)
{
    using Steps_t = std::vector<std::vector<std::uint32_t>>;
    // Stands for the link in a step that changes to another map, and for the node in a last step
    // given as a link index.
    constexpr std::uint32_t none = gcMdbJcvNone;
    struct Case_t
    {
        const char* name;
        mdbw::JcvPath_t path;
        Steps_t steps;
        int end;
    };
    auto with = [](std::uint32_t node, std::vector<mdbw::JcvBits_t> bits, std::uint8_t count,
                   bool by_index = false)
    {
        mdbw::JcvPath_t p = JcvTestPath(node, std::move(bits), count);
        p.last_by_index = by_index;
        return p;
    };
    // A to C, then the continuation out of the map, then the given steps.
    auto cont = [](std::uint32_t map, std::uint32_t node, std::vector<mdbw::JcvBits_t> after)
    {
        // Index 1 of A's two adjacencies leads to C. A continuation is two fields, a map in 32
        // bits and a node in 24, with nothing in front to announce it: the reader must know from
        // the node reached that one follows.
        std::vector<mdbw::JcvBits_t> bits = {JcvChoose(1, 2)};
        for (const mdbw::JcvBits_t& b : mdbw::JcvContinue(map, node))
            bits.push_back(b);
        bits.insert(bits.end(), after.begin(), after.end());
        return bits;
    };
    // In the first row A leads to C by link 1002, the continuation to node 40 of map 2 is a step
    // without a link, and index 2 of D's three adjacencies gives link 4003. Index 3 still fits the
    // two bits but not the three adjacencies, so that row fails after two good steps. A
    // continuation within map 1 uses up one of the counted steps without being handed out.
    const Case_t cases[] = {
        {"A to C, out of the map to D, on to 43",
         with(10, cont(2, 40, {JcvChoose(2, 3)}), 3),
         {{1, 30, 1002, 1}, {2, 40, none, 1}, {2, 43, 4003, 0}},
         MDB_STATUS_NOTHING},
        // Bits 1 for B's single adjacency would leave 0 at A: its index 1 stays after it.
        {"a node of one adjacency takes no bits",
         with(20, {JcvChoose(0, 1), JcvChoose(1, 2)}, 2),
         {{1, 10, 2001, 1}, {1, 30, 1002, 1}},
         MDB_STATUS_NOTHING},
        {"a node with no adjacency", with(50, {{0, 8}}, 1), {}, MDB_STATUS_FAILURE},
        {"an index beyond the adjacencies",
         with(10, cont(2, 40, {{3, 2}}), 3),
         {{1, 30, 1002, 1}, {2, 40, none, 1}},
         MDB_STATUS_FAILURE},
        {"a continuation into the same map is not handed out",
         with(30, {{1, 32}, {20, 24}, JcvChoose(0, 1)}, 2),
         {{1, 10, 2001, 1}},
         MDB_STATUS_NOTHING},
        {"the last step as a link index",
         with(10, {JcvChoose(0, 2), mdbw::JcvByIndex(5, 1)}, 2, true),
         {{1, 20, 1001, 0}, {1, none, 9205, 1}},
         MDB_STATUS_NOTHING},
        {"more steps than step data",
         with(20, {JcvChoose(0, 1), JcvChoose(1, 2)}, 3),
         {{1, 10, 2001, 1}, {1, 30, 1002, 1}},
         MDB_STATUS_FAILURE},
        {"no steps", with(10, {}, 0), {}, MDB_STATUS_NOTHING},
    };
    for (const Case_t& c : cases)
    {
        mdbw::JcvSpec_t spec = JcvTestSpec();
        // The path under test replaces that of link 100, and its own entry node sets where the
        // walk starts.
        spec.maps[0].links[0].first = {c.path};
        OpenLink(spec, 1, 100);
        int end = -1;
        EXPECT_EQ(Walk(&end), c.steps) << c.name;
        EXPECT_EQ(end, c.end) << c.name;
    }
}

// The route: A entered by link 100, then the links 1002 (direction 1) and 4001.
struct JcvTestRoute_t
{
    // Pairs of link and direction, where the direction 0xFF fits either way; next is the index of
    // the pair to hand out.
    std::vector<std::pair<std::uint32_t, std::uint8_t>> links;
    std::size_t next = 0;
};

// The route enters node 10 by link 100 in direction 0, so a path with another entry node or
// direction cannot be chosen.
int JcvTestRouteNode(const void*, void*, std::uint32_t* map, std::uint32_t* link,
                     std::uint32_t* node, std::uint8_t* direction)
{
    *map = 1;
    *link = 100;
    *node = 10;
    *direction = 0;
    return 0;
}

// At the end of the route the outputs stay untouched and the status alone tells it.
int JcvTestRouteNext(const void*, void* user, std::uint32_t* link, std::uint8_t* direction)
{
    auto* route = static_cast<JcvTestRoute_t*>(user);
    if (route->next >= route->links.size())
        return MDB_STATUS_NOTHING;
    *link = route->links[route->next].first;
    *direction = route->links[route->next].second;
    ++route->next;
    return 0;
}

// Starts over on each call, so that every path can be compared from the route's beginning and one
// route object serves several requests.
int JcvTestRouteFirst(const void* node, void* user, std::uint32_t* link, std::uint8_t* direction)
{
    static_cast<JcvTestRoute_t*>(user)->next = 0;
    return JcvTestRouteNext(node, user, link, direction);
}

TEST_F(JcvTest, ThePathForARouteNodeFollowsTheRouteLongest)
{
    mdbw::JcvSpec_t spec = JcvTestSpec();
    // Four fields for three steps: A to C, the continuation with its two fields, and D's first
    // adjacency, link 4001.
    const std::vector<mdbw::JcvBits_t> toD = {JcvChoose(1, 2), mdbw::JcvContinue(2, 40)[0],
                                              mdbw::JcvContinue(2, 40)[1], JcvChoose(0, 3)};
    mdbw::JcvPath_t shortPath = JcvTestPath(10, {JcvChoose(1, 2)}, 1);
    mdbw::JcvPath_t wrongLink = JcvTestPath(10, {JcvChoose(0, 2)}, 1);
    mdbw::JcvPath_t longPath = JcvTestPath(10, toD, 3);
    // Copied before longPath gets its language, so the 9 marks longPath alone.
    mdbw::JcvPath_t otherDirection = longPath;
    otherDirection.direction = 1;
    mdbw::JcvPath_t withPosition = longPath;
    withPosition.has_position = true;
    mdbw::JcvPath_t otherNode = JcvTestPath(20, {JcvChoose(0, 1)}, 1);
    longPath.levels[0].language = 9; // tells the winner apart
    // The two copies of the long path stand before it and would win if the direction or the
    // position were ignored. wrongLink leaves A by 1001 and otherNode begins at node 20.
    spec.maps[0].links[0].first = {otherDirection, withPosition, shortPath,
                                   wrongLink,      longPath,     otherNode};
    ASSERT_EQ(Open(mdbw::JcvFile(spec)), MDB_STATUS_SUCCESS);

    JcvTestRoute_t route{{{1002, 1}, {4001, 0xFF}}};
    mdb_jcv_path_info_type path{};
    mdb_jcv_rte_req_type request{&mWa,
                                 &path,
                                 nullptr,
                                 {JcvTestRouteNode, JcvTestRouteFirst, JcvTestRouteNext, &route},
                                 nullptr,
                                 nullptr,
                                 mdbw::JcvFakeGraph_t::RteData,
                                 nullptr,
                                 nullptr};
    ASSERT_EQ(mdb_jcv_get_path_for_rte_node(&request), MDB_STATUS_SUCCESS);
    // Both the short and the long path follow this route to their end; 3 steps win over 1.
    EXPECT_EQ(path.step_count, 3);
    EXPECT_EQ(path.has_position, 0);
    mdb_jcv_img_lvl_info_tag_type image{};
    ASSERT_EQ(mdb_jcv_get_first_img_lvl_info(&mWa, &path, nullptr, &image), MDB_STATUS_SUCCESS);
    EXPECT_EQ(image.candidate.language, 9);

    // The route goes on the other way at D: only the short path follows it.
    route.links = {{1002, 1}, {4002, 0xFF}};
    // The long path agrees up to D and then takes 4001. It drops out entirely instead of being
    // used for the part that fits.
    ASSERT_EQ(mdb_jcv_get_path_for_rte_node(&request), MDB_STATUS_SUCCESS);
    EXPECT_EQ(path.step_count, 1);
    // A direction that disagrees at the first step leaves none.
    route.links = {{1002, 0}, {4001, 0}};
    // The graph gives 1002 the direction 1, so the route's 0 rules out the paths that take it, and
    // wrongLink still names another link.
    EXPECT_EQ(mdb_jcv_get_path_for_rte_node(&request), MDB_STATUS_NOTHING);
}
} // namespace
