#include "DSK/dsk_Partition.h"

#include "DSK/dsk_Directory.h"
#include "DSK/dsk_DirectoryRecord.h"
#include "DSK/dsk_Exception.h"
#include "DSK/dsk_SizePlan.h"
#include "GLO/glo_Assert.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace dsk
{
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
    OpenRoot();
}

PrivPartition_t::PrivPartition_t(const PrivPartition_t& other,
                                 const glo::SmartPtr_t<Media_t>& medium)
    : mBootRecord(other.mBootRecord), mFree(other.mFree), mHint(other.mHint),
      mCache(other.mCache, medium)
{
    if (other.mRoot)
        OpenRoot();
}

PrivPartition_t::~PrivPartition_t() = default;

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
void PrivPartition_t::OpenRoot()
{
    // The root's own records come first in its record area: in use, empty name, part numbers
    // 0, 1, 2, ...; part 0 gives its size.
    const std::uint64_t blockSize = BlockSize();
    const std::uint64_t end = std::uint64_t{BlockCount()} * blockSize;
    std::uint64_t at = std::uint64_t{mBootRecord.mBootSectorCount} * gcSectorSize;
    std::uint32_t size = 0;
    std::vector<std::uint16_t> blocks;
    for (std::size_t part = 0; at + DirectoryRecord_t::mcSize <= end;
         ++part, at += DirectoryRecord_t::mcSize)
    {
        const Block_t& block = mCache.GetBlock(static_cast<std::uint16_t>(at / blockSize));
        const DirectoryRecord_t record = DirectoryRecord_t::Parse(block.Data() + at % blockSize);
        if (!record.InUse() || !record.mName.empty())
            break;
        if (record.mPart != part)
            throw BadStream_t(__FILE__, __LINE__);
        if (part == 0)
            size = record.mSize;
        blocks.insert(blocks.end(), record.mBlocks.begin(), record.mBlocks.end());
    }
    mRoot.reset();
    mRootBuffer = std::make_unique<FileBuffer_t>(*this, nullptr, std::wstring(), true, true, size,
                                                 std::move(blocks));
    ReadTree();
}

void PrivPartition_t::ReadTree()
{
    DirectoryReading_t reading;
    reading.mClaimed.assign(BlockCount(), false);
    mRoot = std::make_unique<DirectoryImpl_t>(*mRootBuffer, &reading);
}

void PrivPartition_t::Format(std::uint16_t rootBlocks)
{
    FormatRoot(rootBlocks, true);
}

void PrivPartition_t::Format(const std::vector<unsigned long>& sizes)
{
    FormatRoot(UsedBlocks_t(sizes, static_cast<unsigned long>(BlockSize())).mRootDirBlocks, true);
}

void PrivPartition_t::FormatForUserData()
{
    // Up to 240 sectors (8 boot sectors and 232 records), at most a tenth of the partition.
    const std::uint32_t sectorsPerBlock = std::uint32_t{1} << mBootRecord.mBlockExponent;
    std::uint32_t sectors = 240;
    std::uint32_t rootBlocks = (sectors + sectorsPerBlock - 1) / sectorsPerBlock;
    while (sectors > 0 && rootBlocks * 10 > BlockCount())
    {
        --sectors;
        rootBlocks = (sectors + sectorsPerBlock - 1) / sectorsPerBlock;
    }
    // Too small a partition leaves no root at all.
    if (rootBlocks == 0)
        throw DiskFull_t(__FILE__, __LINE__);
    FormatRoot(static_cast<std::uint16_t>(rootBlocks), false);
}

void PrivPartition_t::FormatRoot(std::uint16_t rootBlocks, bool readOnly)
{
    glo::Assert(rootBlocks != 0, __FILE__, __LINE__);
    const std::uint32_t start = std::uint32_t{mBootRecord.mBootSectorCount} * gcSectorSize;
    const std::size_t ownRecords = DirRecordsNeeded(rootBlocks);
    const std::uint64_t rootBytes = std::uint64_t{rootBlocks} * BlockSize();
    // The root must hold the boot sectors and its own records, or the partition could never
    // be opened again.
    // A boot record without its own first sector would have the records overwrite it.
    if (start < gcSectorSize)
        throw BadStream_t(__FILE__, __LINE__);
    if (rootBlocks > BlockCount() || start + ownRecords * DirectoryRecord_t::mcSize > rootBytes)
        throw DiskFull_t(__FILE__, __LINE__);

    mRoot.reset();
    mRootBuffer.reset();
    MarkAllFree();
    mRootBuffer = std::make_unique<FileBuffer_t>(*this, nullptr, std::wstring(), true, false, 0,
                                                 std::vector<std::uint16_t>());
    // Zero boot sectors after the first (which block 0 keeps), then the root's own records
    // over blocks 0 to rootBlocks - 1, then empty records.
    std::vector<std::uint8_t> bytes(rootBytes - gcSectorSize, 0);
    DirectoryRecord_t record;
    record.mInUse = true;
    for (std::size_t k = 0; k < ownRecords; ++k)
    {
        record.mPart = static_cast<std::uint8_t>(k);
        record.mSize = k == 0 ? static_cast<std::uint32_t>(rootBytes) : 0;
        record.mFlags =
            k == 0 ? static_cast<std::uint8_t>(DirectoryRecord_t::mcDirectory |
                                               (readOnly ? DirectoryRecord_t::mcReadOnly : 0))
                   : 0;
        record.mBlocks.clear();
        for (std::size_t block = k * DirectoryRecord_t::mcBlocksPerRecord;
             block <
             std::min<std::size_t>(rootBlocks, (k + 1) * DirectoryRecord_t::mcBlocksPerRecord);
             ++block)
            record.mBlocks.push_back(static_cast<std::uint16_t>(block));
        record.Write(bytes.data() + start - gcSectorSize + k * DirectoryRecord_t::mcSize);
    }
    for (std::size_t at = start - gcSectorSize + ownRecords * DirectoryRecord_t::mcSize;
         at < bytes.size(); at += DirectoryRecord_t::mcSize)
        DirectoryRecord_t().Write(bytes.data() + at);
    mRootBuffer->Open(FileBuffer_t::eWrite);
    std::uint32_t position = gcSectorSize;
    mRootBuffer->Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()), position);
    mRootBuffer->Close();
    mRootBuffer->ReadOnlyFlag(readOnly);
    ReadTree();
    mRoot->Flush();
}

Directory_t PrivPartition_t::RootDirectory() const
{
    glo::Assert(mRoot != nullptr, __FILE__, __LINE__);
    return Directory_t(mRoot.get());
}
} // namespace dsk
