#include "app_DeviceLists.h"

#include "ODX/odx_MtpDeviceFinder.h"
#include "ODX/odx_OrveltMassStorageFinder.h"
#include "ODX/odx_ProxyOrveltMassStorageFinder.h"
#include "ODX/odx_RemovableMediaFinder.h"
#include "Pentavel/pv_PVSandboxBookmarks.h"
#include "WIN/win_Utilities.h"

namespace app
{
glo::SmartPtr_t<odx::Finders_t> DefaultDeviceFinders()
{
    // odx::GetAllFinders without its first finder, the serial-protocol units on USB: the lists
    // would never show them (they take no custom POI file until the region upload exists),
    // and asking each of them costs up to its reply time-out on the main thread at every
    // refresh.
    if (!win::IsAppSandboxed())
    {
        glo::SmartPtr_t<odx::Finders_t> finders(new odx::Finders_t);
        finders->Add(odx::OrveltMassStorageFinder_t());
        finders->Add(odx::RemovableMediaFinder_t(true));
        finders->Add(odx::ProxyOrveltMassStorageFinder_t(odx::ProxyDevicePath()));
        finders->Add(odx::MtpDeviceFinder_t(false));
        return finders;
    }
    pv::PVSandboxBookmarks& bookmarks = pv::PVSandboxBookmarks::sharedBookmarks();
    bookmarks.refreshBookmarksForDevices();
    const std::set<std::wstring>& accessible = bookmarks.accessibleDevices();
    glo::SmartPtr_t<odx::Finders_t> finders(new odx::Finders_t);
    finders->Add(odx::OrveltMassStorageFinder_t(accessible));
    finders->Add(odx::RemovableMediaFinder_t(true, accessible));
    finders->Add(odx::ProxyOrveltMassStorageFinder_t(odx::ProxyDevicePath()));
    finders->Add(odx::MtpDeviceFinder_t(false));
    return finders;
}

bool TakesCustomPoiFile(const odx::Device_t& device)
{
    return device.TakesCustomPoiFile();
}
} // namespace app
