// Overlays and adventures on a described device.

#include "ODB/database/odb_Database.h"
#include "ODX/odx_DeviceAdventures.h"
#include "ODX/odx_DeviceOverlays.h"
#include "ODX/odx_OrveltXmlDevice.h"
#include "THR/thr_CancelRequested.h"
#include "THR/thr_PhasedProgress.h"
#include "THR/thr_TransferPhase.h"

#include <string>

namespace odx
{
void OrveltXmlDevice_t::SendKmlOverlay(odb::Database_t& database, Cancel_t& cancel,
                                       XferProgress_t& progress, MessageBox_t& messageBox,
                                       const std::wstring& path)
{
    SendFirstKmlOverlay(Xfer(), database, path, cancel, progress, messageBox);
}

void OrveltXmlDevice_t::SendJnxOverlay(odb::Database_t& database, Cancel_t& cancel,
                                       XferProgress_t& progress, MessageBox_t& messageBox,
                                       const std::wstring& path)
{
    SendFirstJnxOverlay(Xfer(), database, path, cancel, progress, messageBox);
}

void OrveltXmlDevice_t::ReceiveKmlOverlay(odb::Database_t& database, Cancel_t& cancel,
                                          XferProgress_t& progress, MessageBox_t&,
                                          const std::wstring& path, const std::wstring& folder)
{
    odx::ReceiveKmlOverlay(Xfer(), database, cancel, progress, path, folder);
}

void OrveltXmlDevice_t::ReceiveJnxOverlay(odb::Database_t& database, Cancel_t& cancel,
                                          XferProgress_t& progress, MessageBox_t&,
                                          const std::wstring& path, const std::wstring& folder)
{
    progress.Phase(thr::TransferPhase_t::eFileCopy, 100);
    progress.Completed(20);
    ReceiveJnxOverlayFile(Xfer(), database, cancel, progress, Xfer().RelativePath(path), folder);
    progress.Phase(thr::TransferPhase_t::eComplete, 0);
    database.transaction_complete();
}

void OrveltXmlDevice_t::SendAdventure(const adv::Adventure_t& adventure, const std::wstring& path,
                                      Cancel_t& cancel, XferProgress_t& progress,
                                      MessageBox_t& messageBox)
{
    SendAdvFile(Xfer(), adventure, Xfer().RelativePath(path), cancel, progress, messageBox);
}
} // namespace odx
