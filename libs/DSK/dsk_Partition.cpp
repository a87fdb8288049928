#include "DSK/dsk_Partition.h"

#include "DSK/dsk_Exception.h"
#include "GLO/glo_Assert.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace dsk
{
namespace
{
RootDirectoryReader_t gRootDirectoryReader = nullptr;
} // namespace

RootDirectoryReader_t InstallRootDirectoryReader(RootDirectoryReader_t reader)
{
    return std::exchange(gRootDirectoryReader, reader);
}

PrivPartition_t::PrivPartition_t(const glo::SmartPtr_t<Media_t>& medium,
                                 const BootRecord_t& bootRecord, std::uint32_t firstSectorNumber,
                                 std::size_t cacheBlocks, const Enigma_t<std::uint8_t>& key,
                                 const Sector_t& firstSector)
    : mBootRecord(bootRecord), mCache(medium, bootRecord, cacheBlocks, key, firstSectorNumber)
{
    std::vector<std::uint8_t> block(BlockSize(), 0);
    std::copy(firstSector.begin(), firstSector.end(), block.begin());
    mCache.WriteBlock(0, block.data());
}

PrivPartition_t::PrivPartition_t(const glo::SmartPtr_t<Media_t>& medium,
                                 const BootRecord_t& bootRecord, std::uint32_t firstSectorNumber,
                                 std::size_t cacheBlocks, const Enigma_t<std::uint8_t>& key)
    : mBootRecord(bootRecord), mCache(medium, bootRecord, cacheBlocks, key, firstSectorNumber)
{
    MarkAllFree();
    if (gRootDirectoryReader != nullptr)
        gRootDirectoryReader(*this);
    else
        mFree.assign(mFree.size(), false);
}

PrivPartition_t::PrivPartition_t(const PrivPartition_t& other,
                                 const glo::SmartPtr_t<Media_t>& medium)
    : mBootRecord(other.mBootRecord), mFree(other.mFree), mHint(other.mHint),
      mCache(other.mCache, medium)
{
}

std::uint64_t PrivPartition_t::AvailableSpace() const
{
    return std::uint64_t(std::count(mFree.begin(), mFree.end(), true)) * BlockSize();
}

std::uint64_t PrivPartition_t::UsedSpace() const
{
    return std::uint64_t(std::count(mFree.begin(), mFree.end(), false)) * BlockSize();
}

void PrivPartition_t::ReadBlock(std::uint16_t number, std::uint8_t* out) const
{
    glo::Assert(BlockIsAllocated(number), __FILE__, __LINE__);
    mCache.ReadBlock(number, out);
}

void PrivPartition_t::WriteBlock(std::uint16_t number, const std::uint8_t* in)
{
    glo::Assert(BlockIsAllocated(number), __FILE__, __LINE__);
    mCache.WriteBlock(number, in);
}

std::uint16_t PrivPartition_t::AllocateBlock()
{
    const auto found = std::find(mFree.begin() + mHint, mFree.end(), true);
    if (found == mFree.end())
        throw DiskFull_t(__FILE__, __LINE__);
    *found = false;
    const auto number = static_cast<std::uint16_t>(found - mFree.begin());
    mHint = static_cast<std::uint16_t>(number + 1);
    return number;
}

void PrivPartition_t::AllocateBlock(std::uint16_t number)
{
    if (number >= mFree.size())
        throw BadImageHeader_t(__FILE__, __LINE__);
    mFree[number] = false;
}

void PrivPartition_t::ReleaseBlock(std::uint16_t number)
{
    glo::Assert(BlockIsAllocated(number), __FILE__, __LINE__);
    const std::vector<std::uint8_t> empty(BlockSize(), gcNoData);
    mCache.WriteBlock(number, empty.data());
    mFree[number] = true;
    mHint = std::min(mHint, number);
}

bool PrivPartition_t::BlockIsAllocated(std::uint16_t number) const
{
    glo::Assert(number < mFree.size(), __FILE__, __LINE__);
    return !mFree[number];
}

void PrivPartition_t::MarkAllFree()
{
    mFree.assign(BlockCount(), true);
    mHint = 0;
}

std::uint32_t PrivPartition_t::UsedExtent() const
{
    const auto last = std::find(mFree.rbegin(), mFree.rend(), false);
    return static_cast<std::uint32_t>(mFree.rend() - last);
}

void PrivPartition_t::Shrink(std::uint16_t blockCount)
{
    glo::Assert(blockCount >= UsedExtent() && blockCount <= BlockCount(), __FILE__, __LINE__);
    mBootRecord.mBlockCount = blockCount;
    mFree.resize(blockCount);
    mHint = std::min(mHint, blockCount);
    mCache.Limit(std::min<std::uint32_t>(mCache.Limit(), blockCount));
}
} // namespace dsk
