#include "DSK/dsk_Cache.h"

#include "DSK/dsk_ImageSector.h"
#include "FIL/fil_Exception.h"
#include "GLO/glo_ReportError.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace dsk
{
Block_t::Block_t(Cache_t& owner, std::uint16_t number)
    : mOwner(owner), mNumber(number),
      mOffset(owner.mPartitionOffset + std::uint64_t{number} * owner.BlockSize()),
      mBytes(owner.BlockSize(), gcNoData)
{
    Media_t& medium = *owner.mMedium;
    if (mOffset >= medium.Size())
        return;
    medium.Seek(mOffset);
    const std::uint64_t read = medium.Read(mBytes.data(), mBytes.size());
    owner.mKey.Decrypt(mBytes.data(), std::min<std::uint64_t>(read, mBytes.size()));
}

Block_t::~Block_t()
{
    if (!mModified)
        return;
    try
    {
        WriteBack();
    }
    catch (...)
    {
        mOwner.mDirty.erase(mNumber);
        if (!mOwner.mEvictionError)
            mOwner.mEvictionError = std::current_exception();
    }
}

void Block_t::MarkModified()
{
    mModified = true;
    mOwner.mDirty[mNumber] = this;
}

void Block_t::WriteBack()
{
    if (!mModified)
        return;
    Media_t& medium = *mOwner.mMedium;
    std::vector<std::uint8_t> stored(mBytes);
    mOwner.mKey.Decrypt(stored.data(), stored.size());
    const std::uint64_t size = medium.Size();
    if (size < mOffset)
    {
        // The gap lies in free blocks: plain 0xFF, also in a scrambled image.
        const std::vector<std::uint8_t> gap(std::min<std::uint64_t>(mOffset - size, mBytes.size()),
                                            gcNoData);
        medium.Seek(size);
        for (std::uint64_t left = mOffset - size; left > 0;)
        {
            const std::uint64_t part = std::min<std::uint64_t>(left, gap.size());
            medium.Write(gap.data(), part);
            left -= part;
        }
    }
    medium.Seek(mOffset);
    medium.Write(stored.data(), stored.size());
    mModified = false;
    mOwner.mDirty.erase(mNumber);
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
    Block_t* block = mBlocks.FindImpl(number);
    if (block == nullptr)
    {
        // Forget the last block first: the insertion may evict it.
        mLastBlock = nullptr;
        block = mBlocks.InsertImpl(number, std::make_unique<Block_t>(*this, number));
    }
    mLastNumber = number;
    mLastBlock = block;
    return *block;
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

void Cache_t::WriteBlock(std::uint16_t number, const std::uint8_t* in)
{
    if (mMedium->IsReadOnly())
        throw fil::BadFile_t(__FILE__, __LINE__, mMedium->Name());
    glo::Assert(number <= mLimit, __FILE__, __LINE__);
    Block_t& block = GetBlock(number);
    std::memcpy(block.Data(), in, block.Size());
    block.MarkModified();
    if (number == mLimit)
        ++mLimit;
    mModified = true;
}

void Cache_t::Flush()
{
    // Every block is tried, so one bad write loses no other block.
    std::exception_ptr error;
    std::swap(error, mEvictionError);
    std::vector<Block_t*> dirty;
    for (const auto& [number, block] : mDirty)
        dirty.push_back(block);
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
