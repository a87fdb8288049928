#include "ODX/odx_AllFinders.h"

#include "ODX/odx_MtpDeviceFinder.h"
#include "ODX/odx_OrveltMassStorageFinder.h"
#include "ODX/odx_ProxyOrveltMassStorageFinder.h"
#include "ODX/odx_RemovableMediaFinder.h"
#include "ODX/odx_UsbFinder.h"

namespace odx
{
glo::SmartPtr_t<Finders_t> GetAllFinders(bool)
{
    glo::SmartPtr_t<Finders_t> finders(new Finders_t);
    finders->Add(UsbFinder_t());
    finders->Add(OrveltMassStorageFinder_t());
    finders->Add(RemovableMediaFinder_t(true));
    finders->Add(ProxyOrveltMassStorageFinder_t(ProxyDevicePath()));
    finders->Add(MtpDeviceFinder_t(false));
    return finders;
}

void AppendAvailableDevices(Devices_t& devices, tui::MessageBoxIntf_t& messageBox)
{
    AppendAvailableDevices(devices, *GetAllFinders(false), messageBox, true, true);
}
} // namespace odx
