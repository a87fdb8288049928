// Overlays and adventures on a described device.

#include "ODB/odb_Database.h"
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
    if (database.kovl_begin() != database.kovl_end())
        SendKmlOverlayFile(Xfer(), database.kovl_begin()->first, database.kovl_begin()->second,
                           Xfer().RelativePath(path), cancel, progress, messageBox);
    progress.Phase(thr::TransferPhase_t::eComplete, 0);
}

void OrveltXmlDevice_t::SendJnxOverlay(odb::Database_t& database, Cancel_t& cancel,
                                       XferProgress_t& progress, MessageBox_t& messageBox,
                                       const std::wstring& path)
{
    if (database.jovl_begin() != database.jovl_end())
        SendJnxOverlayFile(Xfer(), database.jovl_begin()->second, Xfer().RelativePath(path), cancel,
                           progress, messageBox);
    progress.Phase(thr::TransferPhase_t::eComplete, 0);
}

void OrveltXmlDevice_t::ReceiveKmlOverlay(odb::Database_t& database, Cancel_t& cancel,
                                          XferProgress_t& progress, MessageBox_t&,
                                          const std::wstring& path, const std::wstring& folder)
{
    progress.Phase(thr::TransferPhase_t::eFileCopy, 100);
    progress.Completed(20);
    ReceiveKmlOverlayFile(Xfer(), database, cancel, progress, Xfer().RelativePath(path), folder);
    database.transaction_complete();
    progress.Phase(thr::TransferPhase_t::eComplete, 0);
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
