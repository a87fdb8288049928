#pragma once
// A binary output stream over a file, created or truncated, written in blocks of 64 KiB.
// File errors become the bad bit, at the latest on close(); a closed stream writes nothing
// and sets no bit.

#include "BIN/bin_ostream.h"
#include "FIL/fil_File.h"
#include "GLO/glo_NonCopyable.h"

#include <cstddef>
#include <ios>
#include <string>
#include <vector>

namespace bin
{
class ofstream : private glo::NonCopyable_t, public ostream
{
public:
    ofstream() = default;
    ofstream(const std::wstring& path, fil::FileIntf_t::ShareMode_t share);
    // Writes what is left, ignoring errors: call close() to learn of them.
    ~ofstream() override;

    // Closes any open file, then creates or truncates the file; a file error sets the bad bit.
    void open(const std::wstring& path, fil::FileIntf_t::ShareMode_t share);
    // When open: writes what is left, closes the file and resets the state; the bad bit
    // tells that the last bytes could not be written.
    virtual void close();
    bool is_open() const { return mFile.IsOpen(); }
    // Throws fil::FileError_t when closed.
    std::uint32_t size() const;

    // A position beyond the end fails.
    void seekp(std::uint32_t pos) override;
    // Relative to the beginning, the end or the current position.
    virtual void seekp(int offset, std::ios_base::seekdir direction);
    std::uint32_t tellp() override;
    void BinOutput(const void* src, std::uint32_t n) override;
    // Appends n fill bytes at the end of the file and comes back to the write position.
    virtual void expand(std::uint32_t n, unsigned char byte);

protected:
    // For a stream that overrides BinOutput: its typed operators then always call it.
    struct Overridden_t
    {
    };
    ofstream(const std::wstring& path, fil::FileIntf_t::ShareMode_t share, Overridden_t);

private:
    static constexpr std::uint32_t gcBlockSize = 0x10000;

    // Writes the block at the file's position and empties it; false, with the bad bit set,
    // when the file took it not.
    bool Flush();
    std::size_t Buffered() const { return mPut == nullptr ? 0 : mPut - mBlock.data(); }
    // The typed operators store in the rest of the block, unless BinOutput is overridden.
    void EndRoom() { mPutEnd = mOverridden ? mPut : mBlock.data() + mBlock.size(); }

    fil::File_t mFile;
    // While the file is open: the bytes written since the last flush, up to mPut, to go to
    // the file at its position.
    std::vector<unsigned char> mBlock;
    bool mOverridden = false;
};
} // namespace bin
