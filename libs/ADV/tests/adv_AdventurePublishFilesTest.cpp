// The publish folder's GPX file and preview track, read back as the sharing service and the
// search results read them.
#include "ADV/adv_Adventure.h"
#include "ADV/adv_Exception.h"
#include "ADV/adv_VisitsDatabase.h"
#include "ADV/adv_WaypointOrder.h"
#include "ADV/tests/adv_CancelTestSupport.h"
#include "ADV/tests/adv_ItemTestSupport.h"
#include "ADV/tests/adv_PackageTestSupport.h"
#include "DOC/doc_Input.h"
#include "GLO/glo_Exception.h"
#include "GPXEX/gpxex_DocumentFactory.h"
#include "MAP/map_MapCache.h"
#include "MPL/factory/mpl_MapFactory.h"
#include "ODB/core/odb_Links.h"
#include "ODB/geocaches/odb_GeocacheVisit.h"
#include "ODB/routes/odb_RouteNode.h"
#include "TDB/tdb_ProductDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
using namespace adv::test;
namespace fs = std::filesystem;
using Type = odb::WaypointType_t;

// The fake ground: 100 m and one metre more per look-up, so that each point's altitude
// tells it came from here.
int gLookups = 0;
glo::Optional_t<double> FakeDem(const geo::Position_t&, const tdb::Product_t&,
                                const map::MapCache_t&)
{
    return glo::Optional_t<double>(100.0 + gLookups++);
}

const odb::Database_t* gVisits = nullptr;
const odb::Database_t* TestVisits()
{
    return gVisits;
}

odb::Waypoint_t WithLinks(odb::Waypoint_t waypoint, const std::vector<std::wstring>& links)
{
    waypoint.Links(odb::Links_t(links));
    return waypoint;
}

odb::Waypoint_t Cache(bool open, const std::vector<std::wstring>& links)
{
    odb::GeocacheData_t data;
    data.OpenCache(open);
    odb::Waypoint_t waypoint = WithLinks(WaypointAt(At(50, 50)), links);
    waypoint.GeocacheData(data);
    return waypoint;
}

// Points 10 m apart eastwards, winding north and south so that thinning keeps many.
odb::Track_t Winding(int count)
{
    std::vector<geo::Position_t> positions;
    for (int i = 0; i < count; ++i)
        positions.push_back(At(1000.0 * std::sin(i / 300.0) * std::sin(i / 37.0), i * 10.0));
    return TrackThrough(positions);
}

class PublishFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tdb::ProductDir_t::AllowNoMap(true);
        if (tdb::ProductDir().Products().count(0) == 0)
            tdb::ProductDir().AddProduct(tdb::Family_t(), tdb::NoMapProduct());
        fs::create_directories(mFolder.Path("trip.adb"));
        mAdventure->CreatePublishFolder();
        gLookups = 0;
        adv::SetVisitsDatabaseHook(&TestVisits);
    }
    void TearDown() override
    {
        adv::SetVisitsDatabaseHook(nullptr);
        gVisits = nullptr;
    }

    adv::WaypointOrder_t Gpx(const thr::CancelRequested_t& cancel) const
    {
        return mAdventure->CreateGpxFile(mCache, cancel, &FakeDem);
    }
    std::wstring GpxPath() const { return mFolder.W("trip.adb/Publish/adventure.gpx"); }
    std::wstring PreviewPath() const { return mFolder.W("trip.adb/Publish/previewTrack.odb"); }
    // The file as the GPX reader reads it.
    odb::Database_t ReadBack() const
    {
        odb::Database_t read(odb::Name_t(L"Read"), 32);
        gpxex::ReadDatabaseFromDocument(GpxPath(), mNever, read);
        return read;
    }
    const odb::Waypoint_t& WaypointOf(const odb::Database_t& db, const std::wstring& name) const
    {
        const auto found = db.wpt_find(WaypointKey(name));
        EXPECT_NE(found, db.wpt_end()) << glo::Utf8(name);
        return found->second;
    }
    void MainTrack(const std::wstring& name, const odb::Track_t& track)
    {
        Db().trk_insert(TrackKey(name), track);
        mAdventure->MainTrackId(TrackKey(name));
    }

    win::test::ScratchFolder_t mFolder;
    std::unique_ptr<adv::Adventure_t> mAdventure = PackagedAdventure(mFolder);
    odb::Database_t& Db() { return mAdventure->Database(); }
    mpl::MapFactory_t mFactory = mpl::UniqueMapFactory();
    map::MapCache_t mCache{mFactory, map::MapCache_t::TileCaching};
    const CancelAt_t mNever;
};

TEST_F(PublishFiles, RoutesBecomeTracksOfTheirCourseAndAreCutToTheirVias)
{
    Db().wpt_insert(WaypointKey(L"A"), WaypointAt(At(0, 0)));
    Db().wpt_insert(WaypointKey(L"B"), WaypointAt(At(0, 100)));
    Db().rte_insert_noAutoname(RouteKey(L"One"), RouteThrough({WaypointKey(L"A")}));
    // A to B through a route node, each leg drawn 10 m a step, and a track named like it.
    odb::Route_t route;
    const auto leg = [](double from, double to)
    {
        geo::Polyline_t through;
        for (double east = from + 10; east < to; east += 10)
            through.push_back(At(0, east));
        return odb::Path_t(At(0, from), At(0, to), through);
    };
    route.push_back(odb::RouteWaypoint_t(WaypointKey(L"A"), odb::Path_t()), odb::Path_t());
    route.push_back(odb::RouteNode_t(At(0, 50), {}, Type::UserWaypoint, 0, 0, 0, {}, 0,
                                     glo::TimeSpan_t(0.0), L"", {}),
                    leg(0, 50));
    route.push_back(odb::RouteWaypoint_t(WaypointKey(L"B"), odb::Path_t()), leg(50, 100));
    route.Notes(L"along the river");
    Db().rte_insert_noAutoname(RouteKey(L"Two"), route);
    Db().trk_insert(TrackKey(L"Two"), EquatorTrack(2, 10));

    const glo::Time_t before;
    Gpx(mNever);
    const glo::Time_t after;
    const odb::Database_t read = ReadBack();

    const auto one = read.trk_find(TrackKey(L"One"));
    ASSERT_NE(one, read.trk_end());
    ASSERT_EQ(one->second.size(), 1U);
    const odb::Trackpoint_t& at = *one->second.begin();
    EXPECT_FALSE(at.mAltitude.IsKnown());
    ASSERT_TRUE(at.Time().IsKnown());
    EXPECT_GE(at.Time().Value().Get(), before.Get());
    EXPECT_LE(at.Time().Value().Get(), after.Get());

    EXPECT_EQ(read.trk_find(TrackKey(L"Two"))->second.size(), 2U); // the track of that name
    ASSERT_EQ(read.trk_size(), 3U);
    auto course = read.trk_begin();
    while (course != read.trk_end() &&
           (course->first.Name() == L"One" || course->first.Name() == L"Two"))
        ++course;
    ASSERT_NE(course, read.trk_end());
    EXPECT_EQ(course->first.Name().substr(0, 3), L"Two") << "the route's track, numbered";
    EXPECT_EQ(course->second.Notes(), L"along the river");
    std::size_t timed = 0;
    for (const odb::Trackpoint_t& point : course->second)
    {
        EXPECT_TRUE(point.mAltitude.IsKnown());
        EXPECT_GE(point.mAltitude.Value(), 100.0);
        timed += point.Time().IsKnown() ? 1 : 0;
    }
    EXPECT_GE(course->second.size(), 10U);
    EXPECT_EQ(timed, 1U);
    EXPECT_TRUE(course->second.begin()->Time().IsKnown());
    EXPECT_GT(gLookups, 10);

    for (const char* name : {"One", "Two"})
    {
        const odb::Route_t& written = read.rte_find(RouteKey(glo::FromUtf8(name)))->second;
        EXPECT_EQ(written.total_size(), written.via_size()) << name;
    }
    // The adventure itself is untouched.
    EXPECT_EQ(Db().trk_size(), 1U);
    EXPECT_EQ(Db().rte_find(RouteKey(L"Two"))->second.total_size(), 3U);
}

TEST_F(PublishFiles, TracksLoseTheirLinksAndOnlyTheMainTracksThinningDecidesTheOrder)
{
    // The waypoint lies on the main track A, a winding one, and at the start of B, a long
    // track after A in key order.
    odb::Track_t main = Winding(40001);
    main.Links().Vector() = {L"http://x.example/a"};
    MainTrack(L"A", main);
    auto point = main.begin();
    for (int i = 0; i < 5000; ++i)
        ++point;
    const geo::Position_t onMain = point->Position();
    std::vector<geo::Position_t> north;
    for (int i = 0; i < 40001; ++i)
        north.push_back(AtSemicircles(onMain.Lat().Value() + std::int64_t{Semicircles(i)},
                                      onMain.Lon().Value()));
    Db().trk_insert(TrackKey(L"B"), TrackThrough(north));
    Db().trk_insert(TrackKey(L"C"), EquatorTrack(40000, 1));
    Db().wpt_insert(WaypointKey(L"W"), WaypointAt(onMain));
    mAdventure->MainTrackId(TrackKey(L"B"));
    mAdventure->MainTrackId(TrackKey(L"A"));
    const std::uint32_t stored = mAdventure->OrderForWaypoint(WaypointKey(L"W"));
    ASSERT_GT(stored, 0U);

    const adv::WaypointOrder_t order = Gpx(mNever);
    const auto& byId = order.get<adv::WaypointOrderByIdTag_t>();
    const auto item = byId.find(WaypointKey(L"W"));
    ASSERT_NE(item, byId.end());
    EXPECT_NEAR(static_cast<double>(item->mOrder), static_cast<double>(stored), stored * 0.02);

    const odb::Database_t read = ReadBack();
    EXPECT_LE(read.trk_find(TrackKey(L"A"))->second.size(), adv::gcMaxSmallTrackPoints);
    EXPECT_LE(read.trk_find(TrackKey(L"B"))->second.size(), adv::gcMaxSmallTrackPoints);
    EXPECT_EQ(read.trk_find(TrackKey(L"C"))->second.size(), 40000U);
    EXPECT_TRUE(read.trk_find(TrackKey(L"A"))->second.Links().Vector().empty());
}

TEST_F(PublishFiles, WaypointsKeepOnlyWhatTheSharingServiceShows)
{
    odb::Waypoint_t photo = WithLinks(WaypointAt(At(10, 0)), {L"http://x.example/p"});
    photo.PhotoPath(L"/home/u/pics/2013/IMG_1.JPG");
    Db().wpt_insert(WaypointKey(L"Photo", Type::GeotaggedPhoto), photo);
    Db().wpt_insert(WaypointKey(L"Note", Type::Annotation),
                    WithLinks(WaypointAt(At(20, 0)), {L"http://x.example/n"}));
    Db().wpt_insert(WaypointKey(L"Open", Type::Geocache),
                    Cache(true, {L"http://www.opencaching.example/OC1", L"http://x.example/2"}));
    Db().wpt_insert(WaypointKey(L"Elsewhere", Type::Geocache),
                    Cache(true, {L"http://x.example/OC2"}));
    Db().wpt_insert(WaypointKey(L"GC1", Type::Geocache),
                    Cache(false, {L"http://www.geocaching.example/GC1"}));
    Db().wpt_insert(WaypointKey(L"GC2", Type::Geocache), Cache(false, {}));
    Db().wpt_insert(WaypointKey(L"Start"), WaypointAt(At(0, 0)));
    Db().rte_insert_noAutoname(RouteKey(L"Caches"),
                               RouteThrough({WaypointKey(L"Start"), WaypointKey(L"GC1")}));
    odb::Database_t visits(odb::Name_t(L"Visits"), 32);
    visits.visit_insert(1, odb::GeocacheVisit_t(L"GC1", odb::GeocacheVisit_t::eFound,
                                                glo::Time_t(1000000000L), L"Under the bridge", {},
                                                {}, {}, false, {}));
    gVisits = &visits;

    Gpx(mNever);
    const odb::Database_t read = ReadBack();
    EXPECT_NE(WaypointOf(read, L"Photo").PhotoPath().find(L"IMG_1.JPG"), std::wstring::npos);
    EXPECT_EQ(WaypointOf(read, L"Photo").PhotoPath().find(L"pics"), std::wstring::npos);
    EXPECT_TRUE(WaypointOf(read, L"Note").Links().Vector().empty());
    EXPECT_EQ(WaypointOf(read, L"Open").Links().Vector(),
              std::vector<std::wstring>{L"http://www.opencaching.example/OC1"});
    EXPECT_TRUE(WaypointOf(read, L"Elsewhere").Links().Vector().empty());

    const auto gc1 = read.wpt_find(WaypointKey(L"GC1"));
    ASSERT_NE(gc1, read.wpt_end());
    EXPECT_TRUE(gc1->first.Type().IsUser());
    EXPECT_EQ(gc1->second.GeocacheData(), nullptr);
    EXPECT_EQ(gc1->second.Description(), L"Found it\nUnder the bridge");
    EXPECT_EQ(WaypointOf(read, L"GC2").Description(), L"");
    const auto caches = read.rte_find(RouteKey(L"Caches"));
    ASSERT_NE(caches, read.rte_end());
    ASSERT_EQ(caches->second.via_size(), 2U) << "the route keeps its via through the cache";
    EXPECT_EQ(caches->second.Segments().back().via.WaypointId().Name(), L"GC1");
    // The adventure's own cache is untouched.
    EXPECT_NE(Db().wpt_find(WaypointKey(L"GC1"))->second.GeocacheData(), nullptr);
}

// Polls: the route, its two points, the leg's positions, the track, each waypoint, the
// writer's own, and after the writer.
TEST_F(PublishFiles, ACancelAtAnyPollLeavesTheOldFile)
{
    Db().wpt_insert(WaypointKey(L"A"), WaypointAt(At(0, 0)));
    Db().wpt_insert(WaypointKey(L"B"), WaypointAt(At(0, 100)));
    odb::Route_t route = RouteThrough({WaypointKey(L"A")});
    geo::Polyline_t middle;
    middle.push_back(At(0, 50));
    route.push_back(odb::RouteWaypoint_t(WaypointKey(L"B"), odb::Path_t()),
                    odb::Path_t(At(0, 0), At(0, 100), middle));
    Db().rte_insert_noAutoname(RouteKey(L"R"), route);
    MainTrack(L"T", EquatorTrack(3, 10));
    mFolder.Write("trip.adb/Publish/adventure.gpx", "old");

    const CancelAt_t counting;
    mAdventure->CreateGpxFile(mCache, counting, &FakeDem);
    const std::size_t polls = counting.Polls();
    ASSERT_GT(polls, 8U);
    mFolder.Write("trip.adb/Publish/adventure.gpx", "old");
    for (std::size_t poll = 0; poll < polls; ++poll)
    {
        const CancelAt_t cancel(poll);
        EXPECT_THROW(Gpx(cancel), glo::Terminate_t) << poll;
        EXPECT_EQ(FileBytes(GpxPath()), "old") << poll;
    }
}

TEST_F(PublishFiles, AnUnwritableFileIsAFailedWrite)
{
    fs::remove_all(mFolder.Path("trip.adb/Publish"));
    mFolder.Write("trip.adb/Publish", "a file in the way");
    EXPECT_THROW(Gpx(mNever), adv::FailedWrite_t);
}

odb::Database_t ReadPreview(const std::wstring& path)
{
    odb::Database_t read(odb::Name_t(L"Read"), 32);
    doc::Input_t in(path);
    read.read(in);
    return read;
}

TEST_F(PublishFiles, ThePreviewHoldsTheMainTrackThinnedAndWithoutLinks)
{
    mAdventure->CreatePreviewTrack(mNever);
    EXPECT_FALSE(fs::exists(glo::Utf8(PreviewPath()))) << "no main track, no file";

    odb::Track_t main = Winding(5000);
    main.Links().Vector() = {L"http://x.example/t"};
    MainTrack(L"Main", main);
    Db().wpt_insert(WaypointKey(L"W"), WaypointAt(At(0, 0)));
    Db().trk_insert(TrackKey(L"Other"), EquatorTrack(3, 10));
    fs::remove_all(mFolder.Path("trip.adb/Publish"));

    mAdventure->CreatePreviewTrack(mNever);
    const odb::Database_t read = ReadPreview(PreviewPath());
    ASSERT_EQ(read.trk_size(), 1U);
    EXPECT_EQ(read.wpt_size(), 0U);
    EXPECT_EQ(read.trk_begin()->first.Name(), L"Main");
    EXPECT_LE(read.trk_begin()->second.size(), adv::gcMaxPreviewTrackPoints);
    EXPECT_GT(read.trk_begin()->second.size(), 2U);
    EXPECT_TRUE(read.trk_begin()->second.Links().Vector().empty());
    EXPECT_EQ(Db().trk_find(TrackKey(L"Main"))->second.size(), 5000U);
}

TEST_F(PublishFiles, APreviewThatCannotBeWrittenLeavesTheOldOne)
{
    MainTrack(L"Main", EquatorTrack(3, 10));
    const std::string old = "old preview";
    const std::wstring target = mFolder.Write("elsewhere/target.odb", old);
    fs::create_symlink(glo::Utf8(target), glo::Utf8(PreviewPath()));
    try
    {
        mAdventure->CreatePreviewTrack(mNever);
        ADD_FAILURE() << "a link at the preview's place is refused";
    }
    catch (const adv::FailedWrite_t& e)
    {
        EXPECT_NE(std::wstring(e.Reason()).find(L"trip: failed to write to \"" + PreviewPath()),
                  std::wstring::npos);
    }
    EXPECT_EQ(FileBytes(target), old);

    fs::remove(glo::Utf8(PreviewPath()));
    mFolder.Write("trip.adb/Publish/previewTrack.odb", old);
    const CancelAt_t cancelled(0);
    EXPECT_THROW(mAdventure->CreatePreviewTrack(cancelled), glo::Terminate_t);
    EXPECT_EQ(FileBytes(PreviewPath()), old);
}
} // namespace
