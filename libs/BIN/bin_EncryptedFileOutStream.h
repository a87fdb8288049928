#pragma once
// A sequential output stream that writes a cache file through the cache transform, in
// blocks of 20,480 bytes as data arrives; the last partial block at close() or destruction.
// Write errors show in the state after close(). Positioning is not used on this stream.

#include "BIN/bin_RotatingBuffer.h"
#include "BIN/bin_ofstream.h"

#include <vector>

namespace bin
{
class EncryptedFileOutStream_t : public ofstream
{
public:
    EncryptedFileOutStream_t(const std::wstring& path, fil::FileIntf_t::ShareMode_t share);
    // Writes what is left.
    ~EncryptedFileOutStream_t() override;

    void BinOutput(const void* src, std::uint32_t n) override;
    // Writes what is left, then closes the file.
    void close() override;

private:
    void WriteBlock(std::vector<unsigned char>& block);
    void WriteRest();

    RotatingBuffer_t mBuffer;
    std::vector<unsigned char> mBlock;
};
} // namespace bin
