// The document object between a GPX 1.1 tree and a database: the written metadata, the safe
// path write, cancellation, the sail-race waypoints, and GPX-1.1-only reading.
#include "GPXEX/gpxex_Document11.h"

#include "GPXEX/gpxex_DocumentFactory.h"
#include "GPXEX/gpxex_Exception.h"
#include "GPXEX/gpxex_Utilities.h"

#include "GEO/geo_Semicircle.h"
#include "GLO/glo_Time.h"
#include "ODB/database/odb_Database.h"
#include "THR/thr_CancelRequested.h"
#include "WIN/win_AppMetaData.h"
#include "WIN/win_FileException.h"
#include "WIN/win_ResourceFolder.h"

#include "gpxex_TestDom.h"
#include "gpxex_TestGpx.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace
{
using namespace gpxex;
using namespace gpxex::test;

// The cast drops the fraction, so a coordinate can be off by almost one semicircle, about 8.4e-8
// degrees at 2^31 semicircles to 180 degrees. The 1e-7 tolerances in the tests below are just wide
// enough for that.
geo::Semicircle_t Semicircles(double degrees)
{
    return geo::Semicircle_t(static_cast<int>(degrees * geo::gcSemicirclesPerDegree));
}

geo::Position_t At(double lat, double lon)
{
    return geo::Position_t(Semicircles(lat), Semicircles(lon));
}

class Document11Test : public ::testing::Test
{
protected:
    // The tree of a file the test reads back.
    static const gpx11::gpxType& Tree(const glo::AutoPtr<DocumentIntf_t>& document)
    {
        // The cast to a reference throws std::bad_cast if the reader produced another kind of
        // document. The result points into the document, so the caller has to keep its AutoPtr
        // alive while using the tree.
        return dynamic_cast<const Document11_t&>(*document).Gpx();
    }

    tst::ScratchFolder_t mScratch;
    odb::Database_t mDatabase{odb::Name_t(L"Test"), 32};
    // Stays unset in these tests; a test that wants cancellation makes its own functor.
    thr::CancelRequestedFunctor_t mNever{nullptr};
};

TEST_F(Document11Test, EmptyDatabaseGivesCreatorLinkAndTimeWithoutBounds)
{
    const std::wstring path = mScratch.W("out.gpx");
    // Taken before the write, so that the written time can be checked from both sides: not earlier
    // than this, and at most five seconds later.
    const glo::Time_t before;
    WriteDocument(path, mDatabase, mNever, WriteExtensionMode_t::Both, true, true);
    // The schema check runs outside the library, so the writer is not judged by its own reader.
    // Exit status 0 means valid; a missing xmllint also gives another status and fails the test.
    // Its messages are discarded, which is why a failure prints the command to run by hand.
    const std::string command = "xmllint --noout --schema '" +
                                (win::ResourceFolder() / "GPXv11.xsd").string() + "' '" +
                                glo::Utf8(path) + "' 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;

    const glo::AutoPtr<DocumentIntf_t> document = ReadDocument(path);
    const gpx11::gpxType& gpx = Tree(document);
    EXPECT_EQ(gpx.creator(),
              win::AppMetaData().ProductName() + L" " + win::AppMetaData().FormattedVersion());
    ASSERT_TRUE(gpx.metadata());
    const gpx11::metadataType& metadata = *gpx.metadata();
    ASSERT_EQ(metadata.link().size(), 1u);
    EXPECT_EQ(metadata.link()[0].href(), gcMakerWebAddress);
    EXPECT_EQ(*metadata.link()[0].text(), L"Orvelt International");
    ASSERT_TRUE(metadata.time());
    // Without a zone the text would not say which instant it means, and the comparison with the
    // clock below would depend on the local time.
    EXPECT_TRUE(metadata.time()->zone_present());
    EXPECT_LE(DateTimeConvert(*metadata.time()).Get() - before.Get(), 5);
    EXPECT_GE(DateTimeConvert(*metadata.time()).Get(), before.Get());
    // There is no position to take an extent from, so the element has to be absent rather than
    // filled with zeros.
    EXPECT_FALSE(metadata.bounds());
    EXPECT_FALSE(metadata.keywords());
    EXPECT_TRUE(gpx.wpt().empty() && gpx.rte().empty() && gpx.trk().empty());
}

// Each waypoint supplies one latitude and one longitude bound: North gives maxlat 47.5 and minlon
// -8.25, South gives minlat -33.9 and maxlon 151.2. A mix-up of the four values, or taking one
// waypoint for a whole corner, therefore shows.
TEST_F(Document11Test, BoundsAreTheExtentsInDegrees)
{
    mDatabase.wpt_insert(WaypointKey(L"North"), odb::Waypoint_t(At(47.5, -8.25)));
    mDatabase.wpt_insert(WaypointKey(L"South"), odb::Waypoint_t(At(-33.9, 151.2)));
    std::ostringstream out;
    WriteDocument(out, mDatabase, mNever, WriteExtensionMode_t::V3Only);
    const std::wstring path = mScratch.Write("out.gpx", out.str());
    const glo::AutoPtr<DocumentIntf_t> document = ReadDocument(path);
    const gpx11::boundsType& bounds = *Tree(document).metadata()->bounds();
    EXPECT_NEAR(static_cast<double>(bounds.minlat()), -33.9, 1e-7);
    EXPECT_NEAR(static_cast<double>(bounds.minlon()), -8.25, 1e-7);
    EXPECT_NEAR(static_cast<double>(bounds.maxlat()), 47.5, 1e-7);
    EXPECT_NEAR(static_cast<double>(bounds.maxlon()), 151.2, 1e-7);
}

TEST_F(Document11Test, CancelledOrFailedWritesLeaveThePreviousFile)
{
    const std::string old = "previous contents\n";
    const std::wstring path = mScratch.Write("out.gpx", old);
    thr::CancelRequestedFunctor_t cancelled(nullptr);
    // Set before the call, so the request is already there when the write starts.
    cancelled.Set();
    WriteDocument(path, mDatabase, cancelled, WriteExtensionMode_t::Both, true, true);
    EXPECT_EQ(mScratch.Read("out.gpx"), old);

    // The stream overload has no old file to keep; for it a cancelled write means that not a
    // single character comes out.
    std::ostringstream out;
    WriteDocument(out, mDatabase, cancelled, WriteExtensionMode_t::Both);
    EXPECT_TRUE(out.str().empty());

    EXPECT_THROW(WriteDocument(mScratch.W("missing/out.gpx"), mDatabase, mNever,
                               WriteExtensionMode_t::Both, false, false),
                 win::FileError_t);
    // A stream without a buffer is in the bad state from the start, so no output can succeed. The
    // stream overload has to report this with an exception of its own, not with the file error
    // above.
    std::ostream broken(nullptr);
    EXPECT_THROW(WriteDocument(broken, mDatabase, mNever, WriteExtensionMode_t::Both), Exception_t);

    // The same path without cancellation does replace the old text, which shows that the first
    // check did not pass merely because the path could not be written.
    WriteDocument(path, mDatabase, mNever, WriteExtensionMode_t::Both, false, false);
    EXPECT_NE(mScratch.Read("out.gpx").find("Orvelt International"), std::string::npos);
    // Nothing but the file itself is left in its folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(mScratch.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(Document11Test, CancellationStopsTheWaypoints)
{
    for (const wchar_t* name : {L"A", L"B", L"C"})
        mDatabase.wpt_insert(WaypointKey(name), odb::Waypoint_t(At(1, 2)));
    Document11_t document(WriteExtensionMode_t::Both);
    // Three waypoints are waiting, but the functor must have been asked exactly twice at the end.
    // A loop that went on after being told to stop would raise the count.
    const CancelAfter_t cancel(2);
    document.GetFromDatabase(mDatabase, cancel);
    EXPECT_EQ(cancel.Polls(), 2);
    // Cancelling does not leave an empty tree: the metadata is there even though the waypoints are
    // incomplete.
    EXPECT_TRUE(document.Gpx().metadata());
}

// The waypoints to erase are in the database before the file is read, so the clean-up covers more
// than what the file brought. With the exact keyword, names starting with SL1_ or SL2_ in either
// case go, while sl3_Race stays. Another spelling or a second word in the keywords switches the
// clean-up off. A read cancelled at once neither adds Race001 nor erases anything, keyword or not.
TEST_F(Document11Test, SailRaceFilesLoseTheirStartingLineWaypoints)
{
    struct Case_t
    {
        std::string metadata;
        int polls;
        std::wstring left;
    };
    for (const Case_t& c : {
             Case_t{"<keywords>sail_race</keywords>", 1000, L"Other Race001 sl3_Race "},
             Case_t{"<keywords>Sail_Race</keywords>", 1000,
                    L"Other Race001 SL1_A SL1_Race sl2_race sl3_Race "},
             Case_t{"<keywords>sail_race regatta</keywords>", 1000,
                    L"Other Race001 SL1_A SL1_Race sl2_race sl3_Race "},
             Case_t{"", 1000, L"Other Race001 SL1_A SL1_Race sl2_race sl3_Race "},
             Case_t{"<keywords>sail_race</keywords>", 0,
                    L"Other SL1_A SL1_Race sl2_race sl3_Race "},
         })
    {
        // A new database for each case, because the first case already erases entries that the
        // later ones expect.
        odb::Database_t database(odb::Name_t(L"Race"), 32);
        for (const wchar_t* name : {L"SL1_Race", L"sl2_race", L"SL1_A", L"sl3_Race", L"Other"})
            database.wpt_insert(WaypointKey(name), odb::Waypoint_t(At(1, 2)));
        // An empty string leaves out the whole metadata element, not just the keywords. The
        // waypoint has no name and is the one listed as Race001.
        const std::wstring path = mScratch.Write(
            "race.gpx",
            Gpx11((c.metadata.empty() ? "" : "<metadata>" + c.metadata + "</metadata>") +
                  "<wpt lat=\"1\" lon=\"2\"/>"));
        ReadDatabaseFromDocument(path, CancelAfter_t(c.polls), database);
        std::wstring left;
        for (auto entry = database.wpt_begin(); entry != database.wpt_end(); ++entry)
            left += entry->first.Name() + L" ";
        EXPECT_EQ(left, c.left) << c.metadata << " " << c.polls;
    }
}

// The second Run becomes "Run 001", the nameless track becomes "Track", and the one whose segment
// is empty is not stored. Run holds three points because its two segments are joined; a
// SegmentHandling setting of 1 would make two tracks of them.
TEST_F(Document11Test, TracksAreStoredUnderUniqueKeys)
{
    const std::wstring path = mScratch.Write(
        "tracks.gpx",
        Gpx11("<trk><name>Run</name><desc>Morning</desc><link href=\"http://example.org/a%20b\"/>"
              "<trkseg><trkpt lat=\"1\" lon=\"2\"><ele>10</ele>"
              "<time>2020-01-01T00:00:00Z</time></trkpt><trkpt lat=\"1.001\" lon=\"2\"/>"
              "</trkseg><trkseg><trkpt lat=\"1.002\" lon=\"2\"/></trkseg></trk>"
              "<trk><name>Run</name><trkseg><trkpt lat=\"3\" lon=\"4\"/></trkseg></trk>"
              "<trk><trkseg><trkpt lat=\"5\" lon=\"6\"/></trkseg></trk>"
              "<trk><name>Nothing</name><trkseg/></trk>"));
    ReadDatabaseFromDocument(path, mNever, mDatabase);

    std::wstring names;
    for (auto entry = mDatabase.trk_begin(); entry != mDatabase.trk_end(); ++entry)
        names += entry->first.Name() + L"/" + std::to_wstring(entry->second.size()) + L" ";
    EXPECT_EQ(L"Run/3 Run 001/1 Track/1 ", names);
    // Keys are sorted and "Run" comes before "Run 001", so the first entry is the track with the
    // notes and the link.
    const odb::Track_t& run = mDatabase.trk_begin()->second;
    EXPECT_EQ(L"Morning", run.Notes());
    // The link is stored decoded: %20 in the file is a space here.
    EXPECT_EQ(std::vector<std::wstring>({L"http://example.org/a b"}), run.Links().Vector());
    const odb::Trackpoint_t& first = run[0];
    EXPECT_NEAR(1.0, first.Position().LatDegrees(), 1e-7);
    EXPECT_NEAR(2.0, first.Position().LonDegrees(), 1e-7);
    EXPECT_DOUBLE_EQ(10.0, first.mAltitude.Value());
    // 2020-01-01T00:00:00Z in seconds since 1970. The second point has no time element and must
    // stay unknown instead of taking over this value.
    EXPECT_EQ(1577836800, first.Time().Value().Get());
    EXPECT_FALSE(run[1].Time().IsKnown());
}

TEST_F(Document11Test, Gpx11OnlyReadRefusesOtherRoots)
{
    // Turns the outcome into text: the reason of the refusal, or "<read>" when nothing was thrown.
    // Any other exception passes through and fails the test.
    const auto message = [this](const std::string& text)
    {
        try
        {
            ReadDatabaseFromDocument11(mScratch.Write("in.gpx", text), mNever, mDatabase);
        }
        catch (const InvalidGpxFile_t& error)
        {
            return error.Reason();
        }
        // The wstring is spelled out because both returns of the lambda must have the same type.
        return std::wstring(L"<read>");
    };
    EXPECT_EQ(message(Gpx11("<wpt lat=\"1\" lon=\"2\"/>")), L"<read>");
    const std::wstring gpx10 = message(Gpx10("<wpt lat=\"1\" lon=\"2\"/>"));
    EXPECT_NE(gpx10, L"<read>");
    EXPECT_NE(gpx10, L"");
    // Valid against the table, but no GPX 1.1 root.
    EXPECT_EQ(message("<gpxx:WaypointExtension xmlns:gpxx=\"" + U8(gcGpxx3Namespace) + "\"/>"),
              L"");
    // The same GPX 1.0 text goes through the general reader, so the refusal above comes from the
    // entry point and not from the content.
    EXPECT_NO_THROW(ReadDatabaseFromDocument(
        mScratch.Write("in.gpx", Gpx10("<wpt lat=\"1\" lon=\"2\"/>")), mNever, mDatabase));
    // Nothing but a regular file is parsed: a pipe would keep the read waiting for a writer.
    ASSERT_EQ(::mkfifo(mScratch.Path("pipe.gpx").c_str(), 0600), 0);
    EXPECT_THROW(ReadDatabaseFromDocument11(mScratch.W("pipe.gpx"), mNever, mDatabase),
                 InvalidGpxFile_t);
}

// The extension documents belong to the document object, used or not (the sanitizer run
// finds a leak).
TEST_F(Document11Test, ExtensionDocumentsAreReleased)
{
    // The database is empty, so none of the three keys matches an object that gets written. The
    // documents have to be freed all the same.
    Document11_t::WaypointDocuments_t waypoints;
    Document11_t::RouteDocuments_t routes;
    Document11_t::TrackDocuments_t tracks;
    // release() gives up ownership and the map holds a bare pointer, so after the call to
    // WriteDocument the test must not delete it.
    waypoints.emplace(WaypointKey(L"A"), Parse("<x:E xmlns:x=\"urn:x\"/>").release());
    routes.emplace(odb::RouteId_t(odb::Name_t(L"R"), false),
                   Parse("<x:E xmlns:x=\"urn:x\"/>").release());
    tracks.emplace(odb::TrackId_t(odb::Name_t(L"T"), odb::TrackType_t::UserTrack),
                   Parse("<x:E xmlns:x=\"urn:x\"/>").release());
    WriteDocument(mScratch.W("out.gpx"), mDatabase, mNever, waypoints, routes, tracks,
                  WriteExtensionMode_t::V1Only, false, false);
    EXPECT_NE(mScratch.Read("out.gpx").find("<gpx"), std::string::npos);
}
} // namespace
