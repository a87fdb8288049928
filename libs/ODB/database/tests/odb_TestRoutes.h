#pragma once
// What the route tests share: a profile store of profiles 0 to 6 installed for the test's
// life, and via points and nodes made short.

#include "ODB/database/tests/odb_TestDatabase.h"
#include "ODB/routes/odb_Route.h"
#include "PRO/pro_ProfileManager.h"

#include <set>

namespace odb::test
{
// Profiles 0 to 6; profile 2 routes automatically. The current profile is 0.
class FakeProfiles_t : public pro::ProfileManager_t
{
public:
    FakeProfiles_t() : mBefore(pro::InstallProfileManager(this)) {}
    ~FakeProfiles_t() override { pro::InstallProfileManager(mBefore); }
    FakeProfiles_t(const FakeProfiles_t&) = delete;
    FakeProfiles_t& operator=(const FakeProfiles_t&) = delete;

    int CurrentProfileId() const override { return current; }
    bool ProfileExists(int id) const override { return ids.count(id) != 0; }
    RoutePreferences_t Preferences(int id) const override
    {
        RoutePreferences_t preferences;
        preferences.UseAutoroute(id == autorouted);
        return preferences;
    }

    int current = 0;
    int autorouted = 2;
    std::set<int> ids = {0, 1, 2, 3, 4, 5, 6};

private:
    pro::ProfileManager_t* mBefore;
};

inline RouteWaypoint_t Via(const std::wstring& name)
{
    return RouteWaypoint_t(Key(name), Path_t());
}

// A node at the position with the travel time in seconds.
inline RouteNode_t Node(int lat, int lon, double seconds, const std::wstring& turn = L"")
{
    return RouteNode_t(At(lat, lon), glo::Optional_t<double>(), WaypointType_t::MapPoint, 1, 2, 3,
                       ExtFeatureId_t(), 4, glo::TimeSpan_t(seconds), turn, Maneuver_t());
}

inline const glo::Time_t gcStart(1800000000L);

// The given seconds after the start.
inline glo::Time_t After(long seconds)
{
    return glo::Time_t(gcStart.Get() + seconds);
}
} // namespace odb::test
