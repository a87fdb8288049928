#include "WIN/win_SafeReplace.h"

#include "GLO/glo_String.h"
#include "WIN/linux/win_HiddenBeside.h"
#include "WIN/linux/win_PosixFile.h"
#include "WIN/win_Descriptor.h"
#include "WIN/win_FileException.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

namespace win
{
namespace
{
constexpr int gcNameAttempts = 100;
constexpr mode_t gcSetIdBits = S_ISUID | S_ISGID;
constexpr std::size_t gcCopyBlock = 1 << 16;

// The process's umask, read without changing it (umask(2) would race with other threads);
// 022 when the kernel does not tell.
mode_t Umask()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
    {
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8)) & 0777;
    }
    return 022;
}

// The hidden file beside the target, in the target's open folder (win_HiddenBeside.h), held
// as its writer's: closed and removed unless Commit() renamed it.
class TemporaryFile_t
{
public:
    TemporaryFile_t(int folder, const std::string& name, const std::wstring& wideTarget)
        : mFolder(folder)
    {
        CreateBeside(name, wideTarget);
    }
    TemporaryFile_t(const TemporaryFile_t&) = delete;
    TemporaryFile_t& operator=(const TemporaryFile_t&) = delete;
    ~TemporaryFile_t()
    {
        // Removed while still held, so that no sweep takes it for a leftover meanwhile.
        if (!mCommitted)
            ::unlinkat(mFolder, mName.c_str(), 0);
    }

    int Fd() const { return mFd.Get(); }

    // Closes the file, renames it over the target and syncs the folder; the lock, held
    // through a descriptor of its own, lasts until the rename is done.
    void Commit(const std::string& name, const std::wstring& wideTarget)
    {
        int error = mFd.Close();
        FileAction_t action = FileAction_t::eWrite;
        if (error == 0 && ::renameat(mFolder, mName.c_str(), mFolder, name.c_str()) != 0)
        {
            error = errno;
            action = FileAction_t::eRename;
        }
        if (error != 0)
            detail::ThrowFileError(__FILE__, __LINE__, error, wideTarget,
                                   detail::SeenRefusalAt(action, error, mFolder, name, wideTarget));
        mCommitted = true;
        ::fsync(mFolder);
    }

private:
    void CreateBeside(const std::string& name, const std::wstring& wideTarget)
    {
        const std::string prefix = detail::HiddenPrefix(name);
        int error = 0;
        for (int attempt = 0; attempt < gcNameAttempts; ++attempt)
        {
            mName = detail::HiddenName(prefix);
            // Read-write: a writer that patches bits of what it wrote reads them back.
            Descriptor_t file(::openat(
                mFolder, mName.c_str(),
                O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, S_IRUSR | S_IWUSR));
            error = errno;
            if (file.Get() < 0 && error == EEXIST)
                continue;
            if (file.Get() < 0)
                break;
            Descriptor_t held(::fcntl(file.Get(), F_DUPFD_CLOEXEC, 0));
            if (held.Get() < 0)
            {
                error = errno;
                ::unlinkat(mFolder, mName.c_str(), 0);
                detail::ThrowFileError(__FILE__, __LINE__, error, wideTarget, FileAction_t::eWrite);
            }
            // A sweep that took the file for a leftover before the lock was had removed it.
            if (!detail::HoldAsWriter(mFolder, mName, held.Get()))
            {
                error = EEXIST;
                continue;
            }
            mFd = std::move(file);
            mHeld = std::move(held);
            return;
        }
        // What refused a new name in the folder, not the target it is to replace.
        detail::ThrowFileError(
            __FILE__, __LINE__, error, wideTarget,
            detail::SeenRefusalAt(FileAction_t::eWrite, error, mFolder, mName, wideTarget));
    }

    int mFolder;
    std::string mName;
    bool mCommitted = false;
    Descriptor_t mFd;
    // The same open file as mFd, which holds the writer's lock.
    Descriptor_t mHeld;
};

// What is at the target now: nothing, or a regular file whose mode and owner carry over.
std::optional<struct stat> ReplacedFile(int folder, const std::string& name,
                                        const std::wstring& wide)
{
    struct stat status = {};
    if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
    {
        const int error = errno;
        if (error == ENOENT)
            return std::nullopt;
        detail::ThrowFileError(
            __FILE__, __LINE__, error, wide,
            detail::SeenRefusalAt(FileAction_t::eOpen, error, folder, name, wide));
    }
    if (S_ISLNK(status.st_mode))
        throw LinkRefused_t(__FILE__, __LINE__, wide, FileAction_t::eRename);
    if (S_ISDIR(status.st_mode))
        throw FileError_t(__FILE__, __LINE__, wide, EISDIR, {FileAction_t::eRename});
    if (!S_ISREG(status.st_mode))
        throw FileError_t(__FILE__, __LINE__, wide, 0,
                          {FileAction_t::eRename, RefusedPlace_t::eNotFile});
    return status;
}

// A folder flagged append-only takes a new name but lets none be renamed or removed: the
// temporary file could neither be put in place nor removed again, so none is made.
void RefuseAppendOnlyFolder(int folder, const std::string& name, const std::wstring& wide)
{
    struct statx status = {};
    if (::statx(folder, "", AT_EMPTY_PATH, STATX_TYPE, &status) == 0 &&
        (status.stx_attributes & STATX_ATTR_APPEND) != 0)
        detail::ThrowFileError(
            __FILE__, __LINE__, EPERM, wide,
            detail::SeenRefusalAt(FileAction_t::eRename, EPERM, folder, name, wide));
}

// Gives the new file its owner (where allowed) and permission bits.
void Finish(int fd, const std::optional<struct stat>& old, ReplaceMode_t mode,
            const std::wstring& wide)
{
    mode_t bits =
        mode ? static_cast<mode_t>(*mode) & 07777 : (old ? old->st_mode & 07777 : 0666 & ~Umask());
    if (old && ::fchown(fd, old->st_uid, old->st_gid) != 0)
        bits &= ~gcSetIdBits;
    if (::fchmod(fd, bits) != 0)
        detail::ThrowFileError(__FILE__, __LINE__, errno, wide, FileAction_t::eSetMode);
    if (::fsync(fd) != 0)
        detail::ThrowFileError(__FILE__, __LINE__, errno, wide, FileAction_t::eWrite);
}

// The target path's folder, opened (a negative descriptor, errno telling why, when it cannot
// be), and the target's name in it.
struct PathInFolder_t
{
    explicit PathInFolder_t(const std::wstring& target)
    {
        const std::string path = detail::Utf8(target);
        const auto slash = path.rfind('/');
        folderPath = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
        name = slash == std::string::npos ? path : path.substr(slash + 1);
        folder = Descriptor_t(::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    }

    std::string folderPath;
    std::string name;
    Descriptor_t folder;
};

// A stream buffer writing through to a descriptor; the first failure ends all writing.
class DescriptorBuffer_t : public std::streambuf
{
public:
    DescriptorBuffer_t(int fd, const std::wstring& path) : mFd(fd), mPath(path)
    {
        setp(mBuffer.data(), mBuffer.data() + mBuffer.size());
    }
    bool Failed() const { return mFailed; }
    // The system's error number of the first failure, 0 where none was given.
    int Error() const { return mError; }

protected:
    int_type overflow(int_type c) override
    {
        if (sync() != 0)
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof()))
        {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override
    {
        if (mFailed)
            return -1;
        try
        {
            WriteAll(mFd, std::string_view(pbase(), static_cast<std::size_t>(pptr() - pbase())),
                     mPath);
        }
        catch (const FileError_t& error)
        {
            mFailed = true;
            mError = error.Errno();
            return -1;
        }
        setp(mBuffer.data(), mBuffer.data() + mBuffer.size());
        return 0;
    }

private:
    int mFd;
    const std::wstring& mPath;
    std::array<char, gcCopyBlock> mBuffer;
    bool mFailed = false;
    int mError = 0;
};
} // namespace

void SafeReplace(const std::wstring& target, const FileWriter_t& writer, ReplaceMode_t mode)
{
    const PathInFolder_t place(target);
    if (place.folder.Get() < 0)
    {
        const int error = errno;
        detail::ThrowFileError(
            __FILE__, __LINE__, error, target,
            detail::SeenRefusal(FileAction_t::eOpen, error, glo::FromUtf8(place.folderPath)));
    }
    SafeReplaceAt(place.folder.Get(), place.name, target, writer, mode);
}

void RemoveLeftovers(const std::wstring& target)
{
    if (const PathInFolder_t place(target); place.folder.Get() >= 0)
        RemoveLeftoversAt(place.folder.Get(), place.name, target);
}

void SafeReplaceAt(int folder, const std::string& name, const std::wstring& target,
                   const FileWriter_t& writer, ReplaceMode_t mode)
{
    const std::optional<struct stat> old = ReplacedFile(folder, name, target);
    RefuseAppendOnlyFolder(folder, name, target);
    RemoveLeftoversAt(folder, name, target);
    TemporaryFile_t temporary(folder, name, target);
    writer(temporary.Fd());
    Finish(temporary.Fd(), old, mode, target);
    temporary.Commit(name, target);
}

void SafeReplaceStream(const std::wstring& target, const StreamWriter_t& writer, ReplaceMode_t mode)
{
    SafeReplace(
        target,
        [&](int fd)
        {
            DescriptorBuffer_t buffer(fd, target);
            std::ostream stream(&buffer);
            writer(stream);
            stream.flush();
            if (buffer.Failed() || !stream)
                detail::ThrowFileError(__FILE__, __LINE__, buffer.Error(), target,
                                       FileAction_t::eWrite);
        },
        mode);
}

void SafeReplaceBytes(const std::wstring& target, std::string_view bytes, ReplaceMode_t mode)
{
    SafeReplace(
        target, [&](int fd) { WriteAll(fd, bytes, target); }, mode);
}

void SafeReplaceCopy(const std::wstring& source, const std::wstring& target)
{
    // Without O_NONBLOCK, opening a pipe waits for a writer.
    const Descriptor_t in(
        ::open(detail::Utf8(source).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat status = {};
    if (in.Get() < 0 || ::fstat(in.Get(), &status) != 0)
    {
        const int error = errno;
        FileRefusal_t refusal = detail::SeenRefusal(FileAction_t::eRead, error, source);
        if (refusal.mPlace == RefusedPlace_t::eItself)
            refusal.mPlace = RefusedPlace_t::eSource;
        detail::ThrowFileError(__FILE__, __LINE__, error, source, refusal);
    }
    if (!S_ISREG(status.st_mode))
        throw FileError_t(__FILE__, __LINE__, source, 0,
                          {FileAction_t::eRead, RefusedPlace_t::eNotFile});
    // A regular file never blocks; reads go on as usual.
    ::fcntl(in.Get(), F_SETFL, ::fcntl(in.Get(), F_GETFL) & ~O_NONBLOCK);
    SafeReplace(target, CopyWriter(in.Get(), source, target), status.st_mode & 07777);
}

FileWriter_t CopyWriter(int in, const std::wstring& source, const std::wstring& target)
{
    return [in, source, target](int fd)
    {
        struct stat status = {};
        if (::fstat(in, &status) != 0)
            detail::ThrowFileError(__FILE__, __LINE__, errno, source,
                                   {FileAction_t::eRead, RefusedPlace_t::eSource});
        std::vector<char> block(gcCopyBlock);
        for (;;)
        {
            const ssize_t got = ::read(in, block.data(), block.size());
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                detail::ThrowFileError(__FILE__, __LINE__, errno, source,
                                       {FileAction_t::eRead, RefusedPlace_t::eSource});
            if (got == 0)
                break;
            WriteAll(fd, std::string_view(block.data(), static_cast<std::size_t>(got)), target);
        }
        const timespec times[2] = {status.st_atim, status.st_mtim};
        if (::futimens(fd, times) != 0)
            detail::ThrowFileError(__FILE__, __LINE__, errno, target, FileAction_t::eWrite);
    };
}

void WriteAll(int fd, std::string_view bytes, const std::wstring& path)
{
    while (!bytes.empty())
    {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            detail::ThrowFileError(__FILE__, __LINE__, written < 0 ? errno : EIO, path,
                                   FileAction_t::eWrite);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}
} // namespace win
