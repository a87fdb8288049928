#pragma once
// Record streams over a file buffer with a position of their own. They neither open nor
// close the buffer; a closed buffer fails every transfer.

#include "BIN/bin_istream.h"
#include "BIN/bin_ostream.h"
#include "GLO/glo_NonCopyable.h"

#include <cstdint>
#include <string>

namespace dsk
{
class FileBuffer_t;

class IFileBufStream_t : private glo::NonCopyable_t, public bin::istream
{
public:
    IFileBufStream_t(FileBuffer_t& buffer, std::uint32_t start);

    // Fails when fewer than n bytes remain; the end bit is set at the size.
    void BinInput(void* dst, std::uint32_t n) override;
    void StringInput(std::string& text) override;
    void ignore(std::uint32_t n) override;
    void ignore_string() override;
    int peek() override;
    void seekg(std::uint32_t pos) override;
    std::uint32_t tellg() override;
    std::uint32_t RemainingSize() override;
    bool isopen() const;

private:
    void Text(std::string* text);

    FileBuffer_t& mBuffer;
    std::uint32_t mPosition;
};

class OFileBufStream_t : private glo::NonCopyable_t, public bin::ostream
{
public:
    OFileBufStream_t(FileBuffer_t& buffer, std::uint32_t start);

    // Writes at the stream's position, growing the file; a full disk or root passes through.
    void BinOutput(const void* src, std::uint32_t n) override;
    void seekp(std::uint32_t pos) override;
    std::uint32_t tellp() override;
    bool isopen() const;

private:
    FileBuffer_t& mBuffer;
    std::uint32_t mPosition;
};
} // namespace dsk
