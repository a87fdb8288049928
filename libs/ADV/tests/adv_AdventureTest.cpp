// The adventure model: its constructors, package paths, main track, author id, copies and
// the unsaved-changes flag around saving.
#include "ADV/adv_Adventure.h"
#include "ADV/adv_AdventureRecipe.h"
#include "ADV/adv_AdventureSummary.h"
#include "ADV/adv_Exception.h"
#include "ADV/adv_WaypointOrder.h"
#include "ADV/tests/adv_PackageTestSupport.h"
#include "GLO/glo_SmartPtr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace
{
using namespace adv::test;

TEST(AdventureModel, OneRootEndingInOneSlashAndThePathsBelowIt)
{
    const struct
    {
        std::wstring folder;
        // Doubled slashes are reduced, backslashes turned and a missing last slash added, so the
        // other paths can be formed by simply appending to the root.
        std::wstring root;
    } cases[] = {
        {L"/data/trip.adb", L"/data/trip.adb/"},
        {L"/data/trip.adb/", L"/data/trip.adb/"},
        {L"/data//trip.adb//", L"/data/trip.adb/"},
        {L"\\data\\trip.adb", L"/data/trip.adb/"},
    };
    for (const auto& c : cases)
    {
        adv::Adventure_t adventure("abc", c.folder);
        EXPECT_EQ(adventure.RootFolderPath(), c.root) << c.folder;
        // Setting the paths again gives the same root but moves the photos folder: after
        // construction from an id and a folder it is the shared photos cache, and this call puts
        // it below the root.
        adventure.InitializePaths(c.folder);
        EXPECT_EQ(adventure.RootFolderPath(), c.root);
        EXPECT_EQ(adventure.PhotosFolderPath(), c.root + L"Photos/");
        EXPECT_EQ(adventure.AdvFilePath(), c.root + L"metadata.adv");
        EXPECT_EQ(adventure.DatabaseFilePath(), c.root + L"data.odb");
        EXPECT_EQ(adventure.PublishFolderPath(), c.root + L"Publish/");
        adventure.SetPhotosPathForBulkImport();
        // The steps upwards stay in the text unresolved. For "/data/trip.adb/" the path leads to
        // "/photos-cache/", two levels above the package.
        EXPECT_EQ(adventure.PhotosFolderPath(), c.root + L"../../photos-cache/");
    }
}

TEST(AdventureModel, IdAndFolderTouchNothingAndRecordNothing)
{
    const PackageFolder_t package;
    adv::Adventure_t adventure("bulk-1", package.Root());
    // Neither the test's package helper nor the constructor has made the folder.
    EXPECT_FALSE(std::filesystem::exists(package.Scratch().Path("package.adb")));
    EXPECT_EQ(adventure.Id(), "bulk-1");
    EXPECT_EQ(adventure.PhotosFolderPath(), package.Root() + L"../../photos-cache/");
    EXPECT_EQ(adventure.PublishedState(), adv::PublishedState_t::Created);
    // This way of construction starts with a known server state, whereas an adventure made from a
    // track has none.
    ASSERT_TRUE(adventure.ServerState().IsKnown());
    EXPECT_EQ(adventure.ServerState().Value(), adv::ServerState_t::Draft);
    EXPECT_FALSE(adventure.Dirty());
    EXPECT_EQ(adventure.Difficulty(), 1u);

    // Journaling is off: nothing is recorded, and Undo plays nothing back.
    adventure.Database().trk_insert(TrackKey(L"T"), EquatorTrack(2, 10));
    adventure.Database().transaction_complete();
    EXPECT_TRUE(adventure.IsUndoEmpty());
    adventure.Undo();
    // The inserted track is still there, so the undo removed nothing although a transaction had
    // been completed.
    EXPECT_EQ(adventure.Database().trk_size(), 1u);
    EXPECT_TRUE(adventure.IsRedoEmpty());
}

TEST(AdventureModel, FromATrackInTheBundleFolderOfItsId)
{
    // Has to come before construction, because the constructor forms the root folder from the
    // version folder and the id.
    UseTestVersionFolder();
    const odb::Track_t track = EquatorTrack(3, 100);
    const adv::Adventure_t adventure(TrackKey(L"Morning"), track, L"Unit 7", "trip-1");
    EXPECT_EQ(adventure.RootFolderPath(), TestVersionFolder() + L"Adventures/trip-1.adb/");
    EXPECT_EQ(adventure.Id(), "trip-1");
    EXPECT_EQ(adventure.DeviceName(), L"Unit 7");
    EXPECT_EQ(adventure.MainTrackId(), TrackKey(L"Morning"));
    EXPECT_TRUE(adventure.HasMainTrack());
    // Unlike an adventure made from an id and a folder, one made from a track counts as unsaved
    // from the start.
    EXPECT_TRUE(adventure.Dirty());
    EXPECT_EQ(adventure.PublishedState(), adv::PublishedState_t::Created);
    EXPECT_FALSE(adventure.ServerState().IsKnown());
    // Three points 100 m apart have two gaps between them, hence 200 m.
    EXPECT_EQ(adventure.Length(), 200u);
    ASSERT_TRUE(adventure.BoundingBox().IsKnown());
    EXPECT_FALSE(adventure.BoundingBox().Value().IsEmpty());
    // The stored copy has a segment file name of its own.
    const auto stored = adventure.Database().trk_find(TrackKey(L"Morning"));
    ASSERT_NE(stored, adventure.Database().trk_end());
    EXPECT_NE(stored->second.SegmentFileId(), track.SegmentFileId());
}

TEST(AdventureModel, FromASearchResultWithoutTouchingTheDisk)
{
    UseTestVersionFolder();
    // The difficulty of 0 is deliberate and checked below. The author is given in lower case to
    // show that the id is changed while the display name is kept.
    const adv::AdventureSummary_t summary(
        "srv-42", L"Ridge", L"Up and down", L"Hiking", 0, 1234, glo::TimeSpan_t(600),
        geo::Box_t(At(0, 0), At(10, 10)), At(5, 5), L"ann.b", L"Ann", 4.5f, 7,
        glo::Time_t(1372928703), L"https://example.invalid/preview", L"https://example.invalid/a/",
        L"cover.jpg");
    const adv::Adventure_t adventure(summary);
    EXPECT_EQ(adventure.Id(), "srv-42");
    // The id of the search result serves as both the local id and the server id.
    EXPECT_EQ(adventure.ServerId(), "srv-42");
    EXPECT_TRUE(adventure.IsPublished());
    EXPECT_EQ(adventure.PublishedState(), adv::PublishedState_t::SearchResult);
    EXPECT_FALSE(adventure.ServerState().IsKnown());
    EXPECT_EQ(adventure.RootFolderPath(), TestVersionFolder() + L"Adventures/srv-42.adb/");
    EXPECT_EQ(adventure.WebPreviewUrl(), L"https://example.invalid/preview");
    EXPECT_EQ(adventure.BaseUrl(), L"https://example.invalid/a/");
    EXPECT_EQ(adventure.CoverArtImageName(), L"cover.jpg");
    EXPECT_TRUE(adventure.DatePosted().Equal(glo::Time_t(1372928703)));
    EXPECT_EQ(adventure.AuthorId(), L"ANN.B");
    EXPECT_EQ(adventure.AuthorDisplayName(), L"Ann");
    EXPECT_TRUE(adventure.OverallRating().Equal(4.5f));
    EXPECT_EQ(adventure.RatingsCount(), 7u);
    EXPECT_EQ(adventure.Title(), L"Ridge");
    EXPECT_EQ(adventure.Description(), L"Up and down");
    EXPECT_EQ(adventure.Type(), L"Hiking");
    // A difficulty of 0 could never be written: it is taken as 1.
    EXPECT_EQ(adventure.Difficulty(), 1u);
    EXPECT_FALSE(adventure.Dirty());
    EXPECT_TRUE(adventure.Database().empty());

    for (const std::string id : {"../x", "", "a/b"})
        try
        {
            // The braces matter: with round brackets this line would declare a function with a
            // parameter called id, and nothing would be constructed.
            const adv::Adventure_t refused{adv::AdventureSummary_t(id)};
            ADD_FAILURE() << id;
        }
        catch (const adv::FailedRead_t& e)
        {
            // The search includes the line break and the indentation, so the layout of the message
            // is checked along with its words.
            EXPECT_NE(e.Reason().find(L"\n    Reason: Invalid adventure id"), std::wstring::npos)
                << id;
        }
}

TEST(AdventureModel, UnsafeIdsAreRefusedBeforeAnyPathIsFormed)
{
    UseTestVersionFolder();
    // Built once outside the loop, so the exceptions below can only come from constructing the
    // adventure.
    const adv::AdventureRecipe_t recipe(*DatabaseOfTracks({L"T"}), TrackKey(L"T"));
    for (const std::string id : {"../x", "", "..", "a/b", "a\\b"})
    {
        try
        {
            adv::Adventure_t(TrackKey(L"T"), EquatorTrack(2, 10), L"", id);
            ADD_FAILURE() << id;
        }
        catch (const adv::FailedWrite_t& e)
        {
            // A bad id is reported as a failed write here and as a failed read for a search
            // result, so callers have to catch the type that belongs to the constructor they use.
            EXPECT_NE(e.Reason().find(L"Invalid adventure id"), std::wstring::npos) << id;
        }
        EXPECT_THROW(adv::Adventure_t(recipe, id), adv::FailedWrite_t) << id;
    }
}

TEST(AdventureModel, FromARecipeThePackageIsWrittenBeforeTheItemsComeIn)
{
    WithPackageRoot(
        [](const win::test::ScratchFolder_t& workspace)
        {
            // A is inserted second and chosen explicitly, so neither the order of insertion nor B
            // can explain the main track found below.
            auto database = DatabaseOfTracks({L"B", L"A"});
            odb::Waypoint_t photo = WaypointAt(At(0, 100));
            // The photo refers to a real file in the scratch folder, outside the package that is
            // about to be made.
            photo.PhotoPath(workspace.Write("camera/p.jpg", "jpeg"));
            database->wpt_insert(WaypointKey(L"P", odb::WaypointType_t::GeotaggedPhoto), photo);
            database->wpt_insert(WaypointKey(L"W"), WaypointAt(At(0, 200)));
            const adv::AdventureRecipe_t recipe(*database, TrackKey(L"A"));

            const adv::Adventure_t adventure(recipe, "recipe-1");
            const std::wstring root = workspace.W() + L"Database/1.0/Adventures/recipe-1.adb/";
            EXPECT_EQ(adventure.RootFolderPath(), root);
            EXPECT_TRUE(std::filesystem::is_regular_file(glo::Utf8(adventure.AdvFilePath())));
            // The database file was written while it was still empty.
            const adv::Adventure_t onDisk(root);
            EXPECT_EQ(onDisk.Database().trk_size(), 0u);
            // The metadata already names the main track although the database file holds no tracks
            // yet, and reading keeps that name instead of dropping it.
            EXPECT_EQ(onDisk.MainTrackId(), TrackKey(L"A"));

            EXPECT_EQ(adventure.Database().trk_size(), 2u);
            EXPECT_EQ(adventure.Database().wpt_size(), 2u);
            EXPECT_EQ(adventure.MainTrackId(), TrackKey(L"A"));
            // The recipe names no cover photo. The only photo among its items has been chosen.
            ASSERT_TRUE(adventure.CoverPhotoId().IsKnown());
            EXPECT_EQ(adventure.CoverPhotoId().Value(), WaypointKey(L"P"));
            std::vector<std::pair<std::uint32_t, std::wstring>> order;
            // Walks the order by its numbers. P lies 100 m along the equator and gets 0, W lies at
            // 200 m and gets 99, so the numbers are not simply the positions given above.
            for (const adv::WaypointOrderItem_t& item :
                 adventure.WaypointOrder().get<adv::WaypointOrderByIndexTag_t>())
                order.emplace_back(item.mOrder, item.mWptId.Name());
            EXPECT_EQ(order,
                      (std::vector<std::pair<std::uint32_t, std::wstring>>{{0, L"P"}, {99, L"W"}}));
            ASSERT_TRUE(adventure.ServerState().IsKnown());
            EXPECT_EQ(adventure.ServerState().Value(), adv::ServerState_t::Draft);
            // The items came in after the package had been written, so the files are behind and
            // another save is needed.
            EXPECT_TRUE(adventure.Dirty());
        });
}

TEST(AdventureModel, AuthorIdIsHeldInUpperCaseAndAnnouncedOnlyWhenItChanges)
{
    const struct
    {
        std::wstring given;
        std::wstring stored;
        // Tells whether the step changes the stored form. The steps share one adventure, and the
        // new id is put into upper case before it is compared, so "aNn.b" after "ANN.B" is no
        // change.
        bool announced;
    } steps[] = {
        {L"ann.b", L"ANN.B", true},
        {L"ANN.B", L"ANN.B", false},
        {L"aNn.b", L"ANN.B", false},
        // One character for one: «ß» has no upper case of its own.
        {L"stra\u00dfe-\u00e9", L"STRA\u00dfE-\u00c9", true},
        {L"", L"", true},
    };
    adv::Adventure_t adventure("abc", L"/data/abc.adb");
    NoticeRecorder_t observer;
    adventure.Attach(observer);
    // An observer of the database alone does not hear the adventure's own notices.
    odb::StdObserver_t databaseObserver;
    // The same call accepts an observer of the database alone, which has to be detached separately
    // at the end.
    adventure.Attach(databaseObserver);
    for (const auto& step : steps)
    {
        // Emptied so that the list shows this step only. The last step expects a notice as well,
        // because clearing an id that was set is a change.
        observer.mKinds.clear();
        adventure.AuthorId(step.given);
        EXPECT_EQ(adventure.AuthorId(), step.stored);
        EXPECT_EQ(observer.mKinds,
                  step.announced ? std::vector<adv::MetadataType_t>{adv::MetadataType_t::Author}
                                 : std::vector<adv::MetadataType_t>{});
    }
    adventure.Detach(observer);
    adventure.Detach(databaseObserver);
}

TEST(AdventureModel, ATakenTrackKeyGivesANumberedVariantAndKeepsTheStoredTrack)
{
    adv::Adventure_t adventure("abc", L"/data/abc.adb");
    // Track names are compared without regard to case, so "loop" below meets a taken key. It is
    // stored as "loop 001", keeping its own spelling.
    adventure.AddTrack(TrackKey(L"Loop"), EquatorTrack(2, 10));
    adventure.AddTrack(TrackKey(L"loop"), EquatorTrack(5, 10));
    ASSERT_EQ(adventure.Database().trk_size(), 2u);
    const auto first = adventure.Database().trk_find(TrackKey(L"Loop"));
    ASSERT_NE(first, adventure.Database().trk_end());
    // Still the two points of the first track: the second one with its five points did not
    // overwrite it.
    EXPECT_EQ(first->second.size(), 2u);
    // Tracks are kept in the order of their names, so the variant follows "Loop". The size checked
    // above makes stepping forward by one valid.
    const auto second = std::next(adventure.Database().trk_begin(), 1);
    EXPECT_EQ(second->first.Name(), L"loop 001");
    EXPECT_EQ(second->second.size(), 5u);
}

// A package folder holding the tracks and a metadata document naming the main track.
std::wstring PackageOf(const PackageFolder_t& package, const std::vector<std::wstring>& tracks,
                       const std::string& mainTrack)
{
    package.Write("metadata.adv", MinimalDocument("g1", "N", mainTrack));
    // The side file goes next to the metadata under the name the adventure expects, so the
    // returned root can be opened like a saved package.
    WriteDatabaseFile(*DatabaseOfTracks(tracks), package.Path("data.odb"));
    return package.Root();
}

TEST(AdventureModel, TheMainTrackIsChosenOnlyWhereOneCanBeTold)
{
    const struct
    {
        std::vector<std::wstring> tracks;
        // The main track as the metadata document names it, which may not exist in the database. A
        // single track then takes its place, and the adventure becomes unsaved because its
        // document no longer agrees.
        std::string named;
        // With two tracks and an unknown name there is no way to choose, so "Other" is kept as the
        // id while no main track is reported. The same holds for an empty database, and neither
        // case makes the adventure unsaved.
        std::wstring mainTrack;
        bool hasMainTrack;
        bool dirty;
    } cases[] = {
        {{L"Only"}, "Other", L"Only", true, true},
        {{L"A", L"B"}, "Other", L"Other", false, false},
        {{L"A", L"B"}, "B", L"B", true, false},
        {{}, "Other", L"Other", false, false},
    };
    for (const auto& c : cases)
    {
        const PackageFolder_t package;
        const adv::Adventure_t adventure(PackageOf(package, c.tracks, c.named));
        EXPECT_EQ(adventure.MainTrackId().Name(), c.mainTrack) << c.named;
        EXPECT_EQ(adventure.HasMainTrack(), c.hasMainTrack) << c.named;
        EXPECT_EQ(adventure.Dirty(), c.dirty) << c.named;
        EXPECT_EQ(adventure.PublishedState(), adv::PublishedState_t::Stored);
        // The helper's tracks are 200 m long. Without a main track the length is 0 even when the
        // database holds other tracks.
        EXPECT_EQ(adventure.Length(), c.hasMainTrack ? 200u : 0u);
    }
}

TEST(AdventureModel, ABareMetadataFileGivesAnUnsavedAdventureWithoutPackage)
{
    const PackageFolder_t package;
    const std::wstring file = package.Write("copied.adv", MinimalDocument("g7", "Copied"));
    // The constructor takes the path of a single file as well as that of a package folder. Given a
    // file it keeps only that path, and the paths derived from a root stay empty.
    const adv::Adventure_t adventure(file);
    EXPECT_EQ(adventure.AdvFilePath(), file);
    EXPECT_EQ(adventure.RootFolderPath(), L"");
    EXPECT_EQ(adventure.PhotosFolderPath(), L"");
    EXPECT_EQ(adventure.DatabaseFilePath(), L"");
    EXPECT_EQ(adventure.PublishFolderPath(), L"");
    EXPECT_TRUE(adventure.Database().empty());
    // Reading would normally leave an adventure saved, but this one has no package of its own yet.
    EXPECT_TRUE(adventure.Dirty());
    EXPECT_EQ(adventure.Id(), "g7");
    EXPECT_EQ(adventure.Title(), L"Copied");
}

TEST(AdventureModel, ACopyHasItsOwnJournalsNoObserversAndTheSamePackage)
{
    const PackageFolder_t package;
    adv::Adventure_t original(PackageOf(package, {L"A"}, "A"));
    original.Database().wpt_insert(WaypointKey(L"W"), WaypointAt(At(0, 50)));
    // Completing the transaction gives the original something to undo. Without that, the empty
    // journal of the copy would prove nothing.
    original.Database().transaction_complete();
    // Set explicitly so that the check on the copy shows that the flag is carried over.
    original.Dirty(true);
    NoticeRecorder_t observer;
    original.Attach(observer);

    const glo::SmartPtr_t<adv::Adventure_t> copy(new adv::Adventure_t(original));
    EXPECT_EQ(copy->RootFolderPath(), original.RootFolderPath());
    EXPECT_EQ(copy->DatabaseFilePath(), original.DatabaseFilePath());
    EXPECT_EQ(copy->Id(), "g1");
    EXPECT_EQ(copy->Database().trk_size(), 1u);
    EXPECT_EQ(copy->Database().wpt_size(), 1u);
    EXPECT_EQ(copy->Length(), original.Length());
    EXPECT_TRUE(copy->Dirty());
    EXPECT_FALSE(original.IsUndoEmpty());
    EXPECT_TRUE(copy->IsUndoEmpty());
    EXPECT_TRUE(copy->IsRedoEmpty());

    // A change on the copy must not reach the observer attached to the original.
    copy->AuthorId(L"someone");
    EXPECT_TRUE(observer.mKinds.empty());
    // The copy's database records into the copy's own journal.
    copy->Database().wpt_insert(WaypointKey(L"X"), WaypointAt(At(0, 60)));
    copy->Database().transaction_complete();
    EXPECT_FALSE(copy->IsUndoEmpty());
    EXPECT_EQ(original.Database().wpt_size(), 1u);
    // Only X is taken back, from 2 waypoints to 1. W came over with the copied database and has no
    // entry in the copy's journal, so the copy cannot undo it.
    copy->Undo();
    EXPECT_EQ(copy->Database().wpt_size(), 1u);
    EXPECT_FALSE(copy->IsRedoEmpty());
    copy->Redo();
    EXPECT_EQ(copy->Database().wpt_size(), 2u);
    original.Detach(observer);
}

TEST(AdventureModel, AFailingWriteLeavesTheAdventureUnsaved)
{
    const PackageFolder_t package;
    adv::Adventure_t adventure(PackageOf(package, {L"A"}, "A"));
    adventure.Dirty(true);
    // A file in the way of the database's side folder fails the database file.
    adventure.AddTrack(TrackKey(L"New"), EquatorTrack(5, 10));
    // The folder has to be removed before a plain file can take its name.
    std::filesystem::remove_all(package.Scratch().Path("package.adb/TrackSegments"));
    package.Write("TrackSegments", "in the way");
    // The flag may be cleared only after the complete write. If it were cleared earlier, the
    // failure would leave changes in memory that no longer count as unsaved.
    EXPECT_THROW(adventure.Write(), adv::FailedWrite_t);
    EXPECT_TRUE(adventure.Dirty());
    // With the obstacle gone, the same adventure can be written again without any repair, and only
    // now does it count as saved.
    std::filesystem::remove(package.Scratch().Path("package.adb/TrackSegments"));
    adventure.Write();
    EXPECT_FALSE(adventure.Dirty());
}

TEST(AdventureModel, TrackPropertiesComeFromTheMainTrackAlone)
{
    const struct
    {
        // Seconds between the two points and so the whole duration of the track. Durations are
        // capped at 99999999 s: 100000000 is reduced by one, 99999999 stays as it is.
        int step;
        double duration;
    } cases[] = {{100000000, 99999999}, {99999999, 99999999}, {60, 60}};
    for (const auto& c : cases)
    {
        adv::Adventure_t adventure("abc", L"/data/abc.adb");
        adventure.Database().trk_insert(
            TrackKey(L"T"), TrackThrough({At(0, 0), At(0, 1000)}, glo::Time_t(1000), c.step));
        // Choosing the main track computes duration, length and start position from it.
        adventure.MainTrackId(TrackKey(L"T"));
        ASSERT_TRUE(adventure.Duration().IsKnown());
        EXPECT_EQ(adventure.Duration().Value().Seconds(), c.duration);
        EXPECT_EQ(adventure.Length(), 1000u);
        EXPECT_EQ(adventure.StartPosition(), At(0, 0));
    }

    // Without its main track the figures are cleared and the start position stays.
    adv::Adventure_t adventure("abc", L"/data/abc.adb");
    adventure.Database().trk_insert(TrackKey(L"T"), EquatorTrack(3, 100));
    adventure.MainTrackId(TrackKey(L"T"));
    adventure.MainTrackId(TrackKey(L"Gone"));
    EXPECT_EQ(adventure.Length(), 0u);
    EXPECT_FALSE(adventure.Duration().IsKnown());
    EXPECT_EQ(adventure.StartPosition(), At(0, 0));
    EXPECT_TRUE(adventure.WaypointOrder().empty());

    // A track from a damaged file that winds round the earth beyond 32 bits of metres.
    std::vector<geo::Position_t> antipodes;
    // The points alternate between two opposite places on the equator, so each gap is half the way
    // round the earth, about 20 million metres. The 219 gaps make about 4.38 thousand million
    // metres, just above the 4294967296 needed.
    for (int i = 0; i < 220; ++i)
        antipodes.push_back(
            AtSemicircles(0, i % 2 == 0 ? 0 : std::numeric_limits<std::int32_t>::min()));
    const odb::Track_t winding = TrackThrough(antipodes);
    // Makes sure that the track really exceeds the range, or the next check would not test the
    // limit.
    ASSERT_GT(winding.Length(), 4294967296.0);
    adventure.Database().trk_insert(TrackKey(L"Far"), winding);
    adventure.MainTrackId(TrackKey(L"Far"));
    // The length stops at the largest 32-bit value. Converting a floating-point number beyond that
    // range directly would be undefined in C++.
    EXPECT_EQ(adventure.Length(), 4294967295u);
}

TEST(AdventureModel, DistancesAndTimesOnTheMainTrack)
{
    adv::Adventure_t adventure("abc", L"/data/abc.adb");
    // The first track inserted becomes the main track; the one chosen next has 10 s and 100 m
    // between points.
    adventure.Database().trk_insert(TrackKey(L"Other"), EquatorTrack(3, 1000));
    adventure.Database().trk_insert(
        TrackKey(L"Main"),
        TrackThrough({At(0, 0), At(0, 100), At(0, 200), At(0, 300)}, glo::Time_t(1000)));
    adventure.MainTrackId(TrackKey(L"Main"));
    // Fifteen seconds lie between the points at 10 s and 20 s. The answer is the 100 m of the
    // earlier point, not 150 m in between.
    const glo::Optional_t<double> metres =
        adventure.FindDistanceIntoMainTrackByTime(glo::TimeSpan_t(15));
    ASSERT_TRUE(metres.IsKnown());
    EXPECT_NEAR(metres.Value(), 100, 0.1);
    // The other direction does interpolate: 150 m lies halfway between 100 m and 200 m, which
    // gives 15 s, halfway between 10 s and 20 s.
    const glo::Optional_t<glo::TimeSpan_t> time = adventure.FindTimeIntoMainTrackByDistance(150);
    ASSERT_TRUE(time.IsKnown());
    EXPECT_NEAR(time.Value().Seconds(), 15, 0.1);
    EXPECT_EQ(adventure.FindDistanceIntoMainTrack(WaypointAt(At(0, 300))), 200u);
}
} // namespace
