/*
 * Serves allocations from size-class pools or malloc and keeps a running total of the bytes handed
 * out, with one lock over pools and counters. allocate adds what a block really takes, not what
 * was asked for. deallocate finds out where the block came from and subtracts the same measure, so
 * the two must stay in step.
 */
#include "XML/xml_MemoryManager.h"

#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <malloc.h>

#include <cstdlib>
#include <new>
#include <utility>

namespace xml
{
namespace
{
constexpr std::size_t gcPoolNextSize = 4096;

template <std::size_t... I> auto MakePools(std::index_sequence<I...>)
{
    using Pool_t = boost::pool<boost::default_user_allocator_new_delete>;
    // boost::pool cannot be copied, so the array is built in place. The first block of a pool
    // holds 4096 chunks, about 65,536 bytes in the 16-byte class; the 0 sets no limit on later
    // growth.
    return std::array<Pool_t, sizeof...(I)>{Pool_t(16 * (I + 1), gcPoolNextSize, 0)...};
}

std::size_t ChunkSize(std::size_t pool)
{
    return 16 * (pool + 1);
}
} // namespace

MemoryManager_t::MemoryManager_t() : mPools(MakePools(std::make_index_sequence<gcPoolCount>())) {}

MemoryManager_t::~MemoryManager_t()
{
    PurgePools();
}

void MemoryManager_t::PurgePools()
{
    const win::SmartCriticalSection_t lock(mSection);
    for (std::size_t i = gcPoolCount; i-- > 0;)
        mPools[i].purge_memory();
}

xercesc::MemoryManager* MemoryManager_t::getExceptionMemoryManager()
{
    return xercesc::XMLPlatformUtils::fgMemoryManager;
}

void* MemoryManager_t::allocate(XMLSize_t size)
{
    const win::SmartCriticalSection_t lock(mSection);
    void* block = nullptr;
    // The new request's size is not part of the test: with exactly 1,000,000,000 bytes in use it
    // is still served. After a failure the bound is 1,001,000,000 until a request finds less than
    // 999,000,000 in use.
    if (mInUse <= gcLimit + mReserve)
    {
        if (mInUse < gcReserveClearedBelow)
            mReserve = 0;
        try
        {
            if (size <= gcLargestPooled)
            {
                // Size 16 gives pool 0, size 17 gives (17 - 1) / 16 = 1 with 32-byte chunks, size
                // 256 gives 15. Zero is handled apart because size - 1 would wrap around.
                const std::size_t pool = size == 0 ? 0 : (size - 1) / 16;
                block = mPools[pool].malloc();
                if (block)
                    mInUse += ChunkSize(pool);
            }
            else
            {
                block = std::malloc(size);
                if (block)
                    mInUse += malloc_usable_size(block);
            }
        }
        catch (const std::bad_alloc&)
        {
            block = nullptr;
        }
    }
    if (!block)
    {
        mReserve = gcReserve;
        throw xercesc::OutOfMemoryException();
    }
    if (mInUse > mPeak)
        mPeak = mInUse;
    return block;
}

void MemoryManager_t::deallocate(void* p)
{
    if (!p)
        return;
    const win::SmartCriticalSection_t lock(mSection);
    for (std::size_t i = 0; i < gcPoolCount; ++i)
    {
        // The caller passes no size, so each pool is asked whether the block is its own; a block
        // that none claims came from malloc.
        if (mPools[i].is_from(p))
        {
            mPools[i].free(p);
            mInUse -= ChunkSize(i);
            return;
        }
    }
    mInUse -= malloc_usable_size(p);
    std::free(p);
}

std::uint64_t MemoryManager_t::InUseBytes() const
{
    const win::SmartCriticalSection_t lock(mSection);
    return mInUse;
}

std::uint64_t MemoryManager_t::PeakBytes() const
{
    const win::SmartCriticalSection_t lock(mSection);
    return mPeak;
}

std::uint64_t MemoryManager_t::ReserveBytes() const
{
    const win::SmartCriticalSection_t lock(mSection);
    return mReserve;
}
} // namespace xml
