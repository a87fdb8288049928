#include "MIC/linux/mic_MapBuilder.h"

#include "MIC/mic_FamilyMaps.h"
#include "MIC/mic_MapSetFile.h"

#include "BIN/bin_ofstream.h"
#include "DSK/dsk_Directory.h"
#include "DSK/dsk_Exception.h"
#include "DSK/dsk_File.h"
#include "DSK/dsk_Partition.h"
#include "DSK/dsk_SizePlan.h"
#include "FIL/fil_Exception.h"
#include "GLO/glo_Case.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "MPL/core/mpl_Exception.h"
#include "MPL/databases/mpl_MapsDataFactory.h"
#include "MPL/factory/mpl_MapIndex.h"
#include "MPL/map/mpl_Map.h"
#include "TDB/tdb_ProductDir.h"
#include "TDB/tdb_Region.h"
#include "WIN/win_FileException.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_RegularFile.h"
#include "WIN/win_ResourceString.h"
#include "WIN/win_SmartTempFile.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <map>
#include <set>
#include <unistd.h>

namespace mic
{
namespace
{
// The product whose region file lists are counted one file short when its routing files are
// left out (kept as the estimates have always counted it).
constexpr std::uint32_t gcMapBuilderShortListProduct = 0x20001;
constexpr std::size_t gcMapBuilderShortListFiles = 5;

// Per map image file name ("12345678.TRE"), the map entry with the ids of its maps.
using MapBuilderTable_t = std::map<std::wstring, odb::Map_t>;
using MapBuilderTiles_t = std::map<std::uint32_t, std::set<std::uint32_t>>;

bool MapBuilderContains(const std::wstring& name, const wchar_t* part)
{
    return name.find(part) != std::wstring::npos;
}

// The size of a regular file: the family's draw-type file lies in the product's folder, and a
// named pipe there must not hang the build (fil::BadFile_t for it and for a link,
// fil::FileNotFound_t for a file that cannot be opened).
std::uint32_t MapBuilderFileSize(const std::wstring& path)
{
    std::uint64_t size = 0;
    const int fd = win::OpenRegularFile(path, size);
    if (fd == win::gcNotRegularFile)
        throw fil::BadFile_t(__FILE__, __LINE__, path);
    if (fd < 0)
        throw fil::FileNotFound_t(__FILE__, __LINE__, path);
    ::close(fd);
    if (size > std::numeric_limits<std::uint32_t>::max())
        throw glo::OutOfRange_t(__FILE__, __LINE__, path);
    return static_cast<std::uint32_t>(size);
}

// Whether the image's tiles of the product cover, in order, every region-bearing entry of its
// family's map index.
bool MapBuilderComplete(std::uint32_t productId, const std::set<std::uint32_t>& tiles)
{
    mpl::MapIndex_t& index = mpl::MapIndex(static_cast<std::uint16_t>(productId >> 16));
    if (!index.IsOpen())
        return false;
    auto next = tiles.begin();
    for (const auto& [tileId, where] : index)
    {
        if (where.mMapNumber == 0)
            continue;
        if (next == tiles.end() || *next != tileId)
            return false;
        ++next;
    }
    return true;
}

std::wstring MapBuilderInstallationText(const std::wstring& productName)
{
    return win::WResourceString_t(
               win::ResourceId_t(L"There is a problem with your \n%1$@ installation.\n\nPlease "
                                 L"re-install the product and try again.",
                                 L"ODX"),
               __FILE__, __LINE__)
        .Replace(productName, __FILE__, __LINE__);
}

dsk::Partition_t& MapBuilderPartition(dsk::Disk_t& image, const std::wstring& label,
                                      const std::vector<std::uint32_t>& sizes, bool useEntireDisk)
{
    const dsk::UsedBlocks_t::Sizes_t blockSizes(sizes.begin(), sizes.end());
    if (!useEntireDisk)
    {
        const dsk::UsedBlocks_t used(blockSizes);
        dsk::Partition_t& partition = image.CreatePartition(
            label, dsk::PartitionParams_t(used.mTotalBlocks, used.mBlockExponent), true);
        partition.Format(used.mRootDirBlocks);
        return partition;
    }
    if (image.UnpartitionedSectors() == 0)
        image.PartitionMagic();
    const std::uint64_t free = image.UnpartitionedSectors();
    const dsk::PartitionParams_t params(static_cast<std::uint32_t>(
        std::min<std::uint64_t>(free, std::numeric_limits<std::uint32_t>::max())));
    dsk::Partition_t& partition = image.CreatePartition(label, params, true);
    const dsk::UsedBlocks_t used(blockSizes, params.mBlockExponent);
    if (used.mTotalBlocks > params.mBlockCount)
        throw dsk::DiskFull_t(__FILE__, __LINE__);
    partition.Format(used.mRootDirBlocks);
    return partition;
}

// Copies the host files into the root under their names in capitals.
void MapBuilderCopyFiles(const std::vector<std::wstring>& paths, dsk::Directory_t& root)
{
    for (const std::wstring& path : paths)
    {
        const std::wstring name =
            glo::toupperstr(win::WidePath(win::FsPath(path).filename()), win::AsciiEncoding());
        dsk::File_t file(name, root, dsk::File_t::eWrite, glo::SmartPtr_t<dsk::Disk_t>());
        dsk::CopyDskFile(path, file);
        file.Close();
    }
}

// Copies one map's files into the root and records its entry under its first map's file.
void MapBuilderAddMap(const odb::Map_t& map, const tdb::Product_t& product, dsk::Directory_t& root,
                      MapBuilderTable_t& table, bool includeDem, bool leaveOutRouting)
{
    const std::uint32_t productId = map.ProductId();
    const mpl::MapsDatabase_t database =
        mpl::MapsDataFactory().OpenMapsDatabase(productId, FamilyFileName(map.MapId()), L"");
    const bool keepRouting = !leaveOutRouting && !product.mNoRouting;
    for (const std::wstring& name : database.FindAllFiles())
    {
        if ((!keepRouting && MapBuilderContains(name, L".NOD")) ||
            (!includeDem && MapBuilderContains(name, L".DEM")) ||
            glo::Utf8(name).find("desktop.ini") != std::string::npos)
            continue;
        try
        {
            database.CopyFile(name, root);
        }
        catch (const fil::BadFileName_t&)
        {
            // A name the image cannot hold: the file stays behind.
        }
    }
    const std::vector<std::wstring> maps = database.FindAllMaps();
    std::vector<std::uint32_t> ids;
    for (const std::wstring& name : maps)
        ids.push_back(mpl::Map_t(productId, database, name, std::wstring()).Id());
    if (maps.empty())
        return;
    odb::Map_t entry = map;
    entry.ExtraNumbers(ids);
    table.emplace(maps.front() + (database.CompressedMaps() ? L".OMP" : L".TRE"), entry);
}

void MapBuilderWriteMapSet(const std::wstring& path, const dsk::Directory_t& root,
                           const MapBuilderTable_t& table, const ProductInfos_t& products,
                           const odb::Database_t& mapSet)
{
    bin::ofstream out(path, fil::FileIntf_t::eShareNone);
    if (!out.is_open())
        throw glo::Exception_t(__FILE__, __LINE__, L"", "", false);
    MapBuilderTiles_t tiles;
    for (const dsk::File_t& file : root)
    {
        const std::wstring name = file.Name();
        if (!MapBuilderContains(name, L".OMP") && !MapBuilderContains(name, L".TRE"))
            continue;
        const auto entry = table.find(name);
        if (entry == table.end())
            continue;
        const odb::Map_t& map = entry->second;
        WriteMapRecord(out, map, map.ExtraNumbers(), products.at(map.ProductId()).encoding);
        tiles[map.ProductId()].insert(map.ExtraNumbers().begin(), map.ExtraNumbers().end());
    }
    for (const auto& [productId, ids] : tiles)
    {
        const tdb::Product_t& product = tdb::ProductDir().FindProduct(productId);
        const std::uint16_t value =
            product.mHeaderNumber.IsKnown() ? product.mHeaderNumber.Value() : 0;
        WriteProductRecord(out, productId, value, MapBuilderComplete(productId, ids));
    }
    WriteVolumeRecord(out, mapSet);
    WriteProductNameRecords(out, products);
    out.close();
    if (out.bad())
        throw fil::FileError_t(__FILE__, __LINE__, path);
}

void MapBuilderFill(dsk::Directory_t& root, const thr::CancelRequested_t& cancel,
                    tui::MessageBoxIntf_t& box, const odb::Database_t& mapSet,
                    const std::vector<std::wstring>& indexFiles,
                    const std::vector<std::wstring>& trafficFiles,
                    const std::vector<std::wstring>& typeFiles, thr::Progress_t& progress,
                    bool includeDem, bool leaveOutRouting)
{
    MapBuilderTable_t table;
    ProductInfos_t products;
    for (const odb::Map_t& map : mapSet.maps())
    {
        if (cancel())
            throw glo::Terminate_t(__FILE__, __LINE__);
        const tdb::Product_t& product = tdb::ProductDir().FindProduct(map.ProductId());
        products[map.ProductId()] = MakeProductInfo(product);
        try
        {
            MapBuilderAddMap(map, product, root, table, includeDem, leaveOutRouting);
        }
        catch (const win::FileNotFound_t&)
        {
            box.Ask(MapBuilderInstallationText(map.ProductName()), tui::gcStyleWarning);
            throw glo::ExitThread_t();
        }
        catch (const mpl::MapException_t&)
        {
            box.Ask(MapBuilderInstallationText(map.ProductName()), tui::gcStyleWarning);
            throw glo::ExitThread_t();
        }
        catch (const mpl::MdbException_t&)
        {
            box.Ask(MapBuilderInstallationText(map.ProductName()), tui::gcStyleWarning);
            throw glo::ExitThread_t();
        }
        progress.Increment(1);
    }

    const win::SmartTempFile_t mapSetFile(L"vtl", 0);
    MapBuilderWriteMapSet(mapSetFile.Path(), root, table, products, mapSet);
    {
        dsk::File_t file(L"VANTRELL.VTL", root, dsk::File_t::eWrite,
                         glo::SmartPtr_t<dsk::Disk_t>());
        dsk::CopyDskFile(mapSetFile.Path(), file);
        file.Close();
    }
    progress.Increment(1);
    MapBuilderCopyFiles(indexFiles, root);
    progress.Increment(1);
    MapBuilderCopyFiles(trafficFiles, root);
    progress.Increment(1);
    MapBuilderCopyFiles(typeFiles, root);
}
} // namespace

MapBuilder_t::MapBuilder_t(dsk::Disk_t& image, const thr::CancelRequested_t& cancel,
                           tui::MessageBoxIntf_t& box, const odb::Database_t& mapSet,
                           const std::vector<std::wstring>& indexFiles,
                           const std::vector<std::wstring>& trafficFiles,
                           const std::vector<std::wstring>& typeFiles, thr::Progress_t& progress,
                           bool includeDem, bool useEntireDisk, bool leaveOutRouting)
{
    progress.Total(static_cast<std::uint32_t>(mapSet.maps().size()) + 4);
    std::vector<std::uint32_t> sizes;
    GetFileSizes(sizes, indexFiles);
    GetFileSizes(sizes, trafficFiles);
    {
        const win::SmartTempFile_t estimate(L"doc", 0);
        GetMapSizes(sizes, mapSet, estimate.Path(), includeDem, leaveOutRouting);
    }
    dsk::Partition_t& partition =
        MapBuilderPartition(image, mapSet.vol().Label(), sizes, useEntireDisk);
    try
    {
        dsk::Directory_t root = partition.RootDirectory();
        {
            const dsk::SuspendedFlush_t suspended(root);
            progress.Increment(1);
            MapBuilderFill(root, cancel, box, mapSet, indexFiles, trafficFiles, typeFiles, progress,
                           includeDem, leaveOutRouting);
        }
        root.Flush();
        // Blocks the cache wrote back on the way held on to their errors: a medium that went
        // away shows here rather than when the caller closes the image.
        image.Flush();
    }
    catch (const fil::MediaUnavailable_t&)
    {
        throw glo::ExitThread_t();
    }
}

void GetFileSizes(std::vector<std::uint32_t>& sizes, const std::vector<std::wstring>& paths)
{
    for (const std::wstring& path : paths)
    {
        if (win::FileExists(path))
            sizes.push_back(MapBuilderFileSize(path));
    }
}

void GetMapSizes(std::vector<std::uint32_t>& sizes, const odb::Database_t& mapSet,
                 const std::wstring& estimatePath, bool includeDem, bool leaveOutRouting)
{
    ProductInfos_t products;
    {
        bin::ofstream out(estimatePath, fil::FileIntf_t::eShareNone);
        if (!out.is_open())
            throw glo::Exception_t(__FILE__, __LINE__, L"", "", false);
        for (const odb::Map_t& map : mapSet.maps())
            products[map.ProductId()] =
                MakeProductInfo(tdb::ProductDir().FindProduct(map.ProductId()));
        for (const odb::Map_t& map : mapSet.maps())
        {
            std::vector<std::uint32_t> ids = map.ExtraNumbers();
            if (ids.empty())
                ids.push_back(0);
            WriteMapRecord(out, map, ids, products.at(map.ProductId()).encoding);
        }
        for (const auto& [productId, info] : products)
            WriteProductRecord(out, productId, 0, false);
        WriteVolumeRecord(out, mapSet);
        WriteProductNameRecords(out, products);
        out.close();
        if (out.bad())
            throw fil::FileError_t(__FILE__, __LINE__, estimatePath);
    }
    const std::uint32_t estimateSize = MapBuilderFileSize(estimatePath);

    for (const odb::Map_t& map : mapSet.maps())
    {
        const tdb::Product_t& product = tdb::ProductDir().FindProduct(map.ProductId());
        const bool leaveOutNod = leaveOutRouting || product.mNoRouting;
        const auto* leaf =
            dynamic_cast<const tdb::LeafRegion_t*>(&product.mRegionDir->Region(map.MapId()));
        if (leaf == nullptr)
            continue;
        bool nodSeen = false;
        std::size_t appended = 0;
        for (const tdb::LeafRegion_t::FileInfo_t& file : leaf->Files())
        {
            if (leaveOutNod && MapBuilderContains(file.mName, L".NOD"))
            {
                nodSeen = true;
                continue;
            }
            if (!includeDem && MapBuilderContains(file.mName, L".DEM"))
                continue;
            sizes.push_back(file.mSize);
            ++appended;
        }
        if (leaveOutNod && map.ProductId() == gcMapBuilderShortListProduct && !nodSeen &&
            appended == gcMapBuilderShortListFiles)
            sizes.pop_back();
    }
    sizes.push_back(estimateSize);

    thr::CancelRequestedFunctor_t never(nullptr);
    for (const std::uint16_t familyId : FamilyIdList_t(mapSet, never))
    {
        const tdb::Family_t& family = tdb::ProductDir().FindFamily(familyId);
        if (!family.mTypPath.IsKnown() || !win::FileExists(family.mTypPath.Value()))
            continue;
        try
        {
            sizes.push_back(MapBuilderFileSize(family.mTypPath.Value()));
        }
        catch (const fil::FileError_t&)
        {
            // An unreadable draw-type file is not counted.
        }
    }
}
} // namespace mic
