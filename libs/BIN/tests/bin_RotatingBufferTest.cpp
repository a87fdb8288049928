#include "BIN/bin_RotatingBuffer.h"
#include "bin_TestBytes.h"

#include <gtest/gtest.h>

TEST(RotatingBuffer, QueuesFullBlocksInOrderAndFlushesTheRest)
{
    bin::RotatingBuffer_t buffer(4);
    const unsigned char bytes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    buffer.Write(bytes, 10);
    Bytes_t block{42};
    buffer.GetNextProcessingBlock(block);
    EXPECT_EQ(block, (Bytes_t{0, 1, 2, 3}));
    buffer.GetNextProcessingBlock(block);
    EXPECT_EQ(block, (Bytes_t{4, 5, 6, 7}));
    EXPECT_FALSE(buffer.BlocksWaiting());
    buffer.GetNextProcessingBlock(block);
    EXPECT_EQ(block, (Bytes_t{4, 5, 6, 7}));
    buffer.Flush(block);
    EXPECT_EQ(block, (Bytes_t{8, 9}));
    buffer.Flush(block);
    EXPECT_TRUE(block.empty());
}
