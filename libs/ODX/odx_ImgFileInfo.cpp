#include "ODX/odx_ImgFileInfo.h"

#include "ODX/odx_Capability.h"
#include "ODX/odx_Device.h"
#include "ODX/odx_DeviceXferIntf.h"
#include "ODX/odx_Exception.h"
#include "ODX/odx_MapImageServices.h"
#include "ODX/odx_OrveltXmlDevice.h"
#include "ODX/odx_RemovableMedia.h"
#include "ODX/odx_VtlFile.h"
#include "ODX/odx_XferDirection.h"

#include "DSK/dsk_Disk.h"
#include "GLO/glo_Case.h"
#include "GLO/glo_Exception.h"
#include "ODB/maps/odb_Map.h"
#include "ODB/settings/odb_Registry.h"
#include "TDB/tdb_ProductDir.h"
#include "TDB/tdb_RegionDir.h"
#include "THR/thr_CancelRequested.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_ResourceString.h"
#include "WIN/win_SmartTempFile.h"

#include <memory>

namespace odx
{
namespace
{
constexpr std::size_t gcImgInfoImageCache = 8;

// What reading a device's images needs of it.
struct ImgDevice_t
{
    win::UniqueDeviceId_t id;
    std::vector<std::wstring> locations;
    DeviceXferIntf_t* xfer = nullptr;
};

// False for a kind of device whose images are not read.
bool ImgDeviceOf(Device_t& device, ImgDevice_t& out)
{
    if (auto* described = dynamic_cast<OrveltXmlDevice_t*>(&device))
    {
        out.id.mIdentifier = described->VolumePrefix();
        out.id.mUnitId = described->ReceiveUnitId();
    }
    else if (auto* card = dynamic_cast<RemovableMedia_t*>(&device))
        out.id.mIdentifier = card->VolumePrefix();
    else
    {
        win::Log(L"WARNING: GetInfoForImgFilesOnDevice() called on unsupported device.");
        return false;
    }
    out.locations = device.MapLocations();
    glo::Assert(device.SupportsFileIntf(), __FILE__, __LINE__);
    out.xfer = &device.GetFileXferIntf();
    return true;
}

std::shared_ptr<odb::Database_t> ImgScratchDatabase()
{
    odb::WaypointPreferences_t& preferences = odb::Registry().WaypointPreferences();
    return std::make_shared<odb::Database_t>(odb::Name_t(preferences.Name()),
                                             preferences.WptNameLength());
}

// The record of one image file; its map set empty when the image holds none that can be read.
ImgFileInfo_t ReadImgFile(const ImgDevice_t& device, const std::wstring& location,
                          std::uint64_t size)
{
    const thr::CancelRequestedFunctor_t never(nullptr);
    glo::SmartPtr_t<dsk::Media_t> medium = device.xfer->MediaPointer(location, true, L"", never);
    const std::shared_ptr<odb::Database_t> maps = ImgScratchDatabase();
    bool preprogrammed = false;
    std::wstring partNumber;
    try
    {
        {
            dsk::Disk_t disk(medium, gcImgInfoImageCache);
            preprogrammed = disk.IsPreprogrammed();
            partNumber = disk.PartNumber();
        }
        const win::SmartTempFile_t vtl(L"VTL", 0);
        ReceiveVtlFile(medium, vtl.Path());
        if (!ReadVtlFile(vtl.Path(), *maps))
            maps->map_clear();
    }
    catch (const glo::Exception_t&)
    {
        maps->map_clear();
    }
    return ImgFileInfo_t(device.id, location,
                         ImgRelativePath(location, device.id.mIdentifier.IsKnown()
                                                       ? device.id.mIdentifier.Value()
                                                       : std::wstring()),
                         preprogrammed, size, *maps, partNumber);
}

bool ImgProductInstalled(std::uint32_t productId)
{
    return tdb::ProductDir().Products().count(productId) != 0;
}

std::wstring ImgDeviceVolumePrefix(Device_t& device)
{
    if (auto* described = dynamic_cast<OrveltXmlDevice_t*>(&device))
        return described->VolumePrefix();
    if (auto* card = dynamic_cast<RemovableMedia_t*>(&device))
        return card->VolumePrefix();
    return std::wstring();
}
} // namespace

ImgFileInfo_t::ImgFileInfo_t(const win::UniqueDeviceId_t& deviceId, const std::wstring& path,
                             const std::wstring& relativePath, bool preprogrammed,
                             std::uint64_t size, const odb::Database_t& maps,
                             const std::wstring& partNumber)
    : mDeviceId(deviceId), mPath(path), mRelativePath(relativePath), mPreprogrammed(preprogrammed),
      mSize(size), mPartNumber(partNumber)
{
    for (const odb::Map_t& map : maps.maps())
    {
        mProducts.emplace(map.ProductId(), map.ProductName());
        mRegions.insert({map.ProductId(), map.MapId()});
    }
}

std::wstring ImgRelativePath(const std::wstring& path, const std::wstring& volumePrefix)
{
    const std::wstring upper = glo::toupperstr(path, win::Utf8Encoding());
    const std::wstring prefix = glo::toupperstr(volumePrefix, win::Utf8Encoding());
    if (!prefix.empty() && upper.compare(0, prefix.size(), prefix) == 0)
        return upper.substr(prefix.size());
    return path;
}

void GetInfoForImgFilesOnDevice(Device_t& device, ImgFileInfos_t& infos)
{
    ImgDevice_t described;
    if (!ImgDeviceOf(device, described))
        return;
    for (const std::wstring& location : described.locations)
    {
        if (!described.xfer->FileExists(location))
            continue;
        ImgFileInfo_t info = ReadImgFile(described, location, described.xfer->FileSize(location));
        if (!info.mRegions.empty())
            infos.push_back(std::move(info));
    }
}

bool DeviceImgFileInfoCache_t::ImgFileKey_t::operator<(const ImgFileKey_t& other) const
{
    if (mSize != other.mSize)
        return mSize < other.mSize;
    if (mPath != other.mPath)
        return mPath < other.mPath;
    return !mCreated.Equal(other.mCreated) && mCreated.LessThan(other.mCreated);
}

bool DeviceImgFileInfoCache_t::ImgFileKey_t::operator==(const ImgFileKey_t& other) const
{
    return mSize == other.mSize && mPath == other.mPath &&
           (!mCreated.IsKnown() || !other.mCreated.IsKnown() ||
            mCreated.Value() == other.mCreated.Value());
}

void DeviceImgFileInfoCache_t::ImgFileInfo(Device_t& device, ImgFileInfos_t& infos)
{
    ImgDevice_t described;
    if (!ImgDeviceOf(device, described))
        return;
    for (const std::wstring& location : described.locations)
    {
        try
        {
            if (!described.xfer->FileExists(location))
                continue;
            ImgFileKey_t key;
            key.mSize = described.xfer->FileSize(location);
            key.mPath = described.xfer->AbsolutePath(location);
            try
            {
                key.mCreated = described.xfer->CreationDate(location);
            }
            catch (const glo::Exception_t&)
            {
                // The device cannot tell.
            }
            {
                const std::lock_guard<std::mutex> hold(mLock);
                const auto cached = mEntries.find(key);
                if (cached != mEntries.end())
                {
                    if (cached->second.second)
                        infos.push_back(cached->second.first);
                    continue;
                }
            }
            ImgFileInfo_t info = ReadImgFile(described, location, key.mSize);
            const bool usable = !info.mRegions.empty();
            if (usable)
                infos.push_back(info);
            const std::lock_guard<std::mutex> hold(mLock);
            mEntries.emplace(std::move(key), std::make_pair(std::move(info), usable));
        }
        catch (const CommunicationsError_t&)
        {
            // The file is read again next time.
        }
    }
}

void DeviceImgFileInfoCache_t::Clear()
{
    const std::lock_guard<std::mutex> hold(mLock);
    mEntries.clear();
}

DeviceImgFileInfoCache_t& DeviceImgFileInfoCache()
{
    static DeviceImgFileInfoCache_t cache;
    return cache;
}

bool ImgFilesAreFullInstallOfProduct(const ImgFileInfos_t& infos, const tdb::Product_t& product)
{
    std::set<std::uint32_t> regions;
    for (const ImgFileInfo_t& info : infos)
    {
        if (info.mProducts.count(product.mId) == 0)
            continue;
        for (const ImgFileInfo_t::UniqueMapRegionId_t& region : info.mRegions)
        {
            if (region.mProductId == product.mId)
                regions.insert(region.mRegionId);
        }
    }
    return regions.size() >= product.mRegionDir->LeafRegionCount();
}

std::vector<std::wstring> DescriptionForImgContents(const ImgFileInfos_t& infos)
{
    std::map<std::uint32_t, std::wstring> products;
    for (const ImgFileInfo_t& info : infos)
        products.insert(info.mProducts.begin(), info.mProducts.end());
    std::vector<std::wstring> lines;
    for (const auto& [productId, name] : products)
    {
        std::wstring line = name;
        if (ImgProductInstalled(productId) &&
            !ImgFilesAreFullInstallOfProduct(infos, tdb::ProductDir().FindProduct(productId)))
            line +=
                win::WResourceString_t(win::ResourceId_t(L" (Partial)", L"MIC"), __FILE__, __LINE__)
                    .Str();
        lines.push_back(line);
    }
    return lines;
}

std::wstring DescriptionStringForImgContents(const ImgFileInfos_t& infos)
{
    std::wstring text;
    for (const std::wstring& line : DescriptionForImgContents(infos))
        text += line + L"\n";
    return text;
}

void AddImgFilesToDatabase(const ImgFileInfos_t& infos, odb::Database_t& database)
{
    std::map<std::uint32_t, std::set<std::uint32_t>> regions;
    for (const ImgFileInfo_t& info : infos)
    {
        if (info.mPreprogrammed)
            continue;
        for (const ImgFileInfo_t::UniqueMapRegionId_t& region : info.mRegions)
        {
            if (ImgProductInstalled(region.mProductId))
                regions[region.mProductId].insert(region.mRegionId);
        }
    }
    for (const auto& [productId, ids] : regions)
        AddMapsInPartialProductToDb(tdb::ProductDir().FindProduct(productId), ids, database);
    database.transaction_complete();
}

void GetRecognizedProductInfos(Device_t& device, Device_t* second, ImgFileInfos_t& recognized,
                               ImgFileInfos_t& unrecognized, std::uint64_t& unrecognizedSize)
{
    recognized.clear();
    unrecognized.clear();
    unrecognizedSize = 0;
    ImgFileInfos_t infos;
    DeviceImgFileInfoCache().ImgFileInfo(device, infos);
    if (second != nullptr)
        DeviceImgFileInfoCache().ImgFileInfo(*second, infos);
    for (const ImgFileInfo_t& info : infos)
    {
        if (info.mPreprogrammed)
            continue;
        bool allInstalled = true;
        for (const auto& [productId, name] : info.mProducts)
            allInstalled = allInstalled && ImgProductInstalled(productId);
        if (allInstalled)
            recognized.push_back(info);
        else
        {
            unrecognized.push_back(info);
            unrecognizedSize += info.mSize;
        }
    }
}

void FilesToRemoveForImg(Device_t& device, const ImgFileInfo_t& info,
                         std::vector<std::wstring>& paths)
{
    glo::Assert(device.SupportsFileIntf(), __FILE__, __LINE__);
    const std::wstring prefix = ImgDeviceVolumePrefix(device);
    if (info.mDeviceId.mIdentifier.Equal(prefix) && device.GetFileXferIntf().FileExists(info.mPath))
        paths.push_back(info.mPath);
    AdditionalFilesForImg(&device, info, paths);
}

void AdditionalFilesForImg(Device_t* device, const ImgFileInfo_t& info,
                           std::vector<std::wstring>& paths)
{
    if (device == nullptr || !device->Capabilities().count(Capability_t::eNamedTrails))
        return;
    // The part number comes from the image's header and becomes a file name in the folder:
    // an empty one, or one that would name another folder, has no companion.
    if (info.mPartNumber.empty() || info.mPartNumber.find(L'/') != std::wstring::npos ||
        info.mPartNumber == L"." || info.mPartNumber == L"..")
        return;
    std::wstring location;
    if (auto* described = dynamic_cast<OrveltXmlDevice_t*>(device))
        location = described->LocationForXfer(L"NamedTrails", L"NTRL", L"Orvelt/SQL", L"Temp",
                                              XferDirection_t::eToDevice);
    else if (auto* card = dynamic_cast<RemovableMedia_t*>(device))
        location = card->LocationForXfer(L"db", L"Orvelt/SQL", info.mPartNumber);
    if (location.empty())
        return;
    const std::size_t slash = location.rfind(L'/');
    const std::wstring folder = slash == std::wstring::npos ? L"" : location.substr(0, slash + 1);
    const std::wstring name = slash == std::wstring::npos ? location : location.substr(slash + 1);
    const std::size_t dot = name.rfind(L'.');
    const std::wstring extension = dot == std::wstring::npos ? L"" : name.substr(dot);
    const std::wstring companion = folder + info.mPartNumber + extension;
    if (device->SupportsFileIntf() && device->GetFileXferIntf().FileExists(companion))
        paths.push_back(companion);
}
} // namespace odx
