#pragma once
// A binary output stream over a file, created or truncated. File errors become the bad bit;
// a closed stream writes nothing and sets no bit.

#include "BIN/bin_ostream.h"
#include "FIL/fil_File.h"
#include "GLO/glo_NonCopyable.h"

#include <ios>
#include <string>

namespace bin
{
class ofstream : private glo::NonCopyable_t, public ostream
{
public:
    ofstream() = default;
    ofstream(const std::wstring& path, fil::FileIntf_t::ShareMode_t share);

    // Closes any open file, then creates or truncates the file; a file error sets the bad bit.
    void open(const std::wstring& path, fil::FileIntf_t::ShareMode_t share);
    // When open: closes the file and resets the state; the bad bit tells that the last
    // bytes could not be written.
    virtual void close();
    bool is_open() const { return mFile.IsOpen(); }
    // Throws fil::FileError_t when closed.
    std::uint32_t size() const { return static_cast<std::uint32_t>(mFile.Size()); }

    // A position beyond the end fails.
    void seekp(std::uint32_t pos) override;
    // Relative to the beginning, the end or the current position.
    virtual void seekp(int offset, std::ios_base::seekdir direction);
    std::uint32_t tellp() override;
    void BinOutput(const void* src, std::uint32_t n) override;
    // Appends n fill bytes at the end of the file and comes back to the write position.
    virtual void expand(std::uint32_t n, unsigned char byte);

private:
    fil::File_t mFile;
};
} // namespace bin
