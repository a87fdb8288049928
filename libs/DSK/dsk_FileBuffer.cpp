#include "DSK/dsk_FileBuffer.h"

#include "DSK/dsk_Directory.h"
#include "DSK/dsk_DirectoryRecord.h"
#include "DSK/dsk_Exception.h"
#include "DSK/dsk_ImageSector.h"
#include "DSK/dsk_Partition.h"
#include "FIL/fil_Exception.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace dsk
{
namespace
{
// The number of whole blocks from the one at index on that follow each other on the medium
// and lie within the left bytes (at least one block's worth).
std::uint32_t FileBufferRun(const std::vector<std::uint16_t>& blocks, std::size_t index,
                            std::uint64_t left, std::uint32_t blockSize)
{
    std::uint32_t count = 1;
    while (left >= std::uint64_t{count + 1} * blockSize &&
           blocks[index + count] == std::uint32_t{blocks[index]} + count)
        ++count;
    return count;
}
} // namespace

FileBuffer_t::FileBuffer_t(PrivPartition_t& partition, DirectoryImpl_t* parent,
                           const std::wstring& name, bool directory, bool readOnly,
                           std::uint32_t size, std::vector<std::uint16_t> blocks)
    : mPartition(partition), mParent(parent), mName(name), mDirectory(directory),
      mReadOnly(readOnly), mSize(size), mBlocks(std::move(blocks)),
      mBlockExponent(partition.BootRecord().BlockSizeExponent()),
      mBlockMask(partition.BlockSize() - 1)
{
    for (std::uint16_t number : mBlocks)
        mPartition.AllocateBlock(number);
}

void FileBuffer_t::Open(AccessMode_t mode)
{
    if (IsOpen())
    {
        if (mMode != eRead || mode != eRead)
            throw fil::FileIsOpen_t(__FILE__, __LINE__, mName);
        ++mOpenCount;
        return;
    }
    if (mode == eWrite && mReadOnly)
        throw fil::BadFile_t(__FILE__, __LINE__, mName);
    mMode = mode;
    mOpenCount = 1;
    if (mode == eWrite)
        mWork.reset(new std::uint8_t[BlockSize()]);
}

void FileBuffer_t::Close()
{
    if (!IsOpen())
        throw fil::FileNotOpen_t(__FILE__, __LINE__, mName);
    if (--mOpenCount > 0)
        return;
    mWork.reset();
    if (mChanged && mParent != nullptr)
    {
        mChanged = false;
        mParent->Flush();
    }
}

void FileBuffer_t::Read(void* out, std::uint32_t n, std::uint32_t& position)
{
    if (!IsOpen())
        throw fil::FileNotOpen_t(__FILE__, __LINE__, mName);
    if (n == 0)
        return;
    const std::uint64_t end = std::uint64_t{position} + n;
    if (end > mSize || ((end - 1) >> mBlockExponent) >= mBlocks.size())
        throw fil::BadPosition(__FILE__, __LINE__, mName, end);
    Cache_t& cache = mPartition.Cache();
    auto* to = static_cast<std::uint8_t*>(out);
    for (std::uint64_t at = position; at < end;)
    {
        const std::uint16_t number = mBlocks[at >> mBlockExponent];
        const std::uint32_t offset = static_cast<std::uint32_t>(at & mBlockMask);
        std::uint64_t part = std::min<std::uint64_t>(BlockSize() - offset, end - at);
        if (part == BlockSize())
        {
            // Whole blocks that follow each other on the medium are read together.
            const std::uint32_t count = FileBufferRun(
                mBlocks, static_cast<std::size_t>(at >> mBlockExponent), end - at, BlockSize());
            cache.ReadBlocks(number, count, to);
            part = std::uint64_t{count} * BlockSize();
        }
        else
            std::memcpy(to, cache.LastOrGetBlock(number).Data() + offset, part);
        to += part;
        at += part;
    }
    position = static_cast<std::uint32_t>(end);
}

void FileBuffer_t::Write(const void* in, std::uint32_t n, std::uint32_t& position)
{
    if (!IsOpen())
        throw fil::FileNotOpen_t(__FILE__, __LINE__, mName);
    if (mMode != eWrite)
        throw fil::BadFile_t(__FILE__, __LINE__, mName);
    if (n == 0)
        return;
    const std::uint64_t end = std::uint64_t{position} + n;
    if (end > std::numeric_limits<std::uint32_t>::max())
        throw DiskFull_t(__FILE__, __LINE__);
    // Blocks from here on are new: their old bytes are not read, the rest of a partial one is
    // free space. Not so for the root, whose block 0 holds the partition's first sector.
    const std::size_t fresh = IsRoot() ? std::numeric_limits<std::size_t>::max() : mBlocks.size();
    const std::size_t needed = static_cast<std::size_t>((end + mBlockMask) >> mBlockExponent);
    if (needed > mBlocks.size())
        Grow(needed - mBlocks.size());
    if (end > mSize)
    {
        mSize = static_cast<std::uint32_t>(end);
        mChanged = true;
    }
    Cache_t& cache = mPartition.Cache();
    const auto* from = static_cast<const std::uint8_t*>(in);
    for (std::uint64_t at = position; at < end;)
    {
        const std::size_t index = static_cast<std::size_t>(at >> mBlockExponent);
        const std::uint16_t number = mBlocks[index];
        const std::uint32_t offset = static_cast<std::uint32_t>(at & mBlockMask);
        std::uint64_t part = std::min<std::uint64_t>(BlockSize() - offset, end - at);
        if (part == BlockSize())
        {
            // Whole blocks that follow each other on the medium are written together.
            const std::uint32_t count = FileBufferRun(mBlocks, index, end - at, BlockSize());
            cache.WriteBlocks(number, count, from);
            part = std::uint64_t{count} * BlockSize();
        }
        else
        {
            if (index >= fresh)
                std::fill(mWork.get(), mWork.get() + BlockSize(), gcNoData);
            else
                cache.ReadBlock(number, mWork.get());
            std::memcpy(mWork.get() + offset, from, part);
            cache.WriteBlock(number, mWork.get());
        }
        from += part;
        at += part;
        position = static_cast<std::uint32_t>(at);
    }
}

void FileBuffer_t::Grow(std::size_t blocks)
{
    for (std::size_t i = 0; i < blocks; ++i)
    {
        // Beyond 255 records of 240 blocks the entry could not be written to its directory.
        if (mBlocks.size() >=
            DirectoryRecord_t::mcMaxRecords * DirectoryRecord_t::mcBlocksPerRecord)
            throw DiskFull_t(__FILE__, __LINE__);
        std::uint16_t number = 0;
        if (IsRoot())
        {
            // The root is one run of blocks from block 0: it takes the next block or none, so
            // a failed growth leaves no block behind.
            const std::uint32_t next = mBlocks.empty() ? 0 : std::uint32_t{mBlocks.back()} + 1;
            if (next >= mPartition.BlockCount() ||
                mPartition.BlockIsAllocated(static_cast<std::uint16_t>(next)))
                throw RootDirFull_t(__FILE__, __LINE__);
            number = static_cast<std::uint16_t>(next);
            mPartition.AllocateBlock(number);
        }
        else
            number = mPartition.AllocateBlock();
        mBlocks.push_back(number);
        mChanged = true;
    }
}

void FileBuffer_t::Truncate(std::uint32_t size)
{
    if (!IsOpen())
        throw fil::FileNotOpen_t(__FILE__, __LINE__, mName);
    if (mReadOnly)
        throw fil::BadFile_t(__FILE__, __LINE__, mName);
    if (size >= mSize)
        return;
    const std::size_t keep = (std::uint64_t{size} + mBlockMask) >> mBlockExponent;
    Cache_t& cache = mPartition.Cache();
    if ((size & mBlockMask) != 0 && keep <= mBlocks.size())
    {
        const std::uint16_t number = mBlocks[keep - 1];
        std::vector<std::uint8_t> block(BlockSize());
        cache.ReadBlock(number, block.data());
        std::fill(block.begin() + (size & mBlockMask), block.end(), gcNoData);
        cache.WriteBlock(number, block.data());
    }
    while (mBlocks.size() > keep)
    {
        // A block two damaged entries share may already be free.
        if (mPartition.BlockIsAllocated(mBlocks.back()))
            mPartition.ReleaseBlock(mBlocks.back());
        mBlocks.pop_back();
    }
    mSize = size;
    mChanged = true;
}

void FileBuffer_t::SetReadOnly()
{
    ChangeReadOnly(true);
}

void FileBuffer_t::ClearReadOnly()
{
    ChangeReadOnly(false);
}

void FileBuffer_t::ChangeReadOnly(bool readOnly)
{
    if (IsOpen())
        throw fil::FileIsOpen_t(__FILE__, __LINE__, mName);
    if (mReadOnly == readOnly)
        return;
    mReadOnly = readOnly;
    if (mParent != nullptr)
        mParent->Flush();
}
} // namespace dsk
