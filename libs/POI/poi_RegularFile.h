#pragma once
// A file of the user's opened for reading only when it is a regular file, never through a
// symbolic link: a named pipe, a device node, a folder or a link named like a source, symbol
// or sound never blocks or feeds the build.

#include <cstddef>
#include <cstdint>
#include <string>

namespace poi
{
class RegularFile_t
{
public:
    // Opens without blocking, then checks the kind. Throws Exception_t "<path> is not a file"
    // for anything but a regular file or a link, SourceError_t "<path>: <reason>" for a link
    // ("the file is a link (links are not followed)", or for a link to nothing "the file does
    // not exist (or is a link to nothing)") and when it cannot be opened (missing, no
    // permission).
    explicit RegularFile_t(const std::wstring& path);
    ~RegularFile_t();
    RegularFile_t(const RegularFile_t&) = delete;
    RegularFile_t& operator=(const RegularFile_t&) = delete;

    int Descriptor() const { return mFd; }
    // The size when opened.
    std::uint64_t Size() const { return mSize; }
    // The open file under a path of its own (/proc/self/fd/<n>), for readers that take a path:
    // they open this very file, whatever the user's path names meanwhile.
    std::wstring OpenPath() const;
    // Up to count bytes; 0 at the end. Throws SourceError_t "<path>: the file cannot be read".
    std::size_t Read(char* bytes, std::size_t count);

private:
    std::wstring mPath;
    int mFd = -1;
    std::uint64_t mSize = 0;
};
} // namespace poi
