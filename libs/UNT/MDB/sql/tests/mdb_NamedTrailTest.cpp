/*
 * Checks the named-trail look-ups against two small trail databases built in a scratch folder. The
 * fixture registers the trail collection and both files, then opens a work area in which the first
 * file is slot 0 and the second slot 1. A trail id carries its slot above the low 24 bits, so
 * trail 1 of the second file is expected as gcNtSlot1 | 1. Positions are chosen so that the two
 * files' results interleave and so that box edges, the 1 km margin and the meridian each decide a
 * result. The last two tests need no database and check the longitude ranges and the text copy
 * alone.
 */
#include "UNT/MDB/sql/mdb_NamedTrail.h"
#include "UNT/MDB/sql/mdb_NamedTrailQuery.h"

#include "TST/tst_ScratchFolder.h"
#include "mdb_SqlTestDb.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// The main box starts at 22.5 degrees north and 11.25 degrees east and is 300000 semicircles,
// about 2.8 km of latitude, on a side.
constexpr std::int32_t gcNtSouth = 0x10000000;
constexpr std::int32_t gcNtWest = 0x08000000;
constexpr std::int32_t gcNtSpan = 300000;
constexpr std::uint32_t gcNtSlot1 = 1u << 24;
// 179.9 degrees in semicircles, and the latitude of the trail that crosses the meridian there.
constexpr std::int32_t gcNtDateline = 2146290601;
constexpr std::int32_t gcNtDatelineLat = -0x08000000;

// The first file: five loops at growing distances from the box's south-west corner (their
// segment origins inside the box), a trail whose box overlaps but whose origins lie south of
// it, a far trail, two long names and a trail across the meridian.
std::string NamedTrailFirstFile()
{
    std::string script = mdbt::SqlTestMetadata(13, "A") + mdbt::SqlTestTrailTables();
    for (int k = 1; k <= 5; ++k)
    {
        // Gives offsets 1000, 4000, 6000, 8000 and 10000, leaving 5000 free for the second file's
        // trail.
        const std::int32_t at = 1000 * (k == 1 ? 1 : 2 * k);
        script += mdbt::SqlTestTrail(k, "Loop " + std::to_string(k), gcNtSouth, gcNtWest,
                                     gcNtSouth + 20000, gcNtWest + 20000);
        script += mdbt::SqlTestSeg(k, 100, 600 + k, 10, 11, gcNtSouth + at, gcNtWest + at);
    }
    // The trail's own box reaches into the search box, but its one segment starts 40000 south of
    // it, so a search that compared only trail boxes would wrongly list it.
    script +=
        mdbt::SqlTestTrail(6, "South", gcNtSouth - 50000, gcNtWest, gcNtSouth + 10, gcNtWest + 10);
    script += mdbt::SqlTestSeg(6, 100, 700, 1, 2, gcNtSouth - 40000, gcNtWest + 5);
    script += mdbt::SqlTestTrail(7, "Far", 0, 0, 10, 10);
    script += mdbt::SqlTestSeg(7, 100, 701, 1, 2, 5, 5);
    script += mdbt::SqlTestTrail(8, std::string(200, 'n'), 0, 0, 1, 1);
    // 149 + 2 + 2 = 153 bytes, with the two-byte character at bytes 150 and 151, across the
    // 150-byte limit of the name.
    script += mdbt::SqlTestTrail(9, std::string(149, 'a') + "\xC3\xA9" + "bc", 0, 0, 1, 1);
    // The stored west is above the stored east, which marks a box across the meridian.
    script += mdbt::SqlTestTrail(10, "Dateline", gcNtDatelineLat, gcNtDateline,
                                 gcNtDatelineLat + 1000, -gcNtDateline);
    script += mdbt::SqlTestSeg(10, 100, 800, 1, 2, gcNtDatelineLat, gcNtDateline);
    script += mdbt::SqlTestSeg(10, 100, 801, 2, 3, gcNtDatelineLat, -gcNtDateline);
    // 48 semicircles west of the meridian at 2^31.
    script += mdbt::SqlTestSeg(10, 100, 802, 3, 4, gcNtDatelineLat, 2147483600);
    // One link in both directions and on several trails.
    script += mdbt::SqlTestSeg(1, 100, 500, 1, 2, gcNtSouth + 200000, gcNtWest + 200000);
    script += mdbt::SqlTestSeg(1, 100, 900, 1, 2, gcNtSouth - 1000000, gcNtWest);
    // On trails 2 and 3 this link starts 500 outside the box corner, nearer than loop 1's 1000. If
    // the box search counted it, these trails would come first. Trail 3 stores it in the opposite
    // direction.
    script += mdbt::SqlTestSeg(2, 100, 500, 1, 2, gcNtSouth - 500, gcNtWest - 500);
    script += mdbt::SqlTestSeg(3, 100, 500, 2, 1, gcNtSouth - 500, gcNtWest - 500);
    script += "UPDATE trails SET icon = X'0102030405' WHERE id = 1;";
    return script;
}

// The second file: one trail between the second and third loops of the first.
std::string NamedTrailSecondFile()
{
    return mdbt::SqlTestMetadata(13, "B") + mdbt::SqlTestTrailTables() +
           mdbt::SqlTestTrail(1, "Ridge", gcNtSouth, gcNtWest, gcNtSouth + 9000, gcNtWest + 9000) +
           mdbt::SqlTestSeg(1, 100, 500, 1, 2, gcNtSouth + 5000, gcNtWest + 5000);
}

class NamedTrailTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The collection has to exist before the files are added; a trail file without a
        // collection of its class is not counted when the work area is opened.
        mScope.Registry().RegisterFileCollection(
            boost::make_shared<mdb::SqlFileCollection_t>(SQL_DB_CLASS_NAMED_TRAILS));
        mdbt::SqlTestExec(mFolder.Path("a.db"), NamedTrailFirstFile());
        mdbt::SqlTestExec(mFolder.Path("b.db"), NamedTrailSecondFile());
        // The order of adding fixes the database indices 1 and 2, and with them slots 0 and 1.
        mScope.Add(mFolder.Path("a.db"));
        mScope.Add(mFolder.Path("b.db"));
        ASSERT_EQ(MDB_init_named_trail(&mWa), 0);
    }
    // Runs while the registry scope is still alive, so the connections go back before their files
    // are released.
    void TearDown() override { EXPECT_EQ(MDB_close_named_trail(&mWa), 0); }

    std::vector<std::uint32_t> Find(const MDB_bbox_type& box, std::uint32_t capacity)
    {
        // Distances are measured from the box's south-west corner.
        const scposn_type corner{box.south, box.west};
        // One element more than the capacity: the pointer is then not null for capacity 0, and a
        // count one too high would bring the filler value into the result.
        std::vector<std::uint32_t> ids(capacity + 1, 0xEEEEEEEE);
        std::uint32_t count = 0xEEEEEEEE;
        EXPECT_EQ(MDB_find_named_trail_ids(&mWa, &box, &corner, ids.data(), capacity, &count), 0);
        ids.resize(count);
        return ids;
    }

    std::vector<MDB_trail_seg_type> Segments(std::uint32_t trail, const MDB_bbox_type& box,
                                             std::size_t stopAfter = 100)
    {
        // The callback is passed as a plain function pointer and cannot capture, so its state
        // travels through the user pointer.
        struct Walk_t
        {
            std::vector<MDB_trail_seg_type> found;
            std::size_t stopAfter;
        } walk{{}, stopAfter};
        EXPECT_EQ(MDB_iterate_trail_segs(
                      &mWa, trail,
                      [](const MDB_trail_seg_type* segment, void* user)
                      {
                          auto* w = static_cast<Walk_t*>(user);
                          w->found.push_back(*segment);
                          // 1 asks for the next segment, 0 ends the walk. A walk ended this way
                          // still returns status 0, which the enclosing check requires.
                          return w->found.size() < w->stopAfter ? 1 : 0;
                      },
                      &walk, &box),
                  0);
        return walk.found;
    }

    // The members are in the order north, east, south, west.
    const MDB_bbox_type mBox{gcNtSouth + gcNtSpan, gcNtWest + gcNtSpan, gcNtSouth, gcNtWest};
    tst::ScratchFolder_t mFolder;
    mdbt::SqlTestRegistryScope_t mScope;
    MDB_named_trail_wa_type mWa{};
};

TEST_F(NamedTrailTest, OpensEveryTrailFileIntoSlotsInIndexOrder)
{
    EXPECT_EQ(MDB_named_trail_is_open(&mWa), 1);
    ASSERT_EQ(mWa.count, 2);
    EXPECT_EQ(mWa.dbs[0].db_idx, 1u);
    EXPECT_EQ(mWa.dbs[1].db_idx, 2u);
    EXPECT_EQ(mWa.dbs[1].db, mScope.Registry().GetFileAtDbIndex(2)->DatabaseHandle());

    MDB_trail_type info{};
    ASSERT_EQ(MDB_get_trail_info(&mWa, gcNtSlot1 | 1, &info), 0);
    EXPECT_STREQ(info.name, "Ridge");
    // The id inside the info is the one stored in the file, without the slot bits.
    EXPECT_EQ(info.id, 1u);
    // Only slots 0 and 1 are in use, so an id of slot 2 is refused.
    EXPECT_EQ(MDB_get_trail_info(&mWa, 2u << 24 | 1, &info), 1);
    EXPECT_EQ(MDB_named_trail_is_open(nullptr), 0);
}

TEST(NamedTrailOpen, WithoutTrailFilesThereIsNothingToOpen)
{
    const tst::ScratchFolder_t folder;
    mdbt::SqlTestRegistryScope_t scope;
    MDB_named_trail_wa_type wa{};
    EXPECT_EQ(MDB_init_named_trail(&wa), 3);
    // A trail file, but no collection of its class: not counted.
    mdbt::SqlTestExec(folder.Path("t.db"), mdbt::SqlTestMetadata(13, "A"));
    scope.Add(folder.Path("t.db"));
    EXPECT_EQ(MDB_init_named_trail(&wa), 3);
    EXPECT_EQ(MDB_named_trail_is_open(&wa), 0);
    EXPECT_EQ(MDB_init_named_trail(nullptr), 1);

    // A slot in use without a connection, or one beyond the count with one, fails the close.
    wa.count = 1;
    EXPECT_EQ(MDB_close_named_trail(&wa), 1);
    // The address is no real connection. Slot 5 lies beyond the count, and the close is expected
    // to clear it and report 1 without using it.
    wa.dbs[5].db = reinterpret_cast<SQL_dbhndl_struct*>(&wa);
    EXPECT_EQ(MDB_close_named_trail(&wa), 1);
    EXPECT_EQ(wa.dbs[5].db, nullptr);
    EXPECT_EQ(wa.count, 0);
}

TEST_F(NamedTrailTest, BoxSearchListsTrailsWithOriginsInsideNearestFirst)
{
    // Nearest first across both files: the second file's trail at 5000 falls between loops 2
    // (4000) and 3 (6000). Trail 6 is missing because it has no segment origin inside.
    EXPECT_EQ(Find(mBox, 10), (std::vector<std::uint32_t>{1, 2, gcNtSlot1 | 1, 3, 4, 5}));
    // The capacity keeps the nearest trails overall, not the first ones of each file.
    EXPECT_EQ(Find(mBox, 2), (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(Find(mBox, 0), std::vector<std::uint32_t>{});
    const MDB_bbox_type empty{100, 100, 90, 90};
    EXPECT_EQ(Find(empty, 10), std::vector<std::uint32_t>{});

    std::uint32_t count = 0;
    const scposn_type here{0, 0};
    EXPECT_EQ(MDB_find_named_trail_ids(&mWa, &mBox, &here, nullptr, 1, &count), 1);
    MDB_named_trail_wa_type closed{};
    std::uint32_t id = 0;
    EXPECT_EQ(MDB_find_named_trail_ids(&closed, &mBox, &here, &id, 1, &count), 1);
}

TEST_F(NamedTrailTest, ABoxAcrossTheMeridianFindsTheTrailsThere)
{
    // 179.8 degrees east to 179.8 degrees west.
    const MDB_bbox_type dateline{gcNtDatelineLat + 5000, -2145097538, gcNtDatelineLat - 5000,
                                 2145097538};
    EXPECT_EQ(Find(dateline, 10), std::vector<std::uint32_t>{10});
    const std::vector<MDB_trail_seg_type> segments = Segments(10, dateline);
    ASSERT_EQ(segments.size(), 3u);
    // The sum of the link ids identifies the three segments without depending on their order.
    EXPECT_EQ(segments[0].link_id + segments[1].link_id + segments[2].link_id, 800u + 801u + 802u);

    // A box that starts just east of the meridian reaches the segment just west of it through
    // the 1 km margin.
    const MDB_bbox_type west{gcNtDatelineLat + 5000, -2147483647 + 10, gcNtDatelineLat - 5000,
                             -2147483647};
    // Going west from the box's edge across the meridian, link 802 is 49 semicircles away. Links
    // 800 and 801 are about 1.19 million away, far beyond the margin.
    const std::vector<MDB_trail_seg_type> near = Segments(10, west);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0].link_id, 802u);
}

TEST_F(NamedTrailTest, SegmentsInTheWidenedBoxGoToTheCallbackUntilItStops)
{
    // The loop's origin inside; its other segments 2 km and 9 km away.
    const MDB_bbox_type small{gcNtSouth + 2000, gcNtWest + 2000, gcNtSouth + 1500, gcNtWest + 1500};
    // Link 601 starts at +1000, 500 short of the small box's edges at +1500, so it is the margin
    // that brings it in.
    std::vector<MDB_trail_seg_type> segments = Segments(1, small);
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].link_id, 601u);
    EXPECT_EQ(segments[0].trail_id, 1u);
    EXPECT_EQ(segments[0].org_lat, gcNtSouth + 1000);
    // The destination lies 100 east of the origin at +1000.
    EXPECT_EQ(segments[0].dst_lon, gcNtWest + 1100);

    // The same box 1 km (107173 semicircles) north of the origin still holds it.
    const MDB_bbox_type north{gcNtSouth + 1000 + 107173 + 10, gcNtWest + 2000,
                              gcNtSouth + 1000 + 107173, gcNtWest + 1500};
    EXPECT_EQ(Segments(1, north).size(), 1u);

    // Links 601 and 500 start inside; link 900, a million semicircles south, stays out even with
    // the margin.
    EXPECT_EQ(Segments(1, mBox).size(), 2u);
    EXPECT_EQ(Segments(1, mBox, 1).size(), 1u);
    EXPECT_EQ(
        MDB_iterate_trail_segs(
            &mWa, 2u << 24 | 1, [](const MDB_trail_seg_type*, void*) { return 1; }, nullptr, &mBox),
        1);
}

TEST_F(NamedTrailTest, NamesMatchTheirPatternUpToTheCapacity)
{
    std::uint32_t ids[8] = {};
    std::uint32_t count = 99;
    ASSERT_EQ(MDB_find_trails_by_name(&mWa, "%oop%", ids, 8, &count), 0);
    EXPECT_EQ(std::vector<std::uint32_t>(ids, ids + count),
              (std::vector<std::uint32_t>{1, 2, 3, 4, 5}));
    ASSERT_EQ(MDB_find_trails_by_name(&mWa, "%i%", ids, 8, &count), 0);
    // Dateline and Ridge contain the letter. The first file's trail 10 precedes the second file's
    // trail 1, as the slots are searched in order.
    EXPECT_EQ(std::vector<std::uint32_t>(ids, ids + count),
              (std::vector<std::uint32_t>{10, gcNtSlot1 | 1}));
    // Five names match, but a full array is not an error: the status is 0 and the count is what
    // was written.
    ASSERT_EQ(MDB_find_trails_by_name(&mWa, "%oop%", ids, 3, &count), 0);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(MDB_find_trails_by_name(&mWa, "%", nullptr, 3, &count), 1);
    EXPECT_EQ(count, 0u);
}

TEST_F(NamedTrailTest, LinksAreCountedThenListedInTheirStoredDirection)
{
    std::uint32_t count = 99;
    // With capacity 0 the count is the total number of matches, whether or not an array is given.
    // That lets a caller size its array first.
    ASSERT_EQ(MDB_find_trails_by_link(&mWa, 100, 500, 1, 2, nullptr, 0, &count), 0);
    EXPECT_EQ(count, 3u);
    std::uint32_t ids[4] = {};
    ASSERT_EQ(MDB_find_trails_by_link(&mWa, 100, 500, 1, 2, ids, 0, &count), 0);
    EXPECT_EQ(count, 3u);
    // With a capacity above 0 the count is the number of ids written, here 2 of the 3 matches.
    ASSERT_EQ(MDB_find_trails_by_link(&mWa, 100, 500, 1, 2, ids, 2, &count), 0);
    EXPECT_EQ(std::vector<std::uint32_t>(ids, ids + count), (std::vector<std::uint32_t>{1, 2}));
    ASSERT_EQ(MDB_find_trails_by_link(&mWa, 100, 500, 1, 2, ids, 4, &count), 0);
    EXPECT_EQ(std::vector<std::uint32_t>(ids, ids + count),
              (std::vector<std::uint32_t>{1, 2, gcNtSlot1 | 1}));
    // Only trail 3 stores the link from node 2 to node 1; the other three trails hold it the other
    // way round.
    ASSERT_EQ(MDB_find_trails_by_link(&mWa, 100, 500, 2, 1, ids, 4, &count), 0);
    EXPECT_EQ(std::vector<std::uint32_t>(ids, ids + count), std::vector<std::uint32_t>{3});
}

TEST_F(NamedTrailTest, InfoCutsTextsAtWholeCharactersAndKeepsTheirLengths)
{
    MDB_trail_type info{};
    ASSERT_EQ(MDB_get_trail_info(&mWa, 8, &info), 0);
    EXPECT_EQ(info.name_len, 200u);
    // The text is cut at 150 bytes while name_len keeps the stored 200, so a caller can tell that
    // it was cut.
    EXPECT_EQ(std::string(info.name), std::string(150, 'n'));
    EXPECT_EQ(info.desc_len, 206u);
    EXPECT_EQ(std::strlen(info.desc), 206u);
    EXPECT_EQ(info.difficulty, 2u);
    EXPECT_EQ(info.color, 255u);

    ASSERT_EQ(MDB_get_trail_info(&mWa, 9, &info), 0);
    EXPECT_EQ(info.name_len, 153u);
    // Byte 150 would be half of the two-byte character, so the copy stops after 149.
    EXPECT_EQ(std::string(info.name), std::string(149, 'a'));

    // A missing trail in a slot that is in use gives status 0 with empty texts, so the status
    // alone does not show that the trail exists.
    ASSERT_EQ(MDB_get_trail_info(&mWa, 99, &info), 0);
    EXPECT_EQ(info.name_len, 0u);
    EXPECT_EQ(info.desc_len, 0u);
    EXPECT_EQ(MDB_get_trail_info(&mWa, 1, nullptr), 1);
}

TEST_F(NamedTrailTest, IconsAreSizedThenFetched)
{
    std::uint32_t size = 99;
    EXPECT_EQ(MDB_get_trail_icon(&mWa, 1, nullptr, 0, &size), 0);
    EXPECT_EQ(size, 5u);
    unsigned char icon[6] = {};
    // One byte too few gives status 2 and leaves the caller's buffer untouched.
    EXPECT_EQ(MDB_get_trail_icon(&mWa, 1, icon, 4, &size), 2);
    EXPECT_EQ(icon[0], 0);
    // The size output is optional. The sixth byte staying 0 shows that nothing is written behind
    // the icon.
    ASSERT_EQ(MDB_get_trail_icon(&mWa, 1, icon, 5, nullptr), 0);
    EXPECT_EQ(std::vector<unsigned char>(icon, icon + 6),
              (std::vector<unsigned char>{1, 2, 3, 4, 5, 0}));

    // A trail without an icon is a success of size 0, unlike trail id 0 or an unused slot, which
    // give 1.
    EXPECT_EQ(MDB_get_trail_icon(&mWa, 2, icon, 6, &size), 0);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(MDB_get_trail_icon(&mWa, 0, icon, 6, &size), 1);
    EXPECT_EQ(MDB_get_trail_icon(&mWa, 2u << 24 | 1, icon, 6, &size), 1);
    EXPECT_EQ(size, 0u);
}

TEST_F(NamedTrailTest, BoxesAreTheStoredOnes)
{
    MDB_bbox_type box{};
    ASSERT_EQ(MDB_get_trail_bbox(&mWa, gcNtSlot1 | 1, &box), 0);
    EXPECT_EQ(box, (MDB_bbox_type{gcNtSouth + 9000, gcNtWest + 9000, gcNtSouth, gcNtWest}));
    // Unlike the info look-up, the box look-up reports a missing trail as an error.
    EXPECT_EQ(MDB_get_trail_bbox(&mWa, 99, &box), 1);
}

TEST(NamedTrailLonRange, WrapsAtTheMeridianAndCoversTheCircleAtMost)
{
    // 64 bits, because a box widened by the margin can reach past the 32-bit longitudes before it
    // is wrapped.
    constexpr std::int64_t max = 2147483647;
    struct Case
    {
        std::int64_t west, east;
        bool crosses;
        mdb::TrailLonRange_t range;
    };
    // An edge past the meridian moves by 2^32: -max - 100 becomes max - 98, and max + 100 becomes
    // -max + 98, and the range is then split in two. From 100 eastward round to 99 is the full
    // circle and needs no split, whereas 100 round to 50 leaves out 51 to 99 and does.
    const Case cases[] = {
        {10, 20, false, {10, 20, false}},
        {max - 9, -max + 9, true, {max - 9, -max + 9, true}},
        // Widened past the meridian on one side.
        {-max - 100, -max + 50, false, {max - 98, -max + 50, true}},
        {max - 50, max + 100, false, {max - 50, -max + 98, true}},
        // The whole circle or more: every longitude.
        {-max - 100000, max + 100000, false, {-max - 1, max, false}},
        {100, 99, true, {-max - 1, max, false}},
        {100, 50, true, {100, 50, true}},
    };
    for (const Case& c : cases)
    {
        const mdb::TrailLonRange_t range = mdb::TrailLonRange(c.west, c.east, c.crosses);
        EXPECT_EQ(range.west, c.range.west) << c.west << " " << c.east;
        EXPECT_EQ(range.east, c.range.east) << c.west << " " << c.east;
        EXPECT_EQ(range.split, c.range.split) << c.west << " " << c.east;
    }
}

TEST(NamedTrailCopy, CopiesWholeCharactersThatFitWithTheTerminator)
{
    struct Case
    {
        const char* text;
        std::uint32_t size;
        const char* copy;
        std::uint32_t length;
    };
    // The size includes the terminator, and the returned length is that of the whole source text
    // even when the copy is shorter. The three-byte and four-byte characters together need 7 + 1 =
    // 8 bytes, so size 7 keeps only the first.
    const Case cases[] = {
        {"abc", 4, "abc", 3},
        {"abc", 3, "ab", 3},
        {"a\xC3\xA9", 3, "a", 3},
        {"a\xC3\xA9", 4, "a\xC3\xA9", 3},
        {"\xE2\x82\xAC\xF0\x9F\x98\x80", 7, "\xE2\x82\xAC", 7},
        {"\xE2\x82\xAC\xF0\x9F\x98\x80", 8, "\xE2\x82\xAC\xF0\x9F\x98\x80", 7},
        // Cut sequences and stray continuation bytes end the copy.
        {"ab\xE2\x82", 10, "ab", 4},
        {"ab\xF0", 10, "ab", 3},
        {"a\x80z", 10, "a", 3},
        {"a\xC3z", 10, "a", 3},
        {"", 1, "", 0},
    };
    for (const Case& c : cases)
    {
        char field[12];
        // Filled with a visible character, so that a missing terminator makes the comparison fail.
        std::memset(field, '#', sizeof field);
        EXPECT_EQ(copy_sql_string(c.text, field, c.size), c.length) << c.text;
        EXPECT_STREQ(field, c.copy) << c.text;
    }
    char field[2] = {'#', '#'};
    // A null text, such as a null column's, gives an empty string and length 0.
    EXPECT_EQ(copy_sql_string(nullptr, field, 2), 0u);
    EXPECT_EQ(field[0], '\0');
}
} // namespace
