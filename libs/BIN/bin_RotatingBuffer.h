#pragma once
// Collects bytes into blocks of a fixed size: full blocks wait in a queue, first in first
// out, for their processing; the partly filled block comes out with Flush().

#include <cstdint>
#include <deque>
#include <vector>

namespace bin
{
class RotatingBuffer_t
{
public:
    explicit RotatingBuffer_t(std::uint32_t blockSize);

    void Write(const void* data, std::uint32_t n);
    bool BlocksWaiting() const { return !mFullBlocks.empty(); }
    // Replaces the argument with the oldest full block, or leaves it when none waits.
    void GetNextProcessingBlock(std::vector<unsigned char>& block);
    // Replaces the argument with the bytes of the partly filled block and starts anew.
    void Flush(std::vector<unsigned char>& block);

private:
    std::uint32_t mBlockSize;
    std::vector<unsigned char> mCurrent;
    std::uint32_t mFill = 0;
    std::deque<std::vector<unsigned char>> mFullBlocks;
};
} // namespace bin
