#pragma once
// The input stream of a JNX file: a binary file stream in UTF-8 and the file version that the
// version-dependent fields follow (0 until a header has been read).

#include "BIN/bin_ifstream.h"

#include <cstdint>
#include <string>

namespace jnx
{
class FileReader_t
{
public:
    // Throws FileOpenException_t with the path when the file cannot be opened.
    explicit FileReader_t(const std::wstring& path);

    bin::istream& Stream() { return mStream; }
    std::uint32_t Version() const { return mVersion; }
    void Version(std::uint32_t version) { mVersion = version; }
    // The size of the file, in bytes.
    std::uint32_t Size() const { return mSize; }
    // The bytes between the read position and the end of the file; 0 once the stream failed.
    std::uint32_t Remaining();
    // Positions the stream; false when the position lies beyond the end or the seek failed.
    bool Seek(std::uint32_t position);

private:
    bin::ifstream mStream;
    std::uint32_t mVersion = 0;
    std::uint32_t mSize = 0;
};
} // namespace jnx
