// The publish folder of an adventure: made afresh, filled with one KMZ file per publishable
// custom map, and listed in the publish metadata document. The GPX file and the preview track
// that also go there are written by adv_AdventurePublishFiles.cpp.

#include "ADV/adv_Adventure.h"

#include "ADV/adv_CustomMapLimits.h"
#include "ADV/adv_PackageNames.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_NoCaseCompare.h"
#include "KML/kml_Utilities.h"
#include "ODB/workspace/odb_WorkspaceFolders.h"
#include "THR/thr_CancelRequested.h"
#include "WIN/win_Descriptor.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_PackageFolder.h"
#include "WIN/win_VolumeEntry.h"
#include "WIN/win_WPath.h"

#include <exception>
#include <set>
#include <string>
#include <vector>

namespace adv
{
namespace
{
void PollPublishCancel(const thr::CancelRequested_t& cancel, std::uint16_t line)
{
    if (cancel())
        throw glo::Terminate_t(__FILE__, line);
}

// The map's name as one file name ending in ".kmz", numbered ("_2", "_3", ...) while an
// earlier map of this run took it: names of different maps may become one file name.
std::wstring KmzFileNameOf(const odb::KmlOverlayDataId_t& id, std::set<std::wstring>& taken)
{
    std::wstring name = odb::FileNameOf(id.Name(), L".kmz");
    for (unsigned number = 2; !taken.insert(name).second; ++number)
        name = odb::FileNameOf(id.Name(), L"_" + std::to_wstring(number) + L".kmz");
    return name;
}

const wchar_t* DataTypeOf(const std::wstring& path)
{
    const glo::WNoCaseEqualTo_t equal;
    const std::wstring extension = win::WPath_t(path).Extension();
    if (equal(extension, L".gpx"))
        return gcDeviceDataTypeGpsData;
    if (equal(extension, L".kmz"))
        return gcDeviceDataTypeCustomMaps;
    return gcDeviceDataTypeGeotaggedPhotos;
}
} // namespace

void Adventure_t::CreatePublishFolder()
{
    win::CreateDirectoryEx(mRootFolderPath);
    RemovePublishFolder();
    win::PackageFolder(mRootFolderPath,
                       std::wstring(gcPackagePublishFolder) + gcPublishWebPreviewFolder);
}

std::vector<std::wstring> Adventure_t::CreatePublishKmls(const thr::CancelRequested_t& cancel)
{
    std::vector<std::wstring> leftOut;
    std::set<std::wstring> taken;
    for (auto overlay = mDatabase.kovl_begin(); overlay != mDatabase.kovl_end(); ++overlay)
    {
        PollPublishCancel(cancel, __LINE__);
        const odb::GroundOverlayMap_t images = mDatabase.GovlsFromKovl(overlay->second);
        const CustomMapFaults_t faults = CheckCustomMap(overlay->second.size(), images, &cancel);
        PollPublishCancel(cancel, __LINE__);
        if (!faults.Publishable())
            continue;
        const std::wstring name = overlay->first.Name();
        try
        {
            const win::VolumeEntry_t file = win::PackageEntry(
                mRootFolderPath, gcPackagePublishFolder + KmzFileNameOf(overlay->first, taken));
            kml::WriteKmzFile(name, images, file.Path());
        }
        catch (const std::exception&)
        {
            leftOut.push_back(name);
        }
    }
    return leftOut;
}

void Adventure_t::CreatePublishMetadata(const WaypointOrder_t& order,
                                        const thr::CancelRequested_t& cancel)
{
    // The regular files of the publish folder itself: links are neither listed nor followed.
    UserDataFiles_t files;
    const win::Descriptor_t folder =
        win::PackageFolder(mRootFolderPath, gcPackagePublishFolder).OpenFolder();
    for (const std::wstring& name : win::ListFilesBelow(folder.Get(), 1, {}))
    {
        PollPublishCancel(cancel, __LINE__);
        files.emplace_back(DataTypeOf(name), name);
    }
    WritePackageAdvFile(std::wstring(gcPackagePublishFolder) + gcAdventureAdvFilename, order,
                        files);
}
} // namespace adv
