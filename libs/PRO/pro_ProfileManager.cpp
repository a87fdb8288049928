#include "PRO/pro_ProfileManager.h"

#include "WIN/win_RegKey.h"
#include "WIN/win_RegValue.h"

namespace pro
{
namespace
{
class DefaultProfileManager_t : public ProfileManager_t
{
public:
    int CurrentProfileId() const override
    {
        // Read once: the manager of automatic routing owns later changes.
        static const win::ConstRegValue_t<int> current(win::SettingsKey(), L"CurrentProfileId");
        return current.IsKnown() ? current.Get() : 0;
    }
    bool ProfileExists(int) const override { return true; }
    odb::RoutePreferences_t Preferences(int) const override { return odb::RoutePreferences_t(); }
};

DefaultProfileManager_t gDefaultManager;
ProfileManager_t* gInstalled = nullptr;
} // namespace

ProfileVehicleType_t ProfileManager_t::VehicleType(int id) const
{
    return static_cast<ProfileVehicleType_t>(id);
}

ProfileManager_t& ProfileManager()
{
    return gInstalled != nullptr ? *gInstalled : gDefaultManager;
}

ProfileManager_t* InstallProfileManager(ProfileManager_t* manager)
{
    ProfileManager_t* const before = gInstalled;
    gInstalled = manager;
    return before;
}
} // namespace pro
