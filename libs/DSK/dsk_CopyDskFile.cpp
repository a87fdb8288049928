// Copies between image files and host files, 2048 bytes at a time.
#include "DSK/dsk_File.h"

#include "FIL/fil_Exception.h"
#include "GLO/glo_Exception.h"
#include "WIN/win_FileException.h"
#include "WIN/win_RegularFile.h"
#include "WIN/win_SafeReplace.h"

#include <cerrno>
#include <string_view>
#include <unistd.h>

namespace dsk
{
namespace
{
constexpr std::size_t gcHostCopyChunk = 2048;

// Fills the chunk as far as the file goes: fewer bytes only at its end. A failed read is a
// glo::FileError_t, never an early end.
std::size_t HostCopyFill(int fd, unsigned char* chunk, const std::wstring& path)
{
    std::size_t filled = 0;
    while (filled < gcHostCopyChunk)
    {
        const ssize_t got = ::read(fd, chunk + filled, gcHostCopyChunk - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw glo::FileError_t(__FILE__, __LINE__, path, L"Read failed");
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    return filled;
}

class HostCopyDescriptor_t
{
public:
    explicit HostCopyDescriptor_t(int fd) : mFd(fd) {}
    ~HostCopyDescriptor_t() { ::close(mFd); }
    HostCopyDescriptor_t(const HostCopyDescriptor_t&) = delete;
    HostCopyDescriptor_t& operator=(const HostCopyDescriptor_t&) = delete;
    int Fd() const { return mFd; }

private:
    int mFd;
};
} // namespace

void CopyDskFile(const std::wstring& hostPath, File_t& target)
{
    if (!target.IsOpen() || target.OpenMode() == File_t::eRead || target.IsReadOnly())
        throw fil::BadFile_t(__FILE__, __LINE__, target.IsOpen() ? target.Name() : std::wstring());
    std::uint64_t size = 0;
    const int fd = win::OpenRegularFile(hostPath, size);
    if (fd < 0)
        throw glo::FileError_t(__FILE__, __LINE__, hostPath, L"Cannot open");
    const HostCopyDescriptor_t host(fd);
    target.AbsoluteSeek(0);
    unsigned char chunk[gcHostCopyChunk];
    for (;;)
    {
        const std::size_t n = HostCopyFill(host.Fd(), chunk, hostPath);
        if (n == 0)
            break;
        target.Write(chunk, n);
        if (n < gcHostCopyChunk)
            break;
    }
}

void CopyDskFile(File_t& source, const std::wstring& hostPath)
{
    const std::uint64_t size = source.Size();
    source.AbsoluteSeek(0);
    try
    {
        win::SafeReplace(hostPath,
                         [&](int fd)
                         {
                             char chunk[gcHostCopyChunk];
                             for (std::uint64_t left = size; left > 0;)
                             {
                                 const std::size_t n = static_cast<std::size_t>(
                                     std::min<std::uint64_t>(left, gcHostCopyChunk));
                                 source.Read(chunk, n);
                                 win::WriteAll(fd, std::string_view(chunk, n), hostPath);
                                 left -= n;
                             }
                         });
    }
    catch (const win::FileError_t&)
    {
        throw glo::FileError_t(__FILE__, __LINE__, hostPath, L"Cannot write");
    }
}
} // namespace dsk
