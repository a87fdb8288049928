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
    // Throws SourceError_t "<path>: changed while it was read" when the file's size or
    // modification time now differ from when it was opened, or when they cannot be had.
    void RequireUnchanged() const;

private:
    std::wstring mPath;
    int mFd = -1;
    std::uint64_t mSize = 0;
    // The modification time when opened.
    std::int64_t mModifiedSeconds = 0;
    std::int64_t mModifiedNanoseconds = 0;
};
} // namespace poi
