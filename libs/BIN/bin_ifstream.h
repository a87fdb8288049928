#pragma once
// A binary input stream over a file, read in blocks of 64 KiB. File errors become the bad
// bit: no operation lets a file exception through, except size() and RemainingSize() of a
// closed stream.

#include "BIN/bin_istream.h"
#include "FIL/fil_File.h"
#include "GLO/glo_NonCopyable.h"

#include <string>
#include <vector>

namespace bin
{
class ifstream : private glo::NonCopyable_t, public istream
{
public:
    ifstream() { mView = &mBlock; }
    ifstream(const std::wstring& path, fil::FileIntf_t::ShareMode_t share);

    // Closes any open file. A missing file, a folder or a file error sets the bad bit; an
    // empty file sets the end bit at once.
    void open(const std::wstring& path, fil::FileIntf_t::ShareMode_t share);
    // As open, on the descriptor open for reading, which the stream takes over and closes;
    // the path names it.
    void open(int fd, const std::wstring& path);
    // When open: closes the file and resets the state.
    void close();
    bool is_open() const { return mFile.IsOpen(); }
    // Throws fil::FileError_t when closed.
    std::uint32_t size() const;

    void ignore(std::uint32_t n) override;
    void ignore_string() override;
    int peek() override;
    // Sets the end bit at the end and clears it elsewhere.
    void seekg(std::uint32_t pos) override;
    std::uint32_t tellg() override;
    // Fails for n = 0.
    void BinInput(void* dst, std::uint32_t n) override;
    // Throws fil::FileError_t when closed.
    std::uint32_t RemainingSize() override;
    void StringInput(std::string& text) override;

protected:
    // For a stream that overrides BinInput: its typed operators then always call it.
    struct Overridden_t
    {
    };
    ifstream(const std::wstring& path, fil::FileIntf_t::ShareMode_t share, Overridden_t);

    fil::File_t& File() { return mFile; }
    // The read position.
    std::uint32_t Position() const { return mBlockStart + mViewPos; }

private:
    static constexpr std::uint32_t gcBlockSize = 0x10000;

    // Reads a text up to its NUL, appending to `text` when given.
    void Text(std::string* text);
    // Fills the block from the read position, which is at the end of the block; false when
    // the file gave fewer bytes.
    bool Load();
    // Moves the read position, keeping the block when the position lies in it.
    void Move(std::uint32_t pos);

    fil::File_t mFile;
    // The bytes of the file from mBlockStart on; the read position in it is mViewPos.
    std::vector<unsigned char> mBlock;
    std::uint32_t mBlockStart = 0;
};
} // namespace bin
