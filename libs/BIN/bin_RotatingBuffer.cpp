#include "BIN/bin_RotatingBuffer.h"

#include "GLO/glo_Assert.h"

#include <algorithm>
#include <cstring>

namespace bin
{
RotatingBuffer_t::RotatingBuffer_t(std::uint32_t blockSize)
    : mBlockSize(blockSize), mCurrent(blockSize)
{
    glo::Assert(blockSize > 0, __FILE__, __LINE__);
}

void RotatingBuffer_t::Write(const void* data, std::uint32_t n)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (n > 0)
    {
        const std::uint32_t count = std::min(n, mBlockSize - mFill);
        std::memcpy(mCurrent.data() + mFill, bytes, count);
        mFill += count;
        bytes += count;
        n -= count;
        if (mFill == mBlockSize)
        {
            mFullBlocks.push_back(std::move(mCurrent));
            mCurrent.assign(mBlockSize, 0);
            mFill = 0;
        }
    }
}

void RotatingBuffer_t::GetNextProcessingBlock(std::vector<unsigned char>& block)
{
    if (mFullBlocks.empty())
        return;
    block = std::move(mFullBlocks.front());
    mFullBlocks.pop_front();
}

void RotatingBuffer_t::Flush(std::vector<unsigned char>& block)
{
    block.assign(mCurrent.begin(), mCurrent.begin() + mFill);
    mFill = 0;
}
} // namespace bin
