#pragma once
// Maps databases of the tests: files written into a folder or packed into an IMG image in a
// host file, and a product directory holding one bundle product.

#include "DSK/dsk_Disk.h"
#include "DSK/dsk_File.h"
#include "DSK/dsk_MemoryMedia.h"
#include "DSK/dsk_Partition.h"
#include "TDB/tdb_ProductDir.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/tests/win_TestTree.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace mplt
{
using DatabaseFiles_t = std::map<std::string, std::vector<std::uint8_t>>;

// Packs the files into the root of a one-partition image written to the host path.
inline void WriteImageFile(const std::filesystem::path& path, const DatabaseFiles_t& files)
{
    std::uint64_t bytes = 0;
    std::vector<unsigned long> sizes;
    for (const auto& [name, data] : files)
    {
        bytes += data.size();
        sizes.push_back(static_cast<unsigned long>(data.size()));
    }
    auto* memory = new dsk::MemoryMedia_t();
    glo::SmartPtr_t<dsk::Media_t> medium(memory);
    {
        const dsk::Geometry_t geometry =
            dsk::LargestGeometryFittingIn(static_cast<std::uint32_t>(bytes * 5 / 4 + (1u << 20)));
        glo::SmartPtr_t<dsk::Disk_t> disk(new dsk::Disk_t(medium, 8, geometry, false));
        dsk::Partition_t& partition = disk->CreatePartition(
            L"MAPS", dsk::PartitionParams_t(static_cast<std::uint32_t>(geometry.Sectors())), false);
        partition.Format(sizes);
        dsk::Directory_t root = partition.RootDirectory();
        for (const auto& [name, data] : files)
        {
            dsk::File_t file(std::wstring(name.begin(), name.end()), root, dsk::File_t::eWrite,
                             disk);
            file.Write(data.data(), data.size());
            file.Close();
        }
        disk->Close();
    }
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(memory->Bytes().data()),
              static_cast<std::streamsize>(memory->Bytes().size()));
}

// Adds a bundle family and product to the process's product directory (made empty from the
// test tree on first use); the family must be new to the directory. The product's folder and
// base-map folder are the ones given, and so is its routing level (0: no routing data).
inline tdb::Product_t AddBundleProduct(std::uint32_t productId, tdb::FileSystemType_t type,
                                       const std::wstring& folder, const std::wstring& baseFolder,
                                       std::uint8_t routingLevel = 0)
{
    win::test::TestTree();
    tdb::ProductDir_t::AllowNoMap(true);
    tdb::Family_t family;
    family.mId = static_cast<std::uint16_t>(productId >> 16);
    family.mFileSystemType = type;
    tdb::Product_t product(L"Test", folder, baseFolder, L"", {}, {}, {}, false, 0, tdb::eBundle, {},
                           false);
    product.mId = productId;
    product.mRoutingLevel = routingLevel;
    tdb::ProductDir().AddProduct(family, product);
    return tdb::ProductDir().FindProduct(productId);
}
} // namespace mplt
