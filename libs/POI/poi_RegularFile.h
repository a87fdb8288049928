#pragma once
// A file of the user's opened for reading only when it is a regular file, never through a
// symbolic link: a named pipe, a device node, a folder or a link named like a source, symbol
// or sound never blocks or feeds the build.

#include <cstddef>
#include <cstdint>
#include <memory>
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
    // Up to count bytes, read on from the last; 0 at the end. Throws SourceError_t "<path>:
    // the file cannot be read".
    std::size_t Read(char* bytes, std::size_t count);
    // Reads on to the end of the file as it was opened (and one byte past it), then reads the
    // file once more through the descriptor and throws SourceError_t "<path>: changed while it
    // was read" unless the bytes Read gave from the start are the file's bytes now, every one
    // (their digests compared), and its size and modification time held across that read.
    // Throws so too when the file's state cannot be had, and "<path>: the file cannot be read".
    void RequireUnchanged();

private:
    // Bytes from the start: what Read gave, or the file now.
    class Digest_t;

    std::wstring mPath;
    int mFd = -1;
    std::uint64_t mSize = 0;
    std::uint64_t mRead = 0;
    std::unique_ptr<Digest_t> mDigest;
};
} // namespace poi
