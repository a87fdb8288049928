/*
 * Loads a document file into memory under a size limit and parses it from there. One function
 * returns the bytes; the other wraps them in a binary stream, reads the header and hands the
 * caller's function an input placed after it.
 */
#include "DOC/doc_DocumentFile.h"

#include "BIN/bin_stringstream.h"
#include "DOC/doc_Exception.h"
#include "GLO/glo_String.h"
#include "WIN/win_Descriptor.h"
#include "WIN/win_RegularFile.h"
#include "WIN/win_WPath.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

namespace doc
{
std::vector<unsigned char> ReadDocumentFile(const std::wstring& path, std::uint64_t maxBytes)
{
    // The line is a parameter so that __LINE__ is taken where the exception is thrown.
    const auto failed = [&path](std::uint16_t line, const std::wstring& reason)
    { return FileNotRead_t(__FILE__, line, path, reason); };
    std::uint64_t size = 0;
    const win::Descriptor_t file(win::OpenRegularFile(path, size, O_NOFOLLOW));
    // With O_NOFOLLOW a link fails to open with ELOOP. This test must precede the general one,
    // which would report the system's text instead.
    if (file.Get() == win::gcNotRegularFile || (file.Get() < 0 && errno == ELOOP))
        throw failed(__LINE__, L"It is no regular file.");
    if (file.Get() < 0)
        throw failed(__LINE__, glo::FromUtf8(std::strerror(errno)));
    if (size > maxBytes)
        throw failed(__LINE__, L"It is larger than " + std::to_wstring(maxBytes) + L" bytes.");
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    std::size_t done = 0;
    while (done < bytes.size())
    {
        // A read may deliver less than asked, so the loop continues from `done`, and one
        // interrupted by a signal is repeated.
        const ssize_t got = ::read(file.Get(), bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw failed(__LINE__, glo::FromUtf8(std::strerror(errno)));
        // The file became shorter after its size was taken; the resize below then cuts off the
        // unfilled tail.
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return bytes;
}

void ReadDocumentFile(const std::wstring& path, const std::function<void(Input_t&)>& read,
                      std::uint64_t maxBytes)
{
    bin::stringstream bytes(ReadDocumentFile(path, maxBytes));
    // Constructed first, because it moves the shared stream past the header.
    const Input_t header(bytes);
    Input_t in(bytes, header.Info(), win::WPath_t(path).Folder());
    read(in);
}
} // namespace doc
