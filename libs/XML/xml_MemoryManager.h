#pragma once
// The memory manager that all of the parser library allocates through: requests of up to
// 256 bytes come from sixteen pools of 16-byte size classes, larger ones from malloc. The
// bytes in use are capped; past the cap a request fails with the library's out-of-memory
// exception.

#include "WIN/win_CriticalSection.h"

#include <xercesc/framework/MemoryManager.hpp>

#include <boost/pool/pool.hpp>

#include <array>
#include <cstdint>

namespace xml
{
class MemoryManager_t : public xercesc::MemoryManager
{
public:
    // A request fails when more than this many bytes (plus the reserve) are in use before it.
    static constexpr std::uint64_t gcLimit = 1'000'000'000;
    // Extra headroom granted after a failure, until the use drops below gcReserveClearedBelow.
    static constexpr std::uint64_t gcReserve = 1'000'000;
    static constexpr std::uint64_t gcReserveClearedBelow = 999'000'000;
    static constexpr std::size_t gcLargestPooled = 256;

    MemoryManager_t();
    ~MemoryManager_t() override;

    // The library's current manager: this one, once the library is up.
    xercesc::MemoryManager* getExceptionMemoryManager() override;
    // Throws xercesc::OutOfMemoryException past the cap or when no memory is left.
    void* allocate(XMLSize_t size) override;
    // Ignores null.
    void deallocate(void* p) override;

    // Bytes handed out: the size class of pooled blocks, the real size of malloc'ed ones.
    std::uint64_t InUseBytes() const;
    // The highest use ever reached.
    std::uint64_t PeakBytes() const;
    std::uint64_t ReserveBytes() const;

protected:
    // Releases every pool block, the largest class first.
    void PurgePools();

private:
    static constexpr std::size_t gcPoolCount = gcLargestPooled / 16;
    using Pool_t = boost::pool<boost::default_user_allocator_new_delete>;

    mutable win::CriticalSection_t mSection;
    std::uint64_t mInUse = 0;
    std::array<Pool_t, gcPoolCount> mPools;
    std::uint64_t mReserve = 0;
    std::uint64_t mPeak = 0;
};
} // namespace xml
