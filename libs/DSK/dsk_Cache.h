#pragma once
// The block cache between a partition and its medium: the most recently used blocks of the
// partition in memory, decoded. A modified block is written back when it leaves the cache, on
// Flush and when the cache is destroyed.

#include "DSK/dsk_Enigma.h"
#include "DSK/dsk_Media.h"
#include "GLO/glo_MRUCache.h"
#include "GLO/glo_NonCopyable.h"
#include "GLO/glo_SmartPtr.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

namespace dsk
{
class BootRecord_t;
class Cache_t;

// One block in memory.
class Block_t : private glo::NonCopyable_t
{
public:
    // Block `number` of the owner's partition, loaded when asked: the bytes the medium holds,
    // decoded with the key, and 0xFF beyond the end of the medium. Unloaded, its bytes are
    // undefined until the owner overwrites all of them.
    Block_t(Cache_t& owner, std::uint16_t number, bool load);
    // Writes the block back when it is modified. A failure is handed to the owner, which
    // raises it from its next Flush.
    ~Block_t();

    std::uint16_t Number() const { return mNumber; }
    std::uint64_t Offset() const { return mOffset; }
    bool IsModified() const { return mModified; }
    std::uint8_t* Data() { return mBytes.get(); }
    const std::uint8_t* Data() const { return mBytes.get(); }
    std::uint32_t Size() const { return mSize; }

    void MarkModified();
    // When modified: encodes a copy with the key, extends a shorter medium with plain 0xFF up
    // to the block and writes it; then the block is no longer modified. Medium errors pass.
    void WriteBack();

private:
    Cache_t& mOwner;
    std::uint16_t mNumber;
    std::uint64_t mOffset;
    bool mModified = false;
    std::uint32_t mSize;
    // Not value-initialised: a block is either loaded or overwritten whole.
    std::unique_ptr<std::uint8_t[]> mBytes;
};

class Cache_t : private glo::NonCopyable_t
{
public:
    // The cache of a partition starting at firstSector, holding at most capacity blocks (at
    // least 1); the block limit starts at the boot record's block count.
    Cache_t(const glo::SmartPtr_t<Media_t>& medium, const BootRecord_t& bootRecord,
            std::size_t capacity, const Enigma_t<std::uint8_t>& key, std::uint32_t firstSector);
    // The same parameters over another medium: empty and not modified.
    Cache_t(const Cache_t& other, const glo::SmartPtr_t<Media_t>& medium);
    // Writes back what is modified; errors go to glo::ReportError.
    ~Cache_t();

    // The block, loaded on a miss (which, at capacity, first evicts the least recently used
    // block). It stays valid until the next GetBlock, ReadBlock or WriteBlock.
    Block_t& GetBlock(std::uint16_t number);
    // GetBlock for a block that is about to be overwritten whole: a miss does not read it.
    Block_t& GetBlockToOverwrite(std::uint16_t number);
    // The block last handed out when it has this number, else GetBlock.
    Block_t& LastOrGetBlock(std::uint16_t number);
    // A block number above the limit is a programming error; reading the block at the limit
    // raises fil::BadFile_t on a read-only medium and otherwise moves the limit up by one.
    void ReadBlock(std::uint16_t number, std::uint8_t* out);
    // ReadBlock of count blocks numbered from first on, into consecutive blocks of out. Blocks
    // in the cache are copied from it; each run of blocks below the limit that are not is read
    // straight into out with one medium read, and stays out of the cache.
    void ReadBlocks(std::uint16_t first, std::uint32_t count, std::uint8_t* out);
    // fil::BadFile_t on a read-only medium; a number above the limit is a programming error.
    void WriteBlock(std::uint16_t number, const std::uint8_t* in);
    // WriteBlock of count blocks numbered from first on, from consecutive blocks of in. Blocks
    // in the cache take their bytes there; each run of blocks that are not is written to the
    // medium at once (encoded, after plain 0xFF up to it on a shorter medium), not cached.
    void WriteBlocks(std::uint16_t first, std::uint32_t count, const std::uint8_t* in);
    // The block when it is in the cache, else null.
    Block_t* Cached(std::uint16_t number);
    // The block is in the cache or begins before the end of the medium: it can hold data. A
    // block wholly past the end reads as no data only.
    bool HoldsData(std::uint16_t number);

    // Writes back every modified block (in block order), then raises the first write-back
    // failure of an eviction since the last Flush. The medium's errors pass.
    void Flush();

    // Some block was written since the cache was made (never cleared).
    bool IsModified() const { return mModified; }
    std::uint32_t BlockSize() const { return std::uint32_t{1} << mBlockSizeExponent; }
    std::uint32_t Limit() const { return mLimit; }
    void Limit(std::uint32_t limit) { mLimit = limit; }
    Media_t& Medium() const { return *mMedium; }
    const Enigma_t<std::uint8_t>& Key() const { return mKey; }
    std::size_t Capacity() const { return mBlocks.Capacity(); }

private:
    friend class Block_t;

    Block_t& FindOrLoad(std::uint16_t number, bool load);
    // Reads count blocks from block number on as a load reads one: decoded, 0xFF past the end
    // of the medium.
    void Load(std::uint32_t number, std::uint32_t count, std::uint8_t* out);
    // Writes count blocks from block number on to the medium as a write-back writes one.
    void Store(std::uint32_t number, std::uint32_t count, const std::uint8_t* in);
    std::unique_ptr<std::uint8_t[]> TakeBytes();
    void Clean(Block_t* block);

    glo::SmartPtr_t<Media_t> mMedium;
    std::uint32_t mLimit;
    std::uint8_t mBlockSizeExponent;
    bool mModified = false;
    Enigma_t<std::uint8_t> mKey;
    std::uint64_t mPartitionOffset;
    // The modified blocks, for Flush (at most the capacity); a block leaves when it is
    // written back.
    std::vector<Block_t*> mDirty;
    // The bytes of the block that left last, for the next block loaded.
    std::unique_ptr<std::uint8_t[]> mSpareBytes;
    // The write-back failure of an evicted block, raised by the next Flush.
    std::exception_ptr mEvictionError;
    std::uint16_t mLastNumber = 0;
    Block_t* mLastBlock = nullptr;
    // Last: its blocks reach the members above when they leave.
    glo::MRUCache_t<std::uint16_t, Block_t> mBlocks;
};
} // namespace dsk
