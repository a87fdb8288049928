/*
 * Exercises the track table through Database_t: key checks, searches by box, circle and text,
 * undo, unique names, sonar files and device information. There is no fixture; the tests build
 * their own databases, and those that need undo take the one of an UndoHost_t and end each step
 * with transaction_complete. Track names are looked up without regard to letter case, and several
 * tests use a different spelling on purpose to show it.
 */
#include "ODB/database/odb_Database.h"
#include "ODB/database/tests/odb_TestOverlays.h"
#include "ODB/database/tests/odb_TestTables.h"
#include "ODB/operations/odb_TrackDeviceInfo.h"
#include "WIN/win_FsPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace odb
{
namespace
{
using test::Along;
using test::At;
using test::Names;
using test::TrackKey;
using Events_t = std::vector<std::wstring>;

TEST(TrackTable, KeysAreCheckedBeforeAnyChange)
{
    Database_t db(Name_t(L"Trip"), 32);
    test::RecordingObserver_t observer;
    db.trk_insert(TrackKey(L"Run"), Along({At(0, 0), At(0, test::gcKm)}));
    db.trk_insert(TrackKey(L"Ride"), Along({At(0, 0)}));
    // The observer joins after the two inserts, so its list starts empty and shows just what the
    // calls below cause.
    db.attach(observer);
    EXPECT_THROW(db.trk_insert(TrackKey(L"RUN"), Track_t()), KeyExists_t);
    EXPECT_THROW(db.trk_update(TrackKey(L"Walk"), Track_t()), KeyNotFound_t);
    // The new name is taken by another track in a different letter case. In the next call it is
    // the old name that does not exist.
    EXPECT_THROW(db.trk_change_key(TrackKey(L"Run"), TrackKey(L"ride")), KeyExists_t);
    EXPECT_THROW(db.trk_change_key(TrackKey(L"Walk"), TrackKey(L"Swim")), KeyNotFound_t);
    EXPECT_EQ(Events_t(), observer.Changes());

    // The same name does nothing; another letter case renames.
    db.trk_change_key(TrackKey(L"Run"), TrackKey(L"Run"));
    db.trk_change_key(TrackKey(L"Run"), TrackKey(L"RUN"));
    EXPECT_EQ(Events_t({L"trk_change_key Run RUN"}), observer.Changes());
    EXPECT_EQ(L"RUN", db.trk_find(TrackKey(L"run"))->first.Name());
    // Erasing an unknown track returns false, whereas updating or renaming one throws.
    EXPECT_FALSE(db.trk_erase(TrackKey(L"Walk")));
    // observer is declared after db and is therefore destroyed first, so it has to be detached
    // before the test ends.
    db.broadcaster().Detach(&observer);
}

TEST(TrackTable, UpdatesMoveTheIndexEntryWithTheBox)
{
    Database_t db(Name_t(L"Trip"), 32);
    db.trk_insert(TrackKey(L"Run"), Along({At(0, 0), At(0, test::gcKm)}));
    Track_t moved = Along({At(10 * test::gcKm, 0), At(10 * test::gcKm, test::gcKm)});
    moved.Notes(L"moved north");
    // The key "run" finds the track, but the stored spelling "Run" stays, as the search below
    // shows.
    db.trk_update(TrackKey(L"run"), moved);
    // Both boxes sit half way along the line, 500 m from either point, so a track is found by the
    // line between its points. The old place is asked as well, because a move has to remove the
    // old index entry and not merely add one.
    const geo::Box_t south(At(100, test::gcKm / 2 + 100), At(-100, test::gcKm / 2 - 100));
    const geo::Box_t north(At(10 * test::gcKm + 100, test::gcKm / 2 + 100),
                           At(10 * test::gcKm - 100, test::gcKm / 2 - 100));
    EXPECT_TRUE(db.trk_find(south, Filter_t()).empty());
    EXPECT_EQ(std::set<std::wstring>({L"Run"}), Names(db.trk_find(north, Filter_t())));
    EXPECT_EQ(L"moved north", db.trk_begin()->second.Notes());
}

TEST(TrackTable, QueriesFollowTheDisplayLine)
{
    Database_t db(Name_t(L"Trip"), 32);
    // An L: north, then east.
    db.trk_insert(TrackKey(L"Ell"),
                  Along({At(0, 0), At(4 * test::gcKm, 0), At(4 * test::gcKm, 4 * test::gcKm)}));
    Track_t race = Along({At(-test::gcKm, 0)});
    race.StartingLine(Track_t::StartingLine_t(At(-2 * test::gcKm, 2 * test::gcKm),
                                              At(-2 * test::gcKm, 3 * test::gcKm)));
    race.Notes(L"Regatta");
    db.trk_insert(TrackKey(L"Race"), race);

    const auto box = [](int lat, int lon)
    { return geo::Box_t(At(lat + 100, lon + 100), At(lat - 100, lon - 100)); };
    // The second box lies within the rectangle around Ell but 2 km from both of its legs. The
    // third lies on the middle of Race's starting line and the fourth on its single point, so a
    // box search takes in both.
    const std::pair<geo::Box_t, std::set<std::wstring>> boxes[] = {
        {box(2 * test::gcKm, 0), {L"Ell"}},
        {box(2 * test::gcKm, 2 * test::gcKm), {}},
        {box(-2 * test::gcKm, 5 * test::gcKm / 2), {L"Race"}},
        {box(-test::gcKm, 0), {L"Race"}},
    };
    for (const auto& [query, expected] : boxes)
        EXPECT_EQ(expected, Names(db.trk_find(query, Filter_t())));

    const geo::Semidiff_t radius(test::Arc(300));
    // With a radius of 300 m, a centre 200 m beside the line matches and one 400 m away does not.
    // A centre 200 m past the end matches too, since the distance to the points counts as well as
    // that to the line.
    const std::pair<geo::Position_t, std::set<std::wstring>> circles[] = {
        {At(2 * test::gcKm, test::Arc(200)), {L"Ell"}},
        {At(2 * test::gcKm, test::Arc(400)), {}},
        // Near a point beyond the line's end.
        {At(4 * test::gcKm, 4 * test::gcKm + test::Arc(200)), {L"Ell"}},
        // The starting line plays no part.
        {At(-2 * test::gcKm, 5 * test::gcKm / 2), {}},
    };
    for (const auto& [centre, expected] : circles)
        EXPECT_EQ(expected, Names(db.trk_find(geo::Circle_t(centre, radius), Filter_t())));

    EXPECT_EQ(std::set<std::wstring>({L"Race"}), Names(db.trk_search_for(L"regatta", {})));
    EXPECT_EQ(std::set<std::wstring>({L"Ell", L"Race"}), Names(db.trk_search_for(L"", {})));
}

TEST(TrackTable, UndoAndRedoRestoreTheTracks)
{
    test::UndoHost_t host;
    Database_t& edit = host.db;
    edit.trk_insert(TrackKey(L"Run"), Along({At(0, 0), At(0, test::gcKm)}));
    edit.transaction_complete();
    edit.trk_update(TrackKey(L"Run"), Along({At(0, 0), At(0, 2 * test::gcKm)}));
    // The update and the rename share a transaction and are undone and redone together.
    edit.trk_change_key(TrackKey(L"Run"), TrackKey(L"Long run"));
    edit.transaction_complete();
    edit.trk_erase(TrackKey(L"Long run"));
    edit.transaction_complete();
    EXPECT_TRUE(edit.trk_empty());

    host.Undo();
    EXPECT_EQ(L"Long run", edit.trk_begin()->first.Name());
    host.Undo();
    ASSERT_EQ(1u, edit.trk_size());
    EXPECT_EQ(L"Run", edit.trk_begin()->first.Name());
    EXPECT_EQ(2u, edit.trk_begin()->second.size());
    // Both versions have two points, so the length is what tells them apart: about 1000 m before
    // the update and 2000 m after it. The tolerance is one percent.
    EXPECT_NEAR(1000.0, edit.trk_begin()->second.Length(), 10.0);
    host.Redo();
    EXPECT_NEAR(2000.0, edit.trk_find(TrackKey(L"Long run"))->second.Length(), 20.0);
    host.Undo();
    host.Undo();
    EXPECT_TRUE(edit.trk_empty());
}

TEST(TrackTable, ClearingTheJournalDeletesASonarFileNoTrackNames)
{
    const std::filesystem::path folder = test::OverlayWorkspace() / "SonarRecordings";
    std::filesystem::create_directories(folder);
    const std::filesystem::path shared = folder / "shared.rsd";
    const std::filesystem::path own = folder / "own.rsd";
    // The temporary stream closes at the end of the statement, so the file is complete and not
    // held open when the journal is cleared.
    std::ofstream(shared) << "sonar";
    std::ofstream(own) << "sonar";
    test::UndoHost_t host;
    Track_t first = Along({At(0, 0)});
    first.SonarFileName(win::WidePath(shared));
    // The copy carries the sonar file name along, so First and Second share one file.
    Track_t second = first;
    Track_t third = Along({At(0, 1)});
    third.SonarFileName(win::WidePath(own));
    host.db.trk_insert(TrackKey(L"First"), first);
    host.db.trk_insert(TrackKey(L"Second"), second);
    host.db.trk_insert(TrackKey(L"Third"), third);
    host.db.trk_erase(TrackKey(L"First"));
    host.db.trk_erase(TrackKey(L"Third"));
    host.db.transaction_complete();
    // Stored tracks count as users of a file, erased ones do not, even while the journal could
    // still bring them back: Third is in that state and its file is reported as unused.
    EXPECT_TRUE(host.db.SonarFileIsUsed(win::WidePath(shared)));
    EXPECT_FALSE(host.db.SonarFileIsUsed(win::WidePath(own)));

    // Without the journal no undo can restore First or Third. The file of Third then belongs to no
    // track and is deleted, while the shared one is kept for Second.
    host.undo.clear();
    EXPECT_TRUE(std::filesystem::exists(shared));
    EXPECT_FALSE(std::filesystem::exists(own));
}

TEST(TrackTable, NewAndUniqueKeys)
{
    Database_t first(Name_t(L"One"), 32);
    Database_t second(Name_t(L"Two"), 32);
    TrackId_t key = TrackKey(L"");
    first.trk_unique_key(key);
    EXPECT_EQ(L"1", key.Name());
    second.trk_insert(TrackKey(L"Track"), Track_t());
    TrackId_t track = TrackKey(L"Track");
    Database_t::GloballyUniqueTrkKey(track, {&first, &second});
    EXPECT_EQ(L"Track 001", track.Name());
    // The number has to be free in both databases. With "track 001" in the first and "Track" in
    // the second, the next free name is "Track 002".
    first.trk_insert(TrackKey(L"track 001"), Track_t());
    track = TrackKey(L"Track");
    Database_t::GloballyUniqueTrkKey(track, {&first, &second});
    EXPECT_EQ(L"Track 002", track.Name());
    // Three digits are the least width, not a limit: 1234 is written in full.
    EXPECT_EQ(L"Track 1234", NumberedTrkKey(TrackKey(L"Track"), 1234).Name());
    EXPECT_EQ(L"Free", second.trk_unique_key(L"Free").Name());
}

// Numbering goes on where it stopped, yet a name freed by an erase, a bulk erase, a rename
// or an undo comes back as a probe from 1 would give it.
TEST(TrackTable, RepeatedNumberingGivesTheKeysOfAFullProbe)
{
    // eAdd asks for a unique name and stores a track under it; eInsert stores the given name as it
    // stands.
    enum Op_t
    {
        eAdd,
        eInsert,
        eErase,
        eBulkErase,
        eRename,
        eUndo
    };
    // For eAdd, result is the name expected, for eRename the new name to give. The other steps
    // leave it unused.
    struct Step_t
    {
        Op_t op;
        const wchar_t* name;
        const wchar_t* result;
    };
    // Erasing 002 frees it, so the next names are 002 and then 004. Renaming "Track 001" frees
    // 001. "Track 0005" has four digits and is a different name from "Track 005", so 005 is still
    // given out. The bulk erase frees 003, after which numbering goes on at 006, and undoing that
    // add makes 006 come again.
    const Step_t steps[] = {
        {eInsert, L"Track 001", L""},
        {eAdd, L"Track", L"Track"},
        {eAdd, L"track", L"track 002"},
        {eAdd, L"Track", L"Track 003"},
        {eErase, L"TRACK 002", L""},
        {eAdd, L"Track", L"Track 002"},
        {eAdd, L"Track", L"Track 004"},
        {eRename, L"Track 001", L"Lap"},
        {eAdd, L"TRACK", L"TRACK 001"},
        {eInsert, L"Track 0005", L""},
        {eAdd, L"Track", L"Track 005"},
        {eBulkErase, L"Track 003", L""},
        {eAdd, L"Track", L"Track 003"},
        {eAdd, L"Track", L"Track 006"},
        {eUndo, L"", L""},
        {eAdd, L"Track", L"Track 006"},
        {eAdd, L"Lap", L"Lap 001"},
    };
    test::UndoHost_t host;
    Database_t& db = host.db;
    for (const Step_t& step : steps)
    {
        SCOPED_TRACE(std::wstring(step.name) + L" " + step.result);
        const TrackId_t key = TrackKey(step.name);
        switch (step.op)
        {
        case eAdd:
            // trk_unique_key stores nothing, so calling it twice in a row gives the same name both
            // times.
            EXPECT_EQ(step.result, db.trk_unique_key(step.name).Name());
            db.trk_insert(db.trk_unique_key(step.name), Track_t());
            break;
        case eInsert:
            db.trk_insert(key, Track_t());
            break;
        case eErase:
            EXPECT_TRUE(db.trk_erase(key));
            break;
        case eBulkErase:
            db.bulk_erase({}, {}, {key}, {}, {});
            break;
        case eRename:
            db.trk_change_key(key, TrackKey(step.result));
            break;
        case eUndo:
            // The step before was closed as its own transaction, so this removes just the track
            // added there.
            host.Undo();
            break;
        }
        db.transaction_complete();
    }
}

TEST(TrackTable, DeviceInformationIsStampedOnEveryTrack)
{
    test::UndoHost_t host;
    host.db.trk_insert(TrackKey(L"A"), Track_t());
    host.db.trk_insert(TrackKey(L"B"), Track_t());
    host.db.transaction_complete();
    // The leading space and the version in brackets are dropped from the device name, which leaves
    // "Unit 12". The part number is stored unchanged.
    AddDeviceInfoToTracksInDb(host.db, std::wstring(L" Unit 12 (Version 3.10)"),
                              std::wstring(L"006-B1234-00"));
    host.db.transaction_complete();
    for (auto entry = host.db.trk_begin(); entry != host.db.trk_end(); ++entry)
    {
        EXPECT_EQ(L"Unit 12", entry->second.RecordingDevName().Value());
        EXPECT_EQ(L"006-B1234-00", entry->second.RecordingDevPartNumber().Value());
    }
    // Empty arguments are no reason to skip a track: they replace the stamped name, which is
    // unknown afterwards.
    AddDeviceInfoToTracksInDb(host.db, {}, {});
    EXPECT_FALSE(host.db.trk_begin()->second.RecordingDevName().IsKnown());
    host.db.transaction_complete();
    // The first undo brings the stamp back and the second removes it, which returns the tracks to
    // the state before any stamping. The redo then stamps them again.
    host.Undo();
    host.Undo();
    EXPECT_FALSE(host.db.trk_begin()->second.RecordingDevName().IsKnown());
    host.Redo();
    EXPECT_EQ(L"Unit 12", host.db.trk_begin()->second.RecordingDevName().Value());
}
} // namespace
} // namespace odb
