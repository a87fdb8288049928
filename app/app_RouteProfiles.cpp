#include "app_RouteProfiles.h"

#include "PRO/pro_ProfileManager.h"
#include "WIN/win_RegKey.h"

namespace app
{
void InstallRouteProfiles()
{
    static pro::ProfileManager_t theManager(win::SettingsKey(), win::DataKey());
    pro::InstallProfileManager(&theManager);
}
} // namespace app
