#pragma once
// Two decisions before maps on a device are replaced: may a map image file be overwritten
// (factory-programmed maps are asked about twice), and what a transfer of the newest versions
// of the device's map products removes, sends and whether it fits.

#include "ODX/odx_ImgFileInfo.h"

#include "ODB/database/odb_Database.h"
#include "TDB/tdb_VersionedProduct.h"
#include "TUI/tui_MessageBox.h"
#include "WIN/win_UniqueDeviceId.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace odx
{
class Device_t;
class DeviceXferIntf_t;

// True for a file that is not there, is no disk image or is not factory-programmed; for a
// factory-programmed image only after Yes to both warnings. A failure while checking counts
// as permission, except a read error of the device: it is logged and the warnings are asked,
// since what the file holds is not known. A failure of the existence test passes on.
bool IsOkToOverwriteMapSet(DeviceXferIntf_t& xfer, tui::MessageBoxIntf_t& box,
                           const std::wstring& path);

// Plans sending the newest installed version of every product the device's images hold:
// older images (and current ones that are not a full install) go to `remove` and their sizes
// back to their spaces; products to send in full go to `productIds` and their maps to
// `transfer`. True when the images of the split and the additional files fit the spaces.
bool BuildTransferDbForLatestDeviceProducts(
    std::uint32_t unitId, Device_t& device, const ImgFileInfos_t& infos,
    const tdb::VersionedProducts_t& products,
    std::map<win::UniqueDeviceId_t, std::uint64_t>& freeSpaces,
    std::vector<std::uint32_t>& productIds, ImgFileInfos_t& remove, odb::Database_t& transfer);
} // namespace odx
