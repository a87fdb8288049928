#pragma once
// One page of the paged read cache.

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

namespace fil
{
class Page_t
{
public:
    static constexpr std::uint32_t gcSize = 4096;

    // Reads the page at the offset: fewer than gcSize bytes only at the end of the file.
    // Throws BadFilePosition_t when the offset cannot be reached and FileError_t on a short
    // read before the end; the path names the file in the exception.
    void Read(std::FILE* file, std::uint64_t offset, const std::wstring& path);

    std::uint32_t ValidCount() const { return mValid; }
    const unsigned char* Data() const { return mData.data(); }

private:
    std::uint32_t mValid = 0;
    std::array<unsigned char, gcSize> mData;
};
} // namespace fil
