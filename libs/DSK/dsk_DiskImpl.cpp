#include "DSK/dsk_DiskImpl.h"

#include "DSK/dsk_Exception.h"
#include "FIL/fil_Exception.h"
#include "GLO/glo_Assert.h"

#include <algorithm>
#include <exception>

namespace dsk
{
namespace
{
// The sector as stored; bytes beyond the end of the medium are 0xFF.
Sector_t DiskReadSector(Media_t& medium, std::uint64_t sector)
{
    Sector_t bytes;
    bytes.fill(gcNoData);
    const std::uint64_t offset = sector * gcSectorSize;
    if (offset < medium.Size())
    {
        medium.Seek(offset);
        medium.Read(bytes.data(), bytes.size());
    }
    return bytes;
}
} // namespace

DiskImpl_t::DiskImpl_t(const glo::SmartPtr_t<Media_t>& medium, std::size_t cacheBlocks,
                       const Geometry_t& geometry, bool demo)
    : mMedium(medium), mCacheBlocks(cacheBlocks), mFirstSector(geometry, demo)
{
}

DiskImpl_t::DiskImpl_t(const glo::SmartPtr_t<Media_t>& medium, std::size_t cacheBlocks)
    : mMedium(medium), mCacheBlocks(cacheBlocks), mFirstSector(DiskReadSector(*medium, 0).data())
{
}

DiskImpl_t::DiskImpl_t(const DiskImpl_t& other, const glo::SmartPtr_t<Media_t>& medium)
    : mMedium(medium), mCacheBlocks(other.mCacheBlocks), mFirstSector(other.mFirstSector),
      mHeaderChanged(other.mHeaderChanged)
{
    if (other.mPartitions[0])
        mPartitions[0] = std::make_unique<PrivPartition_t>(*other.mPartitions[0], medium);
}

PrivPartition_t& DiskImpl_t::CreatePartition(const std::wstring& label,
                                             const PartitionParams_t& params, bool rewritable)
{
    std::vector<PartitionDescriptor_t>& partitions = mFirstSector.mPartitions;
    if (partitions.size() >= gcMaxPartitions)
        throw glo::OutOfRange_t(__FILE__, __LINE__, L"An image holds at most four partitions");
    if (params.Sectors() == 0)
        throw glo::OutOfRange_t(__FILE__, __LINE__, L"A partition needs at least one sector");
    if (params.mBlockExponent > gcMaxBlockExponent)
        throw glo::OutOfRange_t(__FILE__, __LINE__, L"Partition blocks too large");
    if (params.Sectors() > UnpartitionedSectors())
        throw DiskFull_t(__FILE__, __LINE__);

    const Geometry_t& geometry = mFirstSector.mHeader.mGeometry;
    const auto first =
        static_cast<std::uint32_t>(partitions.empty() ? 0 : partitions.back().EndSector());
    const PartitionDescriptor_t descriptor(first, static_cast<std::uint32_t>(params.Sectors()),
                                           geometry);
    // Both positions must be storable before anything changes.
    Position_t(descriptor.mFirstSector, geometry);
    Position_t(static_cast<std::uint32_t>(descriptor.EndSector() - 1), geometry);

    const std::size_t index = partitions.size();
    const BootRecord_t bootRecord(label, geometry, params.mBlockExponent, params.mBlockCount);
    const FirstImageSector_t before = mFirstSector;
    std::uint8_t& flags = mFirstSector.mHeader.mFlags;
    flags = static_cast<std::uint8_t>((flags & ~ImageHeader_t::mcRewritable) |
                                      (rewritable ? ImageHeader_t::mcRewritable : 0));
    partitions.push_back(descriptor);
    if (index == 0)
        mFirstSector.mBootRecord = bootRecord;
    try
    {
        const Sector_t firstSector =
            index == 0 ? PlainFirstSector() : FirstPartitionSector_t(bootRecord).Bytes();
        mPartitions[index] = std::make_unique<PrivPartition_t>(
            mMedium, bootRecord, first, mCacheBlocks, mFirstSector.mKey, firstSector);
    }
    catch (...)
    {
        // A medium that refuses the partition's first block leaves the disk as it was.
        mFirstSector = before;
        throw;
    }
    mHeaderChanged = true;
    return *mPartitions[index];
}

PrivPartition_t& DiskImpl_t::GetPartition(std::size_t index)
{
    glo::Assert(index < mFirstSector.mPartitions.size(), __FILE__, __LINE__);
    if (!mPartitions[index])
    {
        const std::uint32_t first = mFirstSector.mPartitions[index].mFirstSector;
        const Sector_t stored = DiskReadSector(*mMedium, first);
        const FirstPartitionSector_t sector(stored.data(), mFirstSector.mKey);
        // The blocks must be the partition's sectors: blocks past it would be read from, and
        // written to, whatever follows it.
        if (sector.mBootRecord.Sectors() != mFirstSector.mPartitions[index].mSectorCount)
            throw BadImageHeader_t(__FILE__, __LINE__);
        mPartitions[index] = std::make_unique<PrivPartition_t>(mMedium, sector.mBootRecord, first,
                                                               mCacheBlocks, mFirstSector.mKey);
    }
    return *mPartitions[index];
}

std::uint64_t DiskImpl_t::UnpartitionedSectors() const
{
    std::uint64_t used = 0;
    for (const PartitionDescriptor_t& descriptor : mFirstSector.mPartitions)
        used += descriptor.mSectorCount;
    const std::uint64_t size = mFirstSector.mHeader.mGeometry.Sectors();
    return used < size ? size - used : 0;
}

void DiskImpl_t::PartitionMagic()
{
    std::vector<PartitionDescriptor_t>& partitions = mFirstSector.mPartitions;
    glo::Assert(!partitions.empty(), __FILE__, __LINE__);
    // Refused before the partition changes in memory.
    if (mMedium->IsReadOnly())
        throw fil::BadFile_t(__FILE__, __LINE__, mMedium->Name());
    const std::size_t index = partitions.size() - 1;
    PrivPartition_t& partition = GetPartition(index);
    // Only blocks past the highest one in use go: a released block below it stays.
    const std::uint32_t extent = std::max<std::uint32_t>(partition.UsedExtent(), 1);
    if (!partition.IsMapped() || extent >= partition.BlockCount())
        throw DiskFull_t(__FILE__, __LINE__);
    const auto blockCount = static_cast<std::uint16_t>(extent);
    partition.Shrink(blockCount);
    partitions[index].mSectorCount = partition.BootRecord().Sectors();
    if (index == 0)
        mFirstSector.mBootRecord.mBlockCount = blockCount;
    RewriteFirstSector();
    if (index > 0)
    {
        Cache_t& cache = partition.Cache();
        std::vector<std::uint8_t> block(cache.BlockSize());
        cache.ReadBlock(0, block.data());
        const Sector_t sector = FirstPartitionSector_t(partition.BootRecord()).Bytes();
        std::copy(sector.begin(), sector.end(), block.begin());
        cache.WriteBlock(0, block.data());
    }
}

Sector_t DiskImpl_t::PlainFirstSector() const
{
    Sector_t bytes = mFirstSector.Bytes();
    mFirstSector.mKey.Decrypt(bytes.data(), bytes.size());
    return bytes;
}

void DiskImpl_t::RewriteFirstSector()
{
    if (mPartitions[0])
    {
        if (Block_t* block = mPartitions[0]->Cache().Cached(0))
        {
            const Sector_t plain = PlainFirstSector();
            std::copy(plain.begin(), plain.end(), block->Data());
        }
    }
    const Sector_t stored = mFirstSector.Bytes();
    mMedium->Seek(0);
    mMedium->Write(stored.data(), stored.size());
    mHeaderChanged = false;
}

void DiskImpl_t::Flush()
{
    // Every partition is written back even when one fails; the first error is raised.
    std::exception_ptr error;
    bool modified = mHeaderChanged;
    for (auto slot = mPartitions.rbegin(); slot != mPartitions.rend(); ++slot)
    {
        if (!*slot)
            continue;
        try
        {
            (*slot)->Cache().Flush();
        }
        catch (...)
        {
            if (!error)
                error = std::current_exception();
        }
        modified = modified || (*slot)->Cache().IsModified();
    }
    if (modified)
    {
        try
        {
            RewriteFirstSector();
        }
        catch (...)
        {
            if (!error)
                error = std::current_exception();
        }
    }
    if (error)
        std::rethrow_exception(error);
}
} // namespace dsk
