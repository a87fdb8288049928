/*
 * Shared and exclusive locking is tested first on one thread with the Try calls, then with four
 * threads that read, promote to writing and update a plain counter. Atomic counts of active
 * readers and writers reveal an overlap.
 */
#include "WIN/win_ReadWriteMutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

TEST(ReadWriteMutex, ReadersShareAndWritersExclude)
{
    win::ReadWriteMutex_t mutex;
    mutex.AcquireRead();
    // A second read lock succeeds while the first is held, so two releases must follow before a
    // writer can enter.
    EXPECT_TRUE(mutex.TryAcquireRead());
    EXPECT_FALSE(mutex.TryAcquireWrite());
    mutex.ReleaseRead();
    mutex.ReleaseRead();
    {
        const win::SmartReadWriteMutex_t writer(mutex, true);
        EXPECT_FALSE(mutex.TryAcquireRead());
    }
    EXPECT_TRUE(mutex.TryAcquireWrite());
    mutex.ReleaseWrite();
}

TEST(ReadWriteMutex, PromotedHoldersWriteAloneUnderContention)
{
    win::ReadWriteMutex_t mutex;
    std::atomic<int> readers{0};
    std::atomic<int> writers{0};
    std::atomic<bool> overlap{false};
    long counter = 0;
    constexpr int threads = 4;
    constexpr int rounds = 500;

    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
    {
        workers.emplace_back(
            [&]
            {
                for (int i = 0; i < rounds; ++i)
                {
                    win::SmartReadWriteMutex_t holder(mutex, false);
                    ++readers;
                    if (writers.load() != 0)
                        overlap = true;
                    EXPECT_GE(counter, 0);
                    // The thread leaves the reader count before promoting; otherwise its own entry
                    // would look like an overlap once it writes.
                    --readers;
                    holder.Promote();
                    // Promoting a holder that already writes must neither block nor change its
                    // state.
                    holder.Promote();
                    EXPECT_TRUE(holder.IsWriting());
                    ++writers;
                    if (readers.load() != 0 || writers.load() != 1)
                        overlap = true;
                    // Another writer may have come between: re-read before writing.
                    counter = counter + 1;
                    --writers;
                }
            });
    }
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_FALSE(overlap.load());
    // The counter is not atomic, so a lost update would leave it below 4 * 500 = 2000.
    EXPECT_EQ(counter, threads * rounds);
    EXPECT_TRUE(mutex.TryAcquireWrite());
    mutex.ReleaseWrite();
}
