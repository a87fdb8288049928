/*
 * Loads a document into memory in one go and parses it from there, so the descriptor is already
 * closed when the caller's reader runs.
 */
#include "OFI/ofi_DocumentFile.h"

#include "BIN/bin_stringstream.h"
#include "WIN/win_Descriptor.h"
#include "WIN/win_FileException.h"
#include "WIN/win_RegularFile.h"
#include "WIN/win_WPath.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace ofi
{
namespace
{
std::vector<unsigned char> ReadBytes(const std::wstring& path)
{
    std::uint64_t size = 0;
    const win::Descriptor_t fd(win::OpenRegularFile(path, size, O_NOFOLLOW));
    // The size is checked before the buffer is allocated from it.
    if (fd.Get() < 0 || size > gcMaxDocumentFileBytes)
        throw win::FileError_t(__FILE__, __LINE__, path);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    std::size_t done = 0;
    // One read may deliver fewer bytes than asked for, so reading goes on at the offset reached.
    while (done < bytes.size())
    {
        const ssize_t got = ::read(fd.Get(), bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw win::FileError_t(__FILE__, __LINE__, path);
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    // Drops the unfilled tail when the file ended before the size found at opening.
    bytes.resize(done);
    return bytes;
}
} // namespace

void ReadDocumentFile(const std::wstring& path, const std::function<void(doc::Input_t&)>& read)
{
    bin::stringstream bytes(ReadBytes(path));
    const doc::Input_t header(bytes);
    // Shares the stream, which by now stands behind the header.
    doc::Input_t in(bytes, header.Info(), win::WPath_t(path).Folder());
    read(in);
}
} // namespace ofi
