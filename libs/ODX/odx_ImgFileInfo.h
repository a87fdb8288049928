#pragma once
// The map image files on a device: one record per image file with the products and map
// regions its map-set file names, a process-wide cache of those records, and the questions
// asked of them (full installs, descriptions, recognised products, files to remove).

#include "ODB/database/odb_Database.h"
#include "TDB/tdb_Product.h"

#include "GLO/glo_Optional.h"
#include "GLO/glo_Time.h"
#include "WIN/win_UniqueDeviceId.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace odx
{
class Device_t;

class ImgFileInfo_t
{
public:
    // A map region of a product.
    struct UniqueMapRegionId_t
    {
        std::uint32_t mProductId = 0;
        std::uint32_t mRegionId = 0;
        bool operator<(const UniqueMapRegionId_t& other) const
        {
            return std::tie(mProductId, mRegionId) < std::tie(other.mProductId, other.mRegionId);
        }
    };

    // The products (the product name of each one's first map) and regions of the maps.
    ImgFileInfo_t(const win::UniqueDeviceId_t& deviceId, const std::wstring& path,
                  const std::wstring& relativePath, bool preprogrammed, std::uint64_t size,
                  const odb::Database_t& maps, const std::wstring& partNumber);

    // For a described device its unit id and volume prefix; for a plain card the prefix.
    win::UniqueDeviceId_t mDeviceId;
    // As the device lists it among its map locations.
    std::wstring mPath;
    // Below the volume, upper-cased; the path itself when it is not below the volume.
    std::wstring mRelativePath;
    bool mPreprogrammed = false;
    std::map<std::uint32_t, std::wstring> mProducts;
    std::set<UniqueMapRegionId_t> mRegions;
    std::uint64_t mSize = 0;
    std::wstring mPartNumber;
};
using ImgFileInfos_t = std::vector<ImgFileInfo_t>;

// The path below the volume prefix, upper-cased, when the upper-cased path begins with the
// upper-cased prefix; otherwise the path unchanged.
std::wstring ImgRelativePath(const std::wstring& path, const std::wstring& volumePrefix);

// Appends a record for every map image of the device (a described device or a plain card)
// whose map-set file names a map; reads every file every time. A device communication error
// while opening an image passes on. Other kinds of device are logged and give nothing.
void GetInfoForImgFilesOnDevice(Device_t& device, ImgFileInfos_t& infos);

class DeviceImgFileInfoCache_t
{
public:
    // An image file by size, host path and, when the device tells it, creation date.
    struct ImgFileKey_t
    {
        std::uint64_t mSize = 0;
        std::wstring mPath;
        glo::Optional_t<glo::Time_t> mCreated;

        // By size, path and date (an unknown date first): a file replaced by another of the
        // same size under the same path is read again when the device tells the dates.
        bool operator<(const ImgFileKey_t& other) const;
        // Equal dates are asked only when both are known.
        bool operator==(const ImgFileKey_t& other) const;
        bool operator>(const ImgFileKey_t& other) const { return other < *this; }
    };

    // As GetInfoForImgFilesOnDevice, each file read once per key; a communication error skips
    // the file without remembering it. Files without a usable map set are remembered too.
    void ImgFileInfo(Device_t& device, ImgFileInfos_t& infos);
    void Clear();

private:
    std::mutex mLock;
    std::map<ImgFileKey_t, std::pair<ImgFileInfo_t, bool>> mEntries;
};

// The process-wide cache.
DeviceImgFileInfoCache_t& DeviceImgFileInfoCache();

// Whether the images together hold at least as many distinct regions of the product as it
// has leaf regions.
bool ImgFilesAreFullInstallOfProduct(const ImgFileInfos_t& infos, const tdb::Product_t& product);
// One line per product of the images, by product id: its name, with " (Partial)" when it is
// installed and the images are not a full install of it.
std::vector<std::wstring> DescriptionForImgContents(const ImgFileInfos_t& infos);
// The lines, each ended by "\n".
std::wstring DescriptionStringForImgContents(const ImgFileInfos_t& infos);
// The maps of the installed products' regions in the images that were not factory-made.
void AddImgFilesToDatabase(const ImgFileInfos_t& infos, odb::Database_t& database);
// The cached images of one or two devices, factory-made ones left out: those whose products
// are all installed, and the others with their summed size.
void GetRecognizedProductInfos(Device_t& device, Device_t* second, ImgFileInfos_t& recognized,
                               ImgFileInfos_t& unrecognized, std::uint64_t& unrecognizedSize);
// The image file (when it is on this device) and its companion files.
void FilesToRemoveForImg(Device_t& device, const ImgFileInfo_t& info,
                         std::vector<std::wstring>& paths);
// The companion files of the image that exist on the device: the named-trails database of
// its part number. Nothing without a device, or for a part number that is no file name (one
// holding "/", or "." or "..").
void AdditionalFilesForImg(Device_t* device, const ImgFileInfo_t& info,
                           std::vector<std::wstring>& paths);
} // namespace odx
