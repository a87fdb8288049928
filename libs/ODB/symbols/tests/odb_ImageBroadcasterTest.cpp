/*
 * Tests the sharing rules of the image lists against a scratch symbol folder: one list per thread,
 * new waypoint lists after a drop or a swap, and steady results while threads draw during drops.
 * Most tests make a broadcaster of their own, so cached waypoint lists do not carry over between
 * them.
 */
#include "ODB/symbols/odb_ImageBroadcaster.h"

#include "ODB/symbols/tests/odb_SymbolImagesFixture.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace
{
using ImageBroadcaster = odb::test::SymbolFolder_t;

TEST_F(ImageBroadcaster, OneListPerThreadUntilADrop)
{
    odb::ImageBroadcaster_t broadcaster;
    const auto first = broadcaster.GetWaypointImageList();
    EXPECT_EQ(broadcaster.GetWaypointImageList(), first);
    std::shared_ptr<const odb::WaypointImages_t> other;
    // Joined at once, so the pointer is written before it is compared.
    std::thread([&] { other = broadcaster.GetWaypointImageList(); }).join();
    EXPECT_NE(other, first);

    WriteImage("9.png", 8, 8, Qt::red);
    // The folder is read only while a list is built, so the cached list does not know the file
    // written since.
    EXPECT_FALSE(broadcaster.GetWaypointImageList()->CustomSymbolExists(509));
    broadcaster.ResetWaypointImageList();
    const auto rebuilt = broadcaster.GetWaypointImageList();
    // The old list is still held, so the new one cannot have been given its address.
    EXPECT_NE(rebuilt, first);
    EXPECT_TRUE(rebuilt->CustomSymbolExists(509));
    // A list held across the drop stays as it was.
    EXPECT_EQ(first->Count(), 254U);
}

TEST_F(ImageBroadcaster, SwapGivesNewListsWithTheImagesExchanged)
{
    WriteImage("5.png", 8, 8, Qt::red);
    WriteImage("7.png", 8, 8, Qt::blue);
    odb::ImageBroadcaster_t broadcaster;
    const auto before = broadcaster.GetWaypointImageList();
    // Read before the swap, which edits the mapping of this same cached list; afterwards 507 would
    // give the other image here.
    const QRgb pixelOf507 = odb::test::Pixel(*before, 507, 1, 1);
    ASSERT_TRUE(broadcaster.ChangeWaypointImageListSymbol(505, 507));
    const auto after = broadcaster.GetWaypointImageList();
    EXPECT_NE(after, before);
    EXPECT_EQ(odb::test::Pixel(*after, 505, 1, 1), pixelOf507);
}

TEST_F(ImageBroadcaster, FolderAndDirectionListsPerThread)
{
    odb::ImageBroadcaster_t broadcaster;
    const odb::FolderImageList_t& folders = broadcaster.GetFolderImageList();
    const odb::DirectionImages_t& directions = broadcaster.GetDirectionImageList();
    EXPECT_EQ(&broadcaster.GetFolderImageList(), &folders);
    EXPECT_EQ(&broadcaster.GetDirectionImageList(), &directions);
    ASSERT_EQ(folders.Count(), 17U);
    ASSERT_EQ(directions.Count(), 14U);
    for (unsigned long i = 0; i < folders.Count(); ++i)
        EXPECT_EQ(folders.GetImage(i).Width(), 24U) << i;
    for (unsigned long i = 0; i < directions.Count(); ++i)
        EXPECT_EQ(directions.GetImage(i).Height(), 24U) << i;
    const odb::FolderImageList_t* other = nullptr;
    std::thread([&] { other = &broadcaster.GetFolderImageList(); }).join();
    // Only the address is compared, not the list behind it, whose thread has ended.
    EXPECT_NE(other, &folders);
}

TEST_F(ImageBroadcaster, OneInstanceForConcurrentFirstCalls)
{
    std::vector<odb::ImageBroadcaster_t*> seen(4);
    std::vector<std::thread> threads;
    // Each thread writes its own slot, so no lock is needed. The index is captured by value
    // because the loop goes on changing it.
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = &odb::ImageBroadcaster(); });
    for (auto& thread : threads)
        thread.join();
    for (auto* instance : seen)
        EXPECT_EQ(instance, seen.front());
}

// Drops while other threads draw: each drawing thread keeps the list it holds.
TEST_F(ImageBroadcaster, DropWhileThreadsDraw)
{
    WriteImage("1.png", 8, 8, Qt::red);
    odb::ImageBroadcaster_t broadcaster;
    std::atomic<bool> stop{false};
    std::atomic<int> failures{0};
    std::vector<std::thread> drawers;
    for (int i = 0; i < 4; ++i)
        drawers.emplace_back(
            [&]
            {
                while (!stop)
                {
                    // Holding the pointer through both checks keeps the items alive when a drop
                    // comes in between.
                    const auto list = broadcaster.GetWaypointImageList();
                    // Symbol 501 is the 8 pixel file and 18 a built-in image. If 501 lost its file
                    // it would fall back to the default symbol's 24 pixel image and be counted as
                    // a failure.
                    if (list->ImageItem(501)->Image().Width() != 8 ||
                        list->ImageItem(18)->Image().Width() != 24)
                        ++failures;
                }
            });
    for (int i = 0; i < 20; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        broadcaster.ResetWaypointImageList();
    }
    // The drawing threads loop until this is set, so it has to come before the joins.
    stop = true;
    for (auto& drawer : drawers)
        drawer.join();
    EXPECT_EQ(failures, 0);
}
} // namespace
