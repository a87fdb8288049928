/*
 * Checks how device capabilities are derived from a protocol list, and how the set of transfer
 * kinds behaves. The capability tests pass protocol lists through one helper and compare the whole
 * resulting set, so a surplus entry fails as surely as a lacking one. The transfer kind tests
 * first work on sets built from five flags, then build the set from a database that gains its
 * contents step by step.
 */
#include "ODX/odx_Capability.h"
#include "ODX/odx_XferTypes.h"

#include "IOA/ioa_Protocols.h"
#include "ODB/database/odb_Database.h"

#include <gtest/gtest.h>

namespace
{
using namespace odx;
using C = Capability_t;

Capabilities_t Found(std::vector<ioa::Protocol_t> protocols)
{
    // The stray entry shows that FindCapabilities replaces what the set held instead of adding to
    // it: an empty protocol list must give an empty set, without eSoftwareUpdate.
    Capabilities_t capabilities = {C::eSoftwareUpdate};
    FindCapabilities(GetAllCapabilitiesFinders(), ioa::Protocols_t(std::move(protocols)),
                     capabilities);
    return capabilities;
}

TEST(Capabilities, FollowFromTheProtocolList)
{
    EXPECT_EQ(Found({}), Capabilities_t());
    EXPECT_EQ(Found({{'A', 920}}),
              (Capabilities_t{C::eMapsToDevice, C::eMapsFromDevice, C::eMapFacilities}));
    // 921 counts only together with 920: alone it gives nothing, with 920 it adds
    // eCompressedMapsToDevice to the three map capabilities.
    EXPECT_EQ(Found({{'A', 921}}), Capabilities_t());
    EXPECT_EQ(Found({{'A', 920}, {'A', 921}}),
              (Capabilities_t{C::eMapsToDevice, C::eCompressedMapsToDevice, C::eMapsFromDevice,
                              C::eMapFacilities}));
    EXPECT_EQ(Found({{'A', 400}}),
              (Capabilities_t{C::eWaypointsToDevice, C::eWaypointsFromDevice}));
    // Custom POIs go one way only, while waypoints, routes and tracks each give a pair.
    EXPECT_EQ(Found({{'A', 100}, {'A', 201}, {'A', 302}, {'A', 917}}),
              (Capabilities_t{C::eWaypointsToDevice, C::eWaypointsFromDevice, C::eRoutesToDevice,
                              C::eRoutesFromDevice, C::eTracksToDevice, C::eTracksFromDevice,
                              C::eCustomPoiToDevice}));
    EXPECT_EQ(Found({{'A', 922},
                     {'A', 923},
                     {'A', 924},
                     {'A', 925},
                     {'A', 926},
                     {'A', 927},
                     {'A', 928},
                     {'A', 929},
                     {'A', 930},
                     {'A', 931}}),
              (Capabilities_t{C::eUnitId, C::eClock, C::eRename, C::eAvdInfo, C::eTawsInfo,
                              C::eFlightData, C::eImageTransfer, C::eProductInventory, C::eInitFix,
                              C::eBaseStationMode}));
}

TEST(Capabilities, TheFinderListIsMadeOnceWithOneFinder)
{
    // Held by reference, so that comparing addresses proves both calls return the same list
    // object.
    const CapabilitiesFinderList_t& first = GetAllCapabilitiesFinders();
    EXPECT_EQ(&first, &GetAllCapabilitiesFinders());
    EXPECT_EQ(first.size(), 1U);
    EXPECT_EQ(MapXferCapabilities(),
              (Capabilities_t{C::eMapsToDevice, C::eCompressedMapsToDevice}));
}

TEST(XferTypes, SetOperations)
{
    const XferTypes_t none(false);
    EXPECT_TRUE(none.None());
    EXPECT_FALSE(none.Any());
    EXPECT_FALSE(none.All());
    EXPECT_TRUE(XferTypes_t(true).All());

    // The constructor takes its flags in the order maps, waypoints, proximity alarms, routes,
    // tracks.
    XferTypes_t some(false, true, false, true, false);
    EXPECT_TRUE(some.Waypoints() && some.Routes() && !some.Tracks() && !some.Maps());
    some.Tracks(true);
    some.Routes(false);
    EXPECT_EQ(some, XferTypes_t(false, true, false, false, true));

    const XferTypes_t other(true, false, true, false, false);
    EXPECT_TRUE(XferTypes_t::Difference(some, some).None());
    // Here some holds flags 2 and 5 and other holds 1 and 3, so the union lacks only routes and
    // the intersection is empty.
    EXPECT_EQ(XferTypes_t::Union(some, other), XferTypes_t(true, true, true, false, true));
    EXPECT_TRUE(XferTypes_t::Intersection(some, other).None());
    EXPECT_EQ(XferTypes_t::Difference(XferTypes_t(true), other),
              XferTypes_t(false, true, false, true, true));

    some.All(true);
    EXPECT_TRUE(some.All());
    some.All(false);
    EXPECT_TRUE(some.None());
}
TEST(XferTypes, FromTheKindsADatabaseHolds)
{
    using odb::WaypointType_t;
    odb::Database_t db(odb::Name_t(L"Device"), 32);
    EXPECT_TRUE(XferTypes_t(db).None());

    // A route-only waypoint with a proximity alarm is no user waypoint.
    const odb::WaypointId_t point(odb::Name_t(L"Point"), WaypointType_t::MapPoint);
    odb::Waypoint_t alarm;
    alarm.Proximity(100.0);
    db.wpt_insert(point, alarm);
    EXPECT_EQ(XferTypes_t(false, false, true, false, false), XferTypes_t(db));

    // A user waypoint now turns on the second flag, and the route the fourth, although its only
    // point is the route-only waypoint from above.
    db.wpt_insert(odb::WaypointId_t(odb::Name_t(L"Home"), WaypointType_t::UserWaypoint),
                  odb::Waypoint_t());
    odb::Route_t route;
    route.push_back(odb::RouteWaypoint_t(point, odb::Path_t()), odb::Path_t());
    db.rte_insert_noAutoname(odb::RouteId_t(odb::Name_t(L"R"), false), route);
    EXPECT_EQ(XferTypes_t(false, true, true, true, false), XferTypes_t(db));

    // The map and the user track supply the two flags still unset.
    db.map_insert(odb::Map_t(1, L"North", 1, L"", L""));
    db.trk_insert(odb::TrackId_t(odb::Name_t(L"T"), odb::TrackType_t::UserTrack), odb::Track_t());
    EXPECT_TRUE(XferTypes_t(db).All());
}
} // namespace
