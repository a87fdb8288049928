#include "WIN/linux/win_PosixFile.h"

#include "GLO/glo_String.h"
#include "WIN/win_FileException.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace win::detail
{
namespace
{
// Closes the descriptor when the scope ends.
class Descriptor_t
{
public:
    explicit Descriptor_t(int fd) : mFd(fd) {}
    Descriptor_t(const Descriptor_t&) = delete;
    Descriptor_t& operator=(const Descriptor_t&) = delete;
    ~Descriptor_t()
    {
        if (mFd >= 0)
            ::close(mFd);
    }
    int Get() const { return mFd; }
    // Closes now and reports a failed close.
    int Close()
    {
        const int result = ::close(mFd);
        mFd = -1;
        return result;
    }

private:
    int mFd;
};

int CopyBytes(int from, int to)
{
    std::vector<char> buffer(1 << 16);
    for (;;)
    {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            return 0;
        for (ssize_t done = 0; done < got;)
        {
            const ssize_t put =
                ::write(to, buffer.data() + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                return put < 0 ? errno : EIO;
            done += put;
        }
    }
}

int WriteCopy(int source, const struct stat& status, int copy)
{
    if (const int error = CopyBytes(source, copy))
        return error;
    const timespec times[2] = {status.st_atim, status.st_mtim};
    if (::fchmod(copy, status.st_mode & 07777) != 0 || ::futimens(copy, times) != 0 ||
        ::fsync(copy) != 0)
        return errno;
    return 0;
}
} // namespace

std::optional<struct stat> Stat(const std::wstring& path)
{
    struct stat status = {};
    if (::stat(Utf8(path).c_str(), &status) != 0)
        return std::nullopt;
    return status;
}

std::optional<struct stat> LinkStat(const std::wstring& path)
{
    struct stat status = {};
    if (::lstat(Utf8(path).c_str(), &status) != 0)
        return std::nullopt;
    return status;
}

std::wstring ErrorText(int error)
{
    return glo::FromUtf8(std::generic_category().message(error));
}

void ThrowFileError(const char* file, std::uint16_t line, int error, const std::wstring& path)
{
    if (error == EROFS)
        throw FileWriteProtectError_t(file, line, path);
    throw FileError_t(file, line, path);
}

bool LiesInside(const std::wstring& folder, const std::wstring& path)
{
    std::error_code error;
    const std::filesystem::path base = std::filesystem::weakly_canonical(Utf8(folder), error);
    if (error)
        return false;
    const std::filesystem::path full = std::filesystem::weakly_canonical(Utf8(path), error);
    if (error)
        return false;
    const std::filesystem::path relative = full.lexically_relative(base);
    return !relative.empty() && *relative.begin() != "..";
}

int CopyThroughTemporary(const std::wstring& source, const std::wstring& target)
{
    Descriptor_t in(::open(Utf8(source).c_str(), O_RDONLY | O_CLOEXEC));
    struct stat status = {};
    if (in.Get() < 0 || ::fstat(in.Get(), &status) != 0)
        return errno;
    if (!S_ISREG(status.st_mode))
        return S_ISDIR(status.st_mode) ? EISDIR : EINVAL;

    const std::string path = Utf8(target);
    const auto slash = path.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string temporary = folder + "." + name + ".XXXXXX";
    Descriptor_t out(::mkostemp(temporary.data(), O_CLOEXEC));
    if (out.Get() < 0)
        return errno;

    int error = WriteCopy(in.Get(), status, out.Get());
    if (out.Close() != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0)
        error = errno;
    if (error != 0)
        ::unlink(temporary.c_str());
    return error;
}
} // namespace win::detail
