// The route profiles the application installs answer the GPX documents and the devices from
// the stored profiles.
#include "app_RouteProfiles.h"

#include "GPXEX/gpxex_DocumentFactory.h"
#include "ODB/database/odb_Database.h"
#include "PRO/pro_Profile.h"
#include "PRO/pro_ProfileManager.h"
#include "THR/thr_CancelRequested.h"
#include "WIN/win_RegKey.h"
#include "WIN/win_RegValue.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{
template <class T>
void StoreProfileSetting(const win::RegKey_t& key, const std::wstring& name, const T& value)
{
    win::RegValue_t<T> stored(key, name);
    stored.Set(value);
    stored.Flush();
}

TEST(RouteProfiles, TheInstalledManagerAnswersFromTheStoredProfiles)
{
    // A custom profile of hiking, current.
    const win::RegKey_t profiles(win::SettingsKey(), L"Profiles");
    const win::RegKey_t custom(win::RegKey_t(win::DataKey(), L"Profiles"), L"1000");
    StoreProfileSetting(win::RegKey_t(profiles, L"CurrentProfile"), L"", 1000);
    StoreProfileSetting(custom, L"TransportationMethod", 7);
    StoreProfileSetting<std::wstring>(custom, L"ProfileName", L"Trails");

    app::InstallRouteProfiles();
    pro::ProfileManager_t& manager = pro::ProfileManager();
    // Devices stamp received routes with it.
    EXPECT_EQ(manager.CurrentProfileId(), 1000);
    EXPECT_EQ(manager.VehicleType(1000), pro::eHiking);
    EXPECT_EQ(manager.Profile(1000).ProfileName(), L"Trails");
    EXPECT_EQ(manager.Profile(3).ProfileName(), L"Walking");

    // GPX names a route's transportation mode by its profile's way of travel.
    odb::Database_t database(odb::Name_t(L"Auto"), 32);
    const odb::WaypointId_t a(odb::Name_t(L"A"), odb::WaypointType_t::UserWaypoint);
    const odb::WaypointId_t b(odb::Name_t(L"B"), odb::WaypointType_t::UserWaypoint);
    database.wpt_insert(
        a, odb::Waypoint_t(geo::Position_t(geo::Semicircle_t(1000), geo::Semicircle_t(1000))));
    database.wpt_insert(
        b, odb::Waypoint_t(geo::Position_t(geo::Semicircle_t(2000), geo::Semicircle_t(2000))));
    odb::Route_t route;
    route.push_back(odb::RouteWaypoint_t(a, odb::Path_t()), odb::Path_t());
    route.push_back(odb::RouteWaypoint_t(b, odb::Path_t()), odb::Path_t());
    route.ProfileId(1000);
    odb::RouteId_t key(odb::Name_t(L"R"), false);
    database.rte_insert(key, route);
    std::ostringstream gpx;
    gpxex::WriteDocument(gpx, database, thr::CancelRequestedFunctor_t(nullptr),
                         gpxex::WriteExtensionMode_t::Both);
    EXPECT_NE(gpx.str().find("TransportationMode>Hiking<"), std::string::npos) << gpx.str();

    // Installing again keeps the one manager.
    app::InstallRouteProfiles();
    EXPECT_EQ(&pro::ProfileManager(), &manager);
}
} // namespace
