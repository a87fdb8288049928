/*
 * Checks the reading of Stridemark history files into a database: which kinds of items arrive,
 * which values they keep, and what a failed or cancelled read leaves behind. The input is built
 * from small string helpers, written to a scratch folder and passed to ReadSmxFile through the
 * fixture. The fixture also puts its own alert presenter in place for the length of a test, so
 * that notices can be compared as text. Failures come in three sorts, told apart by exception type
 * and notice: an unreadable file is reported to the user, while a cancelled read and a refused
 * value are not. In all three the database must end as it began.
 */
#include "ODX/odx_SmxFile.h"

#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "GPXEX/gpxex_Exception.h"
#include "GUI/gui_AlertPresenter.h"
#include "ODB/database/odb_Database.h"
#include "ODX/odx_Identifiers.h"
#include "ODX/tests/odx_TestSupport.h"
#include "ODX/tests/odx_UserDataFixture.h"
#include "THR/thr_CancelRequested.h"
#include "THR/thr_Progress.h"
#include "TST/tst_ScratchFolder.h"
#include "XSLT/xslt_XsltException.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace odx
{
namespace smx_file
{
namespace
{
using test::Contents;
using test::Kinds;

// Keeps the notices it is shown.
class Notices_t : public gui::AlertPresenterIntf_t
{
public:
    // Both calls answer at once with a fixed value, so no test waits for a user. Only the text is
    // kept for comparison.
    int RunAlert(const gui::AlertContent_t& content) override
    {
        shown.push_back(content.text);
        return 1;
    }
    int RunTimed(const gui::AlertContent_t& content, double) override
    {
        shown.push_back(content.text);
        return 0;
    }
    std::vector<std::wstring> shown;
};

// Takes the numbers as text and puts them in unchecked, so a test can also write a latitude that
// is out of range.
std::string Position(const std::string& lat, const std::string& lon)
{
    return "<Position><LatitudeDegrees>" + lat + "</LatitudeDegrees><LongitudeDegrees>" + lon +
           "</LongitudeDegrees></Position>";
}

std::string Smx(const std::string& content)
{
    // The only line break before the content is the one after the declaration. The DTD case below
    // cuts at the first line break to swap the declaration, so it has to stay there.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<StridemarkDatabase xmlns=\"" +
           glo::Utf8(gcSMX) + "\">" + content + "</StridemarkDatabase>\n";
}

// Two locations, a course through the first and a point of its own, and an activity of two
// laps, one sample without a position. Made when asked: the namespace is another file's
// constant.
std::string History()
{
    // Alpha stands here twice, as a location with notes and as a course point without them, at the
    // same position. "Nowhere" has no position and is expected in none of the results.
    return Smx(
        "<Locations><Location><Notes>Parking</Notes><Name>Alpha</Name>" + Position("46.5", "7.5") +
        "<AltitudeMeters>1210</AltitudeMeters></Location>"
        "<Location><Name>Bravo</Name>" +
        Position("46.6", "7.6") +
        "</Location><Location><Name>Nowhere</Name></Location></Locations>"
        "<Courses><Course><Name>Way</Name><CoursePoint><Name>Alpha</Name>" +
        Position("46.5", "7.5") +
        "<AltitudeMeters>1210</AltitudeMeters></CoursePoint><CoursePoint><Name>Charlie</Name>" +
        Position("46.7", "7.7") +
        "</CoursePoint></Course></Courses>"
        "<Activities><Activity Sport=\"Running\"><Name>Walk</Name>"
        "<Lap><Sample><Time>2024-05-01T07:00:00Z</Time>" +
        Position("46.5", "7.5") +
        "<HeartRateBpm>142</HeartRateBpm><Cadence>84</Cadence></Sample>"
        "<Sample><Time>2024-05-01T07:00:05Z</Time><HeartRateBpm>150</HeartRateBpm></Sample></Lap>"
        "<Lap><Sample>" +
        Position("46.51", "7.51") +
        "<AltitudeMeters>1215.5</AltitudeMeters></Sample></Lap>"
        "</Activity></Activities>");
}

class SmxFile : public ::testing::Test
{
protected:
    // Members are built in the order of their declaration, so mNotices must stay declared above
    // mPrevious: it has to be complete when its address is handed over. The destructor puts the
    // former presenter back while mNotices still exists.
    SmxFile() : mPrevious(gui::SetAlertPresenter(&mNotices)) {}
    ~SmxFile() override { gui::SetAlertPresenter(mPrevious); }

    void Read(const std::wstring& path, const XferTypes_t& types, odb::Database_t& database)
    {
        ReadSmxFile(mProgress, path, types, database, mNever);
    }

    tst::ScratchFolder_t mScratch;
    Notices_t mNotices;
    gui::AlertPresenterIntf_t* mPrevious;
    thr::Progress_t mProgress{100};
    const thr::CancelRequestedFunctor_t mNever{nullptr};
};

TEST_F(SmxFile, AHistoryReadsWithTheChosenKinds)
{
    const std::wstring path = mScratch.Write("history.smx", History());
    // Contents lists waypoints, courses and tracks, with a bar between them. A course brings its
    // own points along even when locations are not chosen, hence Alpha and Charlie in the third
    // case. Locations alone give Alpha and Bravo but not Charlie, which only the course names.
    // With everything chosen, Alpha still appears once.
    const struct
    {
        XferTypes_t types;
        std::wstring contents;
    } cases[] = {
        {XferTypes_t(true), L"Alpha Bravo Charlie | Way | Walk"},
        {Kinds(false, false, true), L"| | Walk"},
        {Kinds(false, true, false), L"Alpha Charlie | Way |"},
        {Kinds(true, false, false), L"Alpha Bravo | |"},
    };
    for (const auto& c : cases)
    {
        // A new database for each case, or items of the case before would show up in the next.
        odb::Database_t database(odb::Name_t(L"Test"), 32);
        Read(path, c.types, database);
        EXPECT_EQ(Contents(database), c.contents);
    }
    // One progress object serves all four reads, so its count adds up to eight over them.
    EXPECT_EQ(mProgress.Completed(), 8u);
    EXPECT_TRUE(mNotices.shown.empty());
}

TEST_F(SmxFile, LocationsAndSamplesKeepTheirValues)
{
    odb::Database_t database(odb::Name_t(L"Test"), 32);
    Read(mScratch.Write("history.smx", History()), XferTypes_t(true), database);

    const auto alpha = database.wpt_find(
        odb::WaypointId_t(odb::Name_t(L"Alpha"), odb::WaypointType_t::UserWaypoint));
    // Stops the test here if Alpha is missing, as the end iterator must not be dereferenced below.
    ASSERT_NE(alpha, database.wpt_end());
    // The notes stand only at the location, so the course point of the same name has not wiped
    // them out.
    EXPECT_EQ(alpha->second.Description(), L"Parking");
    EXPECT_EQ(alpha->second.Altitude().Value(), 1210.0);

    ASSERT_EQ(database.trk_size(), 1u);
    const odb::Track_t& track = database.trk_begin()->second;
    // Two laps with three samples make one track of two points, because the sample without a
    // position is dropped. The second point is therefore the one from the second lap: altitude
    // 1215.5 and no heart rate, so the dropped sample's 150 was not carried over to it.
    ASSERT_EQ(track.size(), 2u);
    EXPECT_EQ(track[0].mHeartRate.Value(), 142);
    EXPECT_EQ(track[0].mCadence.Value(), 84);
    EXPECT_EQ(track[0].mTime.Value(), glo::Time_t(2024, 5, 1, 7, 0, 0));
    EXPECT_FALSE(track[1].mHeartRate.IsKnown());
    EXPECT_EQ(track[1].mAltitude.Value(), 1215.5);
}

TEST_F(SmxFile, AFileThatIsNoHistoryIsToldAndFails)
{
    // A link to a good history, a named pipe (which would block a plain reader), a file too
    // large and one that is not there cannot be read either.
    const std::wstring good = mScratch.Write("good.smx", History());
    const std::wstring link = mScratch.W("link.smx");
    ASSERT_EQ(::symlink(glo::Utf8(good).c_str(), glo::Utf8(link).c_str()), 0);
    const std::wstring pipe = mScratch.W("pipe.smx");
    ASSERT_EQ(::mkfifo(glo::Utf8(pipe).c_str(), 0600), 0);
    // Beyond 128 MiB, sparse: refused before it is read.
    const std::wstring large = mScratch.Write("large.smx", History());
    // 128 << 20 is 134217728, so the file is one byte over. It still starts with a good history,
    // which leaves the size as the reason to refuse it.
    ASSERT_EQ(::truncate(glo::Utf8(large).c_str(), (off_t{128} << 20) + 1), 0);
    // The cut file ends in the middle of the document, and the second is XML of another kind. The
    // third is the good history with a DOCTYPE put in; its entity is never used, so the
    // declaration alone must be enough to refuse the file.
    const std::wstring paths[] = {
        mScratch.Write("cut.smx", History().substr(0, History().size() / 2)),
        mScratch.Write("other.smx", test::gcUserDataGpx),
        mScratch.Write("dtd.smx",
                       "<?xml version=\"1.0\"?><!DOCTYPE StridemarkDatabase [<!ENTITY e \"x\">]>" +
                           History().substr(History().find('\n') + 1)),
        link,
        pipe,
        large,
        mScratch.W("missing.smx"),
    };
    for (const std::wstring& path : paths)
    {
        odb::Database_t database(odb::Name_t(L"Test"), 32);
        // An item that was there before the read shows that a failure neither adds to the database
        // nor empties it.
        database.wpt_insert(
            odb::WaypointId_t(odb::Name_t(L"Kept"), odb::WaypointType_t::UserWaypoint),
            odb::Waypoint_t());
        // The list belongs to the fixture and outlives a pass of the loop. It is cleared so that
        // the comparison below holds each file to exactly one notice, ending in its own path.
        mNotices.shown.clear();
        EXPECT_THROW(Read(path, Kinds(false, false, true), database), glo::XsltException_t)
            << glo::Utf8(path);
        EXPECT_EQ(Contents(database), L"Kept | |");
        EXPECT_EQ(mNotices.shown,
                  std::vector<std::wstring>{L"There was a problem communicating with the Orvelt "
                                            L"device.\n\nAn error occurred while transferring the "
                                            L"following file(s):\n\n" +
                                            path});
    }
}

TEST_F(SmxFile, ACancelledReadLeavesTheDatabaseAsItWas)
{
    odb::Database_t database(odb::Name_t(L"Test"), 32);
    database.wpt_insert(odb::WaypointId_t(odb::Name_t(L"Kept"), odb::WaypointType_t::UserWaypoint),
                        odb::Waypoint_t());
    // Cancelled after the first location: the reader stops, and what it read goes too.
    EXPECT_THROW(ReadSmxFile(mProgress, mScratch.Write("history.smx", History()), XferTypes_t(true),
                             database, test::CancelAfter_t(1)),
                 glo::Terminate_t);
    // Alpha had been read by then and is gone again, while the waypoint from before the read
    // stays. Cancelling is the user's own wish, so no notice is shown.
    EXPECT_EQ(Contents(database), L"Kept | |");
    EXPECT_TRUE(mNotices.shown.empty());
}

TEST_F(SmxFile, ValuesThatGpxRefusesFailTheReadWithoutANotice)
{
    odb::Database_t database(odb::Name_t(L"Test"), 32);
    // Latitudes end at 90 degrees, so B at 95 is refused. A is valid and comes first, yet it is
    // not kept either: the file is taken as a whole or not at all. The exception type differs from
    // that of an unreadable file, and here the caller gets it without a notice.
    const std::wstring path = mScratch.Write(
        "beyond.smx", Smx("<Locations><Location><Name>A</Name>" + Position("46.5", "7.5") +
                          "</Location><Location><Name>B</Name>" + Position("95", "7.5") +
                          "</Location></Locations>"));
    EXPECT_THROW(Read(path, XferTypes_t(true), database), gpxex::InvalidGpxFile_t);
    EXPECT_EQ(Contents(database), L"| |");
    EXPECT_TRUE(mNotices.shown.empty());
}
} // namespace
} // namespace smx_file
} // namespace odx
