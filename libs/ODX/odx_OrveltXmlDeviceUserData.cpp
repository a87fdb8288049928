// User data and fitness history on a described device.

#include "FIL/fil_File.h"
#include "GLO/glo_Assert.h"
#include "GLO/glo_Blackbox.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_Optional.h"
#include "GLO/glo_String.h"
#include "GPXEX/gpxex_Exception.h"
#include "ODB/database/odb_Database.h"
#include "ODB/operations/odb_TrackDeviceInfo.h"
#include "ODX/odx_AdmFile.h"
#include "ODX/odx_DeviceUtilities.h"
#include "ODX/odx_Exception.h"
#include "ODX/odx_FitFiles.h"
#include "ODX/odx_GpxFile.h"
#include "ODX/odx_Identifiers.h"
#include "ODX/odx_OrveltXmlDevice.h"
#include "ODX/odx_SmxFile.h"
#include "ODX/odx_UserDataTransfer.h"
#include "ODX/odx_XferDirection.h"
#include "ODX/odx_XferTypes.h"
#include "OFI/ofi_Database.h"
#include "THR/thr_CancelRequested.h"
#include "THR/thr_PhasedProgress.h"
#include "THR/thr_TransferPhase.h"
#include "TUI/tui_MessageBox.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_Encoding.h"
#include "WIN/win_SmartTempFile.h"
#include "WIN/win_SpecialFolders.h"
#include "WIN/win_WPath.h"
#include "XML/xml_Exception.h"
#include "XSLT/xslt_XsltException.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace odx
{
namespace
{
const std::wstring scUserDataTempStem = L"usr";
const std::wstring scUserDataDefaultPath = L"Orvelt";
const std::wstring scUserDataDefaultName = L"Temp";
const std::wstring scUnknownFormats = L"Device does not support any known file formats";

std::wstring DescribedProblemText()
{
    return TransferText(L"There was a problem communicating with the Orvelt device.\n\n");
}

// The failures of the body as the user is told of them; a send also tells a failed
// transformation of the GPX writer.
void TranslateDescribedFailure(tui::MessageBoxIntf_t& messageBox, bool send,
                               const std::function<void()>& body)
{
    try
    {
        body();
    }
    catch (const glo::XsltException_t&)
    {
        if (!send)
            throw;
        TellAndEnd(messageBox, GeoCachesText);
    }
    catch (const FileNotFound_t&)
    {
        TellAndEnd(messageBox,
                   []
                   {
                       return TransferText(L"There was a problem communicating with the Orvelt "
                                           L"device.\n\nEnsure that the device is plugged in "
                                           L"and turned on.");
                   });
    }
    catch (const CommunicationsError_t& error)
    {
        TellAndEnd(messageBox, [&] { return DescribedProblemText() + error.Reason(); });
    }
    catch (const glo::CommunicationsError_t&)
    {
        TellAndEnd(messageBox, DescribedProblemText);
    }
}

// Reads the received GPX file. One that cannot be parsed goes into the GPX error log and is
// told with the file, the device and the parser's reason.
void ReadReceivedGpx(const std::wstring& logPath, const std::wstring& devicePath,
                     const std::wstring& deviceName, const std::function<void()>& read)
{
    std::wstring text;
    try
    {
        read();
        return;
    }
    catch (const gpxex::InvalidGpxFile_t& error)
    {
        text =
            L"Parsing File: " + devicePath + L" on " + deviceName + L"\n" + error.Reason() + L"\n";
    }
    catch (const xml::Exception_t& error)
    {
        text =
            L"Parsing File: " + devicePath + L" on " + deviceName + L"\n" + error.Reason() + L"\n";
    }
    try
    {
        win::DebugServer_t log(logPath, win::DefaultDebugToOn());
        log.PrintStr(text.c_str());
    }
    catch (...)
    {
    }
    throw CommunicationsError_t(__FILE__, __LINE__, text);
}
} // namespace

void OrveltXmlDevice_t::SendDatabase(const odb::Database_t& database, const XferTypes_t& types,
                                     Cancel_t& cancel, XferProgress_t& progress,
                                     MessageBox_t& messageBox)
{
    if (!HoldsUserData(types))
        return;
    if (Description().SupportsFileFormat(gcGPSData, XferDirection_t::eToDevice, gcADM))
    {
        const std::wstring path =
            LocationForXfer(gcGPSData, gcADM, scUserDataDefaultPath, scUserDataDefaultName,
                            XferDirection_t::eToDevice);
        if (!path.empty())
            SendDatabaseFile(database, types, cancel, progress, messageBox, path);
        return;
    }
    if (!Description().SupportsFileFormat(gcGPSData, XferDirection_t::eToDevice, gcGPX))
        throw glo::CommunicationsError_t(__FILE__, __LINE__, scUnknownFormats);
    const std::wstring path = LocationForXfer(gcGPSData, gcGPX, scUserDataDefaultPath,
                                              scUserDataDefaultName, XferDirection_t::eToDevice);
    if (path.empty())
        return;
    SendDatabaseFile(database, types, cancel, progress, messageBox, path);
    EnsureFileIsMarkedUnread(path);
}

namespace
{
// Writes the file through the writer and copies it when it fits.
void SendUserDataFile(const OrveltXmlDevice_t& device, const DeviceXferIntf_t& xfer,
                      const std::wstring& path, thr::CancelRequested_t& cancel,
                      XferProgress_t& progress, tui::MessageBoxIntf_t& messageBox,
                      const std::function<void(std::uint64_t, const std::wstring&)>& write)
{
    const std::wstring relative = xfer.RelativePath(path);
    const std::uint64_t freeSpace = xfer.FreeSpace(relative);
    const win::SmartTempFile_t temp(scUserDataTempStem, 0);
    write(freeSpace, temp.Path());
    if (cancel())
        return;
    fil::File_t file(temp.Path(), fil::File_t::eRead, fil::File_t::eShareRead);
    const std::uint64_t size = file.Size();
    if (size > freeSpace)
        TellAndEnd(messageBox, [&] { return NoSpaceText(device.DisplayName()); });
    progress.Phase(thr::TransferPhase_t::eFileCopy, TransferProgressTotal(size));
    xfer.SendFile(file, relative, progress, cancel);
    device.EnsureFileIsMarkedUnread(path);
    if (cancel())
        xfer.RemoveFile(relative);
    progress.Phase(thr::TransferPhase_t::eComplete, 0);
}
} // namespace

void OrveltXmlDevice_t::SendDatabaseFile(const odb::Database_t& database, const XferTypes_t& types,
                                         Cancel_t& cancel, XferProgress_t& progress,
                                         MessageBox_t& messageBox, const std::wstring& path) const
{
    if (!HoldsUserData(types))
    {
        progress.Phase(thr::TransferPhase_t::eComplete, 0);
        return;
    }
    TranslateDescribedFailure(
        messageBox, true,
        [&]
        {
            SendUserDataFile(*this, Xfer(), path, cancel, progress, messageBox,
                             [&](std::uint64_t freeSpace, const std::wstring& temporaryPath)
                             {
                                 switch (UserDataFileKind(path))
                                 {
                                 case UserDataFileKind_t::eGpx:
                                     WriteGpxFile(database, types,
                                                  static_cast<gpxex::WriteExtensionMode_t>(
                                                      GpxExtensionMode(Description())),
                                                  temporaryPath, cancel);
                                     break;
                                 case UserDataFileKind_t::eAdm:
                                     WriteAdmFile(
                                         messageBox, cancel, database, types, DisplayName(),
                                         glo::Optional_t<std::uint64_t>(freeSpace), temporaryPath);
                                     break;
                                 case UserDataFileKind_t::eOther:
                                     glo::Assert_t(__FILE__, __LINE__);
                                 }
                             });
        });
}

void OrveltXmlDevice_t::SendDatabase(const ofi::Database_t& database, const XferTypes_t& types,
                                     Cancel_t& cancel, XferProgress_t& progress,
                                     MessageBox_t& messageBox, const std::wstring& path)
{
    TranslateDescribedFailure(
        messageBox, true,
        [&]
        {
            SendUserDataFile(
                *this, Xfer(), path, cancel, progress, messageBox,
                [&](std::uint64_t freeSpace, const std::wstring& temporaryPath)
                {
                    switch (UserDataFileKind(path))
                    {
                    case UserDataFileKind_t::eGpx:
                        WriteGpxFile(database,
                                     static_cast<gpxex::WriteExtensionMode_t>(
                                         GpxExtensionMode(Description())),
                                     temporaryPath, cancel);
                        break;
                    case UserDataFileKind_t::eAdm:
                        WriteAdmFile(messageBox, cancel, database.AllData(), types, DisplayName(),
                                     glo::Optional_t<std::uint64_t>(freeSpace), temporaryPath);
                        break;
                    case UserDataFileKind_t::eOther:
                        glo::Blackbox().Add(
                            "SendDatabase failed due to unknown path extension. "
                            "Extension: " +
                            glo::string(win::WPath_t(path).Extension(), win::gcEncodingUtf8));
                        glo::Assert_t(__FILE__, __LINE__);
                    }
                });
        });
}

void OrveltXmlDevice_t::ReceiveDatabase(odb::Database_t& database, const XferTypes_t& types,
                                        Cancel_t& cancel, XferProgress_t& progress,
                                        MessageBox_t& messageBox)
{
    if (!HoldsUserData(types))
        return;
    const bool adm =
        Description().SupportsFileFormat(gcGPSData, XferDirection_t::eFromDevice, gcADM);
    const bool gpx =
        Description().SupportsFileFormat(gcGPSData, XferDirection_t::eFromDevice, gcGPX);
    if (!adm && !gpx)
        throw glo::CommunicationsError_t(__FILE__, __LINE__, scUnknownFormats);
    const auto location = [&](const std::wstring& fileType)
    {
        const std::wstring path =
            LocationForXfer(gcGPSData, fileType, scUserDataDefaultPath, scUserDataDefaultName,
                            XferDirection_t::eFromDevice);
        return path.empty() ? path : Xfer().RelativePath(path);
    };
    const std::wstring gpxPath = location(gcGPX);
    const std::wstring admPath = location(gcADM);
    const auto exists = [&](const std::wstring& path)
    { return !path.empty() && Xfer().FileExists(path, cancel); };
    std::wstring chosen;
    if (adm && gpx)
    {
        if (exists(admPath))
            chosen = exists(gpxPath) &&
                             !(Xfer().ModificationDate(gpxPath) < Xfer().ModificationDate(admPath))
                         ? gpxPath
                         : admPath;
        else if (exists(gpxPath))
            chosen = gpxPath;
    }
    else
        chosen = gpx ? gpxPath : admPath;
    if (exists(chosen))
        ReceiveDatabaseFile(database, types, cancel, progress, messageBox,
                            Xfer().AbsolutePath(chosen));
}

void OrveltXmlDevice_t::ReceiveDatabaseFile(odb::Database_t& database, const XferTypes_t& types,
                                            Cancel_t& cancel, XferProgress_t& progress,
                                            MessageBox_t& messageBox,
                                            const std::wstring& path) const
{
    TranslateDescribedFailure(
        messageBox, false,
        [&]
        {
            const win::SmartTempFile_t temp(scUserDataTempStem, 0);
            Xfer().ReceiveFile(Xfer().RelativePath(path), temp.Path(), progress, cancel);
            switch (UserDataFileKind(path))
            {
            case UserDataFileKind_t::eGpx:
                ReadReceivedGpx(win::AppTempPath() + L"GPXErrorLog.txt", path, DisplayName(),
                                [&]
                                { ReadGpxFile(progress, temp.Path(), types, database, cancel); });
                break;
            case UserDataFileKind_t::eAdm:
                ReadAdmFile(messageBox, progress, cancel, temp.Path(), types, database);
                break;
            case UserDataFileKind_t::eOther:
                break;
            }
            progress.Phase(thr::TransferPhase_t::eComplete, 0);
        });
}

void OrveltXmlDevice_t::ReceiveDatabase(ofi::Database_t& database, const XferTypes_t& types,
                                        Cancel_t& cancel, XferProgress_t& progress,
                                        MessageBox_t& messageBox, const std::wstring& path)
{
    TranslateDescribedFailure(
        messageBox, false,
        [&]
        {
            const win::SmartTempFile_t temp(scUserDataTempStem, 0);
            Xfer().ReceiveFile(Xfer().RelativePath(path), temp.Path(), progress, cancel);
            switch (UserDataFileKind(path))
            {
            case UserDataFileKind_t::eGpx:
                ReadReceivedGpx(L"GPXErrorLog", path, DisplayName(),
                                [&]
                                { ReadGpxFile(progress, temp.Path(), types, database, cancel); });
                break;
            case UserDataFileKind_t::eAdm:
                ReadAdmFile(messageBox, progress, cancel, temp.Path(), types, database.AllData());
                break;
            case UserDataFileKind_t::eOther:
                break;
            }
            odb::AddDeviceInfoToTracksInDb(database.AllData(),
                                           glo::Optional_t<std::wstring>(ModelDescription()),
                                           glo::Optional_t<std::wstring>(PartNumber()));
            progress.Phase(thr::TransferPhase_t::eComplete, 0);
        });
}

void OrveltXmlDevice_t::ReceiveFitnessDatabase(odb::Database_t& database, const XferTypes_t& types,
                                               Cancel_t& cancel, XferProgress_t& progress,
                                               MessageBox_t& messageBox)
{
    TranslateDescribedFailure(
        messageBox, false,
        [&]
        {
            const auto patterns = [&](const std::wstring& dataType, const std::wstring& fileType,
                                      const std::wstring& folder, const std::wstring& name)
            {
                return Description().LocationForXfer(dataType, fileType, folder, name,
                                                     XferDirection_t::eFromDevice);
            };
            if (types.Waypoints())
                for (const std::wstring& location :
                     patterns(L"FIT_TYPE_8", L"FIT", L"Orvelt/Locations", L"Locations"))
                {
                    if (cancel())
                        return;
                    // A device without saved locations has no such file.
                    if (Xfer().FileExists(location))
                        ReceiveFitLocation(progress, Xfer().AbsolutePath(location), database,
                                           cancel);
                }
            if (!types.Tracks())
                return;
            // Searches every pattern of the list, then reads each file found.
            const auto readAll = [&](const std::vector<std::wstring>& list,
                                     const std::function<void(const std::wstring&)>& read)
            {
                std::vector<std::wstring> found;
                for (const std::wstring& pattern : list)
                {
                    if (cancel())
                        return false;
                    Xfer().FindFiles(pattern, found);
                }
                for (const std::wstring& file : found)
                {
                    if (cancel())
                        return false;
                    read(Xfer().AbsolutePath(file));
                }
                return true;
            };
            if (!readAll(patterns(L"FitnessHistory", gcSMX, scUserDataDefaultPath, L"*"),
                         [&](const std::wstring& file)
                         { ReceiveSmxFile(progress, file, types, database, cancel); }) ||
                !readAll(patterns(L"FIT_TYPE_4", L"FIT", L"Orvelt/Activities", L"*"),
                         [&](const std::wstring& file)
                         { ReceiveFitActivities(progress, file, database, cancel); }) ||
                !readAll(patterns(L"FIT_TYPE_6", L"FIT", L"Orvelt/Courses", L"*"),
                         [&](const std::wstring& file)
                         { ReceiveFitCourses(progress, file, database, cancel); }))
                return;
            odb::AddDeviceInfoToTracksInDb(database,
                                           glo::Optional_t<std::wstring>(ModelDescription()),
                                           glo::Optional_t<std::wstring>(PartNumber()));
        });
}

void OrveltXmlDevice_t::ReceiveFitLocation(XferProgress_t& progress, const std::wstring& path,
                                           odb::Database_t& database, Cancel_t& cancel) const
{
    if (!ReadFitLocations(cancel, progress, Xfer().OpenFileForReading(path, progress, cancel), path,
                          database))
        throw UnreadFitFileError(__FILE__, __LINE__, path);
}

void OrveltXmlDevice_t::ReceiveFitActivities(XferProgress_t& progress, const std::wstring& path,
                                             odb::Database_t& database, Cancel_t& cancel) const
{
    if (!ReadFitActivities(cancel, progress, Xfer().OpenFileForReading(path, progress, cancel),
                           path, database))
        throw UnreadFitFileError(__FILE__, __LINE__, path);
}

void OrveltXmlDevice_t::ReceiveFitCourses(XferProgress_t& progress, const std::wstring& path,
                                          odb::Database_t& database, Cancel_t& cancel) const
{
    if (!ReadFitCourses(cancel, progress, Xfer().OpenFileForReading(path, progress, cancel), path,
                        database))
        throw UnreadFitFileError(__FILE__, __LINE__, path);
}

void OrveltXmlDevice_t::ReceiveSmxFile(XferProgress_t& progress, const std::wstring& path,
                                       const XferTypes_t& types, odb::Database_t& database,
                                       Cancel_t& cancel) const
{
    Xfer().ReceiveFileIfNeeded(path, progress, cancel);
    ReadSmxFile(progress, path, types, database, cancel);
}
} // namespace odx
