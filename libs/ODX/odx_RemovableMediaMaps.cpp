// Map images of odx::RemovableMedia_t.

#include "ODX/odx_RemovableMedia.h"

#include "DSK/dsk_Media.h"
#include "GLO/glo_Exception.h"
#include "ODB/database/odb_Database.h"
#include "ODX/odx_DeviceMapImages.h"
#include "ODX/odx_Exception.h"
#include "ODX/odx_Identifiers.h"
#include "ODX/odx_MapImageServices.h"
#include "ODX/odx_MapSetPlanning.h"
#include "ODX/odx_VtlFile.h"
#include "THR/thr_CancelRequested.h"
#include "THR/thr_PhasedProgress.h"
#include "THR/thr_TransferPhase.h"
#include "WIN/win_SmartTempFile.h"
#include "WIN/win_WPath.h"

namespace odx
{
namespace
{
// The default folder and base name of a location the parent description names.
const std::wstring scCardMapFolder = L"Orvelt";
const std::wstring scCardMapName = L"Temp";
// The named-trails folder, from a location of this extension and base name.
const std::wstring scCardTrailsExtension = L"db";
const std::wstring scCardTrailsFolder = L"Orvelt/SQL";
} // namespace

bool RemovableMedia_t::SupportsMapXfer(MessageBox_t& messageBox)
{
    if (!Device_t::SupportsMapXfer(messageBox))
        return false;
    return IsOkToOverwriteMapSet(GetFileXferIntf(), messageBox,
                                 Xfer().RelativePath(StandardMapFilePath()));
}

std::wstring RemovableMedia_t::LocationForMapXfer(const odb::Database_t& maps,
                                                  XferDirection_t direction) const
{
    if (!mParentDescription.Get())
        return StandardMapFilePath();
    const std::wstring& dataType =
        mCapabilities.count(Capability_t::eNMapsToDevice) ? gcNMaps : gcSupplementalMaps;
    const glo::Optional_t<std::wstring> external = mParentDescription->ExternalLocationForXfer(
        dataType, glo::Optional_t<std::wstring>(gcIMG), direction);
    if (external.IsKnown())
        return Xfer().AbsolutePath(external.Value());
    const std::vector<std::wstring> locations = mParentDescription->LocationForXfer(
        dataType, MapImageFileTypes(maps, direction), scCardMapFolder, scCardMapName, direction);
    if (locations.empty())
        throw CommunicationsError_t(__FILE__, __LINE__, std::wstring());
    return Xfer().AbsolutePath(locations.front());
}

void RemovableMedia_t::BuildMapImage(const odb::Database_t& database, Cancel_t& cancel,
                                     XferProgress_t& progress, MessageBox_t& messageBox,
                                     win::SmartTempFile_t& image)
{
    std::wstring location =
        Xfer().RelativePath(LocationForMapXfer(database, XferDirection_t::eToDevice));
    if (mCapabilities.count(Capability_t::eNMapsToDevice))
        location = win::WPath_t(location).Folder();
    else if (!IsOkToOverwriteMapSet(GetFileXferIntf(), messageBox, location))
        throw glo::ExitThread_t();
    const glo::Optional_t<std::wstring> partNumber = mCapabilities.count(Capability_t::eNamedTrails)
                                                         ? MapSetPartNumber(database)
                                                         : glo::Optional_t<std::wstring>();
    const glo::Optional_t<std::uint64_t> space(Xfer().FreeSpace(location));
    CreateMapImage(messageBox, progress, cancel, image.Path(), database, DisplayName(), space,
                   partNumber, true, false, false);
}

void RemovableMedia_t::SendMapImage(const win::SmartTempFile_t& image,
                                    const odb::Database_t& database, const std::wstring& name,
                                    Cancel_t& cancel, XferProgress_t& progress,
                                    MessageBox_t& messageBox)
{
    std::wstring location =
        Xfer().RelativePath(LocationForMapXfer(database, XferDirection_t::eToDevice));
    if (mCapabilities.count(Capability_t::eNMapsToDevice))
        location = FreeMapImagePath(Xfer(), location, name);
    SendMapImageFile(Xfer(), image, location, thr::TransferPhase_t::eMapImageCopy, progress, cancel,
                     messageBox);
}

void RemovableMedia_t::AdditionalFilesInfo(const std::set<std::uint32_t>& ids,
                                           std::multimap<Capability_t, std::wstring>& files,
                                           std::uint64_t& totalSize)
{
    totalSize = 0;
    if (mCapabilities.count(Capability_t::eNamedTrails))
        NamedTrailsFiles(ids, files, totalSize);
}

void RemovableMedia_t::SendAdditionalFiles(const std::set<std::uint32_t>& ids, Cancel_t& cancel,
                                           XferProgress_t& progress, MessageBox_t& messageBox)
{
    std::multimap<Capability_t, std::wstring> files;
    std::uint64_t totalSize = 0;
    AdditionalFilesInfo(ids, files, totalSize);
    CheckNamedTrailsSpace(Xfer(), totalSize, messageBox);
    if (mCapabilities.count(Capability_t::eNamedTrails))
    {
        const std::wstring folder = Xfer().RelativePath(
            win::WPath_t(LocationForXfer(scCardTrailsExtension, scCardTrailsFolder, scCardMapName))
                .Folder());
        SendNamedTrailsFiles(Xfer(), files, folder, progress, cancel);
    }
    progress.Phase(thr::TransferPhase_t::eComplete, 0);
}

void RemovableMedia_t::ReceiveSupplementalMaps(odb::Database_t& database, Cancel_t& cancel,
                                               XferProgress_t& progress, MessageBox_t&)
{
    database.clear();
    const std::wstring location =
        Xfer().RelativePath(LocationForMapXfer(database, XferDirection_t::eFromDevice));
    if (Xfer().FileExists(location))
    {
        const win::SmartTempFile_t mapSet(L"vtl", 0);
        progress.Phase(thr::TransferPhase_t::eMapImageCopy, 2);
        try
        {
            glo::SmartPtr_t<dsk::Media_t> medium =
                Xfer().MediaPointer(location, true, std::wstring(), cancel);
            ReceiveVtlFile(medium, mapSet.Path());
            progress.Increment(1);
            if (!ReadVtlFile(mapSet.Path(), database))
                throw glo::Exception_t(__FILE__, __LINE__, std::wstring(), "", false);
            progress.Increment(1);
        }
        catch (const BadStream_t&)
        {
            database.map_clear();
        }
    }
    if (cancel())
        throw glo::Terminate_t(__FILE__, __LINE__);
    database.transaction_complete();
    progress.Phase(thr::TransferPhase_t::eComplete, 0);
}
} // namespace odx
