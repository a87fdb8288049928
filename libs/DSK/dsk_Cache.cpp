#include "DSK/dsk_Cache.h"

#include "DSK/dsk_ImageSector.h"
#include "FIL/fil_Exception.h"
#include "GLO/glo_Assert.h"
#include "GLO/glo_ReportError.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace dsk
{
Block_t::Block_t(Cache_t& owner, std::uint16_t number, bool load)
    : mOwner(owner), mNumber(number),
      mOffset(owner.mPartitionOffset + std::uint64_t{number} * owner.BlockSize()),
      mSize(owner.BlockSize()), mBytes(owner.TakeBytes())
{
    if (load)
        owner.Load(number, 1, mBytes.get());
}

Block_t::~Block_t()
{
    try
    {
        WriteBack();
    }
    catch (...)
    {
        mOwner.Clean(this);
        if (!mOwner.mEvictionError)
            mOwner.mEvictionError = std::current_exception();
    }
    mOwner.mSpareBytes = std::move(mBytes);
}

void Block_t::MarkModified()
{
    if (!mModified)
        mOwner.mDirty.push_back(this);
    mModified = true;
}

void Block_t::WriteBack()
{
    if (!mModified)
        return;
    // As a run of one block: the gap before it on a shorter medium, then its stored bytes.
    mOwner.Store(mNumber, 1, mBytes.get());
    mModified = false;
    mOwner.Clean(this);
}

Cache_t::Cache_t(const glo::SmartPtr_t<Media_t>& medium, const BootRecord_t& bootRecord,
                 std::size_t capacity, const Enigma_t<std::uint8_t>& key, std::uint32_t firstSector)
    : mMedium(medium), mLimit(bootRecord.mBlockCount),
      mBlockSizeExponent(bootRecord.BlockSizeExponent()), mKey(key),
      mPartitionOffset(std::uint64_t{firstSector} * gcSectorSize), mBlocks(capacity)
{
}

Cache_t::Cache_t(const Cache_t& other, const glo::SmartPtr_t<Media_t>& medium)
    : mMedium(medium), mLimit(other.mLimit), mBlockSizeExponent(other.mBlockSizeExponent),
      mKey(other.mKey), mPartitionOffset(other.mPartitionOffset), mBlocks(other.Capacity())
{
}

Cache_t::~Cache_t()
{
    try
    {
        Flush();
    }
    catch (...)
    {
        glo::ReportCaughtException(__FILE__, __LINE__);
    }
    mLastBlock = nullptr;
    mBlocks.clear();
    if (mEvictionError)
    {
        try
        {
            std::rethrow_exception(mEvictionError);
        }
        catch (...)
        {
            glo::ReportCaughtException(__FILE__, __LINE__);
        }
    }
}

Block_t& Cache_t::GetBlock(std::uint16_t number)
{
    return FindOrLoad(number, true);
}

Block_t& Cache_t::GetBlockToOverwrite(std::uint16_t number)
{
    return FindOrLoad(number, false);
}

Block_t& Cache_t::FindOrLoad(std::uint16_t number, bool load)
{
    Block_t* block = mBlocks.FindImpl(number);
    if (block == nullptr)
    {
        // Forget the last block first: the insertion may evict it.
        mLastBlock = nullptr;
        block = mBlocks.InsertImpl(number, std::make_unique<Block_t>(*this, number, load));
    }
    mLastNumber = number;
    mLastBlock = block;
    return *block;
}

std::unique_ptr<std::uint8_t[]> Cache_t::TakeBytes()
{
    if (mSpareBytes)
        return std::move(mSpareBytes);
    return std::unique_ptr<std::uint8_t[]>(new std::uint8_t[BlockSize()]);
}

void Cache_t::Clean(Block_t* block)
{
    const auto found = std::find(mDirty.begin(), mDirty.end(), block);
    if (found == mDirty.end())
        return;
    *found = mDirty.back();
    mDirty.pop_back();
}

Block_t& Cache_t::LastOrGetBlock(std::uint16_t number)
{
    if (mLastBlock != nullptr && mLastNumber == number)
        return *mLastBlock;
    return GetBlock(number);
}

Block_t* Cache_t::Cached(std::uint16_t number)
{
    return mBlocks.FindImpl(number);
}

bool Cache_t::HoldsData(std::uint16_t number)
{
    return Cached(number) != nullptr ||
           mPartitionOffset + std::uint64_t{number} * BlockSize() < mMedium->Size();
}

void Cache_t::ReadBlock(std::uint16_t number, std::uint8_t* out)
{
    glo::Assert(number <= mLimit, __FILE__, __LINE__);
    if (number == mLimit)
    {
        if (mMedium->IsReadOnly())
            throw fil::BadFile_t(__FILE__, __LINE__, mMedium->Name());
        ++mLimit;
    }
    const Block_t& block = GetBlock(number);
    std::memcpy(out, block.Data(), block.Size());
}

void Cache_t::ReadBlocks(std::uint16_t first, std::uint32_t count, std::uint8_t* out)
{
    glo::Assert(std::uint32_t{first} + count <= 0x10000u, __FILE__, __LINE__);
    const std::uint32_t size = BlockSize();
    for (std::uint32_t i = 0; i < count;)
    {
        const std::uint32_t number = first + i;
        if (number >= mLimit || Cached(static_cast<std::uint16_t>(number)) != nullptr)
        {
            ReadBlock(static_cast<std::uint16_t>(number), out + std::size_t{i} * size);
            ++i;
            continue;
        }
        std::uint32_t run = 1;
        while (i + run < count && number + run < mLimit &&
               Cached(static_cast<std::uint16_t>(number + run)) == nullptr)
            ++run;
        Load(number, run, out + std::size_t{i} * size);
        i += run;
    }
}

void Cache_t::Load(std::uint32_t number, std::uint32_t count, std::uint8_t* out)
{
    const std::uint64_t offset = mPartitionOffset + std::uint64_t{number} * BlockSize();
    const std::uint64_t bytes = std::uint64_t{count} * BlockSize();
    std::uint64_t read = 0;
    if (offset < mMedium->Size())
    {
        mMedium->Seek(offset);
        read = std::min<std::uint64_t>(mMedium->Read(out, bytes), bytes);
        mKey.Decrypt(out, read);
    }
    std::fill(out + read, out + bytes, gcNoData);
}

void Cache_t::WriteBlock(std::uint16_t number, const std::uint8_t* in)
{
    if (mMedium->IsReadOnly())
        throw fil::BadFile_t(__FILE__, __LINE__, mMedium->Name());
    glo::Assert(number <= mLimit, __FILE__, __LINE__);
    // Every byte is overwritten: a block not in the cache need not be read first.
    Block_t& block = GetBlockToOverwrite(number);
    std::memcpy(block.Data(), in, block.Size());
    block.MarkModified();
    if (number == mLimit)
        ++mLimit;
    mModified = true;
}

void Cache_t::WriteBlocks(std::uint16_t first, std::uint32_t count, const std::uint8_t* in)
{
    if (mMedium->IsReadOnly())
        throw fil::BadFile_t(__FILE__, __LINE__, mMedium->Name());
    glo::Assert(first <= mLimit && std::uint32_t{first} + count <= 0x10000u, __FILE__, __LINE__);
    const std::uint32_t size = BlockSize();
    for (std::uint32_t i = 0; i < count;)
    {
        const std::uint32_t number = first + i;
        if (Cached(static_cast<std::uint16_t>(number)) != nullptr)
        {
            WriteBlock(static_cast<std::uint16_t>(number), in + std::size_t{i} * size);
            ++i;
            continue;
        }
        std::uint32_t run = 1;
        while (i + run < count && Cached(static_cast<std::uint16_t>(number + run)) == nullptr)
            ++run;
        Store(number, run, in + std::size_t{i} * size);
        mLimit = std::max(mLimit, number + run);
        mModified = true;
        i += run;
    }
}

void Cache_t::Store(std::uint32_t number, std::uint32_t count, const std::uint8_t* in)
{
    const std::uint64_t offset = mPartitionOffset + std::uint64_t{number} * BlockSize();
    const std::uint64_t bytes = std::uint64_t{count} * BlockSize();
    const std::uint64_t size = mMedium->Size();
    if (size < offset)
    {
        // The gap lies in free blocks: plain 0xFF, also in a scrambled image.
        const std::vector<std::uint8_t> gap(std::min<std::uint64_t>(offset - size, bytes),
                                            gcNoData);
        mMedium->Seek(size);
        for (std::uint64_t left = offset - size; left > 0;)
        {
            const std::uint64_t part = std::min<std::uint64_t>(left, gap.size());
            mMedium->Write(gap.data(), part);
            left -= part;
        }
    }
    mMedium->Seek(offset);
    if (mKey.Key() == 0)
    {
        mMedium->Write(in, bytes);
        return;
    }
    // A scrambled image: encoded copies, a bounded piece at a time.
    std::vector<std::uint8_t> encoded(std::min<std::uint64_t>(bytes, std::uint64_t{1} << 16));
    for (std::uint64_t done = 0; done < bytes;)
    {
        const std::uint64_t part = std::min<std::uint64_t>(bytes - done, encoded.size());
        mKey.Decrypt(in + done, encoded.data(), part);
        mMedium->Write(encoded.data(), part);
        done += part;
    }
}

void Cache_t::Flush()
{
    // Every block is tried, so one bad write loses no other block.
    std::exception_ptr error;
    std::swap(error, mEvictionError);
    std::vector<Block_t*> dirty(mDirty);
    std::sort(dirty.begin(), dirty.end(),
              [](const Block_t* a, const Block_t* b) { return a->Number() < b->Number(); });
    for (Block_t* block : dirty)
    {
        try
        {
            block->WriteBack();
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
