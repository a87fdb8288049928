/*
 * Moves KML and JNX overlays between the database and a device, one file per call. The send
 * functions start a progress phase and run the copy inside SendOverlayFile, which turns failures
 * into one exception type. The receive functions fetch to a local file first and import from it,
 * swallow communication errors, and test for cancellation last. SendFirstKmlOverlay,
 * SendFirstJnxOverlay and ReceiveKmlOverlay wrap these for callers with absolute device paths, and
 * close with the complete phase.
 */
#include "ODX/odx_DeviceOverlays.h"

#include "FIL/fil_Exception.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_Optional.h"
#include "JNX/jnx_Utilities.h"
#include "KML/kml_Exception.h"
#include "KML/kml_Utilities.h"
#include "ODB/database/odb_Database.h"
#include "ODB/workspace/odb_WorkspaceFolders.h"
#include "ODX/odx_DeviceFileXfer.h"
#include "ODX/odx_Exception.h"
#include "THR/thr_CancelRequested.h"
#include "THR/thr_PhasedProgress.h"
#include "THR/thr_TransferPhase.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_WPath.h"

#include <functional>
#include <set>

namespace odx
{
namespace
{
// The upload rule for an overlay's file, every failure a communication error.
void SendOverlayFile(const std::function<void()>& send)
{
    // The order of handlers matters: a file error hands on its reason, and a CommunicationsError_t
    // is rethrown as it is, since the last handler would replace it with one whose reason is
    // empty.
    try
    {
        send();
    }
    catch (const fil::FileError_t& error)
    {
        throw CommunicationsError_t(__FILE__, __LINE__, error.Reason());
    }
    catch (const CommunicationsError_t&)
    {
        throw;
    }
    catch (...)
    {
        throw CommunicationsError_t(__FILE__, __LINE__, std::wstring());
    }
}

void StartOverlayPhase(XferProgress_t& progress)
{
    // Sets 20 of 100 units as done at once, so progress stands at a fifth before the file is
    // touched.
    progress.Phase(thr::TransferPhase_t::eFileCopy, 100);
    progress.Completed(20);
}
} // namespace

void SendKmlOverlayFile(const DeviceXferIntf_t& xfer, const odb::KmlOverlayDataId_t& id,
                        const odb::KmlOverlayData_t& overlay, const std::wstring& devicePath,
                        thr::CancelRequested_t& cancel, XferProgress_t& progress,
                        tui::MessageBoxIntf_t& messageBox)
{
    StartOverlayPhase(progress);
    SendOverlayFile(
        [&]
        {
            SendFileStamped(xfer, overlay.FolderPath() + kml::KmzFileName(id), devicePath, cancel,
                            progress, messageBox);
        });
}

void SendJnxOverlayFile(const DeviceXferIntf_t& xfer, const odb::JnxOverlayData_t& overlay,
                        const std::wstring& devicePath, thr::CancelRequested_t& cancel,
                        XferProgress_t& progress, tui::MessageBoxIntf_t& messageBox)
{
    StartOverlayPhase(progress);
    // The phase has already been started here, so an overlay without a file still shows as a file
    // copy.
    if (!overlay.JnxFilePath().IsKnown())
        return;
    SendOverlayFile(
        [&]
        {
            SendFileStamped(xfer, overlay.JnxFilePath().Value(), devicePath, cancel, progress,
                            messageBox);
        });
}

void ReceiveKmlOverlayFile(const DeviceXferIntf_t& xfer, odb::Database_t& database,
                           thr::CancelRequested_t& cancel, XferProgress_t& progress,
                           const std::wstring& devicePath, const std::wstring& folder)
{
    try
    {
        const std::wstring local = kml::KmzFileImportPath(devicePath, folder);
        ReceiveFileStamped(xfer, devicePath, local, cancel, progress);
        kml::ImportImagery(local, odb::gcKmlOverlaysFolder, database, folder, {local});
    }
    catch (const CommunicationsError_t&)
    {
    }
    catch (const kml::InvalidKmlFile_t& error)
    {
        win::Log(L"Invalid kmz file " + xfer.AbsolutePath(devicePath) + L": " + error.Reason());
        // Passed on after logging, so neither the cancellation test below nor the caller's
        // transaction_complete is reached.
        throw;
    }
    // Reached after an import and also after a swallowed communication error. Without this test, a
    // transfer that broke off because of a cancellation would look like a normal return.
    if (cancel())
        throw glo::Terminate_t(__FILE__, __LINE__);
}

void ReceiveJnxOverlayFile(const DeviceXferIntf_t& xfer, odb::Database_t& database,
                           thr::CancelRequested_t& cancel, XferProgress_t& progress,
                           const std::wstring& devicePath, const std::wstring& localFolder)
{
    try
    {
        const win::WPath_t file(devicePath);
        // The separator is added here, so the folder comes without one: "Maps/Alps.jnx" with
        // folder "/tmp/w" gives "/tmp/w/Alps.jnx", imported under the name "Alps".
        const std::wstring local = localFolder + L"/" + file.BaseExtension();
        ReceiveFileStamped(xfer, devicePath, local, cancel, progress);
        jnx::ImportJnxFile(local, database, local, glo::Optional_t<std::wstring>(file.Base()));
    }
    catch (const CommunicationsError_t&)
    {
    }
    if (cancel())
        throw glo::Terminate_t(__FILE__, __LINE__);
}

void SendFirstKmlOverlay(const DeviceXferIntf_t& xfer, odb::Database_t& database,
                         const std::wstring& path, thr::CancelRequested_t& cancel,
                         XferProgress_t& progress, tui::MessageBoxIntf_t& messageBox)
{
    // A database without KML overlays sends nothing, yet the complete phase is still reported.
    if (database.kovl_begin() != database.kovl_end())
        SendKmlOverlayFile(xfer, database.kovl_begin()->first, database.kovl_begin()->second,
                           xfer.RelativePath(path), cancel, progress, messageBox);
    progress.Phase(thr::TransferPhase_t::eComplete, 0);
}

void SendFirstJnxOverlay(const DeviceXferIntf_t& xfer, odb::Database_t& database,
                         const std::wstring& path, thr::CancelRequested_t& cancel,
                         XferProgress_t& progress, tui::MessageBoxIntf_t& messageBox)
{
    // Only the first JNX overlay is looked at; when it has no file, nothing is sent and the phase
    // still completes.
    if (database.jovl_begin() != database.jovl_end())
        SendJnxOverlayFile(xfer, database.jovl_begin()->second, xfer.RelativePath(path), cancel,
                           progress, messageBox);
    progress.Phase(thr::TransferPhase_t::eComplete, 0);
}

void ReceiveKmlOverlay(const DeviceXferIntf_t& xfer, odb::Database_t& database,
                       thr::CancelRequested_t& cancel, XferProgress_t& progress,
                       const std::wstring& path, const std::wstring& folder)
{
    progress.Phase(thr::TransferPhase_t::eFileCopy, 100);
    progress.Completed(20);
    ReceiveKmlOverlayFile(xfer, database, cancel, progress, xfer.RelativePath(path), folder);
    // Also runs when a communication error left nothing to add. An invalid KMZ file or a
    // cancellation throws past it, leaving the transaction uncompleted here.
    database.transaction_complete();
    progress.Phase(thr::TransferPhase_t::eComplete, 0);
}
} // namespace odx
