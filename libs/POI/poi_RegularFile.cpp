#include "POI/poi_RegularFile.h"

#include "GLO/glo_String.h"
#include "POI/poi_Exception.h"
#include "POI/poi_Localized.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_RegularFile.h"

#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <new>
#include <system_error>
#include <vector>

namespace poi
{
namespace
{
// The piece a file is read again in.
constexpr std::size_t gcComparePieceBytes = 64 * 1024;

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
    if (!fs::exists(fs::status(file, error)))
        return OpenFailure(ENOENT);
    return L"the file is a link (links are not followed)";
}

bool SameState(const struct stat& a, const struct stat& b)
{
    return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
           a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}
} // namespace

// SHA-256, so that two different runs of bytes never pass for the same.
class RegularFile_t::Digest_t
{
public:
    Digest_t() : mContext(EVP_MD_CTX_new())
    {
        if (mContext == nullptr || EVP_DigestInit_ex(mContext, EVP_sha256(), nullptr) != 1)
        {
            EVP_MD_CTX_free(mContext);
            throw std::bad_alloc();
        }
    }
    ~Digest_t() { EVP_MD_CTX_free(mContext); }
    Digest_t(const Digest_t&) = delete;
    Digest_t& operator=(const Digest_t&) = delete;

    void Add(const char* bytes, std::size_t count)
    {
        if (count > 0 && EVP_DigestUpdate(mContext, bytes, count) != 1)
            throw std::bad_alloc();
    }
    // Of the bytes added so far; more may be added after.
    std::array<unsigned char, EVP_MAX_MD_SIZE> Value() const
    {
        Digest_t copy;
        std::array<unsigned char, EVP_MAX_MD_SIZE> digest = {};
        unsigned int length = 0;
        if (EVP_MD_CTX_copy_ex(copy.mContext, mContext) != 1 ||
            EVP_DigestFinal_ex(copy.mContext, digest.data(), &length) != 1)
            throw std::bad_alloc();
        return digest;
    }

private:
    EVP_MD_CTX* mContext;
};

RegularFile_t::RegularFile_t(const std::wstring& path) : mPath(path)
{
    mFd = win::OpenRegularFile(path, mSize);
    if (mFd == win::gcNotRegularFile)
    {
        const std::wstring link = LinkFailure(path);
        if (!link.empty())
            throw SourceError_t(__FILE__, __LINE__, path, 0, link);
        throw Exception_t(__FILE__, __LINE__, win::NameForMessage(path) + L" is not a file");
    }
    if (mFd < 0)
        throw SourceError_t(__FILE__, __LINE__, path, 0, OpenFailure(errno));
    try
    {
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

void RegularFile_t::RequireUnchanged()
{
    const auto changed = [this] {
        return SourceError_t(__FILE__, __LINE__, mPath, 0, Localized(L"changed while it was read"));
    };
    // A reader may stop before the end (a GPX file's root closed): what it left counts too, as
    // far as one byte past the size the file was opened with, which tells that it grew after
    // the reader saw its end.
    const bool readPastTheSize = mRead > mSize;
    std::vector<char> piece(gcComparePieceBytes);
    while (mRead <= mSize && Read(piece.data(), static_cast<std::size_t>(std::min<std::uint64_t>(
                                                    piece.size(), mSize + 1 - mRead))) > 0)
    {
    }
    if (!readPastTheSize && mRead > mSize)
        throw changed();
    // Of the descriptor, not the path: a file put in its place by a rename leaves the one
    // read as it was. The file is read once more, whatever its size and times say: a write
    // within one step of the file system's clock, or one that set the time back, keeps them.
    struct stat before = {};
    if (::fstat(mFd, &before) != 0 || static_cast<std::uint64_t>(before.st_size) != mRead)
        throw changed();
    Digest_t now;
    std::uint64_t compared = 0;
    while (compared <= mRead)
    {
        const ssize_t n = ::pread(
            mFd, piece.data(),
            static_cast<std::size_t>(std::min<std::uint64_t>(piece.size(), mRead + 1 - compared)),
            static_cast<off_t>(compared));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw SourceError_t(__FILE__, __LINE__, mPath, 0, L"the file cannot be read");
        if (n == 0)
            break;
        now.Add(piece.data(), static_cast<std::size_t>(n));
        compared += static_cast<std::uint64_t>(n);
    }
    struct stat after = {};
    if (compared != mRead || now.Value() != mDigest->Value() || ::fstat(mFd, &after) != 0 ||
        !SameState(before, after))
        throw changed();
}
} // namespace poi
