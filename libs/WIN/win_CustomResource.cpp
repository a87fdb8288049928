/*
 * Loads a named file of the resource folder as UTF-8 text. The name is checked before the file is
 * opened, the bytes are read whole, and failures meet in Fail, which logs and throws.
 */
#include "WIN/win_CustomResource.h"

#include "WIN/win_FileException.h"
#include "WIN/win_ResourceFolder.h"

#include "GLO/glo_Blackbox.h"
#include "GLO/glo_String.h"
#include "WIN/win_FsPath.h"

#include <unicode/ustring.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <syslog.h>
#include <unistd.h>

namespace win
{
namespace
{
bool IsUtf8(const std::string& bytes)
{
    UErrorCode status = U_ZERO_ERROR;
    std::int32_t length = 0;
    // Only measures: without a destination, valid text reports a buffer overflow, while malformed
    // bytes give a different error.
    u_strFromUTF8(nullptr, 0, &length, bytes.data(), static_cast<std::int32_t>(bytes.size()),
                  &status);
    return status == U_BUFFER_OVERFLOW_ERROR || U_SUCCESS(status);
}

// The file's bytes; errno tells why when nothing comes back.
std::optional<std::string> ReadAll(const std::filesystem::path& path)
{
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return std::nullopt;
    std::string bytes;
    char buffer[65536];
    for (;;)
    {
        const ssize_t got = ::read(file, buffer, sizeof buffer);
        // A signal interrupted the read before any data came; it is simply repeated.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
        {
            // Closing may change errno, which the caller reports.
            const int error = errno;
            ::close(file);
            errno = error;
            if (got < 0)
                return std::nullopt;
            return bytes;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

[[noreturn]] void Fail(const std::filesystem::path& path, int error)
{
    char description[256];
    // This strerror_r returns the text to use, which need not be in the buffer.
    const std::string text = "**** Error opening resource " + path.string() + ": " +
                             strerror_r(error, description, sizeof description) + "\n";
    // Passed as an argument, so that a percent sign in a path is not taken for a format.
    syslog(LOG_ERR, "%s", text.c_str());
    glo::Blackbox().Add(text);
    throw FileNotFound_t(__FILE__, __LINE__, PathForMessage(path));
}
} // namespace

std::string LoadCustomResource(const ResourceId_t& id)
{
    const std::filesystem::path name = FsPath(id.Name());
    const std::filesystem::path path = ResourceFolder() / name;
    // Keeps the name from leading to another folder.
    if (name.empty() || name.has_parent_path() || name == "." || name == "..")
        Fail(path, EINVAL);
    const std::optional<std::string> bytes = ReadAll(path);
    if (!bytes)
        Fail(path, errno);
    return IsUtf8(*bytes) ? *bytes : std::string();
}
} // namespace win
