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
class Directory_t;
class DirectoryImpl_t;
class FileBuffer_t;

class Partition_t
{
public:
    virtual ~Partition_t() = default;

    // Free blocks × block size, and blocks in use × block size, in bytes; 0 before the
    // partition is formatted or opened.
    virtual std::uint64_t AvailableSpace() const = 0;
    virtual std::uint64_t UsedSpace() const = 0;
    virtual std::wstring Label() const = 0;

    // Formats with a read-only root directory of rootBlocks blocks (0 is a programming error).
    // dsk::DiskFull_t, with nothing changed, when the partition is smaller or the root cannot
    // hold the boot sectors and its own records.
    virtual void Format(std::uint16_t rootBlocks) = 0;
    // A read-only root sized for files of these byte sizes.
    virtual void Format(const std::vector<unsigned long>& sizes) = 0;
    // A writable root of up to 240 sectors and at most a tenth of the partition.
    virtual void FormatForUserData() = 0;
    // The partition must have been formatted or opened.
    virtual Directory_t RootDirectory() const = 0;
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
    // An existing partition whose boot record was read: its root directory is found at the
    // boot sectors' end and its tree read; the blocks the tree names are in use, the others
    // free. A broken tree: dsk::BadStream_t, dsk::BadImageHeader_t or fil::BadFile_t.
    PrivPartition_t(const glo::SmartPtr_t<Media_t>& medium, const BootRecord_t& bootRecord,
                    std::uint32_t firstSectorNumber, std::size_t cacheBlocks,
                    const Enigma_t<std::uint8_t>& key);
    // A copy over another medium holding the same image: boot record, allocation map and hint,
    // with an empty cache; its tree is read from that medium.
    PrivPartition_t(const PrivPartition_t& other, const glo::SmartPtr_t<Media_t>& medium);
    ~PrivPartition_t() override;

    std::uint64_t AvailableSpace() const override;
    std::uint64_t UsedSpace() const override;
    std::wstring Label() const override { return mBootRecord.mLabel; }
    void Format(std::uint16_t rootBlocks) override;
    void Format(const std::vector<unsigned long>& sizes) override;
    void FormatForUserData() override;
    Directory_t RootDirectory() const override;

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
    void FormatRoot(std::uint16_t rootBlocks, bool readOnly);
    // Finds the root's records, makes its buffer and reads the tree.
    void OpenRoot();
    // Reads the tree below the root buffer.
    void ReadTree();

    BootRecord_t mBootRecord;
    // One flag per block, true when the block is free.
    std::vector<bool> mFree;
    std::uint16_t mHint = 0;
    mutable Cache_t mCache;
    // After the cache: the tree goes before it.
    std::unique_ptr<FileBuffer_t> mRootBuffer;
    std::unique_ptr<DirectoryImpl_t> mRoot;
};
} // namespace dsk
