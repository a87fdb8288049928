/*
 * Collects output in mBuffer and, while whole blocks are waiting, moves them one by one through
 * mBlock, where they are transformed and handed to the base stream.
 */
#include "BIN/bin_EncryptedFileOutStream.h"

#include "BIN/bin_CacheTransform.h"

namespace bin
{
EncryptedFileOutStream_t::EncryptedFileOutStream_t(const std::wstring& path,
                                                   fil::FileIntf_t::ShareMode_t share)
    : ofstream(path, share, Overridden_t()), mBuffer(detail::gcCacheBlockSize)
{
}

EncryptedFileOutStream_t::~EncryptedFileOutStream_t()
{
    // Done here because the base destructor can no longer reach this class's close() or its
    // buffers.
    WriteRest();
}

void EncryptedFileOutStream_t::WriteBlock(std::vector<unsigned char>& block)
{
    // Works in place, so the block no longer holds the plain bytes afterwards.
    detail::Obfuscate(block.data(), block.size());
    ofstream::BinOutput(block.data(), static_cast<std::uint32_t>(block.size()));
}

void EncryptedFileOutStream_t::WriteRest()
{
    mBuffer.Flush(mBlock);
    if (!mBlock.empty())
        WriteBlock(mBlock);
}

void EncryptedFileOutStream_t::BinOutput(const void* src, std::uint32_t n)
{
    mBuffer.Write(src, n);
    while (mBuffer.BlocksWaiting())
    {
        mBuffer.GetNextProcessingBlock(mBlock);
        WriteBlock(mBlock);
    }
}

void EncryptedFileOutStream_t::close()
{
    WriteRest();
    ofstream::close();
}
} // namespace bin
