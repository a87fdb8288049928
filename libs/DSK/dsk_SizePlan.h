#pragma once
// Size planning: the blocks of a partition of a given size, and the blocks a set of files
// needs (root directory included) for the block size that takes the fewest sectors.

#include <cstdint>
#include <vector>

namespace dsk
{
class PartitionParams_t
{
public:
    // At most 65535 blocks: below 65536 sectors one sector per block, else the smallest
    // exponent s >= 1 with sectors >> s <= 65535 (sectors beyond a whole block are left out).
    explicit PartitionParams_t(std::uint32_t sectors);
    PartitionParams_t(std::uint16_t blockCount, std::uint8_t blockExponent)
        : mBlockCount(blockCount), mBlockExponent(blockExponent)
    {
    }

    std::uint64_t Sectors() const { return std::uint64_t{mBlockCount} << mBlockExponent; }

    std::uint16_t mBlockCount = 0;
    // A block is 2^exponent sectors.
    std::uint8_t mBlockExponent = 0;
};

// The blocks the files of the given byte sizes take, with the root directory's blocks (8 boot
// sectors, one 512-byte record per 240 blocks of each file, and the root's own records).
// dsk::DiskFull_t when a file, the root or the total needs 65536 blocks or more.
class UsedBlocks_t
{
public:
    using Sizes_t = std::vector<unsigned long>;

    // The exponent whose total takes the fewest sectors (ties keep the lower exponent among
    // those tried, the highest possible exponent being the start); dsk::ExceededMaxDiskSize_t
    // when even that exceeds 2^23 sectors.
    explicit UsedBlocks_t(const Sizes_t& sizes);
    UsedBlocks_t(const Sizes_t& sizes, std::uint8_t exponent);
    // Exponent 0 below 1024 bytes, else floor(log2(blockBytes / 512)).
    UsedBlocks_t(const Sizes_t& sizes, unsigned long blockBytes);

    // The root directory's blocks for files of the block counts in [first, last).
    static std::uint16_t RootDirBlocks(Sizes_t::const_iterator first, Sizes_t::const_iterator last,
                                       std::uint64_t sectorsPerBlock);

    std::uint64_t Sectors() const { return std::uint64_t{mTotalBlocks} << mBlockExponent; }

    std::uint16_t mTotalBlocks = 0;
    std::uint16_t mRootDirBlocks = 0;
    std::uint8_t mBlockExponent = 0;

private:
    void Plan(const Sizes_t& sizes, std::uint8_t exponent);
};
} // namespace dsk
