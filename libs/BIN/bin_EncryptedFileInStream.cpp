/*
 * Serves reads from one decoded block: the bytes from mPosition up to mLength are unread, and Fill
 * replaces them with the next piece of the file once they are used up. BinInput and StringInput
 * both copy out of that block and carry on in the next when a value spans two.
 */
#include "BIN/bin_EncryptedFileInStream.h"

#include "BIN/bin_CacheTransform.h"

#include <algorithm>
#include <cstring>

namespace bin
{
// Position and length both start at the block size, so Left() is 0 and the first read fills the
// block.
EncryptedFileInStream_t::EncryptedFileInStream_t(const std::wstring& path,
                                                 fil::FileIntf_t::ShareMode_t share)
    : ifstream(path, share, Overridden_t()), mBlock(detail::gcCacheBlockSize),
      mLength(detail::gcCacheBlockSize), mPosition(detail::gcCacheBlockSize)
{
}

void EncryptedFileInStream_t::Fill()
{
    // Emptied first, so that a failed fill leaves Left() at 0 and no stale bytes to hand out.
    mPosition = 0;
    mLength = 0;
    if (eof())
    {
        setstate(gcFail);
        return;
    }
    const std::uint32_t count = std::min(ifstream::RemainingSize(), detail::gcCacheBlockSize);
    ifstream::BinInput(mBlock.data(), count);
    // The end of this stream is judged by the block.
    clear(rdstate() & ~gcEnd);
    if (fail())
        return;
    mLength = count;
    detail::Reveal(mBlock.data(), count);
}

void EncryptedFileInStream_t::BinInput(void* dst, std::uint32_t n)
{
    auto* out = static_cast<unsigned char*>(dst);
    // With 100 bytes left and n = 150, the 100 are copied, the block is refilled and the other 50
    // come from it.
    while (Left() < n && rdstate() == gcGood)
    {
        const std::uint32_t count = Left();
        std::memcpy(out, mBlock.data() + mPosition, count);
        out += count;
        n -= count;
        Fill();
    }
    if (Left() < n)
    {
        setstate(gcFail);
        return;
    }
    std::memcpy(out, mBlock.data() + mPosition, n);
    mPosition += n;
    if (Left() == 0 && ifstream::RemainingSize() == 0)
        setstate(gcEnd);
}

std::uint32_t EncryptedFileInStream_t::RemainingSize()
{
    return ifstream::RemainingSize() + Left();
}

void EncryptedFileInStream_t::StringInput(std::string& text)
{
    if (!is_open() || fail() || (eof() && Left() == 0))
    {
        setstate(gcFail);
        return;
    }
    if (Left() == 0)
        Fill();
    while (!fail())
    {
        const unsigned char* begin = mBlock.data() + mPosition;
        const auto* nul = static_cast<const unsigned char*>(std::memchr(begin, 0, Left()));
        if (nul)
        {
            text.append(reinterpret_cast<const char*>(begin), nul - begin);
            mPosition = static_cast<std::uint32_t>(nul - mBlock.data()) + 1;
            return;
        }
        // No NUL in the rest of the block: keep this part and search on in the next.
        text.append(reinterpret_cast<const char*>(begin), Left());
        Fill();
    }
}
} // namespace bin
