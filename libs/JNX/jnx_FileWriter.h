#pragma once
// The output stream of a JNX file: a read-write binary file stream in UTF-8 and the file
// version to write.

#include "BIN/bin_fstream.h"

#include <cstdint>
#include <string>

namespace jnx
{
class FileWriter_t
{
public:
    enum OpenMode_t
    {
        // The file is created, or emptied when it exists: a whole file is written.
        eWrite,
        // The file must exist; read and written at any position, for changes in place.
        eUpdate
    };

    // Throws FileOpenException_t with the path when the file cannot be opened.
    FileWriter_t(std::uint32_t version, const std::wstring& path, OpenMode_t mode);

    bin::fstream& Stream() { return mStream; }
    std::uint32_t Version() const { return mVersion; }
    const std::wstring& Path() const { return mPath; }
    // Closes the file; false when the last bytes could not be written.
    bool Close();

private:
    bin::fstream mStream;
    std::uint32_t mVersion;
    std::wstring mPath;
};

// The largest offset a block of the file may end at: 32-bit offsets, less the trailer.
inline constexpr std::uint64_t gcMaxFileEnd = 0xFFFFFFFFull - 8;
} // namespace jnx
