#pragma once
// A sequential input stream that reads a cache file written by EncryptedFileOutStream_t,
// undoing the cache transform, in blocks of 20,480 bytes. Positioning is not used on this
// stream.

#include "BIN/bin_ifstream.h"

#include <vector>

namespace bin
{
class EncryptedFileInStream_t : public ifstream
{
public:
    EncryptedFileInStream_t(const std::wstring& path, fil::FileIntf_t::ShareMode_t share);

    // Copies what the block holds and refills it; a short read keeps the bytes copied and
    // fails. The end bit is set when the last byte of the file has been taken.
    void BinInput(void* dst, std::uint32_t n) override;
    // The bytes left in the file and in the block.
    std::uint32_t RemainingSize() override;
    // A text that runs into the end of the file fails.
    void StringInput(std::string& text) override;

private:
    std::uint32_t Left() const { return mLength - mPosition; }
    void Fill();

    std::vector<unsigned char> mBlock;
    std::uint32_t mLength;
    std::uint32_t mPosition;
};
} // namespace bin
