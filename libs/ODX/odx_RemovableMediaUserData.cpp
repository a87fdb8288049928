// User data on a plain card: the ADM image and the GPX file.

#include "ADM/adm_Exception.h"
#include "DSK/dsk_Exception.h"
#include "FIL/fil_Exception.h"
#include "FIL/fil_File.h"
#include "GLO/glo_Assert.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_Optional.h"
#include "ODB/database/odb_Database.h"
#include "ODB/operations/odb_TrackDeviceInfo.h"
#include "ODX/odx_AdmFile.h"
#include "ODX/odx_DeviceUtilities.h"
#include "ODX/odx_Exception.h"
#include "ODX/odx_FitFiles.h"
#include "ODX/odx_GpxFile.h"
#include "ODX/odx_RemovableMedia.h"
#include "ODX/odx_UserDataTransfer.h"
#include "ODX/odx_XferTypes.h"
#include "OFI/ofi_Database.h"
#include "THR/thr_CancelRequested.h"
#include "THR/thr_PhasedProgress.h"
#include "THR/thr_TransferPhase.h"
#include "TUI/tui_MessageBox.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_Error.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_SmartTempFile.h"
#include "XSLT/xslt_XsltException.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace odx
{
namespace
{
const std::wstring scCardTempStem = L"usr";

std::wstring CardProblemText()
{
    return TransferText(L"There was a problem communicating with the memory card.\n\nPlease "
                        L"ensure that the memory card is inserted correctly.");
}

void TellDeviceProblem(tui::MessageBoxIntf_t& messageBox)
{
    TellAndEnd(
        messageBox, []
        { return TransferText(L"There was a problem communicating with the Orvelt device.\n\n"); });
}

// The failures of a send, as the user is told of them.
void GuardSend(tui::MessageBoxIntf_t& messageBox, const std::function<void()>& send)
{
    try
    {
        send();
    }
    catch (const glo::Terminate_t&)
    {
    }
    catch (const glo::XsltException_t&)
    {
        TellAndEnd(messageBox, GeoCachesText);
    }
    catch (const CommunicationsError_t& error)
    {
        TellAndEnd(messageBox, [&] { return CardProblemText() + error.Reason(); });
    }
    catch (const glo::CommunicationsError_t&)
    {
        TellDeviceProblem(messageBox);
    }
}

// The failures of a receive. A communication error of a card whose volume is still there
// is only logged.
void GuardReceive(tui::MessageBoxIntf_t& messageBox, const std::wstring& volume,
                  const std::function<void()>& receive)
{
    try
    {
        receive();
    }
    catch (const glo::Terminate_t&)
    {
    }
    catch (const CommunicationsError_t& error)
    {
        bool mounted = false;
        try
        {
            mounted = !volume.empty() && win::DirectoryExists(volume);
        }
        catch (...)
        {
        }
        if (!mounted)
            TellAndEnd(messageBox, [&] { return CardProblemText() + error.Reason(); });
        try
        {
            win::Log(CardProblemText() + error.Reason());
        }
        catch (...)
        {
        }
        throw glo::ExitThread_t();
    }
    catch (const glo::CommunicationsError_t&)
    {
        TellDeviceProblem(messageBox);
    }
}

gpxex::WriteExtensionMode_t ExtensionMode(const OrveltDeviceFileIntf_t* parent, int fallback)
{
    return static_cast<gpxex::WriteExtensionMode_t>(parent ? GpxExtensionMode(*parent) : fallback);
}

// Copies the written file to the card when it fits the free space measured before writing.
void SendWritten(const DeviceXferIntf_t& xfer, const std::wstring& temporaryPath,
                 const std::wstring& relative, std::uint64_t freeSpace, const std::wstring& name,
                 thr::CancelRequested_t& cancel, XferProgress_t& progress,
                 tui::MessageBoxIntf_t& messageBox)
{
    if (cancel())
        throw glo::Terminate_t(__FILE__, __LINE__);
    fil::File_t file(temporaryPath, fil::File_t::eRead, fil::File_t::eShareRead);
    const std::uint64_t size = file.Size();
    if (freeSpace < size)
        TellAndEnd(messageBox, [&] { return NoSpaceText(name); });
    progress.Phase(thr::TransferPhase_t::eFileCopy, TransferProgressTotal(size));
    xfer.SendFile(file, relative, progress, cancel);
    progress.Phase(thr::TransferPhase_t::eComplete, 0);
}

// Reads the received copy by the kind of the device path. A damaged GPX file is logged and
// its failure passes on; a damaged ADM image, which the reader has told the user of, leaves
// the database with what it held.
void ReadReceived(const std::wstring& devicePath, const std::function<void()>& readGpx,
                  const std::function<void()>& readAdm)
{
    switch (UserDataFileKind(devicePath))
    {
    case UserDataFileKind_t::eGpx:
        try
        {
            readGpx();
        }
        catch (const glo::Terminate_t&)
        {
            throw;
        }
        catch (const glo::Exception_t& error)
        {
            win::Log(L"Error reading file " + devicePath + L": " + error.Reason());
            throw;
        }
        break;
    case UserDataFileKind_t::eAdm:
        try
        {
            readAdm();
        }
        catch (const dsk::BadStream_t&)
        {
        }
        catch (const dsk::BadImageHeader_t&)
        {
        }
        catch (const fil::BadFile_t&)
        {
        }
        catch (const fil::BadFilePosition_t&)
        {
        }
        catch (const adm::InvalidFileFormat_t&)
        {
        }
        catch (const adm::VersionMismatch_t&)
        {
        }
        break;
    case UserDataFileKind_t::eOther:
        break;
    }
}
} // namespace

void RemovableMedia_t::SendDatabase(const odb::Database_t& database, const XferTypes_t& types,
                                    Cancel_t& cancel, XferProgress_t& progress,
                                    MessageBox_t& messageBox)
{
    if (!HoldsUserData(types))
        return;
    SendDatabaseFile(database, types, cancel, progress, messageBox, AdmPath());
    SendDatabaseFile(database, types, cancel, progress, messageBox, GpxPath());
}

void RemovableMedia_t::SendDatabaseFile(const odb::Database_t& database, const XferTypes_t& types,
                                        Cancel_t& cancel, XferProgress_t& progress,
                                        MessageBox_t& messageBox, const std::wstring& path) const
{
    if (!HoldsUserData(types))
    {
        progress.Phase(thr::TransferPhase_t::eComplete, 0);
        return;
    }
    GuardSend(messageBox,
              [&]
              {
                  const std::wstring relative = Xfer().RelativePath(path);
                  const std::uint64_t freeSpace = Xfer().FreeSpace(relative);
                  const win::SmartTempFile_t temp(scCardTempStem, 0);
                  switch (UserDataFileKind(path))
                  {
                  case UserDataFileKind_t::eGpx:
                      WriteGpxFile(database, types, ExtensionMode(mParentDescription.Get(), 1),
                                   temp.Path(), cancel);
                      break;
                  case UserDataFileKind_t::eAdm:
                      WriteAdmFile(messageBox, cancel, database, types, DisplayName(),
                                   glo::Optional_t<std::uint64_t>(freeSpace), temp.Path());
                      break;
                  case UserDataFileKind_t::eOther:
                      glo::Assert_t(__FILE__, __LINE__);
                  }
                  SendWritten(Xfer(), temp.Path(), relative, freeSpace, DisplayName(), cancel,
                              progress, messageBox);
              });
}

void RemovableMedia_t::SendDatabase(const ofi::Database_t& database, const XferTypes_t& types,
                                    Cancel_t& cancel, XferProgress_t& progress,
                                    MessageBox_t& messageBox, const std::wstring& path)
{
    if (!HoldsUserData(types))
    {
        progress.Phase(thr::TransferPhase_t::eComplete, 0);
        return;
    }
    GuardSend(messageBox,
              [&]
              {
                  const std::wstring relative = Xfer().RelativePath(path);
                  const std::uint64_t freeSpace = Xfer().FreeSpace(relative);
                  const win::SmartTempFile_t temp(scCardTempStem, 0);
                  switch (UserDataFileKind(path))
                  {
                  case UserDataFileKind_t::eGpx:
                      WriteGpxFile(database, ExtensionMode(mParentDescription.Get(), 0),
                                   temp.Path(), cancel);
                      break;
                  case UserDataFileKind_t::eAdm:
                      WriteAdmFile(messageBox, cancel, database.AllData(), types, DisplayName(),
                                   glo::Optional_t<std::uint64_t>(freeSpace), temp.Path());
                      break;
                  case UserDataFileKind_t::eOther:
                      glo::Assert_t(__FILE__, __LINE__);
                  }
                  SendWritten(Xfer(), temp.Path(), relative, freeSpace, DisplayName(), cancel,
                              progress, messageBox);
              });
}

void RemovableMedia_t::ReceiveDatabase(odb::Database_t& database, const XferTypes_t& types,
                                       Cancel_t& cancel, XferProgress_t& progress,
                                       MessageBox_t& messageBox)
{
    if (!HoldsUserData(types))
        return;
    try
    {
        const std::wstring adm = Xfer().RelativePath(AdmPath());
        const std::wstring gpx = Xfer().RelativePath(GpxPath());
        const bool hasAdm = Xfer().FileExists(adm);
        const bool hasGpx = Xfer().FileExists(gpx);
        std::wstring chosen;
        if (hasAdm && hasGpx)
            chosen = Xfer().ModificationDate(gpx) < Xfer().ModificationDate(adm) ? adm : gpx;
        else if (hasAdm)
            chosen = adm;
        else if (hasGpx)
            chosen = gpx;
        else
            return;
        ReceiveDatabaseFile(database, types, cancel, progress, messageBox,
                            Xfer().AbsolutePath(chosen));
    }
    catch (const win::Error_t& error)
    {
        throw CommunicationsError_t(__FILE__, __LINE__, error);
    }
}

void RemovableMedia_t::ReceiveDatabaseFile(odb::Database_t& database, const XferTypes_t& types,
                                           Cancel_t& cancel, XferProgress_t& progress,
                                           MessageBox_t& messageBox, const std::wstring& path) const
{
    if (!HoldsUserData(types))
    {
        progress.Phase(thr::TransferPhase_t::eComplete, 0);
        return;
    }
    GuardReceive(
        messageBox, VolumePrefix(),
        [&]
        {
            const win::SmartTempFile_t temp(scCardTempStem, 0);
            Xfer().ReceiveFile(Xfer().RelativePath(path), temp.Path(), progress, cancel);
            ReadReceived(
                path, [&] { ReadGpxFile(progress, temp.Path(), types, database, cancel); },
                [&] { ReadAdmFile(messageBox, progress, cancel, temp.Path(), types, database); });
            if (cancel())
                throw glo::Terminate_t(__FILE__, __LINE__);
            if (mParentDescription.Get())
                odb::AddDeviceInfoToTracksInDb(database, mParentDescription->ModelDescription(),
                                               mParentDescription->PartNumber());
            database.transaction_complete();
            progress.Phase(thr::TransferPhase_t::eComplete, 0);
        });
}

void RemovableMedia_t::ReceiveDatabase(ofi::Database_t& database, const XferTypes_t& types,
                                       Cancel_t& cancel, XferProgress_t& progress,
                                       MessageBox_t& messageBox, const std::wstring& path)
{
    const win::SmartTempFile_t temp(scCardTempStem, 0);
    ReceiveDatabase(database, types, cancel, progress, messageBox, path, temp.Path());
}

void RemovableMedia_t::ReceiveDatabase(ofi::Database_t& database, const XferTypes_t& types,
                                       Cancel_t& cancel, XferProgress_t& progress,
                                       MessageBox_t& messageBox, const std::wstring& path,
                                       const std::wstring& temporaryPath) const
{
    const std::wstring relative = Xfer().RelativePath(path);
    if (!Xfer().FileExists(relative))
        return;
    if (!HoldsUserData(types))
    {
        progress.Phase(thr::TransferPhase_t::eComplete, 0);
        return;
    }
    GuardReceive(messageBox, VolumePrefix(),
                 [&]
                 {
                     Xfer().ReceiveFile(relative, temporaryPath, progress, cancel);
                     ReadReceived(
                         path,
                         [&] { ReadGpxFile(progress, temporaryPath, types, database, cancel); },
                         [&] {
                             ReadAdmFile(messageBox, progress, cancel, temporaryPath, types,
                                         database.AllData());
                         });
                     if (cancel())
                         throw glo::Terminate_t(__FILE__, __LINE__);
                     if (mParentDescription.Get())
                         odb::AddDeviceInfoToTracksInDb(database.AllData(),
                                                        mParentDescription->ModelDescription(),
                                                        mParentDescription->PartNumber());
                     database.TransactionComplete();
                     progress.Phase(thr::TransferPhase_t::eComplete, 0);
                 });
}

void RemovableMedia_t::ReceiveFitnessDatabase(odb::Database_t& database, const XferTypes_t& types,
                                              Cancel_t& cancel, XferProgress_t& progress,
                                              MessageBox_t& messageBox)
{
    try
    {
        if (types.Waypoints() && Xfer().FileExists(Xfer().RelativePath(FitLocationsPath())))
            ReceiveFitLocation(progress, FitLocationsPath(), database, cancel);
        if (types.Tracks())
        {
            std::vector<std::wstring> found;
            Xfer().FindFiles(Xfer().RelativePath(FitActivitiesPath()), found);
            for (const std::wstring& file : found)
            {
                if (cancel())
                    return;
                ReceiveFitActivities(progress, Xfer().AbsolutePath(file), database, cancel);
            }
            if (mParentDescription.Get())
                odb::AddDeviceInfoToTracksInDb(database, mParentDescription->ModelDescription(),
                                               mParentDescription->PartNumber());
        }
        if (cancel())
            throw glo::Terminate_t(__FILE__, __LINE__);
        database.transaction_complete();
        progress.Phase(thr::TransferPhase_t::eComplete, 0);
    }
    catch (const glo::Terminate_t&)
    {
    }
    catch (const CommunicationsError_t& error)
    {
        TellAndEnd(messageBox, [&] { return CardProblemText() + error.Reason(); });
    }
    catch (const glo::CommunicationsError_t&)
    {
        TellDeviceProblem(messageBox);
    }
}

void RemovableMedia_t::ReceiveFitLocation(XferProgress_t& progress, const std::wstring& path,
                                          odb::Database_t& database, Cancel_t& cancel) const
{
    if (!ReadFitLocations(cancel, progress, Xfer().OpenFileForReading(path, progress, cancel), path,
                          database))
        throw UnreadFitFileError(__FILE__, __LINE__, path);
}

void RemovableMedia_t::ReceiveFitActivities(XferProgress_t& progress, const std::wstring& path,
                                            odb::Database_t& database, Cancel_t& cancel) const
{
    if (!ReadFitActivities(cancel, progress, Xfer().OpenFileForReading(path, progress, cancel),
                           path, database))
        throw UnreadFitFileError(__FILE__, __LINE__, path);
}
} // namespace odx
