// Copies between image files and host files, in chunks of whole blocks.
#include "DSK/dsk_File.h"

#include "FIL/fil_Exception.h"
#include "GLO/glo_Exception.h"
#include "WIN/win_FileException.h"
#include "WIN/win_RegularFile.h"
#include "WIN/win_SafeReplace.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace dsk
{
namespace
{
constexpr std::size_t gcHostCopyChunk = 1u << 20;
constexpr std::size_t gcHostCopyChunkLeast = 64u << 10;

// Fills the chunk (capacity bytes) as far as the file goes: fewer bytes only at its end. A
// failed read is a glo::FileError_t, never an early end.
std::size_t HostCopyFill(int fd, std::vector<unsigned char>& chunk, const std::wstring& path)
{
    std::size_t filled = 0;
    while (filled < chunk.size())
    {
        const ssize_t got = ::read(fd, chunk.data() + filled, chunk.size() - filled);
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
    // Sized by the file as it was opened; a file that grows since, or that tells no size,
    // is copied on.
    std::vector<unsigned char> chunk(static_cast<std::size_t>(
        std::clamp<std::uint64_t>(size, gcHostCopyChunkLeast, gcHostCopyChunk)));
    for (;;)
    {
        const std::size_t n = HostCopyFill(host.Fd(), chunk, hostPath);
        if (n == 0)
            break;
        target.Write(chunk.data(), n);
        if (n < chunk.size())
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
                             std::vector<char> chunk(static_cast<std::size_t>(
                                 std::min<std::uint64_t>(size, gcHostCopyChunk)));
                             for (std::uint64_t left = size; left > 0;)
                             {
                                 const std::size_t n = static_cast<std::size_t>(
                                     std::min<std::uint64_t>(left, gcHostCopyChunk));
                                 source.Read(chunk.data(), n);
                                 win::WriteAll(fd, std::string_view(chunk.data(), n), hostPath);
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
