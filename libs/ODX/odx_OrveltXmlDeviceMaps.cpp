// Map images of odx::OrveltXmlDevice_t.

#include "ODX/odx_OrveltXmlDevice.h"

#include "DSK/dsk_Media.h"
#include "GLO/glo_Case.h"
#include "GLO/glo_Exception.h"
#include "ODB/core/odb_BadStream.h"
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
#include "WIN/win_DebugServer.h"
#include "WIN/win_Encoding.h"
#include "WIN/win_SmartTempFile.h"
#include "WIN/win_WPath.h"

#include <algorithm>
#include <iterator>

namespace odx
{
namespace
{
// Handed to the description's location queries for map images.
const std::wstring scXmlMapFolder = L"Orvelt";
const std::wstring scXmlMapName = L"Temp";
const std::wstring scXmlTrailsFolder = L"Orvelt/SQL";
// The image folders searched besides those the description names.
const std::wstring scXmlMapFolders[] = {L"Orvelt", L"Map"};
const std::wstring scXmlMapPattern = L"*.IMG";

std::vector<std::wstring> AllImageFileTypes()
{
    return {gcIMGFormat2, gcIMGFormat1, gcIMG};
}

// The location with its part below the volume's root upper-cased, as a device that ignores
// letter case compares names; the root stays as the computer spells it, since the folder it
// is mounted on tells case apart.
std::wstring UpperBelow(const std::wstring& root, const std::wstring& location)
{
    const bool below = location.starts_with(root);
    const std::wstring rest = below ? location.substr(root.size()) : location;
    return (below ? root : std::wstring()) + glo::toupperstr(rest, win::AsciiEncoding());
}
} // namespace

std::wstring
OrveltXmlDevice_t::LocationForMapXfer(const odb::Database_t& maps, XferDirection_t direction,
                                      const glo::Optional_t<std::wstring>& dataType) const
{
    const std::vector<std::wstring> locations = Description().LocationForXfer(
        dataType.IsKnown() ? dataType.Value() : gcSupplementalMaps,
        MapImageFileTypes(maps, direction), scXmlMapFolder, scXmlMapName, direction);
    if (locations.empty())
        throw CommunicationsError_t(__FILE__, __LINE__, std::wstring());
    return Xfer().AbsolutePath(locations.front());
}

void OrveltXmlDevice_t::GetPossibleBaseMapLocations() const
{
    for (const std::wstring& fileType : {gcIMG, gcIMGFormat1, gcIMGFormat2})
    {
        const std::wstring location = LocationForXfer(gcBaseMaps, fileType, scXmlMapFolder,
                                                      scXmlMapName, XferDirection_t::eToDevice);
        if (!location.empty())
            mBaseMapLocations.insert(UpperBelow(VolumePrefix(), location));
    }
}

std::vector<std::wstring> OrveltXmlDevice_t::BaseMapLocations()
{
    if (mBaseMapLocations.empty())
        GetPossibleBaseMapLocations();
    std::vector<std::wstring> found;
    for (const std::wstring& location : mBaseMapLocations)
        if (Xfer().FileExists(Xfer().RelativePath(location)))
            found.push_back(location);
    return found;
}

std::vector<std::wstring> OrveltXmlDevice_t::MapLocations()
{
    std::set<std::wstring> patterns;
    for (const std::wstring& dataType : {gcBuiltinMaps, gcPreinstalledMaps, gcSupplementalMaps})
        for (const std::wstring& fileType : {gcIMG, gcIMGFormat1, gcIMGFormat2})
        {
            const std::wstring location = LocationForXfer(dataType, fileType, scXmlMapFolder,
                                                          scXmlMapName, XferDirection_t::eToDevice);
            if (!location.empty())
                patterns.insert(win::WPath_t(UpperBelow(VolumePrefix(), location)).Folder() +
                                scXmlMapPattern);
        }
    for (const std::wstring& folder : scXmlMapFolders)
        patterns.insert(UpperBelow(VolumePrefix(), VolumePrefix() + folder + L"/") +
                        scXmlMapPattern);
    if (mBaseMapLocations.empty())
        GetPossibleBaseMapLocations();
    std::vector<std::wstring> listed;
    for (const std::wstring& pattern : patterns)
        Xfer().FindFiles(pattern, listed);
    // The cache holds the base maps upper-cased, as a device that ignores letter case
    // compares them: the files found, in the spelling on the disk, are compared so too.
    std::vector<std::wstring> locations;
    for (const std::wstring& path : listed)
    {
        const std::wstring absolute = Xfer().AbsolutePath(path);
        if (!mBaseMapLocations.count(UpperBelow(VolumePrefix(), absolute)))
            locations.push_back(absolute);
    }
    return locations;
}

void OrveltXmlDevice_t::BuildMapImage(const odb::Database_t& database, Cancel_t& cancel,
                                      XferProgress_t& progress, MessageBox_t& messageBox,
                                      win::SmartTempFile_t& image)
{
    if (database.map_empty())
    {
        win::Log(L"Attempted to build image from empty map database.");
        throw glo::ExitThread_t();
    }
    const bool several = Capabilities().count(Capability_t::eNMapsToDevice) != 0;
    std::wstring location;
    if (several)
        location = win::WPath_t(Xfer().RelativePath(
                                    LocationForMapXfer(database, XferDirection_t::eToDevice,
                                                       glo::Optional_t<std::wstring>(gcNMaps))))
                       .Folder();
    else
    {
        location = Xfer().RelativePath(LocationForMapXfer(database, XferDirection_t::eToDevice));
        if (!IsOkToOverwriteMapSet(GetFileXferIntf(), messageBox, location))
            throw glo::ExitThread_t();
    }
    const glo::Optional_t<std::wstring> partNumber =
        Capabilities().count(Capability_t::eNamedTrails) ? MapSetPartNumber(database)
                                                         : glo::Optional_t<std::wstring>();
    const glo::Optional_t<std::uint64_t> space(Xfer().FreeSpace(location));
    CreateMapImage(messageBox, progress, cancel, image.Path(), database, DisplayName(), space,
                   partNumber, true, false, false);
}

void OrveltXmlDevice_t::SendMapImage(const win::SmartTempFile_t& image,
                                     const odb::Database_t& database, const std::wstring& name,
                                     Cancel_t& cancel, XferProgress_t& progress,
                                     MessageBox_t& messageBox)
{
    std::wstring location;
    if (Capabilities().count(Capability_t::eNMapsToDevice))
        location = FreeMapImagePath(
            Xfer(),
            Xfer().RelativePath(LocationForMapXfer(database, XferDirection_t::eToDevice,
                                                   glo::Optional_t<std::wstring>(gcNMaps))),
            name);
    else
    {
        location = Xfer().RelativePath(LocationForMapXfer(database, XferDirection_t::eToDevice));
        if (!IsOkToOverwriteMapSet(GetFileXferIntf(), messageBox, location))
            throw glo::ExitThread_t();
    }
    SendMapImageFile(Xfer(), image, location, thr::TransferPhase_t::eFileCopy, progress, cancel,
                     messageBox);
}

void OrveltXmlDevice_t::AdditionalFilesInfo(const std::set<std::uint32_t>& ids,
                                            std::multimap<Capability_t, std::wstring>& files,
                                            std::uint64_t& totalSize)
{
    totalSize = 0;
    if (Capabilities().count(Capability_t::eNamedTrails))
        NamedTrailsFiles(ids, files, totalSize);
}

void OrveltXmlDevice_t::SendAdditionalFiles(const std::set<std::uint32_t>& ids, Cancel_t& cancel,
                                            XferProgress_t& progress, MessageBox_t& messageBox)
{
    std::multimap<Capability_t, std::wstring> files;
    std::uint64_t totalSize = 0;
    AdditionalFilesInfo(ids, files, totalSize);
    CheckNamedTrailsSpace(Xfer(), totalSize, messageBox);
    if (Capabilities().count(Capability_t::eNamedTrails))
    {
        const std::wstring location = LocationForXfer(gcNamedTrails, gcNTRL, scXmlTrailsFolder,
                                                      scXmlMapName, XferDirection_t::eToDevice);
        SendNamedTrailsFiles(Xfer(), files, Xfer().RelativePath(win::WPath_t(location).Folder()),
                             progress, cancel);
    }
    progress.Phase(thr::TransferPhase_t::eComplete, 0);
}

void OrveltXmlDevice_t::ReceiveSupplementalMaps(odb::Database_t& database, Cancel_t& cancel,
                                                XferProgress_t& progress, MessageBox_t&)
{
    database.clear();
    std::set<std::wstring> names;
    if (Capabilities().count(Capability_t::eNMapsToDevice))
    {
        const std::set<std::wstring> sets = ReceiveMapNames(cancel, nullptr);
        const std::set<std::wstring> system = ReceiveSystemMapNames(cancel, nullptr);
        std::set_difference(sets.begin(), sets.end(), system.begin(), system.end(),
                            std::inserter(names, names.end()));
    }
    names.insert(Xfer().RelativePath(LocationForMapXfer(database, XferDirection_t::eFromDevice)));
    progress.Phase(thr::TransferPhase_t::eFileCopy, static_cast<std::uint32_t>(2 * names.size()));
    for (const std::wstring& name : names)
    {
        if (name.empty())
            throw CommunicationsError_t(__FILE__, __LINE__, std::wstring());
        if (cancel())
            throw glo::Terminate_t(__FILE__, __LINE__);
        if (!Xfer().FileExists(name, cancel))
        {
            progress.Increment(2);
            continue;
        }
        try
        {
            glo::SmartPtr_t<dsk::Media_t> medium =
                Xfer().MediaPointer(name, true, std::wstring(), cancel);
            const win::SmartTempFile_t mapSet(L"vtl", 0);
            ReceiveVtlFile(medium, mapSet.Path());
            progress.Increment(1);
            if (!ReadVtlFile(mapSet.Path(), database))
                throw DeviceException_t(__FILE__, __LINE__, std::wstring());
            progress.Increment(1);
        }
        catch (const BadStream_t&)
        {
            database.map_clear();
        }
        catch (const odb::BadStream_t&)
        {
            database.map_clear();
        }
    }
    database.transaction_complete();
    progress.Phase(thr::TransferPhase_t::eComplete, 0);
}

std::set<std::wstring> OrveltXmlDevice_t::ReceiveMapNames(const Cancel_t& cancel, XferProgress_t*)
{
    std::set<std::wstring> names;
    for (const std::wstring& location :
         LocationsForXfer(gcNMaps, AllImageFileTypes(), scXmlMapFolder, scXmlMapName,
                          XferDirection_t::eFromDevice))
    {
        if (cancel())
            break;
        names.insert(Xfer().RelativePath(location));
    }
    return names;
}

std::set<std::wstring> OrveltXmlDevice_t::ReceiveSystemMapNames(const Cancel_t& cancel,
                                                                XferProgress_t*)
{
    std::set<std::wstring> names;
    for (const std::wstring& location : AllFilesForIdentifier(AllImageFileTypes(), scXmlMapFolder))
    {
        if (cancel())
            break;
        names.insert(Xfer().RelativePath(location));
    }
    return names;
}

std::uint64_t OrveltXmlDevice_t::ReceiveMapSpace()
{
    const std::vector<std::wstring> locations =
        Description().LocationForXfer(gcSupplementalMaps, AllImageFileTypes(), scXmlMapFolder,
                                      scXmlMapName, XferDirection_t::eToDevice);
    if (locations.empty())
        throw CommunicationsError_t(__FILE__, __LINE__, std::wstring());
    return Xfer().FreeSpace(locations.front());
}
} // namespace odx
