/*
 * Reads FIT files built in memory into a database and checks the waypoints and tracks that come
 * out. Each test builds its bytes with the fixture header, and Read writes them to a scratch file
 * and hands an open descriptor to one of the three readers. The database belongs to the fixture,
 * so several reads in one test add up, and the later expectations count on what the earlier reads
 * left.
 */
#include "ODX/odx_FitFiles.h"

#include "GLO/glo_GpsTime.h"
#include "GLO/glo_String.h"
#include "GPXEX/gpxex_Symbols.h"
#include "ODB/database/odb_Database.h"
#include "ODX/fitex_FitListener.h"
#include "ODX/tests/odx_FitFixture.h"
#include "ODX/tests/odx_UserDataFixture.h"
#include "THR/thr_CancelRequested.h"
#include "THR/thr_Progress.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/win_Descriptor.h"
#include "WIN/win_RegularFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace odx
{
namespace fit_files
{
namespace
{
using test::Contents;
using test::FitLocation_t;
using test::FitRecord_t;
using test::Semicircles;

// As 46.5 / 180 × 2^31 this is 554766609; the longitude below is 89478485. Tests add small offsets
// to these to tell points apart.
const std::int32_t gcLat = Semicircles(46.5);
const std::int32_t gcLon = Semicircles(7.5);
// 2021-09-08 01:46:40 UTC in device seconds.
constexpr std::uint32_t gcWhen = 1000000000;

// Gives each test a fresh database and scratch folder, with a cancel request that is never raised.
class FitFiles : public ::testing::Test
{
protected:
    using Read_t = bool (*)(const thr::CancelRequested_t&, thr::Progress_t&, win::Descriptor_t,
                            const std::wstring&, odb::Database_t&);

    // The readers share one signature, so one helper serves them all. It returns the reader's own
    // answer, which tells whether the file could be read, not whether it held anything. Every call
    // writes the same file name, so a second read replaces the first file but not its results.
    bool Read(Read_t read, const std::string& bytes)
    {
        const std::wstring path = mScratch.Write("file.fit", bytes);
        std::uint64_t size = 0;
        return read(mNever, mProgress, win::Descriptor_t(win::OpenRegularFile(path, size)), path,
                    mDatabase);
    }

    // A missing name is reported by EXPECT_NE, which does not stop the test, so the name must be
    // present for the dereference after it to be valid.
    const odb::Waypoint_t& Waypoint(const std::wstring& name) const
    {
        const auto found = mDatabase.wpt_find(
            odb::WaypointId_t(odb::Name_t(name), odb::WaypointType_t::UserWaypoint));
        EXPECT_NE(found, mDatabase.wpt_end()) << glo::Utf8(name);
        return found->second;
    }

    tst::ScratchFolder_t mScratch;
    const thr::CancelRequestedFunctor_t mNever{nullptr};
    thr::Progress_t mProgress;
    odb::Database_t mDatabase{odb::Name_t(L"Test"), 32};
};

TEST_F(FitFiles, LocationsWithAPositionBecomeWaypoints)
{
    FitLocation_t homeFit = test::FitLocationAt("Home", gcLat, gcLon);
    homeFit.symbol = 0;
    // Stored as 8550, which reads back as 8550 / 5 - 500 = 1210 metres.
    homeFit.altitude = (1210 + 500) * 5;
    // The trailing blanks must be gone from the description.
    homeFit.comment = "Front door  ";
    homeFit.timestamp = gcWhen;
    FitLocation_t peakFit = test::FitLocationAt("Peak", gcLat + 1000, gcLon);
    peakFit.symbol = 200;
    peakFit.timestamp = 0;
    // Taken before the read, so that the creation time of Peak can be compared with it below.
    const glo::Time_t before;
    // Beyond 90 degrees north, and without a position: passed over.
    ASSERT_TRUE(
        Read(ReadFitLocations, test::FitLocations({
                                   homeFit,
                                   peakFit,
                                   test::FitLocationAt("North", 0x50000000, gcLon),
                                   test::FitLocationAt("Lost", test::gcFitNoPosition, gcLon),
                                   test::FitLocationAt("Home", gcLat + 2000, gcLon),
                               })));
    // Five locations went in. North, at 112.5 degrees, and Lost are dropped, and the second Home
    // is kept under the name Home1 instead of replacing the first.
    EXPECT_EQ(Contents(mDatabase), L"Home Home1 Peak | |");

    const odb::Waypoint_t& home = Waypoint(L"Home");
    EXPECT_EQ(home.Position().Lat().Value(), gcLat);
    EXPECT_EQ(home.Symbol(), 107);
    EXPECT_NEAR(home.Altitude().Value(), 1210.0, 0.01);
    EXPECT_EQ(home.Description(), L"Front door");
    EXPECT_EQ(home.CreationTime().Value(),
              static_cast<glo::Optional_t<glo::Time_t>>(glo::GpsTime_t(gcWhen)).Value());

    // Time 0 is no time: the waypoint was made when it was read.
    const odb::Waypoint_t& peak = Waypoint(L"Peak");
    EXPECT_EQ(peak.Symbol(), 141);
    // The altitude was left at its invalid value 0xFFFF, which must not turn into a height.
    EXPECT_FALSE(peak.Altitude().IsKnown());
    EXPECT_FALSE(peak.CreationTime().Value() < before);
}

TEST_F(FitFiles, SymbolsFollowTheTable)
{
    // Pairs of a FIT symbol number and the name expected for it. Several numbers may share a name:
    // 83, 107, 137 and 65534 all give the same blue flag as 31.
    const struct
    {
        std::uint16_t fit;
        std::wstring name;
    } cases[] = {
        {0, L"Airport"},
        {2, L"Anchor"},
        {6, L"Block, Blue"},
        {17, L"City (Large)"},
        {25, L"Skull and Crossbones"},
        {31, L"Flag, Blue"},
        {39, L"Lodging"},
        {45, L"Medical Facility"},
        {46, L"Mine"},
        {50, L"Parachute Area"},
        {67, L"Short Tower"},
        {79, L"Ultralight Area"},
        {83, L"Flag, Blue"},
        {87, L"Skiing Area"},
        {91, L"Buoy, White"},
        {92, L"Wrecker"},
        {96, L"Navaid, Green/White"},
        {103, L"Navaid, Violet"},
        {107, L"Flag, Blue"},
        {110, L"Block, Red"},
        {113, L"Food Source"},
        {119, L"Pin, Red"},
        {126, L"Food Source"},
        {136, L"Water Source"},
        {137, L"Flag, Blue"},
        {65534, L"Flag, Blue"},
    };
    // Compares names instead of symbol numbers, and prints the FIT number of a failing pair.
    for (const auto& c : cases)
        EXPECT_EQ(gpxex::SymbolName(fitex::FitListener_t::Symbol(c.fit)), c.name) << c.fit;
}

TEST_F(FitFiles, ActivityRecordsBecomeOneTrack)
{
    // Only records without a position: no track.
    EXPECT_TRUE(Read(ReadFitActivities, test::FitRecords({FitRecord_t(), FitRecord_t()})));
    // The read succeeded all the same: a file without positions is readable, it just adds no
    // track.
    EXPECT_TRUE(mDatabase.trk_empty());

    FitRecord_t full = test::FitRecordAt(gcLat + 10, gcLon, gcWhen);
    // Stored as 2560, which reads back as 2560 / 5 - 500 = 12 metres.
    full.altitude = (12 + 500) * 5;
    full.heartRate = 120;
    full.cadence = 80;
    full.power = 250;
    // Below zero, to show that the byte is read as signed.
    full.temperature = -5;
    // The first positioned record has no time, and 255, 255 and 65535 are no values.
    ASSERT_TRUE(
        Read(ReadFitActivities, test::FitRecords({
                                    test::FitRecordAt(gcLat, gcLon),
                                    full,
                                    test::FitRecordAt(test::gcFitNoPosition, gcLon, gcWhen + 1),
                                })));
    ASSERT_EQ(mDatabase.trk_size(), 1u);
    const glo::Time_t when =
        static_cast<glo::Optional_t<glo::Time_t>>(glo::GpsTime_t(gcWhen)).Value();
    // The track is named after the first time among its points, here that of the second point
    // because the first has none.
    EXPECT_EQ(mDatabase.trk_begin()->first.Name(), when.ToStringLocal(1, 2));
    const odb::Track_t& track = mDatabase.trk_begin()->second;
    // Three records went in; the one without a position is left out although it has a time.
    ASSERT_EQ(track.size(), 2u);
    const odb::Trackpoint_t& none = track[0];
    EXPECT_FALSE(none.mTime.IsKnown() || none.mAltitude.IsKnown() || none.mHeartRate.IsKnown() ||
                 none.mCadence.IsKnown() || none.mPower.IsKnown() || none.mTemperature.IsKnown());
    const odb::Trackpoint_t& all = track[1];
    EXPECT_EQ(all.mTime.Value(), when);
    EXPECT_NEAR(all.mAltitude.Value(), 12.0, 0.01);
    EXPECT_EQ(all.mHeartRate.Value(), 120);
    EXPECT_EQ(all.mCadence.Value(), 80);
    EXPECT_EQ(all.mPower.Value(), 250);
    EXPECT_EQ(all.mTemperature.Value(), -5.0);

    // No record has a time: the database names the track.
    ASSERT_TRUE(Read(ReadFitActivities, test::FitRecords({test::FitRecordAt(gcLat, gcLon)})));
    EXPECT_EQ(mDatabase.trk_size(), 2u);
}

TEST_F(FitFiles, ACourseNamesItsTrack)
{
    // Fifty points, one second and 100 semicircles of latitude apart.
    std::vector<FitRecord_t> records;
    for (std::uint32_t i = 0; i < 50; ++i)
        records.push_back({.lat = gcLat + static_cast<std::int32_t>(i) * 100,
                           .lon = gcLon,
                           .timestamp = gcWhen + i});
    const std::string loop = "Loop";
    ASSERT_TRUE(Read(ReadFitCourses, test::FitRecords(records, &loop)));
    // The same course again: the track must be added as Loop 001, leaving the first one in place.
    ASSERT_TRUE(Read(ReadFitCourses, test::FitRecords(records, &loop)));
    const std::string empty;
    // A course message with an empty name, unlike no course message at all; the track then takes
    // its name from the time of its first point.
    ASSERT_TRUE(Read(ReadFitCourses, test::FitRecords(records, &empty)));
    const glo::Time_t when =
        static_cast<glo::Optional_t<glo::Time_t>>(glo::GpsTime_t(gcWhen)).Value();
    EXPECT_EQ(Contents(mDatabase), L"| | " + when.ToStringLocal(1, 2) + L" Loop Loop 001");
    const auto course =
        mDatabase.trk_find(odb::TrackId_t(odb::Name_t(L"Loop"), odb::TrackType_t::UserTrack));
    ASSERT_NE(course, mDatabase.trk_end());
    EXPECT_EQ(course->second.size(), 50u);
}

TEST_F(FitFiles, AFileThatCannotBeReadGivesNothing)
{
    std::string damaged = test::FitLocations({test::FitLocationAt("Home", gcLat, gcLon)});
    // Flips one bit in the last byte, which belongs to the checksum that ends a FIT file. The
    // location itself is intact, yet nothing of it may reach the database.
    damaged.back() = static_cast<char>(damaged.back() ^ 0x01);
    EXPECT_FALSE(Read(ReadFitLocations, damaged));
    EXPECT_FALSE(Read(ReadFitActivities, "not a FIT file"));

    // No file to read: its opener refused it.
    EXPECT_FALSE(ReadFitLocations(mNever, mProgress, win::Descriptor_t(), L"none.fit", mDatabase));
    // Covers all three failed reads above, since they share the database.
    EXPECT_EQ(Contents(mDatabase), L"| |");
}
} // namespace
} // namespace fit_files
} // namespace odx
