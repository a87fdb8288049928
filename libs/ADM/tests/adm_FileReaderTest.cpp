/*
 * Drives FileReader_t and FileWriter_t over files held in memory. A test usually fills a source
 * database, writes it to bytes, may patch them, and reads them into another database whose
 * contents it checks. Except where a damaged byte is the point, patched bytes go through Resum
 * first, so that the sum in the 10-byte footer fits again and the reader gets as far as the
 * patched value. Patch positions rely on the 15-byte file header, the footer and the key order of
 * the records.
 */
#include "ADM/adm_FileReader.h"
#include "ADM/adm_Exception.h"
#include "ADM/adm_FileRecords.h"
#include "ADM/adm_FileWriter.h"
#include "ODB/database/tests/odb_TestDatabase.h"
#include "ODB/routes/odb_RouteWaypoint.h"
#include "adm_TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace adm
{
namespace
{
using odb::test::At;
using odb::test::Key;
using T = odb::WaypointType_t;

// Counts what a read reports.
class CountingProgress_t : public thr::Progress_t
{
public:
    using thr::Progress_t::Total;
    // Keeps each announced total, so a test sees the number and how often it was set. The
    // using-declaration above keeps the base's other Total overloads visible, which this override
    // would hide.
    void Total(std::uint32_t n) override
    {
        totals.push_back(n);
        thr::Progress_t::Total(n);
    }
    void Increment(std::uint32_t n) override
    {
        increments += n;
        thr::Progress_t::Increment(n);
    }
    std::vector<std::uint32_t> totals;
    std::uint32_t increments = 0;
};

odb::Route_t RouteThrough(std::initializer_list<odb::WaypointId_t> keys)
{
    odb::Route_t route;
    for (const auto& key : keys)
        route.push_back(odb::RouteWaypoint_t(key, odb::Path_t()), odb::Path_t());
    return route;
}

// Two routes over three waypoints, and one without points, which the database cannot hold:
// its record is added to the written file by hand.
std::vector<unsigned char> RouteFile()
{
    odb::Database_t db = test::CardDatabase();
    db.wpt_insert(Key(L"A"), odb::Waypoint_t(At(0, 0)));
    db.wpt_insert(Key(L"B"), odb::Waypoint_t(At(1000000, 1000000)));
    db.wpt_insert(Key(L"C"), odb::Waypoint_t(At(2000000, 0)));
    odb::RouteId_t first(odb::Name_t(L"There"), false);
    db.rte_insert(first, RouteThrough({Key(L"A"), Key(L"B"), Key(L"C")}));
    odb::RouteId_t second(odb::Name_t(L"Back"), false);
    db.rte_insert(second, RouteThrough({Key(L"C"), Key(L"A")}));
    // Records come out in key order, not in order of insertion: "Back" (C, A) precedes "There" (A,
    // B, C), so the file ends with C of "There". Tests that patch bytes count on this.
    return test::Written(db, &FileWriter_t::WriteRoutes);
}

// "HOME" and "Home" are the same key, so HOME and Cafe make 2 waypoints. The dropped record still
// counts as progress, hence 2 increments.
TEST(AdmReader, AWaypointOfATakenNameIsDroppedAndTheStoredOneKept)
{
    odb::Database_t source = test::CardDatabase();
    source.wpt_insert(Key(L"Home"), odb::Waypoint_t(At(5, 5)));
    source.wpt_insert(Key(L"Cafe"), odb::Waypoint_t(At(6, 6)));
    odb::Database_t target = test::CardDatabase();
    odb::Waypoint_t mine(At(9, 9));
    mine.Description(L"mine");
    target.wpt_insert(Key(L"HOME"), mine);
    CountingProgress_t progress;
    test::MemoryFile_t file(test::Written(source, &FileWriter_t::WriteUserWaypoints));
    FileReader_t(target).Read(file, progress);
    EXPECT_EQ(2U, target.wpt_size());
    EXPECT_EQ(L"mine", target.wpt_find(Key(L"home"))->second.Description());
    EXPECT_EQ(std::vector<std::uint32_t>{2}, progress.totals);
    EXPECT_EQ(2U, progress.increments);
}

// The second read finds A, B and C at the same positions and reuses them, so 3 waypoints remain.
// The routes are added again under free names, 2 + 2 = 4.
TEST(AdmReader, ARouteFileReadTwiceGivesTwoRoutesOverTheSameWaypoints)
{
    odb::Database_t db = test::CardDatabase();
    const auto bytes = RouteFile();
    test::ReadInto(db, bytes);
    test::ReadInto(db, bytes);
    EXPECT_EQ(3U, db.wpt_size());
    ASSERT_EQ(4U, db.rte_size());
    EXPECT_NE(db.rte_end(), db.rte_find(odb::RouteId_t(odb::Name_t(L"There"), false)));
    const odb::Route_t& there = db.rte_find(odb::RouteId_t(odb::Name_t(L"There"), false))->second;
    EXPECT_EQ(odb::Route_t::gcDirectProfileId, there.ProfileId());
    // Legs are great circles: the first leg's line runs from A to B.
    const auto& legs = there.Segments();
    ASSERT_EQ(3U, legs.size());
    EXPECT_FALSE(legs.front().via.Path().Polyline().empty());
}

TEST(AdmReader, RoutePointsTakeMapWaypointNamesAndYieldOtherTakenNames)
{
    odb::Database_t db = test::CardDatabase();
    db.wpt_insert(Key(L"A", T::MapPoint), odb::Waypoint_t(At(7, 7)));
    odb::Waypoint_t other(At(8, 8));
    other.Description(L"other");
    db.wpt_insert(Key(L"C", T::Geocache), other);
    test::ReadInto(db, RouteFile());
    // The read user waypoint A took the name; the map point moved to a free name.
    EXPECT_EQ(T::UserWaypoint, db.wpt_find(Key(L"A"))->first.Type().Value());
    EXPECT_TRUE(db.wpt_find(Key(L"A"))->second.Position().Equal(At(0, 0)));
    // Each of the two routes finds C held by the geocache and gets a C of its own under a free
    // name, hence two of them.
    EXPECT_EQ(6U, db.wpt_size()); // A (user), A (moved map point), B, C and two free Cs
    // C was taken by a different geocache: the route's C has a free name.
    EXPECT_EQ(L"other", db.wpt_find(Key(L"C"))->second.Description());
    const odb::Route_t& back = db.rte_find(odb::RouteId_t(odb::Name_t(L"Back"), false))->second;
    EXPECT_NE(L"C", back.via_front().WaypointId().Name());
}

TEST(AdmReader, SegmentFlagsSplitATrackIntoTracksWithFreeNames)
{
    odb::Track_t track;
    for (int i = 1; i <= 100; ++i)
    {
        odb::Trackpoint_t point(At(i, i));
        point.mNewSegment = i == 1 || i == 50 || i == 80;
        track.push_back(point);
    }
    odb::Database_t source = test::CardDatabase();
    source.trk_insert(odb::TrackId_t(odb::Name_t(L"Hike"), odb::TrackType_t::UserTrack), track);
    auto bytes = test::Written(source, &FileWriter_t::WriteTracks);
    // The writer flags the first point only: flag the 50th and 80th (field 504 of the 21-byte
    // points, the last record of the file).
    const std::size_t points = bytes.size() - 10 - 100 * 21;
    // Indexes are zero-based, so 49 is the 50th point. Its flag lies 16 bytes into the record, at
    // points + 49 * 21 + 16 = points + 1045.
    for (std::size_t i : {49U, 79U})
        bytes[points + i * 21 + 16] = 1;
    test::Resum(bytes);
    odb::Database_t db = test::CardDatabase();
    test::ReadInto(db, bytes);
    ASSERT_EQ(3U, db.trk_size());
    std::vector<std::size_t> sizes;
    for (auto entry = db.trk_begin(); entry != db.trk_end(); ++entry)
        sizes.push_back(entry->second.size());
    // Points 1 to 49, 50 to 79 and 80 to 100 give 49, 30 and 21. Sorting makes the check
    // independent of the order in which the database lists the tracks.
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ((std::vector<std::size_t>{21, 30, 49}), sizes);
    EXPECT_NE(db.trk_end(),
              db.trk_find(odb::TrackId_t(odb::Name_t(L"Hike"), odb::TrackType_t::UserTrack)));
}

TEST(AdmReader, ABadLatitudeDropsAWaypointListButOnlyOneRoutePoint)
{
    odb::Database_t source = test::CardDatabase();
    source.wpt_insert(Key(L"A"), odb::Waypoint_t(At(1, 1)));
    source.wpt_insert(Key(L"Z"), odb::Waypoint_t(At(2, 2)));
    auto waypoints = test::Written(source, &FileWriter_t::WriteUserWaypoints);
    // The last record (24 bytes and a one-byte name) has its latitude behind the kind byte.
    test::PutU32(waypoints, waypoints.size() - 10 - 25 + 1, (1U << 30) + 1);
    // In semicircles 2^31 is 180 degrees and 2^30 is 90, so the patched latitude lies one step
    // beyond the limit.
    test::Resum(waypoints);
    odb::Database_t db = test::CardDatabase();
    EXPECT_THROW(test::ReadInto(db, waypoints), InvalidFileFormat_t);
    // A is valid and stands before the bad Z, yet it is not kept either.
    EXPECT_TRUE(db.wpt_empty());

    auto routes = RouteFile();
    test::MemoryFile_t file(routes);
    // The list header follows the file header at 15. Its item table yields the size of a point
    // record, which varies with the text widths.
    const RteListHeaderRecord_t list(file, 15);
    const DescriptorTable_t points(file, list.mItemTableOffset, list.mItemTableCount);
    // The last point of the last route in key order: C of "There".
    test::PutU32(routes, routes.size() - 10 - points.GetDataSize() + 1, 0x80000000);
    test::Resum(routes);
    test::ReadInto(db, routes);
    EXPECT_EQ(2U, db.rte_size());
    // As a signed latitude 0x80000000 is -180 degrees, so C is left out while A and B remain.
    EXPECT_EQ(2U,
              db.rte_find(odb::RouteId_t(odb::Name_t(L"There"), false))->second.Segments().size());
}

TEST(AdmReader, CraftedCountsAreInvalidBeforeAnythingIsReserved)
{
    auto routes = RouteFile();
    // The count is the last value of the 30-byte list header, behind a 2-byte type and six 4-byte
    // values: 2 + 6 * 4 = 26.
    test::PutU32(routes, 15 + 26, 0xFFFFFFFF); // route count
    test::Resum(routes);
    odb::Database_t db = test::CardDatabase();
    EXPECT_THROW(test::ReadInto(db, routes), InvalidFileFormat_t);

    routes = RouteFile();
    // The point count of the first route record (behind its name) claims 2^32 - 1 points.
    test::MemoryFile_t file(routes);
    const RteListHeaderRecord_t list(file, 15);
    const DescriptorTable_t header(file, list.mHeaderTableOffset, list.mHeaderTableCount);
    test::PutU32(routes, list.mFirstRecordOffset + header.begin()->Size(), 0xFFFFFFFF);
    test::Resum(routes);
    EXPECT_THROW(test::ReadInto(db, routes), InvalidFileFormat_t);
    EXPECT_TRUE(db.wpt_empty());
    EXPECT_TRUE(db.rte_empty());
}

// Routes whose headers all name the same 40 one-byte points (field 999) behind them.
std::vector<unsigned char> SharedPointRoutes(std::uint32_t routes)
{
    // File header 15, list header 30, two header descriptors and one point descriptor of 4 bytes
    // each: the first route record starts at 57. A record takes 8 bytes, a count and an offset, so
    // the points start at 65 for one route and at 457 for fifty.
    const std::uint32_t first = 15 + 30 + 8 + 4;
    const std::uint32_t points = first + 8 * routes;
    test::AdmBuilder file;
    file.U16(0).U32(points + 40).U8(2).U32(15).U32(100);
    file.U16(2).U32(points + 40 - 15).U32(45).U32(2).U32(53).U32(1).U32(first).U32(routes);
    file.Field(201, 4).Field(202, 4).Field(999, 1);
    for (std::uint32_t i = 0; i < routes; ++i)
        file.U32(40).U32(points);
    file.Text("", 40);
    return file.WithFooter();
}

// One route reads well, so the unknown field 999 is no obstacle. Fifty routes claim 50 * 40 = 2000
// points from the same 40 bytes and are refused, as a small file must not cause work out of
// proportion to its size.
TEST(AdmReader, HeadersThatReadTheSameItemsAgainAndAgainAreInvalid)
{
    odb::Database_t db = test::CardDatabase();
    test::ReadInto(db, SharedPointRoutes(1));
    ASSERT_EQ(1U, db.rte_size());
    EXPECT_EQ(40U, db.rte_begin()->second.Segments().size());
    odb::Database_t other = test::CardDatabase();
    EXPECT_THROW(test::ReadInto(other, SharedPointRoutes(50)), InvalidFileFormat_t);
    EXPECT_TRUE(other.rte_empty());
}

TEST(AdmReader, ADamagedFileChangesNothingAndOneUndoRemovesAWholeRead)
{
    odb::test::UndoHost_t host;
    auto bytes = RouteFile();
    {
        FileReader_t reader(host.db);
        thr::Progress_t progress;
        test::MemoryFile_t sound(bytes);
        reader.Read(sound, progress);
        EXPECT_EQ(2U, host.db.rte_size());
        auto damaged = bytes;
        // Resum is left out on purpose, so the footer's sum no longer fits. XOR with 0xFF changes
        // the byte whatever its value was.
        damaged[damaged.size() - 11] ^= 0xFF; // the last byte before the footer
        test::MemoryFile_t bad(damaged);
        EXPECT_THROW(reader.Read(bad, progress), InvalidFileFormat_t);
        EXPECT_EQ(2U, host.db.rte_size());
        EXPECT_EQ(3U, host.db.wpt_size());
    }
    // The reader is gone by now, as its block has ended. A single Undo takes back both routes and
    // all three waypoints, so the failed second read left no undo step of its own.
    host.Undo();
    EXPECT_TRUE(host.db.rte_empty());
    EXPECT_TRUE(host.db.wpt_empty());
}

TEST(AdmReader, AFailedListIsRolledBackAfterItsFirstRecordsWereStored)
{
    auto routes = RouteFile();
    test::MemoryFile_t file(routes);
    const RteListHeaderRecord_t list(file, 15);
    const DescriptorTable_t points(file, list.mItemTableOffset, list.mItemTableCount);
    // A route's points directly follow its header record, so "There" starts behind one header and
    // the two points of "Back".
    const DescriptorTable_t header(file, list.mHeaderTableOffset, list.mHeaderTableCount);
    // "Back" (two points) is stored, then the count of "There" claims 2^24 points.
    const std::size_t there =
        list.mFirstRecordOffset + header.GetDataSize() + 2 * points.GetDataSize();
    test::PutU32(routes, there + header.begin()->Size(), 0x1000000);
    test::Resum(routes);
    odb::Database_t db = test::CardDatabase();
    EXPECT_THROW(test::ReadInto(db, routes), InvalidFileFormat_t);
    // "Back" and its waypoints C and A had been stored by then; the failure takes back the whole
    // list.
    EXPECT_TRUE(db.rte_empty());
    EXPECT_TRUE(db.wpt_empty());
}

TEST(AdmReader, NonAsciiNamesRoundTripWhole)
{
    odb::Database_t source = test::CardDatabase();
    odb::Waypoint_t waypoint(At(1, 1));
    // The sole description in the file, so this text alone sets the width of its field, and a size
    // counted too short would cut it. The name is shorter than "Zurich", so whatever fills its
    // field must not come back with it.
    waypoint.Description(L"Z\u00fcrich");
    source.wpt_insert(Key(L"Caf\u00e9"), waypoint);
    source.wpt_insert(Key(L"Zurich"), odb::Waypoint_t(At(2, 2)));
    odb::Database_t target = test::CardDatabase();
    test::ReadInto(target, test::Written(source, &FileWriter_t::WriteUserWaypoints));
    const auto cafe = target.wpt_find(Key(L"Caf\u00e9"));
    ASSERT_NE(target.wpt_end(), cafe);
    EXPECT_EQ(L"Caf\u00e9", cafe->first.Name());
    EXPECT_EQ(L"Z\u00fcrich", cafe->second.Description());
}

TEST(AdmWriter, OnlyUserWaypointsGoToTheUserFileAndOnlyKnownProximitiesToTheOther)
{
    odb::Database_t source = test::CardDatabase();
    odb::Waypoint_t near(At(1, 1));
    near.Proximity(100.0);
    source.wpt_insert(Key(L"Near"), near);
    source.wpt_insert(Key(L"Plain"), odb::Waypoint_t(At(2, 2)));
    source.wpt_insert(Key(L"Shop", T::MapPoint), near);
    source.wpt_insert(Key(L"Spot", T::MapPoint), odb::Waypoint_t(At(3, 3)));
    // Writes with the given method, reads the bytes into a fresh database and joins the names in
    // key order, a space behind each.
    const auto names = [](test::Write_t write, const odb::Database_t& db)
    {
        odb::Database_t target = test::CardDatabase();
        test::ReadInto(target, test::Written(db, write));
        std::wstring result;
        for (auto entry = target.wpt_begin(); entry != target.wpt_end(); ++entry)
            result += entry->first.Name() + L" ";
        return result;
    };
    // "Shop" is missing from the user file for its type, "Plain" from the other for its unknown
    // proximity, and "Spot" from both.
    EXPECT_EQ(L"Near Plain ", names(&FileWriter_t::WriteUserWaypoints, source));
    EXPECT_EQ(L"Near Shop ", names(&FileWriter_t::WriteProxWaypoints, source));
}

TEST(AdmWriter, AFailedWriteLeavesAFileThatReadersRefuse)
{
    odb::Track_t track;
    // One point more than the 65535 that a stored track can have.
    for (int i = 0; i < 65536; ++i)
        track.push_back(odb::Trackpoint_t(At(i, 0)));
    odb::Database_t source = test::CardDatabase();
    source.trk_insert(odb::TrackId_t(odb::Name_t(L"Long"), odb::TrackType_t::UserTrack), track);
    test::MemoryFile_t file;
    thr::Progress_t progress;
    EXPECT_THROW(FileWriter_t(source).WriteTracks(file, progress), glo::OutOfRange_t);
    // The failed write has moved the position, so the bytes it left are read from the start.
    file.AbsoluteSeek(0);
    odb::Database_t target = test::CardDatabase();
    EXPECT_THROW(FileReader_t(target).Read(file, progress), InvalidFileFormat_t);
}
} // namespace
} // namespace adm
