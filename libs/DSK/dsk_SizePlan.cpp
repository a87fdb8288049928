#include "DSK/dsk_SizePlan.h"

#include "DSK/dsk_DirectoryRecord.h"
#include "DSK/dsk_Exception.h"
#include "DSK/dsk_Geometry.h"
#include "DSK/dsk_ImageSector.h"

#include <bit>
#include <limits>

namespace dsk
{
namespace
{
constexpr std::uint64_t gcPlanBlockLimit = 65536;

std::uint64_t PlanCeilDiv(std::uint64_t value, std::uint64_t divisor)
{
    return value / divisor + (value % divisor != 0 ? 1 : 0);
}

// A block count that must stay below 65536.
std::uint16_t PlanBlockCount(std::uint64_t blocks)
{
    if (blocks >= gcPlanBlockLimit)
        throw DiskFull_t(__FILE__, __LINE__);
    return static_cast<std::uint16_t>(blocks);
}

std::uint16_t PlanFileBlocks(unsigned long bytes, std::uint64_t sectorsPerBlock)
{
    return PlanBlockCount(PlanCeilDiv(PlanCeilDiv(bytes, gcSectorSize), sectorsPerBlock));
}
} // namespace

PartitionParams_t::PartitionParams_t(std::uint32_t sectors)
{
    if (sectors < gcPlanBlockLimit)
    {
        mBlockCount = static_cast<std::uint16_t>(sectors);
        return;
    }
    mBlockExponent = 1;
    while ((sectors >> mBlockExponent) >= gcPlanBlockLimit)
        ++mBlockExponent;
    mBlockCount = static_cast<std::uint16_t>(sectors >> mBlockExponent);
}

std::uint16_t UsedBlocks_t::RootDirBlocks(Sizes_t::const_iterator first,
                                          Sizes_t::const_iterator last,
                                          std::uint64_t sectorsPerBlock)
{
    std::uint64_t records = 0;
    try
    {
        for (; first != last; ++first)
            records += DirRecordsNeeded(*first);
    }
    catch (const glo::OutOfRange_t&)
    {
        throw DiskFull_t(__FILE__, __LINE__);
    }
    const std::uint64_t base = records + BootRecord_t::mcBootRecordCount;
    std::uint64_t ownRecords = 0;
    std::uint64_t previous = 0;
    for (;;)
    {
        const std::uint64_t blocks =
            PlanBlockCount(PlanCeilDiv(base + ownRecords, sectorsPerBlock));
        ownRecords = PlanCeilDiv(blocks, DirectoryRecord_t::mcBlocksPerRecord);
        if (blocks == previous)
            return static_cast<std::uint16_t>(blocks);
        previous = blocks;
    }
}

UsedBlocks_t::UsedBlocks_t(const Sizes_t& sizes, std::uint8_t exponent)
{
    Plan(sizes, exponent);
}

UsedBlocks_t::UsedBlocks_t(const Sizes_t& sizes, unsigned long blockBytes)
{
    const std::uint8_t exponent =
        blockBytes < 1024 ? 0 : static_cast<std::uint8_t>(std::bit_width(blockBytes / 512) - 1);
    Plan(sizes, exponent);
}

UsedBlocks_t::UsedBlocks_t(const Sizes_t& sizes)
{
    std::uint64_t sectors = 0;
    for (unsigned long size : sizes)
    {
        const std::uint64_t add = PlanCeilDiv(size, gcSectorSize);
        sectors = add > std::numeric_limits<std::uint64_t>::max() - sectors
                      ? std::numeric_limits<std::uint64_t>::max()
                      : sectors + add;
    }
    std::uint8_t lowest = 0;
    while (PlanCeilDiv(sectors, std::uint64_t{1} << lowest) >= gcPlanBlockLimit)
        ++lowest;
    const std::uint64_t quotient = gcMaxDiskSectors / (std::uint64_t{sizes.size()} + 1);
    const std::uint8_t highest =
        quotient <= 1 ? 0 : static_cast<std::uint8_t>(std::bit_width(quotient) - 1);

    Plan(sizes, highest);
    for (std::uint8_t exponent = lowest; exponent < highest; ++exponent)
    {
        try
        {
            const UsedBlocks_t candidate(sizes, exponent);
            if (candidate.Sectors() < Sectors())
                *this = candidate;
        }
        catch (const DiskFull_t&)
        {
        }
    }
    if (Sectors() > gcMaxDiskSectors)
        throw ExceededMaxDiskSize_t(__FILE__, __LINE__);
}

void UsedBlocks_t::Plan(const Sizes_t& sizes, std::uint8_t exponent)
{
    const std::uint64_t sectorsPerBlock = std::uint64_t{1} << exponent;
    Sizes_t blocks;
    blocks.reserve(sizes.size());
    std::uint64_t total = 0;
    for (unsigned long size : sizes)
    {
        blocks.push_back(PlanFileBlocks(size, sectorsPerBlock));
        total += blocks.back();
    }
    mRootDirBlocks = RootDirBlocks(blocks.begin(), blocks.end(), sectorsPerBlock);
    mTotalBlocks = PlanBlockCount(total + mRootDirBlocks);
    mBlockExponent = exponent;
}
} // namespace dsk
