/*
 * Covers the life of sonar tracks in the object database: import from a single recording or a
 * folder, undo, relocation of the recordings, and removal. The fixture writes real recordings into
 * a scratch folder and keeps a database with undo, and the tests compare track names, file paths
 * and point counts afterwards. Tracks are either imported from a recording or, for relocation and
 * removal, inserted directly with just a file name. Recording dates matter throughout, because
 * relocated files are named after them.
 */
#include "SNR/snr_SonarTracks.h"

#include "GLO/glo_Exception.h"
#include "ODB/database/odb_Database.h"
#include "ODB/database/tests/odb_TestDatabase.h"
#include "TST/tst_ScratchFolder.h"
#include "snr_TestRecording.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace snr
{
namespace
{
using snrtest::Recording_t;

odb::TrackId_t Key(const std::wstring& name, odb::TrackType_t::Type_t type)
{
    return odb::TrackId_t(odb::Name_t(name), type);
}

// Marks sonar tracks with a suffix, so one comparison checks names, types and the database's order
// together.
std::vector<std::wstring> TrackNames(const odb::Database_t& database)
{
    std::vector<std::wstring> names;
    for (auto track = database.trk_begin(); track != database.trk_end(); ++track)
        names.push_back(track->first.Name() + (track->first.IsSonar() ? L" (sonar)" : L""));
    return names;
}

const odb::Track_t& TrackOf(const odb::Database_t& database, const std::wstring& name)
{
    // The name has to exist, as the result of the search is dereferenced directly. The tests also
    // find sonar tracks through this UserTrack key, so the lookup has to go by name whatever the
    // type.
    return database.trk_find(Key(name, odb::TrackType_t::UserTrack))->second;
}

class SonarTracksTest : public ::testing::Test
{
protected:
    std::wstring Write(const std::string& name, const Recording_t& recording)
    {
        // Names may contain folders, such as "card/deep/b.rsd", and opening a file for writing
        // does not create them.
        std::filesystem::create_directories(folder.Path(name).parent_path());
        snrtest::WriteFile(folder.Path(name).string(), snrtest::RecordingBytes(recording));
        return folder.W(name);
    }
    // Inserts the track without reading a recording, so the file may be missing or, with an
    // unknown value, not be named at all.
    odb::TrackId_t AddSonar(const std::wstring& name, const glo::Optional_t<std::wstring>& file)
    {
        odb::Track_t track;
        if (file.IsKnown())
            track.SonarFileName(file.Value());
        host.db.trk_insert(Key(name, odb::TrackType_t::SonarTrack), track);
        return Key(name, odb::TrackType_t::SonarTrack);
    }
    std::wstring FileOf(const std::wstring& name)
    {
        return TrackOf(host.db, name).SonarFileName().Value();
    }

    tst::ScratchFolder_t folder;
    odb::test::UndoHost_t host;
};

TEST_F(SonarTracksTest, SamplesAtMost2000ColumnsEvenly)
{
    // The step is columns / 2000 + 1 in whole numbers, starting at column 0. 3999 columns give
    // step 2 and 2000 points; 4000 give step 3 and 1334 points. At exactly 2000 the step is
    // already 2, which leaves 1000.
    const std::vector<std::pair<std::uint32_t, std::size_t>> cases = {
        {1999, 1999}, {2000, 1000}, {3999, 2000}, {4000, 1334}, {0, 0}};
    for (const auto& [columns, points] : cases)
    {
        const std::string name = "Sampled" + std::to_string(columns) + ".RSD";
        const odb::TrackId_t key =
            AddTrackFromSonar(host.db, Write(name, snrtest::Pings(columns, 300 + columns)));
        const odb::Track_t& track = host.db.trk_find(key)->second;
        EXPECT_EQ(track.size(), points) << columns;
        if (points > 1)
        {
            auto point = track.begin();
            const std::int32_t first = point->Position().Lat().Value();
            ++point;
            // The latitudes of these pings rise by one per column, so the difference between two
            // neighbouring points is the step itself.
            EXPECT_EQ(point->Position().Lat().Value() - first,
                      static_cast<std::int32_t>(columns / 2000 + 1))
                << columns;
        }
    }
}

TEST_F(SonarTracksTest, ImportsARecordingAsASonarTrackNamedAfterItsFile)
{
    const std::wstring path = Write("CARD/dive.rsd", snrtest::Pings(3, 310));
    const odb::TrackId_t first = AddTrackFromSonar(host.db, path);
    EXPECT_EQ(first.Name(), L"dive");
    EXPECT_TRUE(first.IsSonar());
    EXPECT_EQ(FileOf(L"dive"), path);
    // Importing the same file again does not replace the first track; the name gets a number
    // instead.
    const odb::TrackId_t second = AddTrackFromSonar(host.db, path);
    EXPECT_EQ(second.Name(), L"dive 001");
    EXPECT_TRUE(host.db.trk_find(second)->first.IsSonar());

    // A recording whose pings have no position still gives a track.
    Recording_t silent = snrtest::Pings(2, 311);
    for (auto& ping : silent.pings)
        ping.lat = snrtest::gcNoPosition;
    const odb::TrackId_t empty = AddTrackFromSonar(host.db, Write("silent.RSD", silent));
    EXPECT_EQ(host.db.trk_find(empty)->second.size(), 0u);

    EXPECT_THROW(AddTrackFromSonar(host.db, folder.W("missing.RSD")), glo::Exception_t);
    // The failed import leaves nothing behind: the three are "dive", "dive 001" and "silent".
    EXPECT_EQ(host.db.trk_size(), 3u);
}

TEST_F(SonarTracksTest, UndoTakesAnImportBack)
{
    AddTrackFromSonar(host.db, Write("undo.RSD", snrtest::Pings(2, 320)));
    // Closes the import as one undo step, which the single Undo below then takes back as a whole.
    host.db.transaction_complete();
    EXPECT_EQ(host.db.trk_size(), 1u);
    host.Undo();
    EXPECT_EQ(host.db.trk_size(), 0u);
}

TEST_F(SonarTracksTest, ImportsTheRecordingsOfAFolder)
{
    // A folder that does not exist counts as empty and does not throw.
    InsertSonarTracks(host.db, folder.W("nowhere/"));
    EXPECT_EQ(host.db.trk_size(), 0u);
    Write("card/a.RSD", snrtest::Pings(2, 330));
    Write("card/deep/b.rsd", snrtest::Pings(2, 331));
    Write("card/c.txt", snrtest::Pings(2, 332));
    // Subfolders are searched and the extension matches in either case. c.txt holds a valid
    // recording too, so it is the extension that keeps it out.
    InsertSonarTracks(host.db, folder.W("card/"));
    EXPECT_EQ(TrackNames(host.db), (std::vector<std::wstring>{L"a (sonar)", L"b (sonar)"}));
}

TEST_F(SonarTracksTest, NamesRelocatedFilesByTheRecordingDate)
{
    // The date replaces the old name and the extension is kept, if there is one. A file that
    // cannot be read gives an empty name.
    EXPECT_EQ(UniqueSonarFileName(Write("ABC.RSD", snrtest::Pings(1, 1338552000))),
              L"Sonar_1338552000.RSD");
    EXPECT_EQ(UniqueSonarFileName(Write("plain", snrtest::Pings(1, 340))), L"Sonar_340");
    EXPECT_EQ(UniqueSonarFileName(folder.W("missing.RSD")), L"");
}

TEST_F(SonarTracksTest, RelocatesRecordingsIntoTheTargetFolder)
{
    const std::wstring target = folder.W("target/");
    std::filesystem::create_directories(folder.Path("target"));
    const std::wstring a = Write("src/a.RSD", snrtest::Pings(3, 350));
    const std::wstring b = Write("src/b.RSD", snrtest::Pings(3, 351));
    // Same date as a but one ping more, so both want the name Sonar_350.RSD with different
    // contents.
    const std::wstring c = Write("src/c.RSD", snrtest::Pings(4, 350)); // a's second
    const std::wstring d = Write("src/d.RSD", snrtest::Pings(3, 352));
    Write("target/Sonar_351.RSD", snrtest::Pings(3, 351)); // b already there
    Write("target/Sonar_352.RSD", snrtest::Pings(5, 352)); // another recording
    const std::wstring inside = Write("target/in.RSD", snrtest::Pings(1, 353));
    AddSonar(L"a", a);
    AddSonar(L"b", b);
    AddSonar(L"c", c);
    AddSonar(L"d", d);
    AddSonar(L"gone", folder.W("src/gone.RSD"));
    AddSonar(L"in", inside);
    AddSonar(L"nofile", glo::Optional_t<std::wstring>());
    odb::Track_t user;
    // Names the same file as the sonar track a, to show that relocation goes by the track's type
    // and leaves user tracks alone.
    user.SonarFileName(a);
    host.db.trk_insert(Key(L"user", odb::TrackType_t::UserTrack), user);

    // An empty target turns the call into a no-op, so a keeps its path for the real run below.
    EXPECT_TRUE(RelocateSonarPathsAndPrepareTransfer(host.db, L"").empty());
    EXPECT_EQ(FileOf(L"a"), a);

    const SonarTransferList_t transfers = RelocateSonarPathsAndPrepareTransfer(host.db, target);
    // Names are settled by content as well as by date. Sonar_350.RSD is not in the folder yet when
    // c needs a name, so targets already given out in the same run count as taken: c gets _1. For
    // d the name is taken by a different recording on disk. b finds an equal file there and needs
    // no transfer.
    const SonarTransferList_t expected = {
        {Key(L"a", odb::TrackType_t::SonarTrack), {a, target + L"Sonar_350.RSD"}},
        {Key(L"c", odb::TrackType_t::SonarTrack), {c, target + L"Sonar_350_1.RSD"}},
        {Key(L"d", odb::TrackType_t::SonarTrack), {d, target + L"Sonar_352_1.RSD"}},
    };
    EXPECT_EQ(transfers, expected);
    // The tracks already point to their targets when the list is returned, so the old paths are
    // then found only in the list.
    EXPECT_EQ(FileOf(L"a"), target + L"Sonar_350.RSD");
    EXPECT_EQ(FileOf(L"b"), target + L"Sonar_351.RSD") << "equal: rewritten, no copy";
    EXPECT_EQ(FileOf(L"c"), target + L"Sonar_350_1.RSD");
    // A recording already inside the target folder keeps its name, even though it does not follow
    // the date pattern.
    EXPECT_EQ(FileOf(L"in"), inside);
    EXPECT_EQ(FileOf(L"user"), a);
    EXPECT_EQ(TrackNames(host.db),
              (std::vector<std::wstring>{L"a (sonar)", L"b (sonar)", L"c (sonar)", L"d (sonar)",
                                         L"in (sonar)", L"nofile (sonar)", L"user"}))
        << "the track of the missing recording is erased";
}

TEST_F(SonarTracksTest, RelocationWithoutSonarFilesChangesNothing)
{
    AddSonar(L"nofile", glo::Optional_t<std::wstring>());
    EXPECT_TRUE(RelocateSonarPathsAndPrepareTransfer(host.db, folder.W("target/")).empty());
    EXPECT_EQ(host.db.trk_size(), 1u);
}

TEST_F(SonarTracksTest, RemovingSonarTracksKeepsUserTracks)
{
    odb::Track_t withFile;
    withFile.SonarFileName(L"/cards/a.RSD");
    AddSonar(L"a", glo::Optional_t<std::wstring>(L"/cards/a.RSD"));
    AddSonar(L"b", glo::Optional_t<std::wstring>());
    // A user track with a sonar file name: removal must go by the type, not by the file.
    host.db.trk_insert(Key(L"c", odb::TrackType_t::UserTrack), withFile);
    // Separates the inserts from the removal; otherwise the Undo below would take back both.
    host.db.transaction_complete();

    RemoveSonarTracks(host.db);
    host.db.transaction_complete();
    EXPECT_EQ(TrackNames(host.db), std::vector<std::wstring>{L"c"});
    // With no sonar track left, the second call changes nothing, and the Undo behind it still
    // brings back a and b.
    RemoveSonarTracks(host.db);
    EXPECT_EQ(TrackNames(host.db), std::vector<std::wstring>{L"c"});
    host.Undo();
    EXPECT_EQ(TrackNames(host.db), (std::vector<std::wstring>{L"a (sonar)", L"b (sonar)", L"c"}));
}
} // namespace
} // namespace snr
