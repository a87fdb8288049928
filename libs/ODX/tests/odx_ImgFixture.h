#pragma once
// Map images for the device tests: map-set files of (product, region) pairs and disk images
// holding one, written byte by byte (the map-set layout is docs/map-image.md's).

#include "DSK/dsk_Directory.h"
#include "DSK/dsk_Disk.h"
#include "DSK/dsk_File.h"
#include "DSK/dsk_Geometry.h"
#include "DSK/dsk_Partition.h"
#include "GLO/glo_SmartPtr.h"
#include "MPL/media/mpl_FileMedia.h"
#include "THR/thr_CancelRequested.h"
#include "TST/tst_LeBytes.h"
#include "TST/tst_ScratchFolder.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace odx::test
{
inline std::string ImgU32(std::uint32_t value)
{
    return tst::LeBytes_t().U32(value).Str();
}

inline std::string ImgRecord(char type, const std::string& payload)
{
    return tst::LeBytes_t()
        .Text(std::string(1, type))
        .U16(static_cast<std::uint16_t>(payload.size()))
        .Text(payload)
        .Str();
}

// A map-set file of the (product, region) pairs.
inline std::string ImgVtl(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& maps)
{
    std::string bytes = ImgRecord('V', std::string("SET\0\0", 5));
    for (const auto& [product, region] : maps)
        bytes +=
            ImgRecord('L', ImgU32(product) + ImgU32(region) + std::string("Topo\0Tile\0\0", 11));
    return bytes;
}

// Writes a disk image holding the map-set file (under the name given) at the path.
inline void WriteImg(const tst::ScratchFolder_t& folder, const std::string& relative,
                     const std::string& vtl, bool factory = false,
                     const std::wstring& partNumber = L"006-D1234-00",
                     const std::wstring& vtlName = L"VANTRELL.VTL")
{
    const std::wstring path = folder.Write(relative, "");
    const std::wstring content = folder.Write(relative + ".vtl", vtl);
    {
        const thr::CancelRequestedFunctor_t never(nullptr);
        glo::SmartPtr_t<dsk::Media_t> medium(new mpl::FileMedia_t(path, false, never));
        glo::SmartPtr_t<dsk::Disk_t> disk(
            new dsk::Disk_t(medium, 8, dsk::LargestGeometryFittingIn(1u << 20), false));
        disk->PartNumber(partNumber);
        dsk::Partition_t& partition =
            disk->CreatePartition(L"MAPS", dsk::PartitionParams_t(512), !factory);
        partition.Format(std::vector<unsigned long>{static_cast<unsigned long>(vtl.size())});
        dsk::Directory_t root = partition.RootDirectory();
        dsk::File_t file(vtlName, root, dsk::File_t::eWrite, glo::SmartPtr_t<dsk::Disk_t>());
        dsk::CopyDskFile(content, file);
        file.Close();
        root.Flush();
        disk->Close();
    }
    std::filesystem::remove(folder.Path(relative + ".vtl"));
}

} // namespace odx::test
