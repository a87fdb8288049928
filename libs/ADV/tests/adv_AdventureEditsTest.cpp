// Editing an adventure's items: the line each missing item writes, renames, routes routed
// again when their waypoint moves, the main track, photos updated and databases merged in.
#include "ADV/adv_Actions.h"
#include "ADV/adv_Adventure.h"
#include "ADV/adv_Exception.h"
#include "ADV/tests/adv_ItemTestSupport.h"
#include "ADV/tests/adv_PackageTestSupport.h"
#include "ODB/core/odb_Key.h"
#include "TDB/tdb_ProductDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{
using namespace adv::test;
namespace fs = std::filesystem;
using Type = odb::WaypointType_t;

// A fixture object is built anew for each test, so every test starts with its own scratch folder
// and an adventure packaged inside it, and nothing edited in one test reaches the next.
class AdventureEdits : public ::testing::Test
{
protected:
    // Has to stay declared before mAdventure: members are initialised in the order of declaration,
    // and the adventure's initialiser is handed this folder. Destruction runs the other way, so
    // the adventure is gone before its folder object is.
    win::test::ScratchFolder_t mFolder;
    std::unique_ptr<adv::Adventure_t> mAdventure = PackagedAdventure(mFolder);
    // Goes through mAdventure on each call, so it follows when a test puts another adventure in
    // its place. A reference kept from an earlier call would then dangle.
    odb::Database_t& Db() { return mAdventure->Database(); }
};

// Each row of the table runs one edit on an item that was never inserted. All rows share one
// adventure, so anything a row left behind would also fail the emptiness check of the rows after
// it.
TEST_F(AdventureEdits, AMissingItemWritesItsOneLineAndChangesNothing)
{
    using Edit = std::function<void(adv::Adventure_t&)>;
    const odb::WaypointId_t w = WaypointKey(L"W");
    const odb::TrackId_t t = TrackKey(L"T");
    const odb::KmlOverlayDataId_t k = odb::test::K(L"K");
    const odb::JnxOverlayDataId_t j = odb::test::J(L"J");
    // Stays empty; UpdateRoute has to be given a database next to the route.
    const odb::Database_t source(odb::Name_t(L"S"), 32);
    const struct
    {
        // Holds only the part of the logged line that differs between cases. The common beginning
        // and the line end are added where the log is searched.
        const char* line;
        Edit edit;
    } cases[] = {
        {"remove nonexistant waypoint", [&](auto& a) { a.RemoveWaypoint(w); }},
        {"rename nonexistant waypoint", [&](auto& a) { a.RenameWaypoint(w, WaypointKey(L"X")); }},
        {"update nonexistant waypoint",
         [&](auto& a) { a.UpdateWaypoint(w, WaypointAt(At(0, 0))); }},
        {"update nonexistant route",
         [&](auto& a)
         {
             odb::RouteId_t r = RouteKey(L"R");
             a.UpdateRoute(r, odb::Route_t(), source);
         }},
        {"remove nonexistant photo waypoint", [](auto& a) { a.RemovePhoto(L"P"); }},
        {"rename nonexistant photo waypoint", [](auto& a) { a.RenamePhoto(L"P", L"Q"); }},
        {"update nonexistant photo waypoint", [](auto& a) { a.UpdatePhoto(L"P", L"/x.jpg", L""); }},
        {"remove nonexistant annotation waypoint", [](auto& a) { a.RemoveAnnotation(L"A"); }},
        {"rename nonexistant annotation waypoint", [](auto& a) { a.RenameAnnotation(L"A", L"B"); }},
        {"update nonexistant annotation waypoint", [](auto& a) { a.UpdateAnnotation(L"A", L""); }},
        {"remove nonexistant video waypoint", [](auto& a) { a.RemoveVideo(L"V"); }},
        {"rename nonexistant video waypoint", [](auto& a) { a.RenameVideo(L"V", L"U"); }},
        {"update nonexistant video waypoint", [](auto& a) { a.UpdateVideo(L"V", L"u", L""); }},
        {"remove nonexistant track", [&](auto& a) { a.RemoveTrack(t); }},
        {"rename nonexistant track", [&](auto& a) { a.RenameTrack(t, TrackKey(L"U")); }},
        {"update nonexistant track", [&](auto& a) { a.UpdateTrack(t, EquatorTrack(2, 10)); }},
        {"remove nonexistant route", [](auto& a) { a.RemoveRoute(RouteKey(L"R")); }},
        {"rename nonexistant route",
         [](auto& a)
         {
             odb::RouteId_t to = RouteKey(L"S");
             a.RenameRoute(RouteKey(L"R"), to);
         }},
        {"remove nonexistant kml overlay", [&](auto& a) { a.RemoveKmlOverlayData(k); }},
        {"rename nonexistant kml overlay",
         [&](auto& a) { a.RenameKmlOverlayData(k, odb::test::K(L"L")); }},
        {"update nonexistant kml overlay",
         [&](auto& a) { a.UpdateKmlOverlayData(k, odb::KmlOverlayData_t()); }},
        {"remove nonexistant corvaine imagery", [&](auto& a) { a.RemoveJnxOverlayData(j); }},
        {"rename nonexistant corvaine imagery",
         [&](auto& a) { a.RenameJnxOverlayData(j, odb::test::J(L"I")); }},
        {"update nonexistant corvaine imagery",
         [&](auto& a) { a.UpdateJnxOverlayData(j, odb::JnxOverlayData_t()); }},
    };
    // The main track is another one: removing a missing track is not refused for it.
    mAdventure->MainTrackId(TrackKey(L"Main"));
    for (const auto& c : cases)
    {
        // Made before the edit runs, so that the line the edit writes falls into the tail that is
        // counted afterwards.
        const LogTail_t log;
        EXPECT_NO_THROW(c.edit(*mAdventure)) << c.line;
        EXPECT_TRUE(Db().empty()) << c.line;
        // The text can be looked for only while the debug server is on. The two checks above, that
        // nothing is thrown and nothing is stored, hold in either case.
        if (win::DebugServer().Enabled())
        {
            // The whole line is compared letter for letter, for example "Log: Error: Attempted to
            // remove nonexistant track" and its line end, so a change to a message needs the same
            // change in the table. A count of exactly one also catches an edit that reports twice.
            EXPECT_EQ(log.Count(std::string("Log: Error: Attempted to ") + c.line + "\n"), 1u)
                << c.line;
        }
    }
}

// The photo, annotation and video edits find their waypoint by name alone. Here the photo and
// video calls work on an annotation, and RemoveAnnotation takes out a waypoint that was stored as
// neither.
TEST_F(AdventureEdits, NamedEditsMeanAnyWaypointOfTheNameAndRenamesKeepTheStoredType)
{
    mAdventure->AddAnnotation(L"Note", At(0, 0), L"n");
    Db().wpt_insert(WaypointKey(L"Plain"), WaypointAt(At(0, 10)));
    Db().wpt_insert(WaypointKey(L"Other"), WaypointAt(At(0, 20)));

    mAdventure->RenamePhoto(L"Note", L"Renamed");
    const auto renamed = Db().wpt_find(WaypointKey(L"Renamed"));
    ASSERT_NE(renamed, Db().wpt_end());
    // The rename went through RenamePhoto, yet the key must still carry the type that
    // AddAnnotation gave it. A rename that built its new key from the kind of call would turn the
    // note into a photo.
    EXPECT_EQ(renamed->first.Type().Value(), Type::Annotation);
    mAdventure->UpdateVideo(L"Renamed", L"https://video.invalid/n", L"now a video text");
    // Reads through the iterator found before the update, so UpdateVideo has to change the stored
    // record in place. Erasing and inserting it again would leave this iterator invalid.
    EXPECT_EQ(renamed->second.Description(), L"now a video text");
    EXPECT_EQ(renamed->second.VideoUrl(), L"https://video.invalid/n");

    // Renaming a waypoint onto a taken name changes nothing; a photo rename throws.
    const LogTail_t log;
    mAdventure->RenameWaypoint(WaypointKey(L"Plain"), WaypointKey(L"Other"));
    EXPECT_NE(Db().wpt_find(WaypointKey(L"Plain")), Db().wpt_end());
    // Not a single log line is expected: unlike the rename of a missing waypoint, a rename onto a
    // taken name is passed over silently.
    EXPECT_EQ(log.Count("Log: "), 0u);
    EXPECT_THROW(mAdventure->RenamePhoto(L"Plain", L"Other"), odb::KeyExists_t);

    mAdventure->RemovePhoto(L"Renamed");
    mAdventure->RemoveAnnotation(L"Plain");
    // Three waypoints went in and two were removed, which leaves "Other". It also shows that
    // "Plain" survived the rename that threw, since it was still there to be removed.
    EXPECT_EQ(Db().wpt_size(), 1u);
}

// Three routes are stored, two of them through A. The noting routers write down the waypoint that
// each routed leg starts from, which tells which routes were routed and in what order.
TEST_F(AdventureEdits, AMovedWaypointHasTheRoutesThroughItRoutedAgainInKeyOrder)
{
    // The character code spreads the waypoints out: 'A' is 65 and gives At(0, 6500), 'B' gives
    // 6600 and 'C' 6700, so no two share a position.
    for (const wchar_t* name : {L"A", L"B", L"C"})
        Db().wpt_insert(WaypointKey(name), WaypointAt(At(0, name[0] * 100.0)));
    // Inserted before "First" on purpose: the order of insertion and the order of keys then
    // differ, and the expected list can tell them apart.
    Db().rte_insert_noAutoname(RouteKey(L"Second"),
                               RouteThrough({WaypointKey(L"B"), WaypointKey(L"A")}));
    Db().rte_insert_noAutoname(RouteKey(L"First"),
                               RouteThrough({WaypointKey(L"A"), WaypointKey(L"C")}));
    Db().rte_insert_noAutoname(RouteKey(L"Apart"),
                               RouteThrough({WaypointKey(L"C"), WaypointKey(L"B")}));
    {
        NotingRouters_t routers;
        // A copy of the stored record with only its description changed. The position is the same,
        // so no route may be routed again.
        odb::Waypoint_t same = Db().wpt_find(WaypointKey(L"A"))->second;
        same.Description(L"renamed only");
        mAdventure->UpdateWaypoint(WaypointKey(L"A"), same);
        EXPECT_TRUE(routers.mNoted.empty());
        mAdventure->UpdateWaypoint(WaypointKey(L"A"), WaypointAt(At(300, 0)));
        // "First" runs from A to C and notes A, then "Second" runs from B to A and notes B.
        // Walking in order of insertion would give B, A. "Apart" does not touch A, and its start C
        // must not show up.
        EXPECT_EQ(routers.mNoted, (std::vector<std::wstring>{L"A", L"B"}));
    }
    {
        // An aborted routing ends the walk quietly; the waypoint's change stays.
        NotingRouters_t routers(L"A");
        EXPECT_NO_THROW(mAdventure->UpdateWaypoint(WaypointKey(L"A"), WaypointAt(At(400, 0))));
        // "First" comes first in key order and starts at A, where the routing is aborted, so the
        // walk never gets to "Second" and B is not noted.
        EXPECT_EQ(routers.mNoted, (std::vector<std::wstring>{L"A"}));
        EXPECT_TRUE(Db().wpt_find(WaypointKey(L"A"))->second.Position() == At(400, 0));
    }
    // The default router, with no map installed, builds the legs straight.
    tdb::ProductDir_t::AllowNoMap(true);
    // Product 0 is added only when the directory does not hold it yet, so that it is not entered
    // twice.
    if (tdb::ProductDir().Products().count(0) == 0)
        tdb::ProductDir().AddProduct(tdb::Family_t(), tdb::NoMapProduct());
    mAdventure->UpdateWaypoint(WaypointKey(L"A"), WaypointAt(At(500, 0)));
    const odb::Route_t& first = Db().rte_find(RouteKey(L"First"))->second;
    // The leg from A to C is kept on the via it starts from. A straight leg has just its two ends
    // as points.
    EXPECT_EQ(first.via_begin()->Path().Polyline().size(), 2u);
}

TEST_F(AdventureEdits, ChoosingTheMainTrackIsRecordedOnceAndTheMainTrackCannotBeRemoved)
{
    Db().trk_insert(TrackKey(L"One"), EquatorTrack(3, 100));
    Db().trk_insert(TrackKey(L"Two"), EquatorTrack(2, 50));
    NoticeRecorder_t notices;
    mAdventure->Attach(notices);
    // Journaling is on before the first choice of a main track. That choice is then wiped from the
    // journal and from the recorder, so the checks below see only what comes after it.
    mAdventure->JournalingEnabled(true);
    mAdventure->MainTrackId(TrackKey(L"One"));
    mAdventure->ClearUndoJournal();
    notices.mKinds.clear();

    // Track keys compare without regard to case, so "ONE" is the main track already chosen.
    // Setting it again must leave neither an undo step nor a notice.
    mAdventure->MainTrackId(TrackKey(L"ONE"));
    EXPECT_TRUE(mAdventure->IsUndoEmpty());
    EXPECT_TRUE(notices.mKinds.empty());

    mAdventure->MainTrackId(TrackKey(L"Two"));
    const auto* recorded =
        dynamic_cast<const adv::MetadataChanged_t*>(mAdventure->UndoJournal().back());
    ASSERT_NE(recorded, nullptr);
    EXPECT_EQ(recorded->Kind(), adv::MetadataType_t::MainTrack);
    // The journal entry holds the metadata from before the change, which is what an undo has to
    // put back: "One", not "Two".
    EXPECT_EQ(recorded->Metadata().MainTrackId(), TrackKey(L"One"));
    EXPECT_EQ(notices.mKinds, std::vector<adv::MetadataType_t>{adv::MetadataType_t::MainTrack});
    // The length follows the main track at once: "Two" has two points, 50 apart.
    EXPECT_EQ(mAdventure->Length(), 50u);

    try
    {
        mAdventure->RemoveTrack(TrackKey(L"Two"));
        ADD_FAILURE();
    }
    catch (const adv::CannotRemoveMainTrack_t& e)
    {
        EXPECT_EQ(e.Reason(), L"");
    }
    // "One" was the main track earlier but is no longer, so it can go. Only the present main track
    // is protected.
    mAdventure->RemoveTrack(TrackKey(L"One"));
    EXPECT_EQ(Db().trk_size(), 1u);
    // The recorder is a local of this test while the adventure lives on in the fixture, so it has
    // to be detached before it goes out of scope.
    mAdventure->Detach(notices);
}

TEST_F(AdventureEdits, UpdatingAPhotoNeverReplacesAnotherWaypointsPhoto)
{
    // Two cameras' IMG_0001.JPG.
    const std::wstring a = WriteJpeg(mFolder.Path("cam-a/IMG_0001.JPG"), "2013:07:04 09:05:03");
    const std::wstring b = WriteJpeg(mFolder.Path("cam-b/IMG_0001.JPG"), "2014:01:02 03:04:05");
    mAdventure->AddPhoto(L"First", At(0, 0), a, L"");
    mAdventure->AddPhoto(L"Second", At(0, 10), a, L"");
    // Path and bytes are copied out here, before any update, so that later checks compare with the
    // state First had at the start.
    const std::wstring firstFile = Db().wpt_find(WaypointKey(L"First"))->second.PhotoPath();
    const std::string firstBytes = FileBytes(firstFile);

    mAdventure->UpdatePhoto(L"Second", b, L"from camera b");
    const odb::Waypoint_t& second = Db().wpt_find(WaypointKey(L"Second"))->second;
    EXPECT_NE(second.PhotoPath(), firstFile);
    // Both the path and the content count: a new path for Second would be no help if First's file
    // had been overwritten on the way.
    EXPECT_EQ(FileBytes(firstFile), firstBytes);
    EXPECT_EQ(FileBytes(second.PhotoPath()), FileBytes(b));
    EXPECT_EQ(second.Description(), L"from camera b");
    // Time_t(2014, 1, 2) is taken as noon of that day. Going back 12 hours gives midnight, and 3 *
    // 3600 + 4 * 60 + 5 = 11045 seconds more give the 03:04:05 written into camera b's picture.
    EXPECT_EQ(second.CreationTime().Value().Get(),
              glo::Time_t(2014, 1, 2).Get() - 12 * 3600 + 3 * 3600 + 4 * 60 + 5);

    // The waypoint's own file of that name is replaced.
    mAdventure->UpdatePhoto(L"First", b, L"");
    EXPECT_EQ(Db().wpt_find(WaypointKey(L"First"))->second.PhotoPath(), firstFile);
    EXPECT_EQ(FileBytes(firstFile), FileBytes(b));
}

TEST_F(AdventureEdits, MergingBringsNewWaypointsInAndLeavesFuzzyEqualOnesOut)
{
    Db().wpt_insert(WaypointKey(L"Same"), WaypointAt(At(0, 0)));
    // Has the same name as an incoming waypoint but lies elsewhere, so the two are different
    // places and both must be kept.
    Db().wpt_insert(WaypointKey(L"Clash"), WaypointAt(At(900, 900)));
    odb::Database_t other(odb::Name_t(L"Other"), 32);
    other.wpt_insert(WaypointKey(L"Same"), WaypointAt(At(0, 0)));
    other.wpt_insert(WaypointKey(L"Clash"), WaypointAt(At(0, 500)));
    other.rte_insert_noAutoname(RouteKey(L"R"),
                                RouteThrough({WaypointKey(L"Same"), WaypointKey(L"Clash")}));
    const std::wstring photo = WriteJpeg(mFolder.Path("cam/p.jpg"));
    odb::Waypoint_t photoRecord = WaypointAt(At(0, 700));
    photoRecord.PhotoPath(photo);
    other.wpt_insert(WaypointKey(L"Pic", Type::GeotaggedPhoto), photoRecord);
    other.wpt_insert(WaypointKey(L"Note", Type::Annotation),
                     odb::Waypoint_t(At(0, 800), L"incoming", {}, 1, 7));

    mAdventure->Merge(other);
    // The merge works on its own copies: the source keeps its four waypoints, and its Clash keeps
    // both name and position.
    EXPECT_EQ(other.wpt_size(), 4u);
    EXPECT_EQ(other.wpt_find(WaypointKey(L"Clash"))->second.Position(), At(0, 500));
    // Same stays one; Clash comes in under a new name that the route names; one photo
    // waypoint whose photo was copied once; one annotation carrying the incoming record.
    EXPECT_EQ(Db().wpt_size(), 5u);
    const odb::Route_t& route = Db().rte_find(RouteKey(L"R"))->second;
    auto second = route.via_begin();
    ++second;
    // Copied out of the route, since the new name is used again for the second merge. The test
    // does not fix what that name is, only that it is no longer "Clash".
    const odb::WaypointId_t moved = second->WaypointId();
    EXPECT_NE(moved.Name(), L"Clash");
    EXPECT_TRUE(Db().wpt_find(moved)->second.Position() == At(0, 500));
    const auto pic = Db().wpt_find(WaypointKey(L"Pic"));
    ASSERT_NE(pic, Db().wpt_end());
    EXPECT_EQ(pic->second.PhotoPath(), mAdventure->PhotosFolderPath() + L"p.jpg");
    // The distance between the two directory iterators is the number of entries in the folder, so
    // a second copy of the photo under another name would be noticed.
    EXPECT_EQ(std::distance(fs::directory_iterator(glo::Utf8(mAdventure->PhotosFolderPath())),
                            fs::directory_iterator()),
              1);
    const auto note = Db().wpt_find(WaypointKey(L"Note"));
    ASSERT_NE(note, Db().wpt_end());
    EXPECT_EQ(note->first.Type().Value(), Type::Annotation);
    EXPECT_EQ(note->second.Symbol(), 7);
    EXPECT_EQ(note->second.Description(), L"incoming");
    EXPECT_TRUE(mAdventure->Dirty());

    // A database whose waypoints the adventure holds in fuzzy-equal form adds none of them,
    // only its route.
    odb::Database_t known(odb::Name_t(L"Known"), 32);
    // Slightly off the stored position: a semicircle is 180 / 2^31 degrees, so 100 of them are
    // about 0.0000084 degrees. That is near enough to count as the same waypoint.
    known.wpt_insert(WaypointKey(L"Same"), WaypointAt(AtSemicircles(100, -100)));
    known.wpt_insert(moved, WaypointAt(At(0, 500)));
    known.rte_insert_noAutoname(RouteKey(L"Back"), RouteThrough({moved, WaypointKey(L"Same")}));
    mAdventure->Merge(known);
    EXPECT_EQ(Db().wpt_size(), 5u);
    EXPECT_NE(Db().rte_find(RouteKey(L"Back")), Db().rte_end());
}

// Merge and AddRoute are run against the same clash, since both bring in waypoints that may need a
// new name.
TEST_F(AdventureEdits, MergedWaypointsTakeNamesThatNoIncomingWaypointHolds)
{
    // The incoming "A" clashes with the adventure's own and its new name must not be "A1",
    // which another incoming waypoint holds.
    const geo::Position_t own = At(0, 0);
    const geo::Position_t incomingA = At(0, 900);
    const geo::Position_t incomingA1 = At(900, 0);
    odb::Database_t source(odb::Name_t(L"Source"), 32);
    source.wpt_insert(WaypointKey(L"A"), WaypointAt(incomingA));
    source.wpt_insert(WaypointKey(L"A1"), WaypointAt(incomingA1));
    const odb::Route_t route = RouteThrough({WaypointKey(L"A"), WaypointKey(L"A1")});
    source.rte_insert_noAutoname(RouteKey(L"R"), route);
    source.trk_insert(TrackKey(L"T"), TrackThrough({At(0, 0), At(0, 100)}));
    const struct
    {
        const char* name;
        std::function<void(adv::Adventure_t&)> merge;
        // The rest of the database comes too.
        bool whole;
    } cases[] = {
        {"Merge", [&](adv::Adventure_t& adventure) { adventure.Merge(source); }, true},
        {"AddRoute",
         [&](adv::Adventure_t& adventure) { adventure.AddRoute(RouteKey(L"R"), route, source); },
         false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Every case gets a fresh adventure; otherwise the second would find the waypoints that
        // the first brought in.
        mAdventure = PackagedAdventure(mFolder);
        Db().wpt_insert(WaypointKey(L"A"), WaypointAt(own));
        // Inserting the waypoint directly must not be what the dirty check finds, so the mark is
        // cleared and only the merge can set it.
        mAdventure->Dirty(false);
        EXPECT_NO_THROW(c.merge(*mAdventure));
        EXPECT_TRUE(mAdventure->Dirty());
        EXPECT_TRUE(Db().wpt_find(WaypointKey(L"A"))->second.Position() == own);
        const auto stored = Db().rte_find(RouteKey(L"R"));
        ASSERT_NE(stored, Db().rte_end());
        std::vector<geo::Position_t> vias;
        for (auto via = stored->second.via_begin(); via != stored->second.via_end(); ++via)
        {
            // Each via is followed to the waypoint it names and judged by position, so the check
            // holds whatever new name was chosen. Had the incoming A taken "A1", the two vias
            // could not lead to two different places.
            const auto waypoint = Db().wpt_find(via->WaypointId());
            ASSERT_NE(waypoint, Db().wpt_end());
            vias.push_back(waypoint->second.Position());
        }
        EXPECT_TRUE(vias == (std::vector<geo::Position_t>{incomingA, incomingA1}));
        // The adventure's own A, the incoming A under its new name, and A1.
        EXPECT_EQ(Db().wpt_size(), 3u);
        EXPECT_EQ(Db().trk_find(TrackKey(L"T")) != Db().trk_end(), c.whole);
    }
}

// Remove takes five lists; the waypoints are the first and the tracks the third. A key that is not
// there is no error, it just does not count as something removed.
TEST_F(AdventureEdits, RemovingManyAtOnceTellsWhetherAnythingWent)
{
    Db().wpt_insert(WaypointKey(L"W"), WaypointAt(At(0, 0)));
    Db().trk_insert(TrackKey(L"T"), EquatorTrack(2, 10));
    EXPECT_FALSE(mAdventure->Remove({WaypointKey(L"Nothing")}, {}, {}, {}, {}));
    EXPECT_TRUE(mAdventure->Remove({WaypointKey(L"W")}, {}, {TrackKey(L"T")}, {}, {}));
    EXPECT_TRUE(Db().empty());
}
} // namespace
