#pragma once
// A binary input stream over a file. File errors become the bad bit: no operation lets a
// file exception through, except size() and RemainingSize() of a closed stream.

#include "BIN/bin_istream.h"
#include "FIL/fil_File.h"
#include "GLO/glo_NonCopyable.h"

#include <string>

namespace bin
{
class ifstream : private glo::NonCopyable_t, public istream
{
public:
    ifstream() = default;
    ifstream(const std::wstring& path, fil::FileIntf_t::ShareMode_t share);

    // Closes any open file. A missing file, a folder or a file error sets the bad bit; an
    // empty file sets the end bit at once.
    void open(const std::wstring& path, fil::FileIntf_t::ShareMode_t share);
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
    // Reads one byte per file read.
    void StringInput(std::string& text) override;

protected:
    fil::File_t& File() { return mFile; }
    std::uint32_t Position() const { return static_cast<std::uint32_t>(mFile.CurrentPosition()); }

private:
    // Reads a text up to its NUL, appending to `text` when given.
    void Text(std::string* text);

    fil::File_t mFile;
};
} // namespace bin
