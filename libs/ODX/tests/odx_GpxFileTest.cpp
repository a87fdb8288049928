#include "ODX/odx_GpxFile.h"

#include "GLO/glo_Exception.h"
#include "GPXEX/gpxex_DocumentFactory.h"
#include "GPXEX/gpxex_Exception.h"
#include "ODB/odb_Database.h"
#include "ODX/tests/odx_TestSupport.h"
#include "ODX/tests/odx_UserDataFixture.h"
#include "OFI/ofi_Database.h"
#include "THR/thr_CancelRequested.h"
#include "THR/thr_Progress.h"
#include "TST/tst_ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace odx
{
namespace gpx_file
{
namespace
{
using test::Contents;

class GpxFile : public ::testing::Test
{
protected:
    GpxFile() : mPath(mScratch.Write("userdata.gpx", test::gcUserDataGpx)) {}

    odb::Database_t Read(const XferTypes_t& types)
    {
        odb::Database_t database(odb::Name_t(L"Test"), 32);
        ReadGpxFile(mProgress, mPath, types, database, mNever);
        return database;
    }

    tst::ScratchFolder_t mScratch;
    std::wstring mPath;
    thr::Progress_t mProgress{10};
    const thr::CancelRequestedFunctor_t mNever{nullptr};
};

const struct Kinds_t
{
    bool waypoints, routes, tracks;
    std::wstring contents;
} gcKinds[] = {
    {true, true, true, L"Alpha Bravo Charlie | Way | Walk"},
    {false, false, false, L"| |"},
    {false, false, true, L"| | Walk"},
    // The waypoints the route uses stay.
    {false, true, false, L"Alpha Charlie | Way |"},
    // A route's own point goes with it.
    {true, false, true, L"Alpha Bravo | | Walk"},
};

TEST_F(GpxFile, AReadKeepsTheChosenKinds)
{
    for (const Kinds_t& c : gcKinds)
        EXPECT_EQ(Contents(Read(test::Kinds(c.waypoints, c.routes, c.tracks))), c.contents)
            << c.contents;
    EXPECT_EQ(mProgress.Completed(), 10u);
}

TEST_F(GpxFile, AReadRemovesTheKindsLeftOutFromWhatTheDatabaseHeld)
{
    odb::Database_t database(odb::Name_t(L"Test"), 32);
    const std::wstring old = mScratch.Write(
        "old.gpx", "<gpx version=\"1.1\" creator=\"t\" xmlns=\"http://www.topografix.com/GPX/1/1\">"
                   "<rte><name>Old</name><rtept lat=\"1\" lon=\"2\"><name>Dock</name></rtept>"
                   "</rte></gpx>");
    ReadGpxFile(mProgress, old, test::Kinds(true, true, true), database, mNever);
    ASSERT_EQ(Contents(database), L"Dock | Old |");
    ReadGpxFile(mProgress, mPath, test::Kinds(true, false, true), database, mNever);
    EXPECT_EQ(Contents(database), L"Alpha Bravo | | Walk");
}

TEST_F(GpxFile, AFailedReadLeavesTheDatabaseAsItWas)
{
    odb::Database_t database(odb::Name_t(L"Test"), 32);
    ReadGpxFile(mProgress, mPath, test::Kinds(true, true, true), database, mNever);
    const std::wstring before = Contents(database);
    const std::wstring damaged = mScratch.Write(
        "damaged.gpx", test::gcUserDataGpx.substr(0, test::gcUserDataGpx.size() / 2));
    EXPECT_THROW(
        ReadGpxFile(mProgress, damaged, test::Kinds(false, false, false), database, mNever),
        gpxex::InvalidGpxFile_t);
    EXPECT_EQ(Contents(database), before);

    // Cancelled after the first waypoint: the reader stops, and what it read goes too.
    odb::Database_t other(odb::Name_t(L"Test"), 32);
    EXPECT_THROW(
        ReadGpxFile(mProgress, mPath, test::Kinds(true, true, true), other, test::CancelAfter_t(1)),
        glo::Terminate_t);
    EXPECT_EQ(Contents(other), L"| |");
}

TEST_F(GpxFile, AWriteTakesTheChosenKindsOfACopy)
{
    const odb::Database_t database = Read(test::Kinds(true, true, true));
    for (const Kinds_t& c : gcKinds)
    {
        const std::wstring out = mScratch.W("out.gpx");
        WriteGpxFile(database, test::Kinds(c.waypoints, c.routes, c.tracks),
                     gpxex::WriteExtensionMode_t::Both, out);
        odb::Database_t written(odb::Name_t(L"Test"), 32);
        gpxex::ReadDatabaseFromDocument(out, mNever, written);
        EXPECT_EQ(Contents(written), c.contents);
    }
    EXPECT_EQ(Contents(database), L"Alpha Bravo Charlie | Way | Walk");
}

TEST_F(GpxFile, ACancelledWriteLeavesTheFileAsItWas)
{
    const odb::Database_t database = Read(test::Kinds(true, true, true));
    const std::wstring out = mScratch.Write("out.gpx", "old");
    WriteGpxFile(database, XferTypes_t(true), gpxex::WriteExtensionMode_t::Both, out,
                 test::CancelAfter_t(1));
    EXPECT_EQ(mScratch.Read("out.gpx"), "old");
}

TEST_F(GpxFile, ALibraryReadsIntoItsGeographicDatabase)
{
    ofi::Database_t library;
    ReadGpxFile(mProgress, mPath, test::Kinds(false, true, false), library, mNever);
    EXPECT_EQ(Contents(library.AllData()), L"Alpha Charlie | Way |");
}
} // namespace
} // namespace gpx_file
} // namespace odx
