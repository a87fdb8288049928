#include "WIN/win_SafeReplace.h"

#include "GLO/glo_String.h"
#include "WIN/linux/win_PosixFile.h"
#include "WIN/win_Descriptor.h"
#include "WIN/win_FileException.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <random>
#include <streambuf>
#include <vector>

namespace win
{
namespace
{
constexpr int gcNameAttempts = 100;
// Keeps the temporary name within NAME_MAX however long the target's name is.
constexpr std::size_t gcMaxNameBytes = 200;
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

std::string RandomSuffix()
{
    static constexpr std::string_view gcLetters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, gcLetters.size() - 1);
    std::string suffix(8, ' ');
    for (char& c : suffix)
        c = gcLetters[pick(generator)];
    return suffix;
}

// The temporary file beside the target, in the target's open folder: closed and removed
// unless Commit() renamed it.
class TemporaryFile_t
{
public:
    // Members are ready before mFd, which CreateBeside opens.
    TemporaryFile_t(int folder, const std::string& name, const std::wstring& wideTarget)
        : mFolder(folder), mFd(CreateBeside(name, wideTarget))
    {
    }
    TemporaryFile_t(const TemporaryFile_t&) = delete;
    TemporaryFile_t& operator=(const TemporaryFile_t&) = delete;
    ~TemporaryFile_t()
    {
        if (!mCommitted)
            ::unlinkat(mFolder, mName.c_str(), 0);
    }

    int Fd() const { return mFd.Get(); }

    // Closes the file, renames it over the target and syncs the folder.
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
    int CreateBeside(const std::string& name, const std::wstring& wideTarget)
    {
        // Cut before a UTF-8 continuation byte, so that a character is kept whole or left out.
        std::size_t kept = std::min(name.size(), gcMaxNameBytes);
        while (kept > 0 && kept < name.size() &&
               (static_cast<unsigned char>(name[kept]) & 0xC0) == 0x80)
            --kept;
        const std::string prefix = "." + name.substr(0, kept) + ".";
        for (int attempt = 0; attempt < gcNameAttempts; ++attempt)
        {
            mName = prefix + RandomSuffix();
            // Read-write: a writer that patches bits of what it wrote reads them back.
            const int fd = ::openat(mFolder, mName.c_str(),
                                    O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                                    S_IRUSR | S_IWUSR);
            if (fd >= 0)
                return fd;
            if (errno != EEXIST)
                break;
        }
        // What refused a new name in the folder, not the target it is to replace.
        const int error = errno;
        detail::ThrowFileError(
            __FILE__, __LINE__, error, wideTarget,
            detail::SeenRefusalAt(FileAction_t::eWrite, error, mFolder, mName, wideTarget));
    }

    int mFolder;
    std::string mName;
    bool mCommitted = false;
    Descriptor_t mFd;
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
    const std::string path = detail::Utf8(target);
    const auto slash = path.rfind('/');
    const std::string folderPath =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const Descriptor_t folder(::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() < 0)
    {
        const int error = errno;
        detail::ThrowFileError(
            __FILE__, __LINE__, error, target,
            detail::SeenRefusal(FileAction_t::eOpen, error, glo::FromUtf8(folderPath)));
    }
    SafeReplaceAt(folder.Get(), slash == std::string::npos ? path : path.substr(slash + 1), target,
                  writer, mode);
}

void SafeReplaceAt(int folder, const std::string& name, const std::wstring& target,
                   const FileWriter_t& writer, ReplaceMode_t mode)
{
    const std::optional<struct stat> old = ReplacedFile(folder, name, target);
    RefuseAppendOnlyFolder(folder, name, target);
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
