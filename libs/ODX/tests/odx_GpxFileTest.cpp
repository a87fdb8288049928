/*
 * Reads and writes user-data GPX files through real files in a scratch folder and checks which
 * waypoints, routes and tracks survive. A database is judged by the one-line text Contents makes
 * of it: waypoint names, route names and track names, parted by bars. One table of kind choices
 * drives both the read and the write test, so the two directions must filter alike. Other tests
 * break off a read or write half way and compare the target with what it held before. The last
 * tests use a library, whose writer takes no choice of kinds and adds trip metadata to routes on a
 * trip day.
 */
#include "ODX/odx_GpxFile.h"

#include "GLO/glo_AutoPtr.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_Time.h"
#include "GPXEX/gpxex_Constants.h"
#include "GPXEX/gpxex_Document.h"
#include "GPXEX/gpxex_Document11.h"
#include "GPXEX/gpxex_DocumentFactory.h"
#include "GPXEX/gpxex_Exception.h"
#include "GPXEX/gpxex_GPXv11.h"
#include "GPXEX/gpxex_TripMetaDataExtensionsv1.h"
#include "GPXEX/gpxex_Utilities.h"
#include "ODB/database/odb_Database.h"
#include "ODX/tests/odx_TestSupport.h"
#include "ODX/tests/odx_UserDataFixture.h"
#include "OFI/ofi_Database.h"
#include "OFI/ofi_TripDayList.h"
#include "THR/thr_CancelRequested.h"
#include "THR/thr_Progress.h"
#include "TST/tst_ScratchFolder.h"
#include "XML/xml_XercesString.h"

#include <gtest/gtest.h>

#include <xercesc/dom/DOMElement.hpp>

#include <cstdint>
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
    // Writes the sample file anew for each test; mPath is what Write returns, so mScratch has to
    // be declared before mPath.
    GpxFile() : mPath(mScratch.Write("userdata.gpx", test::gcUserDataGpx)) {}

    // Reads the sample file into a new database, so the result holds nothing but what this one
    // read kept.
    odb::Database_t Read(const XferTypes_t& types)
    {
        odb::Database_t database(odb::Name_t(L"Test"), 32);
        ReadGpxFile(mProgress, mPath, types, database, mNever);
        return database;
    }

    tst::ScratchFolder_t mScratch;
    std::wstring mPath;
    thr::Progress_t mProgress{10};
    // Built from a null pointer and passed wherever a test wants the work to run to its end.
    const thr::CancelRequestedFunctor_t mNever{nullptr};
};

// Each row pairs a choice of kinds with the text Contents must give. The sample file holds
// waypoints Alpha and Bravo, the route Way over Alpha and Charlie, and the track Walk; Charlie
// exists only as a point of that route.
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
    // The expected text is also the failure message, which tells the rows apart.
    for (const Kinds_t& c : gcKinds)
        EXPECT_EQ(Contents(Read(test::Kinds(c.waypoints, c.routes, c.tracks))), c.contents)
            << c.contents;
    // The five reads share one progress object built with 10, and after the last it stands at
    // exactly 10.
    EXPECT_EQ(mProgress.Completed(), 10u);
}

// The choice of kinds applies to the whole database after a read, not just to what the file
// brings.
TEST_F(GpxFile, AReadRemovesTheKindsLeftOutFromWhatTheDatabaseHeld)
{
    odb::Database_t database(odb::Name_t(L"Test"), 32);
    const std::wstring old = mScratch.Write(
        "old.gpx", "<gpx version=\"1.1\" creator=\"t\" xmlns=\"http://www.topografix.com/GPX/1/1\">"
                   "<rte><name>Old</name><rtept lat=\"1\" lon=\"2\"><name>Dock</name></rtept>"
                   "</rte></gpx>");
    // With all kinds chosen, the route Old brings its point Dock into the waypoints.
    ReadGpxFile(mProgress, old, test::Kinds(true, true, true), database, mNever);
    ASSERT_EQ(Contents(database), L"Dock | Old |");
    // Routes are left out here, so Old goes although an earlier read put it there, and Dock goes
    // with it as the route's own point. Charlie is missing from the result for the same reason.
    ReadGpxFile(mProgress, mPath, test::Kinds(true, false, true), database, mNever);
    EXPECT_EQ(Contents(database), L"Alpha Bravo | | Walk");
}

TEST_F(GpxFile, AFailedReadLeavesTheDatabaseAsItWas)
{
    odb::Database_t database(odb::Name_t(L"Test"), 32);
    // Fills the database first, so that a loss through the failing read below would show.
    ReadGpxFile(mProgress, mPath, test::Kinds(true, true, true), database, mNever);
    const std::wstring before = Contents(database);
    // Half of the text ends before the closing tags, so the XML is not well formed.
    const std::wstring damaged = mScratch.Write(
        "damaged.gpx", test::gcUserDataGpx.substr(0, test::gcUserDataGpx.size() / 2));
    // No kind is chosen, so a reader that removed kinds before it had parsed the file would empty
    // the database and fail the comparison below.
    EXPECT_THROW(
        ReadGpxFile(mProgress, damaged, test::Kinds(false, false, false), database, mNever),
        gpxex::InvalidGpxFile_t);
    EXPECT_EQ(Contents(database), before);

    // Cancelled after the first waypoint: the reader stops, and what it read goes too.
    odb::Database_t other(odb::Name_t(L"Test"), 32);
    // A cancelled read reports itself by throwing Terminate_t, unlike the cancelled write further
    // down, which returns normally.
    EXPECT_THROW(
        ReadGpxFile(mProgress, mPath, test::Kinds(true, true, true), other, test::CancelAfter_t(1)),
        glo::Terminate_t);
    EXPECT_EQ(Contents(other), L"| |");
}

// The source is const and is filtered for each row in turn; if one write changed it, later rows
// such as the fourth, which needs Way, would fail too.
TEST_F(GpxFile, AWriteTakesTheChosenKindsOfACopy)
{
    const odb::Database_t database = Read(test::Kinds(true, true, true));
    for (const Kinds_t& c : gcKinds)
    {
        const std::wstring out = mScratch.W("out.gpx");
        WriteGpxFile(database, test::Kinds(c.waypoints, c.routes, c.tracks),
                     gpxex::WriteExtensionMode_t::Both, out);
        // A new database per row, because the output path is reused and only this row's file
        // should count.
        odb::Database_t written(odb::Name_t(L"Test"), 32);
        // Reads with the plain document reader, which takes no kinds, so nothing but the writer
        // can have filtered the result.
        gpxex::ReadDatabaseFromDocument(out, mNever, written);
        EXPECT_EQ(Contents(written), c.contents);
    }
    // The second row wrote nothing at all, yet the source still has everything.
    EXPECT_EQ(Contents(database), L"Alpha Bravo Charlie | Way | Walk");
}

TEST_F(GpxFile, ACancelledWriteLeavesTheFileAsItWas)
{
    const odb::Database_t database = Read(test::Kinds(true, true, true));
    // The existing content is what a cancelled write must preserve.
    const std::wstring out = mScratch.Write("out.gpx", "old");
    WriteGpxFile(database, XferTypes_t(true), gpxex::WriteExtensionMode_t::Both, out,
                 test::CancelAfter_t(1));
    EXPECT_EQ(mScratch.Read("out.gpx"), "old");
}

TEST_F(GpxFile, ALibraryReadsIntoItsGeographicDatabase)
{
    // The library overload of ReadGpxFile puts its result where AllData finds it, with the same
    // rule for waypoints a route uses.
    ofi::Database_t library;
    ReadGpxFile(mProgress, mPath, test::Kinds(false, true, false), library, mNever);
    EXPECT_EQ(Contents(library.AllData()), L"Alpha Charlie | Way |");
}
// A library whose one trip day holds the route "Way" of the user-data file; "Loop" is on no
// trip day.
TEST_F(GpxFile, ALibraryWritesItsTripDayRoutesWithTheirTripMetadata)
{
    ofi::Database_t library;
    const std::wstring loop = mScratch.Write(
        "loop.gpx",
        "<gpx version=\"1.1\" creator=\"t\" xmlns=\"http://www.topografix.com/GPX/1/1\">"
        "<rte><name>Loop</name><rtept lat=\"46.8\" lon=\"7.8\"><name>Delta</name>"
        "</rtept></rte></gpx>");
    ReadGpxFile(mProgress, mPath, test::Kinds(true, true, true), library, mNever);
    // With every kind chosen, a second read adds to the first: Loop and its point Delta join the
    // sample data.
    ReadGpxFile(mProgress, loop, test::Kinds(true, true, true), library, mNever);
    ASSERT_EQ(Contents(library.AllData()), L"Alpha Bravo Charlie Delta | Loop Way | Walk");
    // The day carries number 3 of the trip Alps and a fixed time, which the checks on the written
    // file look for again.
    const std::int32_t day = library.AddList(ofi::TripDayList_t(
        odb::Name_t(L"Alps - Day 3"), odb::Name_t(L"Alps"), 3, glo::Time_t(1700000000L), 1));
    library.AddRouteToList(odb::RouteId_t(odb::Name_t(L"Way"), false), day);

    const std::wstring out = mScratch.W("library.gpx");
    WriteGpxFile(library, gpxex::WriteExtensionMode_t::V3Only, out, mNever);

    // The file as the GPX reader validates it: the day's route carries one trip-metadata
    // extension with the day's trip, number and date, the other route none.
    const glo::AutoPtr<gpxex::DocumentIntf_t> document = gpxex::ReadDocument(out);
    // Only the 1.1 document class is asked for its Gpx tree here; the assertion after the cast
    // stops the test before a null pointer is used.
    const auto* document11 = dynamic_cast<const gpxex::Document11_t*>(document.get());
    ASSERT_NE(document11, nullptr);
    const gpx11::gpxType::rte_sequence& routes = document11->Gpx().rte();
    ASSERT_EQ(routes.size(), 2u);
    for (const gpx11::rteType& route : routes)
    {
        // The name is optional in the schema, so it is tested before it is dereferenced.
        ASSERT_TRUE(route.name());
        const std::wstring name = *route.name();
        const bool onTheDay = name == L"Way";
        // Counts matching elements instead of stopping at the first, so a doubled extension on Way
        // fails as well as a missing one.
        int tripMetadata = 0;
        // A route without an extensions element leaves the count at 0, which is right for Loop.
        if (route.extensions())
            for (const xercesc::DOMElement& element : route.extensions()->any())
                tripMetadata += xml::XercesToWide(element.getLocalName()) == L"TripMetaData" &&
                                xml::XercesToWide(element.getNamespaceURI()) ==
                                    xml::XercesToWide(gpxex::gcTmdx1Namespace);
        EXPECT_EQ(tripMetadata, onTheDay ? 1 : 0) << name;
        // Loop has no metadata to look at, and a Way without extensions has already failed the
        // count above, so neither may reach the dereference below.
        if (!onTheDay || !route.extensions())
            continue;
        // Looks the same element up as a typed object, which may come back null.
        const auto trip = gpxex::FindExtension<tmdx1::TripMetaDataExtension_t>(
            route.extensions()->any(), gpxex::gcTmdx1Namespace, gpxex::gcTmdTripMetaDataExtName);
        ASSERT_NE(trip.get(), nullptr);
        EXPECT_EQ(trip->TripName(), L"Alps");
        ASSERT_TRUE(trip->DayNumber().present());
        EXPECT_EQ(*trip->DayNumber(), 3u);
        ASSERT_TRUE(trip->Date().present());
        // The date must return as the very second given to the trip day, so a time zone shift on
        // the way out or in would show.
        EXPECT_EQ(gpxex::DateTimeConvert(*trip->Date()).Get(), 1700000000);
    }

    // Written whole, read back with the kinds chosen then.
    odb::Database_t whole(odb::Name_t(L"Test"), 32);
    ReadGpxFile(mProgress, out, test::Kinds(true, true, true), whole, mNever);
    EXPECT_EQ(Contents(whole), L"Alpha Bravo Charlie Delta | Loop Way | Walk");
    ofi::Database_t routesOnly;
    ReadGpxFile(mProgress, out, test::Kinds(false, true, false), routesOnly, mNever);
    // Delta stays because Loop uses it, while Bravo, which is on no route, is dropped.
    EXPECT_EQ(Contents(routesOnly.AllData()), L"Alpha Charlie Delta | Loop Way |");
}
} // namespace
} // namespace gpx_file
} // namespace odx
