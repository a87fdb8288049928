#include "ODB/operations/odb_Merge.h"
#include "BIN/bin_stringstream.h"
#include "JNL/jnl_Journal.h"
#include "ODB/core/odb_DatabaseInfo.h"
#include "ODB/core/odb_Key.h"
#include "ODB/database/tests/odb_TestOverlays.h"
#include "ODB/database/tests/odb_TestTables.h"
#include "ODB/geocaches/odb_GeocacheData.h"
#include "THR/thr_CancelRequested.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/win_FsPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace odb
{
namespace
{
using test::At;
using test::Key;
using test::Named;

constexpr auto gcGeocache = WaypointType_t::Geocache;

std::unique_ptr<Database_t> NewTrip()
{
    return std::make_unique<Database_t>(Name_t(L"Trip"), 32);
}

Route_t RouteThrough(std::initializer_list<WaypointId_t> vias)
{
    Route_t route;
    for (const WaypointId_t& via : vias)
        route.push_back(RouteWaypoint_t(via, Path_t()), Path_t());
    return route;
}

std::vector<std::wstring> Vias(const Database_t& db, const std::wstring& route)
{
    std::vector<std::wstring> names;
    const Route_t& stored = db.rte_find(Named(route))->second;
    for (auto via = stored.via_begin(); via != stored.via_end(); ++via)
        names.push_back(via->WaypointId().Name());
    return names;
}

Waypoint_t Cache(Symbol_t symbol, const std::wstring& logDate, const std::wstring& name)
{
    Waypoint_t wpt(At(7, 7));
    wpt.Symbol(symbol);
    GeocacheData_t data;
    data.Name(name);
    if (!logDate.empty())
        data.AddLog(GeocacheData_t::Log_t(logDate, L"Found it", {}, {}, {}, L"L" + logDate));
    wpt.GeocacheData(data);
    return wpt;
}

Waypoint_t PhotoWaypoint(int lon, const glo::Optional_t<glo::Time_t>& created,
                         const std::wstring& text)
{
    Waypoint_t wpt(At(0, lon), text, {}, 0, 141);
    wpt.PhotoPath(L"/photos/IMG_0001.jpg");
    wpt.CreationTime(created);
    return wpt;
}

// The database as its file writes it: every record under its key.
std::vector<unsigned char> Image(const Database_t& db)
{
    bin::stringstream stream;
    doc::Output_t out(stream, DatabaseInfo(), L"");
    out << db;
    return stream.Buffer();
}

std::size_t Found(const Database_t& db, const std::wstring& code)
{
    std::size_t count = 0;
    for (auto visit = db.visit_begin(); visit != db.visit_end(); ++visit)
        count +=
            visit->second.Code() == code && visit->second.VisitType() == GeocacheVisit_t::eFound;
    return count;
}
} // namespace

TEST(Merge, AnEmptySourceOrAnEqualCopyChangesNothing)
{
    auto target = NewTrip();
    test::AddRow(*target);
    target->rte_insert_noAutoname(Named(L"Leg"), RouteThrough({Key(L"A"), Key(L"B")}));
    target->trk_insert(test::TrackKey(L"Walk"), test::Along({At(0, 0), At(100, 100)}));
    target->transaction_complete();
    auto empty = NewTrip();
    EXPECT_FALSE(MergeDatabase(*empty, *target, true));

    Database_t copy(*target);
    EXPECT_FALSE(MergeDatabase(copy, *target, true));
    EXPECT_EQ(6u, target->wpt_size());

    // A geocache is stored again even when nothing differs.
    target->wpt_insert(Key(L"GC1", gcGeocache), Cache(117, L"2024-01-01", L"Cache"));
    target->transaction_complete();
    Database_t withCache(*target);
    EXPECT_TRUE(MergeDatabase(withCache, *target, true));
}

TEST(Merge, DifferingTracksArriveNumberedAndTheSourceStays)
{
    const Track_t walk = test::Along({At(0, 0), At(100, 100)});
    const Track_t other = test::Along({At(0, 0), At(900000, 900000)});
    const struct
    {
        bool equalAtNumbered;
        bool changed;
    } cases[] = {{false, true}, {true, false}};
    for (const auto& c : cases)
    {
        auto source = NewTrip();
        auto target = NewTrip();
        source->trk_insert(test::TrackKey(L"Track"), other);
        target->trk_insert(test::TrackKey(L"Track"), walk);
        if (c.equalAtNumbered)
            target->trk_insert(test::TrackKey(L"Track 001"), other);
        target->transaction_complete();
        const auto before = Image(*source);
        EXPECT_EQ(c.changed, MergeDatabase(*source, *target, true));
        EXPECT_EQ(2u, target->trk_size());
        ASSERT_NE(target->trk_end(), target->trk_find(test::TrackKey(L"Track 001")));
        EXPECT_TRUE(target->trk_find(test::TrackKey(L"Track 001"))->second.FuzzyEquals(other));
        EXPECT_EQ(before, Image(*source));
    }
}

TEST(Merge, ClashingUserWaypointsAndTheirRoutes)
{
    // Source A elsewhere: numbered and mapped; the target's copy of the route follows.
    {
        auto source = NewTrip();
        auto target = NewTrip();
        target->wpt_insert(Key(L"A"), Waypoint_t(At(0, 0)));
        source->wpt_insert(Key(L"A"), Waypoint_t(At(0, 500000)));
        source->wpt_insert(Key(L"B"), Waypoint_t(At(0, 600000)));
        source->rte_insert_noAutoname(Named(L"Leg"), RouteThrough({Key(L"A"), Key(L"B")}));
        const auto before = Image(*source);
        EXPECT_TRUE(MergeDatabase(*source, *target, true));
        EXPECT_EQ(At(0, 500000), target->wpt_find(Key(L"A1"))->second.Position());
        EXPECT_EQ(At(0, 0), target->wpt_find(Key(L"A"))->second.Position());
        EXPECT_EQ((std::vector<std::wstring>{L"A1", L"B"}), Vias(*target, L"Leg"));
        EXPECT_EQ(before, Image(*source));
    }
    // A user waypoint displaces a Map Point of its name elsewhere.
    {
        auto source = NewTrip();
        auto target = NewTrip();
        target->wpt_insert(Key(L"A", test::gcMapPoint), Waypoint_t(At(0, 0)));
        source->wpt_insert(Key(L"A"), Waypoint_t(At(0, 500000)));
        MergeDatabase(*source, *target, true);
        const auto a = target->wpt_find(Key(L"A"));
        EXPECT_EQ(WaypointType_t::UserWaypoint, a->first.Type().Value());
        EXPECT_EQ(At(0, 500000), a->second.Position());
        EXPECT_EQ(test::gcMapPoint, target->wpt_find(Key(L"A1"))->first.Type().Value());
    }
    // Type 18 arrives as type 0.
    {
        auto source = NewTrip();
        auto target = NewTrip();
        source->wpt_insert(Key(L"R", WaypointType_t::Reserved18), Waypoint_t(At(0, 0)));
        MergeDatabase(*source, *target, true);
        EXPECT_EQ(WaypointType_t::UserWaypoint, target->wpt_find(Key(L"R"))->first.Type().Value());
    }
}

TEST(Merge, TheSamePhotoKeepsTheLaterCreation)
{
    const glo::Optional_t<glo::Time_t> none;
    const glo::Optional_t<glo::Time_t> early(glo::Time_t(1000L));
    const glo::Optional_t<glo::Time_t> late(glo::Time_t(2000L));
    const struct
    {
        glo::Optional_t<glo::Time_t> source, target;
        int sourceLon; // within 325 semicircles: the same photo
        std::wstring kept;
    } cases[] = {
        {early, late, 100, L"target"},
        {late, early, 100, L"source"},
        {none, none, 100, L"source"},
        {early, late, 5000, L"target"}, // elsewhere: the source's arrives as IMG1
    };
    for (const auto& c : cases)
    {
        auto source = NewTrip();
        auto target = NewTrip();
        const WaypointId_t key = Key(L"IMG", WaypointType_t::GeotaggedPhoto);
        source->wpt_insert(key, PhotoWaypoint(c.sourceLon, c.source, L"source"));
        target->wpt_insert(key, PhotoWaypoint(0, c.target, L"target"));
        MergeDatabase(*source, *target, true);
        EXPECT_EQ(c.kept, target->wpt_find(key)->second.Description()) << c.sourceLon;
        EXPECT_EQ(c.sourceLon == 5000, target->wpt_find(Key(L"IMG1")) != target->wpt_end());
    }
}

TEST(Merge, GeocachesFollowTheVisitAndLogRules)
{
    const struct
    {
        const char* name;
        Waypoint_t source, target;
        std::wstring keptName;
        Symbol_t symbol;
        std::size_t found;
    } cases[] = {
        {"found in the source", Cache(118, L"", L"S"), Cache(117, L"", L"T"), L"S", 118, 1},
        {"later log in the target", Cache(117, L"2024-01-01", L"S"),
         Cache(117, L"2024-02-01", L"T"), L"T", 117, 0},
        {"later log in the source", Cache(117, L"2024-03-01", L"S"),
         Cache(117, L"2024-02-01", L"T"), L"S", 117, 0},
        {"equal dates favour the source", Cache(117, L"2024-02-01", L"S"),
         Cache(117, L"2024-02-01", L"T"), L"S", 117, 0},
        {"a longer date is later", Cache(117, L"2024-02-01T10", L"S"),
         Cache(117, L"2024-02-01", L"T"), L"S", 117, 0},
    };
    for (const auto& c : cases)
    {
        auto source = NewTrip();
        auto target = NewTrip();
        source->wpt_insert(Key(L"GC1", gcGeocache), c.source);
        target->wpt_insert(Key(L"GC1", gcGeocache), c.target);
        EXPECT_TRUE(MergeDatabase(*source, *target, true)) << c.name;
        const Waypoint_t& merged = target->wpt_find(Key(L"GC1"))->second;
        EXPECT_EQ(c.keptName, merged.GeocacheData()->Name()) << c.name;
        EXPECT_EQ(c.symbol, merged.Symbol()) << c.name;
        EXPECT_EQ(c.found, Found(*target, L"GC1")) << c.name;
        // A second merge adds no second found visit.
        MergeDatabase(*source, *target, true);
        EXPECT_EQ(c.found, Found(*target, L"GC1")) << c.name;
    }
}

TEST(Merge, ClashingRoutesAndOverlays)
{
    auto source = NewTrip();
    auto target = NewTrip();
    test::AddRow(*source);
    test::AddRow(*target);
    source->rte_insert_noAutoname(Named(L"Trip"), RouteThrough({Key(L"A"), Key(L"B")}));
    target->rte_insert_noAutoname(Named(L"Trip"), RouteThrough({Key(L"C"), Key(L"D")}));
    source->jovl_insert(
        JnxOverlayDataId_t(Name_t(L"Alps")),
        JnxOverlayData_t(L"", L"Source", L"", L"", L"", 0, geo::Box_t(), {}, 0, false, 0, 0, 0, 0));
    target->jovl_insert(
        JnxOverlayDataId_t(Name_t(L"Alps")),
        JnxOverlayData_t(L"", L"Target", L"", L"", L"", 0, geo::Box_t(), {}, 0, false, 0, 0, 0, 0));
    target->transaction_complete();
    source->transaction_complete();
    const auto before = Image(*source);
    test::RecordingObserver_t observer;
    source->attach(observer);
    EXPECT_TRUE(MergeDatabase(*source, *target, true));
    source->broadcaster().Detach(&observer);
    EXPECT_EQ((std::vector<std::wstring>{L"A", L"B"}), Vias(*target, L"Trip 1"));
    EXPECT_EQ((std::vector<std::wstring>{L"C", L"D"}), Vias(*target, L"Trip"));
    EXPECT_EQ(L"Source",
              target->jovl_find(JnxOverlayDataId_t(Name_t(L"Alps 1")))->second.NameText());
    // The source stays as it was, unchanged and unheard of.
    EXPECT_EQ(before, Image(*source));
    EXPECT_TRUE(observer.events.empty());
    EXPECT_FALSE(source->Changes().any());

    // A KML overlay whose ground overlay the source lacks stops the merge.
    auto broken = NewTrip();
    GroundOverlayMap_t govls;
    govls.emplace(KmlGroundOverlayId_t("g1"), test::BoxedGroundOverlay());
    const KmlOverlayDataId_t id(Name_t(L"Photos"));
    broken->kovl_insert(id, test::Listing(govls), govls);
    KmlOverlayData_t dangling = broken->kovl_find(id)->second;
    dangling.GroundOverlayIds({KmlGroundOverlayId_t("g1"), KmlGroundOverlayId_t("g9")});
    broken->kovl_update(id, dangling, false);
    EXPECT_THROW(MergeDatabase(*broken, *NewTrip(), true), KeyNotFound_t);
}

TEST(Merge, InPlaceTheSourceIsRekeyedToTheKeysItsRecordsTookInTheTarget)
{
    auto source = NewTrip();
    auto target = NewTrip();
    test::AddRow(*target);
    target->rte_insert_noAutoname(Named(L"Leg"), RouteThrough({Key(L"C"), Key(L"D")}));
    target->trk_insert(test::TrackKey(L"Track"), test::Along({At(0, 0), At(100, 100)}));
    const auto jnx = [](const wchar_t* text) {
        return JnxOverlayData_t(L"", text, L"", L"", L"", 0, geo::Box_t(), {}, 0, false, 0, 0, 0,
                                0);
    };
    target->jovl_insert(JnxOverlayDataId_t(Name_t(L"Alps")), jnx(L"Target"));
    source->wpt_insert(Key(L"A"), Waypoint_t(At(0, 500000)));
    source->wpt_insert(Key(L"Z"), Waypoint_t(At(0, 600000)));
    source->rte_insert_noAutoname(Named(L"Leg"), RouteThrough({Key(L"A"), Key(L"Z")}));
    source->trk_insert(test::TrackKey(L"Track"), test::Along({At(0, 0), At(900000, 900000)}));
    source->jovl_insert(JnxOverlayDataId_t(Name_t(L"Alps")), jnx(L"Source"));
    target->transaction_complete();
    source->transaction_complete();
    test::RecordingObserver_t observer;
    source->attach(observer);
    EXPECT_TRUE(MergeDatabaseRekeyingSource(*source, *target, true));
    source->broadcaster().Detach(&observer);

    std::vector<std::wstring> keys;
    for (auto w = source->wpt_begin(); w != source->wpt_end(); ++w)
    {
        keys.push_back(w->first.Name());
        ASSERT_NE(target->wpt_find(w->first), target->wpt_end());
        EXPECT_TRUE(target->wpt_find(w->first)->second.FuzzyEquals(w->second));
    }
    for (auto r = source->rte_begin(); r != source->rte_end(); ++r)
    {
        keys.push_back(r->first.Name());
        ASSERT_NE(target->rte_find(r->first), target->rte_end());
        EXPECT_TRUE(target->rte_find(r->first)->second.FuzzyEquals(r->second));
    }
    for (auto t = source->trk_begin(); t != source->trk_end(); ++t)
    {
        keys.push_back(t->first.Name());
        EXPECT_TRUE(target->trk_find(t->first)->second.FuzzyEquals(t->second));
    }
    for (auto j = source->jovl_begin(); j != source->jovl_end(); ++j)
    {
        keys.push_back(j->first.Name());
        EXPECT_EQ(target->jovl_find(j->first)->second.NameText(), L"Source");
    }
    EXPECT_EQ(keys, (std::vector<std::wstring>{L"A1", L"Z", L"Leg 1", L"Track 001", L"Alps 1"}));
    const std::vector<std::wstring> heard = observer.Changes();
    for (const wchar_t* change : {L"wpt_change_key A A1", L"trk_change_key Track Track 001",
                                  L"jovl_change_key Alps Alps 1"})
        EXPECT_NE(std::find(heard.begin(), heard.end(), change), heard.end()) << change;
}

TEST(Merge, AnAutomaticallyNamedRouteToAMapPointArrivesNumbered)
{
    auto source = NewTrip();
    auto target = NewTrip();
    for (Database_t* db : {source.get(), target.get()})
    {
        db->wpt_insert(Key(L"A"), Waypoint_t(At(0, 0)));
        db->wpt_insert(Key(L"M", test::gcMapPoint), Waypoint_t(At(0, 5000)));
    }
    target->wpt_insert(Key(L"C"), Waypoint_t(At(0, 2500)));
    const RouteId_t key(Name_t(L"A to M"), true);
    source->rte_insert_noAutoname(key, RouteThrough({Key(L"A"), Key(L"M", test::gcMapPoint)}));
    target->rte_insert_noAutoname(
        key, RouteThrough({Key(L"A"), Key(L"C"), Key(L"M", test::gcMapPoint)}));
    const auto before = Image(*source);
    EXPECT_TRUE(MergeDatabase(*source, *target, true));
    EXPECT_EQ((std::vector<std::wstring>{L"A", L"M"}), Vias(*target, L"A to M 1"));
    EXPECT_EQ((std::vector<std::wstring>{L"A", L"C", L"M"}), Vias(*target, L"A to M"));
    EXPECT_EQ(before, Image(*source));
}

TEST(Merge, ARouteNamedByHandDisplacesOneNamedAfterAMapPoint)
{
    auto source = NewTrip();
    auto target = NewTrip();
    for (Database_t* db : {source.get(), target.get()})
    {
        db->wpt_insert(Key(L"A"), Waypoint_t(At(0, 0)));
        db->wpt_insert(Key(L"M", test::gcMapPoint), Waypoint_t(At(0, 5000)));
    }
    source->wpt_insert(Key(L"B"), Waypoint_t(At(0, 7000)));
    target->wpt_insert(Key(L"C"), Waypoint_t(At(0, 2500)));
    source->rte_insert_noAutoname(RouteId_t(Name_t(L"A to M"), false),
                                  RouteThrough({Key(L"A"), Key(L"B")}));
    target->rte_insert_noAutoname(
        RouteId_t(Name_t(L"A to M"), true),
        RouteThrough({Key(L"A"), Key(L"C"), Key(L"M", test::gcMapPoint)}));
    MergeDatabase(*source, *target, true);
    // The target's Map Point moves aside, its route follows by its automatic name, and the
    // source's Map Point and route take the names.
    EXPECT_EQ((std::vector<std::wstring>{L"A", L"B"}), Vias(*target, L"A to M"));
    EXPECT_EQ((std::vector<std::wstring>{L"A", L"C", L"M1"}), Vias(*target, L"A to M1"));
    EXPECT_NE(target->wpt_end(), target->wpt_find(Key(L"M")));
}

TEST(Merge, MapsMergeOnlyWhenAsked)
{
    auto source = NewTrip();
    auto target = NewTrip();
    source->wpt_insert(Key(L"A"), Waypoint_t(At(0, 0)));
    source->map_insert(Map_t(7, L"Alps", 3, L"Topo", L"Europe"));
    source->map_insert(Map_t(7, L"Jura", 4, L"Topo", L"Europe"));
    target->map_insert(Map_t(7, L"Alps", 3, L"Topo", L"Europe"));
    MergeDatabase(*source, *target, true);
    EXPECT_EQ(1u, target->maps().size());
    target->merge_maps(*source);
    EXPECT_EQ(2u, target->maps().size());
}

TEST(Merge, AMergedDatabaseSavedElsewhereKeepsTrackPointsAndLogs)
{
    const tst::ScratchFolder_t sourceFolder;
    const tst::ScratchFolder_t targetFolder;
    const std::wstring sourcePath = win::WidePath(sourceFolder.Path("source.odb"));
    const std::wstring targetPath = win::WidePath(targetFolder.Path("target.odb"));
    {
        auto source = NewTrip();
        source->trk_insert(test::TrackKey(L"Walk"),
                           test::Along({At(0, 0), At(100, 100), At(200, 300)}));
        source->wpt_insert(Key(L"GC1", gcGeocache), Cache(117, L"2024-01-01", L"Cache"));
        doc::Output_t out(DatabaseInfo(), sourcePath);
        out << *source;
    }
    {
        auto source = NewTrip();
        doc::Input_t in(sourcePath);
        source->read(in);
        auto target = NewTrip();
        MergeDatabase(*source, *target, true);
        doc::Output_t out(DatabaseInfo(), targetPath);
        out << *target;
    }
    std::filesystem::remove_all(sourceFolder.Path());
    auto back = NewTrip();
    doc::Input_t in(targetPath);
    back->read(in);
    const Track_t& track = back->trk_find(test::TrackKey(L"Walk"))->second;
    ASSERT_EQ(3u, track.size());
    EXPECT_EQ(At(200, 300), track[2].Position());
    const Waypoint_t& cache = back->wpt_find(Key(L"GC1"))->second;
    ASSERT_NE(nullptr, cache.GeocacheData());
    ASSERT_EQ(1u, cache.GeocacheData()->Logs().size());
    EXPECT_EQ(L"2024-01-01", cache.GeocacheData()->Logs().front().date);
}

namespace
{
// A track whose points carry altitudes: one rebuilt from its line would lose them.
Track_t ShortClimb()
{
    Track_t track;
    for (int i = 0; i < 3; ++i)
    {
        Trackpoint_t point(At(100 * i, 100 * i));
        point.Alt(10.0 * i);
        track.push_back(point);
    }
    return track;
}

// Whether the saved database still has its track points, geocache logs and thumbnail.
void ExpectWhole(const std::wstring& path)
{
    auto db = NewTrip();
    doc::Input_t in(path);
    db->read(in);
    EXPECT_TRUE(db->trk_find(test::TrackKey(L"Walk"))->second.equal(ShortClimb()));
    const Waypoint_t& cache = db->wpt_find(Key(L"GC1"))->second;
    ASSERT_NE(nullptr, cache.GeocacheData());
    EXPECT_EQ(1u, cache.GeocacheData()->Logs().size());
    EXPECT_TRUE(db->wpt_find(Key(L"P"))->second.Thumbnail().HasImage());
}

// Erases everything the database holds and clears its journal, which deletes side files.
void EraseAllAndForget(Database_t& db)
{
    jnl::Journal_t journal;
    db.record_to(&journal);
    std::vector<WaypointId_t> waypoints;
    for (auto entry = db.wpt_begin(); entry != db.wpt_end(); ++entry)
        waypoints.push_back(entry->first);
    std::vector<TrackId_t> tracks;
    for (auto entry = db.trk_begin(); entry != db.trk_end(); ++entry)
        tracks.push_back(entry->first);
    for (const WaypointId_t& key : waypoints)
        db.wpt_erase(key);
    for (const TrackId_t& key : tracks)
        db.trk_erase(key);
    db.transaction_complete();
    journal.clear();
    db.record_to(nullptr);
}
} // namespace

TEST(Merge, CopiesInAnotherDatabaseNeverDeleteTheSourcesSideFiles)
{
    const tst::ScratchFolder_t scratch;
    const std::wstring sourcePath = win::WidePath(scratch.Path("source/source.odb"));
    std::filesystem::create_directories(scratch.Path("source"));
    std::filesystem::create_directories(scratch.Path("target"));
    {
        auto source = NewTrip();
        source->trk_insert(test::TrackKey(L"Walk"), ShortClimb());
        source->wpt_insert(Key(L"GC1", gcGeocache), Cache(117, L"2024-01-01", L"Cache"));
        test::SaveImage(scratch.Path("photo.png"), 20, 10);
        Waypoint_t photo(At(5, 5));
        photo.Thumbnail(Thumbnail_t(win::WidePath(scratch.Path("photo.png"))));
        source->wpt_insert(Key(L"P"), photo);
        source->Save(sourcePath, thr::CancelRequestedFunctor_t(nullptr));
    }
    auto source = NewTrip();
    doc::Input_t in(sourcePath);
    source->read(in);
    // Merged, then saved beside the source's folder.
    auto target = NewTrip();
    MergeDatabase(*source, *target, true);
    target->Save(win::WidePath(scratch.Path("target/target.odb")),
                 thr::CancelRequestedFunctor_t(nullptr));
    EraseAllAndForget(*target);
    ExpectWhole(sourcePath);
    // Copied by a box.
    const std::unique_ptr<Database_t> box =
        DatabaseForBox(*source, geo::Box_t(At(1000, 1000), At(-1000, -1000)));
    ASSERT_EQ(2u, box->wpt_size());
    EraseAllAndForget(*box);
    ExpectWhole(sourcePath);
    // Copied plainly into a database without a folder of its own: its cleanup stays out.
    auto plain = NewTrip();
    for (auto entry = source->wpt_begin(); entry != source->wpt_end(); ++entry)
        plain->wpt_insert(entry->first, entry->second);
    plain->trk_insert(test::TrackKey(L"Walk"), source->trk_find(test::TrackKey(L"Walk"))->second);
    EraseAllAndForget(*plain);
    ExpectWhole(sourcePath);
}

TEST(Merge, ABoxCopyTakesTheRoutesWithTheirVias)
{
    auto db = NewTrip();
    test::AddRow(*db);
    RouteId_t leg = Named(L"Leg");
    db->rte_insert(leg, test::Through(*db, {Key(L"A"), Key(L"F")}));
    db->trk_insert(test::TrackKey(L"Far"), test::Along({At(800000, 800000), At(800100, 800100)}));
    // A and the start of Leg only.
    const geo::Box_t box(At(100, 100), At(-100, -100));
    const std::unique_ptr<Database_t> copy = DatabaseForBox(*db, box);
    EXPECT_EQ(2u, copy->wpt_size());
    EXPECT_NE(copy->wpt_end(), copy->wpt_find(Key(L"F")));
    EXPECT_EQ(1u, copy->rte_size());
    EXPECT_TRUE(copy->trk_empty());
    EXPECT_TRUE(DatabaseForBox(*NewTrip(), box)->empty());
}
} // namespace odb
