#include "WIN/linux/win_LinuxRegistryStore.h"

#include "GLO/glo_Assert.h"
#include "GLO/glo_String.h"
#include "WIN/win_AppMetaData.h"
#include "WIN/win_Error.h"
#include "WIN/win_FileException.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_SafeReplace.h"
#include "WIN/win_SpecialFolders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <mutex>

namespace win
{
namespace
{
constexpr wchar_t gcRegistryRoot[] = L"RegistryRoot";
// A settings file beyond this is taken as damaged rather than read.
constexpr off_t gcMaxSettingsFileSize = 16 * 1024 * 1024;
// Settings may hold personal data: the file is the user's alone.
constexpr std::uint32_t gcSettingsFileMode = 0600;

using glo::Utf8;

// The whole file; unknown (errno set) when it cannot be read or is too large.
bool ReadWholeFile(const std::string& path, std::string& bytes)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info
    {
    };
    bool ok = fstat(fd, &info) == 0;
    if (ok && info.st_size > gcMaxSettingsFileSize)
    {
        errno = EFBIG;
        ok = false;
    }
    if (ok)
    {
        bytes.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        while (ok && done < bytes.size())
        {
            const ssize_t got = read(fd, bytes.data() + done, bytes.size() - done);
            if (got > 0)
                done += static_cast<std::size_t>(got);
            else if (got == 0)
                bytes.resize(done);
            else if (errno != EINTR)
                ok = false;
        }
    }
    const int error = errno;
    close(fd);
    errno = error;
    return ok;
}

bool FlagReader(const std::string& key)
{
    return LinuxRegistryStore().UserDefaultFlag(key);
}

std::mutex& WriteMutex()
{
    static std::mutex theMutex;
    return theMutex;
}
} // namespace

LinuxRegistryStore_t::LinuxRegistryStore_t(const std::wstring& path) : mPath(path)
{
    Load();
    SetHandler(*this);
}

LinuxRegistryStore_t::~LinuxRegistryStore_t()
{
    Stop();
    bool pending = false;
    {
        const SmartMutex_t lock(mMutex);
        pending = mPending;
    }
    if (pending)
        Synchronize();
}

void LinuxRegistryStore_t::Load()
{
    // Without a home there is no config folder: the settings then live for the session only.
    if (mPath.empty() || mPath[0] != L'/')
    {
        mWritable = false;
        return;
    }
    const std::string path = Utf8(mPath);
    std::string bytes;
    if (!ReadWholeFile(path, bytes))
    {
        if (errno != ENOENT)
            SetAside(path);
        return;
    }
    try
    {
        PlistValue_t document = ReadPropertyList(bytes);
        PlistDict_t* domain = document.As<PlistDict_t>();
        if (domain != nullptr)
        {
            const auto root = domain->find(gcRegistryRoot);
            if (root == domain->end())
            {
                mDomain = std::move(*domain);
                return;
            }
            if (PlistDict_t* tree = root->second.As<PlistDict_t>())
            {
                mTree = std::move(*tree);
                domain->erase(root);
                mDomain = std::move(*domain);
                return;
            }
        }
    }
    catch (const PropertyListError_t&)
    {
    }
    SetAside(path);
}

void LinuxRegistryStore_t::SetAside(const std::string& path)
{
    mWritable = rename(path.c_str(), (path + ".damaged").c_str()) == 0;
    if (!mWritable)
        mUnwritableError = errno;
}

bool LinuxRegistryStore_t::UserDefaultFlag(const std::string& key)
{
    const SmartMutex_t lock(mMutex);
    const auto entry = mDomain.find(std::wstring(key.begin(), key.end()));
    if (entry == mDomain.end())
        return false;
    if (const bool* flag = entry->second.As<bool>())
        return *flag;
    const std::int64_t* number = entry->second.As<std::int64_t>();
    return number != nullptr && *number != 0;
}

std::optional<std::wstring> LinuxRegistryStore_t::UserDefaultString(const std::wstring& key)
{
    const SmartMutex_t lock(mMutex);
    const auto entry = mDomain.find(key);
    if (entry == mDomain.end())
        return std::nullopt;
    const std::wstring* text = entry->second.As<std::wstring>();
    return text != nullptr ? std::optional<std::wstring>(*text) : std::nullopt;
}

void LinuxRegistryStore_t::SetUserDefault(const std::wstring& key, const PlistValue_t& value)
{
    glo::Assert(key != gcRegistryRoot, __FILE__, __LINE__);
    {
        const SmartMutex_t lock(mMutex);
        mDomain.insert_or_assign(key, value);
    }
    Save();
}

void LinuxRegistryStore_t::RemoveUserDefault(const std::wstring& key)
{
    glo::Assert(key != gcRegistryRoot, __FILE__, __LINE__);
    {
        const SmartMutex_t lock(mMutex);
        if (mDomain.erase(key) == 0)
            return;
    }
    Save();
}

void LinuxRegistryStore_t::Save()
{
    {
        const SmartMutex_t lock(mMutex);
        mPending = true;
    }
    OneShot(Duration_t(1));
}

void LinuxRegistryStore_t::HandleTimeout()
{
    Synchronize();
}

bool LinuxRegistryStore_t::Synchronize()
{
    // Writes are serialised so that an older snapshot never lands after a newer one.
    const std::lock_guard writing(WriteMutex());
    if (!mWritable)
    {
        // Without a path the settings live in memory by design; a damaged file that could
        // not be set aside is never written over.
        if (!mPath.empty() && mPath[0] == L'/')
            TellWriteFailed(mUnwritableError);
        return false;
    }
    std::string document;
    {
        const SmartMutex_t lock(mMutex);
        PlistDict_t domain = mDomain;
        domain.insert_or_assign(gcRegistryRoot, mTree);
        document = WritePropertyList(domain);
        mPending = false;
    }

    const std::filesystem::path folder = FsPath(mPath).parent_path();
    std::error_code made;
    // The folder's own refusal where it could not be made; else the write's (0 for the
    // writer's own failures, which give no error number).
    int error = 0;
    try
    {
        std::filesystem::create_directories(folder, made);
        SafeReplace(
            mPath, [&](int fd) { WriteContents(fd, document); }, gcSettingsFileMode);
        return true;
    }
    catch (const FileError_t& refused)
    {
        error = made ? made.value() : refused.Errno();
    }
    catch (const Error_t&)
    {
        error = made.value();
    }
    {
        const SmartMutex_t lock(mMutex);
        mPending = true;
    }
    TellWriteFailed(error);
    return false;
}

void LinuxRegistryStore_t::OnWriteFailed(WriteFailed_t handler)
{
    const SmartMutex_t lock(mMutex);
    mWriteFailed = std::move(handler);
}

void LinuxRegistryStore_t::TellWriteFailed(int error)
{
    WriteFailed_t handler;
    {
        const SmartMutex_t lock(mMutex);
        if (mWriteFailureTold || !mWriteFailed)
            return;
        mWriteFailureTold = true;
        handler = mWriteFailed;
    }
    handler(WidePath(FsPath(mPath).parent_path()), error);
}

void LinuxRegistryStore_t::WriteContents(int fd, const std::string& document)
{
    WriteAll(fd, document, mPath);
}

LinuxRegistryStore_t& LinuxRegistryStore()
{
    static LinuxRegistryStore_t theStore(SettingsFilePath());
    static const bool installed = (SetUserDefaultFlagReader(&FlagReader), true);
    (void)installed;
    return theStore;
}

std::wstring SettingsFilePath()
{
    return MakerConfigPath() + MainBundleIdentifier() + L".plist";
}
} // namespace win
