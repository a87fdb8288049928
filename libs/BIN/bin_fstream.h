#pragma once
// A binary stream that reads and writes one file with separate read and write positions.
// Reads shorter than the read-ahead block are served from it; every write drops it. File
// errors become the bad bit; a closed stream does nothing and sets no bit (test isopen()).

#include "BIN/bin_iostream.h"
#include "FIL/fil_File.h"

#include <array>
#include <ios>
#include <string>

namespace bin
{
class fstream : public iostream
{
public:
    fstream() = default;
    fstream(const std::wstring& path, std::ios_base::openmode mode,
            fil::FileIntf_t::ShareMode_t share);

    // Closes any open file, then opens it as the mode says (ate and binary aside): in; out
    // or out|trunc; out|app; in|out (must exist); in|out|trunc; in|out|app. Any other mode
    // or a file error sets the bad bit. With ate both positions start at the end.
    void open(const std::wstring& path, std::ios_base::openmode mode,
              fil::FileIntf_t::ShareMode_t share);
    // When open: closes the file and resets the state; the bad bit tells that the last
    // bytes could not be written.
    void close();
    bool isopen() const { return mFile.IsOpen(); }
    // Throws fil::FileError_t when closed.
    std::uint32_t size() const { return static_cast<std::uint32_t>(mFile.Size()); }

    void ignore(std::uint32_t n) override;
    void ignore_string() override;
    int peek() override;
    // Sets the end bit at the end and clears it elsewhere.
    void seekg(std::uint32_t pos) override;
    void seekg(int offset, std::ios_base::seekdir direction);
    std::uint32_t tellg() override;
    void BinInput(void* dst, std::uint32_t n) override;
    // Throws fil::FileError_t when closed.
    std::uint32_t RemainingSize() override { return size() - mRead; }
    void StringInput(std::string& text) override;

    void seekp(std::uint32_t pos) override;
    void seekp(int offset, std::ios_base::seekdir direction);
    std::uint32_t tellp() override;
    // Appends n fill bytes at the end of the file and comes back to the write position.
    void expand(std::uint32_t n, unsigned char byte);
    void BinOutput(const void* src, std::uint32_t n) override;

private:
    static constexpr std::uint32_t gcBlockSize = 1024;

    bool Usable() const { return mFile.IsOpen() && !fail(); }
    // Points at n bytes at the read position, loading the block when it does not hold them;
    // null, with the bad bit set, when they cannot be read. n is at most gcBlockSize.
    const unsigned char* BlockBytes(std::uint32_t n);
    void SetEndAt(std::uint32_t pos);
    void Text(std::string* text);

    fil::File_t mFile;
    std::uint32_t mWrite = 0;
    std::uint32_t mRead = 0;
    std::uint32_t mBlockOffset = gcNoPosition;
    std::uint32_t mBlockLength = 0;
    std::array<unsigned char, gcBlockSize> mBlock;
};
} // namespace bin
