// User data on a plain card: both files written, the newer one read, and the failures as the
// user is told of them.

#include "ODX/odx_DeviceXfer.h"
#include "ODX/odx_GpxFile.h"
#include "ODX/odx_RemovableMedia.h"
#include "ODX/tests/odx_CardTestSupport.h"
#include "ODX/tests/odx_FaultyXfer.h"
#include "ODX/tests/odx_FitFixture.h"
#include "ODX/tests/odx_TestSupport.h"
#include "ODX/tests/odx_UserDataFixture.h"

#include "GLO/glo_Exception.h"
#include "GLO/glo_Time.h"
#include "ODB/database/odb_Database.h"
#include "OFI/ofi_Database.h"
#include "THR/thr_CancelRequested.h"
#include "WIN/win_FileTimes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace odx
{
namespace card_user_data
{
namespace
{
using test::Contents;
using test::Kinds;

// A card whose file access fails as told: the faulty interface over the card's own.
class FaultyCard_t : public RemovableMedia_t
{
public:
    // The base constructor used here gets no root, so the body supplies both the transfer
    // interface and the volume path. The faulty interface wraps mInner, which does the real file
    // access, and mInner must therefore stay declared before mFaulty.
    explicit FaultyCard_t(const std::wstring& root)
        : RemovableMedia_t(L"CARD"), mInner(root, L"CARD"), mFaulty(new test::FaultyXfer_t(mInner))
    {
        // From here on mXfer owns the faulty interface. The raw pointer mFaulty is kept only so
        // that a test can set faults on it.
        mXfer.reset(mFaulty);
        mVolumePath = root;
    }
    test::FaultyXfer_t& Faulty() { return *mFaulty; }

private:
    DeviceXfer_t mInner;
    test::FaultyXfer_t* mFaulty;
};

class CardUserData : public ::testing::Test
{
protected:
    CardUserData()
    {
        std::filesystem::create_directories(scratch.Path("card"));
        const std::wstring gpx = scratch.Write("fixture.gpx", test::gcUserDataGpx);
        // The fixture database is filled from GPX text once per test and then serves as the
        // expected result of the round trips.
        ReadGpxFile(progress, gpx, Kinds(true, true, true), fixture, never);
    }

    std::wstring Root() const { return scratch.W("card/"); }
    bool OnCard(const char* path) const
    {
        return std::filesystem::exists(scratch.Path(std::string("card/") + path));
    }
    // True when the last reported phase is completion with a value of 0. The check for an empty
    // log comes first because back() must not be called on an empty vector. Tests that look at a
    // second transfer clear the log before it, or an earlier completion would still count.
    bool Ended() const
    {
        return !progress.phases.empty() &&
               progress.phases.back() == std::make_pair(thr::TransferPhase_t::eComplete, 0u);
    }

    win::test::ScratchFolder_t scratch;
    odb::Database_t fixture{odb::Name_t(L"Test"), 32};
    test::PhaseLog_t progress;
    test::CancelAfter_t never{1000000};
    test::AskLog_t answers;
};

TEST_F(CardUserData, SendsBothFilesAndReceivesTheRecordsBack)
{
    RemovableMedia_t card(Root(), L"CARD");
    card.SendDatabase(fixture, Kinds(true, true, true), never, progress, answers);
    EXPECT_TRUE(OnCard("Orvelt/GPX/userdata.gpx"));
    EXPECT_TRUE(OnCard("Orvelt/userdata/userdata.adm"));
    EXPECT_TRUE(answers.asked.empty());
    EXPECT_TRUE(Ended());

    // The GPX file is read (equal or later time) and so is the ADM image on its own.
    for (const bool admOnly : {false, true})
    {
        // The first pass finds both files on the card. The second removes the GPX file, which
        // leaves the ADM image as the sole source.
        if (admOnly)
            std::filesystem::remove(scratch.Path("card/Orvelt/GPX/userdata.gpx"));
        odb::Database_t received(odb::Name_t(L"Test"), 32);
        progress.phases.clear();
        card.ReceiveDatabase(received, Kinds(true, true, true), never, progress, answers);
        EXPECT_EQ(Contents(received), Contents(fixture)) << admOnly;
        EXPECT_TRUE(Ended());
    }
}

TEST_F(CardUserData, WithoutUserDataNothingIsWritten)
{
    RemovableMedia_t card(Root(), L"CARD");
    // Only the maps flag is set, and maps are no part of the user data files.
    const XferTypes_t mapsOnly(true, false, false, false, false);
    card.SendDatabase(fixture, mapsOnly, never, progress, answers);
    card.ReceiveDatabase(fixture, mapsOnly, never, progress, answers);
    EXPECT_TRUE(progress.phases.empty());
    // In contrast to the two calls above, sending to a single named file does report completion,
    // but it too writes nothing, not even a folder.
    card.SendDatabaseFile(fixture, mapsOnly, never, progress, answers, card.GpxPath());
    EXPECT_TRUE(Ended());
    EXPECT_FALSE(OnCard("Orvelt"));
}

TEST_F(CardUserData, TheNewerFileIsRead)
{
    RemovableMedia_t card(Root(), L"CARD");
    odb::Database_t one(odb::Name_t(L"Test"), 32);
    // Read with fewer kinds than the fixture, so that the two databases differ and the received
    // contents tell which file was read.
    ReadGpxFile(progress, scratch.Write("one.gpx", test::gcUserDataGpx), Kinds(false, false, true),
                one, never);
    // The GPX file gets the full fixture and the ADM file the smaller database. In normal use both
    // hold the same data, and the choice could not be seen.
    card.SendDatabaseFile(fixture, Kinds(true, true, true), never, progress, answers,
                          card.GpxPath());
    card.SendDatabaseFile(one, Kinds(true, true, true), never, progress, answers, card.AdmPath());
    const glo::Time_t time(2024, 5, 1);
    // The offset is added to the ADM file's time. An equal time and an earlier one both select the
    // GPX file, so the ADM file must be strictly later to be read.
    const struct
    {
        long admLater;
        bool admRead;
    } cases[] = {{0, false}, {1, true}, {-1, false}};
    for (const auto& c : cases)
    {
        // Both times are set explicitly, since the sends above left the files with the times of
        // their writing.
        win::SetFileWriteTimeStamp(card.GpxPath(), time);
        win::SetFileWriteTimeStamp(card.AdmPath(), glo::Time_t(time.Get() + c.admLater));
        odb::Database_t received(odb::Name_t(L"Test"), 32);
        card.ReceiveDatabase(received, Kinds(true, true, true), never, progress, answers);
        EXPECT_EQ(Contents(received), Contents(c.admRead ? one : fixture)) << c.admLater;
    }
}

TEST_F(CardUserData, ADamagedImageLeavesTheDatabaseAndCompletes)
{
    // The only file on the card, so the receive has no GPX file to choose instead.
    scratch.Write("card/Orvelt/userdata/userdata.adm", std::string(4096, 'x'));
    RemovableMedia_t card(Root(), L"CARD");
    odb::Database_t received(odb::Name_t(L"Test"), 32);
    card.ReceiveDatabase(received, Kinds(true, true, true), never, progress, answers);
    // An empty database gives just the separators, so nothing of the damaged image was taken over.
    EXPECT_EQ(Contents(received), L"| |");
    EXPECT_TRUE(Ended());
}

TEST_F(CardUserData, ADamagedGpxFileIsItsReadersError)
{
    scratch.Write("card/Orvelt/GPX/userdata.gpx", "<gpx");
    RemovableMedia_t card(Root(), L"CARD");
    odb::Database_t received(odb::Name_t(L"Test"), 32);
    // Unlike a damaged image, a damaged GPX file lets an exception out of ReceiveDatabase. Its
    // type is left open here.
    EXPECT_ANY_THROW(
        card.ReceiveDatabase(received, Kinds(true, true, true), never, progress, answers));
    EXPECT_FALSE(Ended());
}

TEST_F(CardUserData, AFileLargerThanTheFreeSpaceIsToldAndNotCopied)
{
    FaultyCard_t card(Root());
    // The faulty interface reports 100 bytes free, less than the files need.
    card.Faulty().SetFreeSpace(100);
    EXPECT_THROW(card.SendDatabase(fixture, Kinds(true, true, true), never, progress, answers),
                 glo::ExitThread_t);
    // SendDatabase would write two files, but the user is asked just once: the exception ends the
    // send at the first failure, so neither file appears.
    ASSERT_EQ(answers.asked.size(), 1u);
    EXPECT_NE(answers.asked[0].first.find(L"free disk space on CARD."), std::wstring::npos);
    EXPECT_EQ(answers.asked[0].second, 48u);
    EXPECT_FALSE(OnCard("Orvelt/userdata/userdata.adm"));
    EXPECT_FALSE(OnCard("Orvelt/GPX/userdata.gpx"));
}

TEST_F(CardUserData, AFailedSendIsToldWithItsReason)
{
    FaultyCard_t card(Root());
    card.Faulty().Fail(test::FaultyXfer_t::Operation_t::eSendFile,
                       test::FaultyXfer_t::Fault_t::eWriteProtected);
    EXPECT_THROW(card.SendDatabaseFile(fixture, Kinds(true, true, true), never, progress, answers,
                                       card.GpxPath()),
                 glo::ExitThread_t);
    ASSERT_EQ(answers.asked.size(), 1u);
    // Only the start of the message is compared: the general advice, followed directly by the
    // reason, which begins with "The file ". The remainder is left unchecked.
    EXPECT_EQ(answers.asked[0].first.rfind(L"There was a problem communicating with the memory "
                                           L"card.\n\nPlease ensure that the memory card is "
                                           L"inserted correctly.The file ",
                                           0),
              0u);
}

TEST_F(CardUserData, AReceiveErrorIsLoggedWhileTheCardIsThereAndToldOnceItIsGone)
{
    // A working card first writes the files, so the path received below exists in both passes and
    // the failure comes from the planted fault alone.
    RemovableMedia_t(Root(), L"CARD")
        .SendDatabase(fixture, Kinds(true, true, true), never, progress, answers);
    for (const bool gone : {false, true})
    {
        // The folder pulled/ is never created, which stands for a card that was taken out.
        FaultyCard_t card(gone ? scratch.W("pulled/") : Root());
        card.Faulty().Fail(test::FaultyXfer_t::Operation_t::eReceiveFile,
                           test::FaultyXfer_t::Fault_t::eFileError);
        odb::Database_t received(odb::Name_t(L"Test"), 32);
        EXPECT_THROW(card.ReceiveDatabaseFile(received, Kinds(true, true, true), never, progress,
                                              answers, scratch.W("card/Orvelt/GPX/userdata.gpx")),
                     glo::ExitThread_t);
        // The log of questions is not cleared between the passes, so the order matters: the card
        // that is present must come first and leave the count at 0.
        EXPECT_EQ(answers.asked.size(), gone ? 1u : 0u);
    }
}

TEST_F(CardUserData, ACancelledReceiveEndsQuietly)
{
    RemovableMedia_t card(Root(), L"CARD");
    card.SendDatabase(fixture, Kinds(true, true, true), never, progress, answers);
    progress.phases.clear();
    // A count of 0 cancels at once. The exception for the cancel does not leave ReceiveDatabase,
    // so the caller notices it only by the lack of a completion phase.
    test::CancelAfter_t cancel(0);
    odb::Database_t received(odb::Name_t(L"Test"), 32);
    card.ReceiveDatabase(received, Kinds(true, true, true), cancel, progress, answers);
    EXPECT_FALSE(Ended());
    EXPECT_TRUE(answers.asked.empty());
}

TEST_F(CardUserData, ALibraryRoundTripsThroughEitherFile)
{
    RemovableMedia_t card(Root(), L"CARD");
    ofi::Database_t library(fixture);
    // The same calls serve both formats, and only the path differs between the passes.
    for (const std::wstring& path : {card.GpxPath(), card.AdmPath()})
    {
        card.SendDatabase(library, Kinds(true, true, true), never, progress, answers, path);
        ofi::Database_t received;
        card.ReceiveDatabase(received, Kinds(true, true, true), never, progress, answers, path);
        EXPECT_EQ(Contents(received.AllData()), Contents(fixture));
        EXPECT_TRUE(Ended());
    }
    // A file that is not there is no error and reports nothing.
    progress.phases.clear();
    ofi::Database_t none;
    // The call stands outside any EXPECT_THROW, so an exception for the missing file would fail
    // the test.
    card.ReceiveDatabase(none, Kinds(true, true, true), never, progress, answers,
                         card.LocationForXfer(L"gpx", L"Orvelt/GPX", L"missing"));
    EXPECT_TRUE(progress.phases.empty());
    EXPECT_TRUE(answers.asked.empty());
}
TEST_F(CardUserData, ActivitiesBecomeTracksWithoutASavedLocationsFile)
{
    // Two records 60 seconds apart in one activity file give one track.
    const std::string activity = test::FitRecords(
        {test::FitRecordAt(test::Semicircles(46.5), test::Semicircles(7.5), 1000000000),
         test::FitRecordAt(test::Semicircles(46.6), test::Semicircles(7.6), 1000000060)});
    scratch.Write("card/Orvelt/Activities/a.fit", activity);
    RemovableMedia_t card(Root(), L"CARD");
    odb::Database_t received(odb::Name_t(L"Test"), 32);
    // Waypoints are asked for as well, yet the lack of a Locations.fit raises no error and simply
    // yields none.
    card.ReceiveFitnessDatabase(received, Kinds(true, false, true), never, progress, answers);
    EXPECT_EQ(received.trk_size(), 1u);
    EXPECT_EQ(received.wpt_size(), 0u);
    EXPECT_TRUE(Ended());
}
// A saved-locations file that gives nothing (damaged), or that is a link or a named pipe, is
// told to the user with its name or the text naming the link, and nothing is read from it.
TEST_F(CardUserData, ALocationsFileThatGivesNothingOrIsNoFileIsTold)
{
    std::string damaged = test::FitLocations(
        {test::FitLocationAt("Home", test::Semicircles(46.5), test::Semicircles(7.5))});
    // A FIT file ends with its checksum, so flipping one bit of the last byte makes the check fail
    // while the records stay readable.
    damaged.back() = static_cast<char>(damaged.back() ^ 0x01);
    // An intact file outside the card. If the link were followed, its waypoint Far would arrive
    // and the count at the end would not be 0.
    scratch.Write("elsewhere/Locations.fit",
                  test::FitLocations(
                      {test::FitLocationAt("Far", test::Semicircles(46), test::Semicircles(7))}));
    const struct
    {
        const char* what;
        std::function<void()> plant;
        const wchar_t* text;
    } cases[] = {
        {"a damaged file", [&] { scratch.Write("card/Orvelt/Locations/Locations.fit", damaged); },
         L"gave nothing"},
        {"a link",
         [&]
         {
             std::filesystem::create_symlink(scratch.Path("elsewhere/Locations.fit"),
                                             scratch.Path("card/Orvelt/Locations/Locations.fit"));
         },
         L"is a link or leads through one"},
        {"a named pipe",
         [&] {
             // Opening a pipe for reading normally blocks until a writer comes, so the file's kind
             // has to be found out beforehand, or this case would hang.
             ASSERT_EQ(::mkfifo(scratch.Path("card/Orvelt/Locations/Locations.fit").c_str(), 0600),
                       0);
         },
         L"Not a file: "},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Clears away what the previous case planted. Otherwise creating the link or the pipe
        // would fail because the name is already in use.
        std::filesystem::remove_all(scratch.Path("card/Orvelt/Locations"));
        std::filesystem::create_directories(scratch.Path("card/Orvelt/Locations"));
        c.plant();
        // Emptied for each case, so that exactly one message is expected every time.
        answers.asked.clear();
        RemovableMedia_t card(Root(), L"CARD");
        odb::Database_t received(odb::Name_t(L"Test"), 32);
        EXPECT_THROW(card.ReceiveFitnessDatabase(received, Kinds(true, false, false), never,
                                                 progress, answers),
                     glo::ExitThread_t);
        ASSERT_EQ(answers.asked.size(), 1u);
        EXPECT_NE(answers.asked[0].first.find(c.text), std::wstring::npos);
        EXPECT_EQ(received.wpt_size(), 0u);
    }
}
} // namespace
} // namespace card_user_data
} // namespace odx
