#pragma once
// A partition of an image: its boot record, the allocation map of its blocks (with a hint
// where the next free block is looked for) and its block cache.

#include "DSK/dsk_Cache.h"
#include "DSK/dsk_ImageSector.h"
#include "GLO/glo_NonCopyable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dsk
{
class Partition_t
{
public:
    virtual ~Partition_t() = default;

    // Free blocks × block size, and blocks in use × block size, in bytes; 0 before the
    // partition is formatted or opened.
    virtual std::uint64_t AvailableSpace() const = 0;
    virtual std::uint64_t UsedSpace() const = 0;
    virtual std::wstring Label() const = 0;
};

class PrivPartition_t : public Partition_t, private glo::NonCopyable_t
{
public:
    // A new partition: writes its first sector (`firstSector`, decoded) at the start of a
    // block of zero bytes as block 0 through the cache. The allocation map stays empty until
    // the partition is formatted.
    PrivPartition_t(const glo::SmartPtr_t<Media_t>& medium, const BootRecord_t& bootRecord,
                    std::uint32_t firstSectorNumber, std::size_t cacheBlocks,
                    const Enigma_t<std::uint8_t>& key, const Sector_t& firstSector);
    // An existing partition whose boot record was read: every block free, then the installed
    // root-directory reader marks the blocks its directories name.
    PrivPartition_t(const glo::SmartPtr_t<Media_t>& medium, const BootRecord_t& bootRecord,
                    std::uint32_t firstSectorNumber, std::size_t cacheBlocks,
                    const Enigma_t<std::uint8_t>& key);
    // A copy over another medium holding the same image: boot record, allocation map and hint,
    // with an empty cache.
    PrivPartition_t(const PrivPartition_t& other, const glo::SmartPtr_t<Media_t>& medium);

    std::uint64_t AvailableSpace() const override;
    std::uint64_t UsedSpace() const override;
    std::wstring Label() const override { return mBootRecord.mLabel; }

    const BootRecord_t& BootRecord() const { return mBootRecord; }
    std::uint16_t BlockCount() const { return mBootRecord.mBlockCount; }
    std::uint32_t BlockSize() const { return mBootRecord.BlockSize(); }
    Cache_t& Cache() const { return mCache; }

    // Only for blocks in use (a programming error otherwise, as is a number not below the
    // block count); through the cache.
    void ReadBlock(std::uint16_t number, std::uint8_t* out) const;
    void WriteBlock(std::uint16_t number, const std::uint8_t* in);
    // The first free block from the hint up, now in use; the hint moves past it.
    // dsk::DiskFull_t when none is free.
    std::uint16_t AllocateBlock();
    // Marks a block a directory names as in use; dsk::BadImageHeader_t when it lies beyond
    // the partition.
    void AllocateBlock(std::uint16_t number);
    // The block must be in use: it becomes free, the hint comes down to it, and it is
    // overwritten with 0xFF.
    void ReleaseBlock(std::uint16_t number);
    // A number not below the block count is a programming error.
    bool BlockIsAllocated(std::uint16_t number) const;
    std::uint16_t Hint() const { return mHint; }

    // Every block free, hint 0 (formatting and opening start here).
    void MarkAllFree();
    // The allocation map is known (the partition was formatted or opened).
    bool IsMapped() const { return !mFree.empty(); }
    // One past the highest block in use; 0 when none is.
    std::uint32_t UsedExtent() const;
    // Keeps only the first blockCount blocks (none of the others may be in use).
    void Shrink(std::uint16_t blockCount);

private:
    BootRecord_t mBootRecord;
    // One flag per block, true when the block is free.
    std::vector<bool> mFree;
    std::uint16_t mHint = 0;
    mutable Cache_t mCache;
};

// Reads a freshly opened partition's directories and marks every block they name as in use
// (PrivPartition_t::AllocateBlock(number)). The directory layer installs it. Without one, an
// opened partition counts every block as in use, so nothing is allocated over data the disk
// layer cannot see.
using RootDirectoryReader_t = void (*)(PrivPartition_t& partition);
// Installs the reader (null: none) and returns the one it replaces.
RootDirectoryReader_t InstallRootDirectoryReader(RootDirectoryReader_t reader);
} // namespace dsk
