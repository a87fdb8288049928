#include "POI/poi_RegularFile.h"

#include "POI/poi_Exception.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_RegularFile.h"

#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <xxhash.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <new>
#include <system_error>
#include <vector>

namespace poi
{
namespace
{
// The piece a file is read again in.
constexpr std::uint64_t gcComparePieceBytes = 64 * 1024;

std::wstring OpenFailure(int error)
{
    switch (error)
    {
    case ENOENT:
        return L"the file does not exist (or is a link to nothing)";
    case EACCES:
    case EPERM:
        return L"the file cannot be read (permission denied)";
    case ELOOP:
        return L"the file is a loop of links";
    default:
        return L"the file cannot be opened";
    }
}

// Why a symbolic link at the path was refused; empty when there is none. Links are never
// followed, to a file or not.
std::wstring LinkFailure(const std::wstring& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path file = win::FsPath(path);
    if (!fs::is_symlink(fs::symlink_status(file, error)))
        return std::wstring();
    const fs::file_status target = fs::status(file, error);
    if (error == std::errc::too_many_symbolic_link_levels)
        return OpenFailure(ELOOP);
    if (!fs::exists(target))
        return OpenFailure(ENOENT);
    return L"the file is a link (links are not followed)";
}

// The size and the modification time, which a second read must leave as they were.
bool SameSizeAndTime(const struct stat& a, const struct stat& b)
{
    return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
           a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

bool SameState(const struct stat& a, const struct stat& b)
{
    return SameSizeAndTime(a, b) && a.st_ctim.tv_sec == b.st_ctim.tv_sec &&
           a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// Whether the change time of a file on the descriptor's file system tells every write since:
// not on one that never writes its pages back (tmpfs, ramfs), nor on an overlay, whose upper
// layer may be one (poi_RegularFile.h).
bool ChangeTimeTellsEveryWrite(int fd)
{
    struct statfs fileSystem = {};
    if (::fstatfs(fd, &fileSystem) != 0)
        return false;
    switch (fileSystem.f_type)
    {
    case TMPFS_MAGIC:
    case RAMFS_MAGIC:
    case OVERLAYFS_SUPER_MAGIC:
        return false;
    default:
        return true;
    }
}

std::atomic<OpenClock_t> gOpenClock = nullptr;

// Whether then lies at least gcQuietSeconds before now.
bool QuietSince(const struct timespec& then, const struct timespec& now)
{
    const std::int64_t quietUntil = static_cast<std::int64_t>(now.tv_sec) - gcQuietSeconds;
    return then.tv_sec < quietUntil || (then.tv_sec == quietUntil && then.tv_nsec <= now.tv_nsec);
}
} // namespace

void SetOpenClock(OpenClock_t clock)
{
    gOpenClock = clock;
}

// XXH3-128 of the bytes added so far.
class RegularFile_t::Digest_t
{
public:
    Digest_t() : mState(XXH3_createState())
    {
        if (mState == nullptr || XXH3_128bits_reset(mState) != XXH_OK)
        {
            XXH3_freeState(mState);
            throw std::bad_alloc();
        }
    }
    ~Digest_t() { XXH3_freeState(mState); }
    Digest_t(const Digest_t&) = delete;
    Digest_t& operator=(const Digest_t&) = delete;

    void Add(const char* bytes, std::size_t count)
    {
        if (count > 0 && XXH3_128bits_update(mState, bytes, count) != XXH_OK)
            throw std::bad_alloc();
    }
    // More may be added after.
    bool operator==(const Digest_t& other) const
    {
        return XXH128_isEqual(XXH3_128bits_digest(mState), XXH3_128bits_digest(other.mState)) != 0;
    }

private:
    XXH3_state_t* mState;
};

RegularFile_t::RegularFile_t(const std::wstring& path) : mPath(path)
{
    // The size is taken again with the rest of the state, after the clock.
    std::uint64_t size = 0;
    mFd = win::OpenRegularFile(path, size);
    if (mFd == win::gcNotRegularFile)
    {
        const std::wstring link = LinkFailure(path);
        if (!link.empty())
            throw SourceError_t(__FILE__, __LINE__, path, 0, link);
        throw Exception_t(__FILE__, __LINE__, SourceLine(path, 0, L"not a file"));
    }
    if (mFd < 0)
        throw SourceError_t(__FILE__, __LINE__, path, 0, OpenFailure(errno));
    try
    {
        // The clock before the state: a change after the state was taken is no earlier.
        const OpenClock_t clock = gOpenClock.load();
        struct timespec now = {};
        if (clock != nullptr)
            now = clock();
        else if (::clock_gettime(CLOCK_REALTIME, &now) != 0)
            throw SourceError_t(__FILE__, __LINE__, path, 0, L"the file cannot be read");
        if (::fstat(mFd, &mOpened) != 0)
            throw SourceError_t(__FILE__, __LINE__, path, 0, L"the file cannot be read");
        mQuietAtOpen = (clock != nullptr || ChangeTimeTellsEveryWrite(mFd)) &&
                       QuietSince(mOpened.st_ctim, now);
        mDigest = std::make_unique<Digest_t>();
    }
    catch (...)
    {
        ::close(mFd);
        throw;
    }
}

RegularFile_t::~RegularFile_t()
{
    ::close(mFd);
}

std::wstring RegularFile_t::OpenPath() const
{
    return L"/proc/self/fd/" + std::to_wstring(mFd);
}

std::size_t RegularFile_t::Read(char* bytes, std::size_t count)
{
    for (;;)
    {
        const ssize_t read = ::read(mFd, bytes, count);
        if (read >= 0)
        {
            mDigest->Add(bytes, static_cast<std::size_t>(read));
            mRead += static_cast<std::uint64_t>(read);
            return static_cast<std::size_t>(read);
        }
        if (errno != EINTR)
            throw SourceError_t(__FILE__, __LINE__, mPath, 0, L"the file cannot be read");
    }
}

std::uint64_t RegularFile_t::Digest(std::uint64_t offset, std::uint64_t count, Digest_t& digest)
{
    std::vector<char> piece(static_cast<std::size_t>(std::min(count, gcComparePieceBytes)));
    std::uint64_t done = 0;
    while (done < count)
    {
        const ssize_t n =
            ::pread(mFd, piece.data(),
                    static_cast<std::size_t>(std::min<std::uint64_t>(piece.size(), count - done)),
                    static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw SourceError_t(__FILE__, __LINE__, mPath, 0, L"the file cannot be read");
        if (n == 0)
            break;
        digest.Add(piece.data(), static_cast<std::size_t>(n));
        done += static_cast<std::uint64_t>(n);
    }
    return done;
}

void RegularFile_t::RequireUnchanged()
{
    // A reader may stop before the end (a GPX file's root closed): what it left counts too, as
    // far as one byte past the size the file was opened with, which tells that it grew after
    // the reader saw its end.
    const std::uint64_t size = Size();
    const bool readPastTheSize = mRead > size;
    if (mRead <= size)
        mRead += Digest(mRead, size + 1 - mRead, *mDigest);
    if (!readPastTheSize && mRead > size)
        throw ChangedWhileRead_t(__FILE__, __LINE__, mPath);
    // Of the descriptor, not the path: a file put in its place by a rename leaves the one
    // read as it was.
    struct stat before = {};
    if (::fstat(mFd, &before) != 0 || static_cast<std::uint64_t>(before.st_size) != mRead)
        throw ChangedWhileRead_t(__FILE__, __LINE__, mPath);
    if (mQuietAtOpen && SameState(mOpened, before))
        return;
    Digest_t now;
    const std::uint64_t compared = Digest(0, mRead + 1, now);
    struct stat after = {};
    if (compared != mRead || !(now == *mDigest) || ::fstat(mFd, &after) != 0 ||
        !SameSizeAndTime(before, after))
        throw ChangedWhileRead_t(__FILE__, __LINE__, mPath);
}
} // namespace poi
