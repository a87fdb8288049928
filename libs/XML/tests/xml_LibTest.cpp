/*
 * Checks the memory accounting under the XML library and the life of the wrapper that carries it.
 * MemoryManager_t is tested alone through its counts of bytes in use, peak and reserve. Lib_t is
 * tested with nested guards that share one wrapper, whose peak decides whether it is dropped when
 * the last guard goes.
 */
#include "XML/xml_Lib.h"

#include "XML/xml_MemoryManager.h"
#include "XML/xml_ParserLibWrapper.h"

#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <malloc.h>

#include <gtest/gtest.h>

#include <vector>

TEST(MemoryManager, ServesSmallRequestsFromSizeClassesAndLargeOnesFromMalloc)
{
    xml::MemoryManager_t manager;
    // Up to 256 bytes a request counts as the next multiple of 16, and 0 counts as 16: 17 becomes
    // 32, 241 becomes 256. From 257 on, the real size of the block counts.
    const struct
    {
        std::size_t size;
        std::uint64_t counted; // 0: the malloc'ed block's real size
    } cases[] = {{0, 16},    {1, 16},    {16, 16}, {17, 32},   {240, 240},
                 {241, 256}, {256, 256}, {257, 0}, {100000, 0}};
    for (const auto& c : cases)
    {
        void* block = manager.allocate(c.size);
        // malloc may give more than was asked for, so the expected count is read from the block
        // itself.
        const std::uint64_t counted = c.counted ? c.counted : malloc_usable_size(block);
        EXPECT_EQ(manager.InUseBytes(), counted) << c.size;
        EXPECT_GE(counted, c.size);
        manager.deallocate(block);
        EXPECT_EQ(manager.InUseBytes(), 0u) << c.size;
    }
    manager.deallocate(nullptr);
    EXPECT_GE(manager.PeakBytes(), 100000u);
}

TEST(MemoryManager, RefusesPastTheCapAndGrantsAReserveAfterwards)
{
    xml::MemoryManager_t manager;
    // Fill to exactly the cap: one large block, then 256- and 16-byte chunks.
    std::vector<void*> blocks{manager.allocate(xml::MemoryManager_t::gcLimit - 1'000'000)};
    while (xml::MemoryManager_t::gcLimit - manager.InUseBytes() >= 256)
        blocks.push_back(manager.allocate(256));
    while (manager.InUseBytes() < xml::MemoryManager_t::gcLimit)
        blocks.push_back(manager.allocate(16));
    // The checks below count in steps of 16 from exactly this point.
    ASSERT_EQ(manager.InUseBytes(), xml::MemoryManager_t::gcLimit);

    // A request made exactly at the cap is still granted, which takes the count above gcLimit. The
    // next one is refused, leaves the count alone and brings in the reserve.
    blocks.push_back(manager.allocate(16));
    EXPECT_EQ(manager.InUseBytes(), xml::MemoryManager_t::gcLimit + 16);
    EXPECT_THROW(manager.allocate(1), xercesc::OutOfMemoryException);
    EXPECT_EQ(manager.InUseBytes(), xml::MemoryManager_t::gcLimit + 16);
    EXPECT_EQ(manager.ReserveBytes(), xml::MemoryManager_t::gcReserve);

    // Under the reserve, requests above the cap succeed again.
    blocks.push_back(manager.allocate(16));
    EXPECT_EQ(manager.ReserveBytes(), xml::MemoryManager_t::gcReserve);

    // Freeing the large block brings use far below the cap; once another request has been served
    // there, the reserve is back at 0.
    manager.deallocate(blocks.front());
    blocks.front() = manager.allocate(16);
    EXPECT_EQ(manager.ReserveBytes(), 0u);
    for (void* block : blocks)
        manager.deallocate(block);
    EXPECT_EQ(manager.InUseBytes(), 0u);
    EXPECT_GT(manager.PeakBytes(), xml::MemoryManager_t::gcLimit);
}

TEST(Lib, StopsTheLibraryOnlyAfterTheLastGuardOfALargeUse)
{
    // A reference to the shared pointer itself, so it shows each change the guards make.
    auto& wrapper = xml::Lib_t::ParserLibWrapper();
    {
        const xml::Lib_t outer;
        ASSERT_NE(wrapper.get(), nullptr);
        EXPECT_EQ(xercesc::XMLPlatformUtils::fgMemoryManager, wrapper.get());
        xml::ParserLibWrapper_t* first = wrapper.get();
        {
            const xml::Lib_t inner;
            // One byte over the threshold makes the use a large one, even though the block is
            // freed at once: the peak counts, not what is in use.
            void* big = wrapper->allocate(xml::Lib_t::gcTerminatePeakBytes + 1);
            wrapper->deallocate(big);
            EXPECT_GT(wrapper->PeakBytes(), xml::Lib_t::gcTerminatePeakBytes);
        }
        EXPECT_EQ(wrapper.get(), first);
    }
    EXPECT_EQ(wrapper.get(), nullptr);

    {
        const xml::Lib_t fresh;
        ASSERT_NE(wrapper.get(), nullptr);
        EXPECT_LE(wrapper->PeakBytes(), xml::Lib_t::gcTerminatePeakBytes);
    }
    // After a small use the wrapper stays, although no guard is left.
    EXPECT_NE(wrapper.get(), nullptr);
    EXPECT_EQ(xml::Lib_t::InstanceCount(), 0u);
}
