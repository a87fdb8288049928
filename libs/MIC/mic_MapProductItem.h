#pragma once
// The rows of a device's map install list: a map product of the catalogue, or a map image
// found on the device, with its install state, size texts, tool tip and HTML mark-up; the
// list of rows for a device, and the free space that removed images give back.

#include "ODX/odx_Device.h"
#include "ODX/odx_ImgFileInfo.h"
#include "ODX/odx_RemovableMedia.h"

#include "GLO/glo_Optional.h"
#include "TDB/tdb_Product.h"
#include "TDB/tdb_VersionedProduct.h"
#include "WIN/win_UniqueDeviceId.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mic
{
// What to do with a partly installed product: 0 remove, 1 leave as is, 2 full install.
using PartialInstallState_t = std::uint32_t;
inline constexpr PartialInstallState_t gcInstallRemove = 0;
inline constexpr PartialInstallState_t gcInstallLeave = 1;
inline constexpr PartialInstallState_t gcInstallFull = 2;

class MapProductItem_t
{
public:
    // A product's row: nothing on the device yet. tdb::BadProductInstallation_t when the
    // product's size cannot be estimated.
    MapProductItem_t(const tdb::Product_t& product, odx::Device_t& device);
    // The row of an image on the device that names at least one product: chosen and installed;
    // "Mixed Maps: " and the image's file name when it names several.
    explicit MapProductItem_t(const odx::ImgFileInfo_t& image);

    // Attaches an image of this row's product alone (a factory image only when it is a full
    // install by itself); false otherwise.
    bool AddInstallForImgInfo(const odx::ImgFileInfo_t& image, odx::Device_t& device,
                              odx::RemovableMedia_t* removableMedium);
    // Detaches the images of the same device and path; false when none was attached.
    bool RemoveImgInfo(const odx::ImgFileInfo_t& image);
    // The name, ":" and an indented line per attached image's file name.
    void UpdateSingleProductDeviceInstallNameToolTip();
    // The size text with what the install will do. glo::OutOfRange_t for an unknown state of
    // a partly installed row.
    std::wstring InstallDescString(bool chosen, bool partly, PartialInstallState_t state) const;
    // The row's mark-up, every text escaped for HTML.
    std::wstring Html(std::uint16_t index) const;
    bool WillInstallNewFiles() const;

    glo::Optional_t<std::uint32_t> ProductId;
    std::wstring Name;
    std::wstring ToolTip;
    bool Chosen = false;
    bool PartlyInstalled = false;
    bool Uneditable = false;
    PartialInstallState_t InstallState = gcInstallLeave;
    bool Installed = false;
    std::wstring FullSizeText;
    std::wstring DeviceSizeText;
    std::uint64_t DeviceImgBytes = 0;
    std::uint64_t DeviceExtraBytes = 0;
    std::vector<odx::ImgFileInfo_t> DeviceImages;
    bool ExtrasCounted = false;
};

// Installed rows first, then by name (a name before its extensions).
struct CompareMapProductItem_t
{
    bool operator()(const MapProductItem_t& a, const MapProductItem_t& b) const;
};

// The rows for the device: its products (the newest versions where the device has unit ids,
// capability 25, whose broken products are left out; every installed product otherwise),
// then the images of the device and of its removable medium, sorted.
void CreateMapProductItemList(const tdb::VersionedProducts_t& versionedProducts,
                              odx::Device_t& device, odx::RemovableMedia_t* removableMedium,
                              std::vector<MapProductItem_t>& items);

// Adds each image's size to the free space of its device or of the medium.
void UpdateFreeSpaceForRemovedImgs(const std::vector<odx::ImgFileInfo_t>& images,
                                   const win::UniqueDeviceId_t& deviceId,
                                   const glo::Optional_t<win::UniqueDeviceId_t>& mediumId,
                                   std::uint64_t& freeSpace,
                                   glo::Optional_t<std::uint64_t>& mediumFreeSpace);
} // namespace mic
