#include "WIN/linux/win_LinuxRegistryStore.h"

#include "GLO/glo_Assert.h"
#include "GLO/glo_String.h"
#include "WIN/linux/win_PosixFile.h"
#include "WIN/win_AppMetaData.h"
#include "WIN/win_Error.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_RegularFile.h"
#include "WIN/win_SafeReplace.h"
#include "WIN/win_SpecialFolders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

namespace win
{
namespace
{
constexpr wchar_t gcRegistryRoot[] = L"RegistryRoot";
// Settings may hold personal data: the file is the user's alone.
constexpr std::uint32_t gcSettingsFileMode = 0600;

using glo::Utf8;

// The copies a damaged file may be set aside as: ".damaged", then ".damaged-2" and on.
constexpr int gcSetAsideNames = 100;

// ReadSettingsFile's answer for an item that is neither a regular file, a folder nor a link
// (a pipe, a socket, a device).
constexpr int gcNotAFile = -1;

// Why the path names no regular file: ELOOP for a link (never followed), EISDIR for a
// folder, else gcNotAFile.
int NotRegular(const std::string& path)
{
    struct stat status
    {
    };
    if (lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode))
        return ELOOP;
    return S_ISDIR(status.st_mode) ? EISDIR : gcNotAFile;
}

// Reads the whole regular file at the path: 0, or why not (errno, EFBIG when it is too large,
// or as NotRegular).
int ReadSettingsFile(const std::string& path, std::string& bytes)
{
    std::uint64_t size = 0;
    const int fd = OpenRegularFile(path.c_str(), size);
    if (fd == gcNotRegularFile)
        return NotRegular(path);
    if (fd < 0)
        return errno;
    int error = size > gcSettingsFileLimit ? EFBIG : 0;
    if (error == 0)
    {
        bytes.resize(static_cast<std::size_t>(size));
        std::size_t done = 0;
        while (error == 0 && done < bytes.size())
        {
            const ssize_t got = read(fd, bytes.data() + done, bytes.size() - done);
            if (got > 0)
                done += static_cast<std::size_t>(got);
            else if (got == 0)
                bytes.resize(done);
            else if (errno != EINTR)
                error = errno;
        }
    }
    close(fd);
    return error;
}

// Renames without replacing anything at the new name: 0 or the errno value.
int RenameNoReplace(const std::string& from, const std::string& to)
{
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL)
        return errno;
    // The file system cannot rename so (NFS): a link to a name that is taken fails as well.
    if (link(from.c_str(), to.c_str()) != 0)
        return errno;
    return unlink(from.c_str()) == 0 ? 0 : errno;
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
    const int error = ReadSettingsFile(path, bytes);
    // No file there, or a file stands where a folder on the way is wanted: the write meets
    // that and tells it.
    if (error == ENOENT || error == ENOTDIR || (error == 0 && Take(bytes)))
        return;
    if (error == 0 || error == EFBIG)
    {
        SetAside(path);
        mLoadTrouble->tooLarge = error == EFBIG;
        return;
    }
    // What cannot be read may still hold the user's settings, as a link may name them: it
    // stays as it is, and the settings of this run stay in memory.
    mWritable = false;
    mLoadTrouble = SettingsTrouble_t{SettingsTrouble_t::eNotRead, mPath, {}, std::nullopt};
    if (error == gcNotAFile)
        mLoadTrouble->cause.emplace(__FILE__, __LINE__, mPath, 0,
                                    FileRefusal_t(FileAction_t::eRead, RefusedPlace_t::eNotFile));
    else
        mLoadTrouble->cause.emplace(__FILE__, __LINE__, mPath, error,
                                    detail::SeenRefusal(FileAction_t::eRead, error, mPath));
}

bool LinuxRegistryStore_t::Take(const std::string& bytes)
{
    try
    {
        PlistValue_t document = ReadPropertyList(bytes);
        PlistDict_t* domain = document.As<PlistDict_t>();
        if (domain == nullptr)
            return false;
        const auto root = domain->find(gcRegistryRoot);
        if (root != domain->end())
        {
            PlistDict_t* tree = root->second.As<PlistDict_t>();
            if (tree == nullptr)
                return false;
            mTree = std::move(*tree);
            domain->erase(root);
        }
        mDomain = std::move(*domain);
        return true;
    }
    catch (const PropertyListError_t&)
    {
        return false;
    }
}

void LinuxRegistryStore_t::SetAside(const std::string& path)
{
    std::string aside;
    int error = EEXIST;
    for (int number = 1; number <= gcSetAsideNames && error == EEXIST; ++number)
    {
        aside = path + ".damaged" + (number == 1 ? std::string() : "-" + std::to_string(number));
        error = RenameNoReplace(path, aside);
    }
    if (error == 0)
    {
        mLoadTrouble = SettingsTrouble_t{SettingsTrouble_t::eSetAside, mPath, glo::FromUtf8(aside),
                                         std::nullopt};
        return;
    }
    mWritable = false;
    mLoadTrouble = SettingsTrouble_t{SettingsTrouble_t::eNotSetAside, mPath, {}, std::nullopt};
    // Every name taken is told by the last; a refusal by the file or its folder.
    if (error == EEXIST)
        mLoadTrouble->cause.emplace(__FILE__, __LINE__, glo::FromUtf8(aside), error,
                                    FileRefusal_t(FileAction_t::eRename));
    else
        mLoadTrouble->cause.emplace(__FILE__, __LINE__, mPath, error,
                                    detail::SeenRefusal(FileAction_t::eRename, error, mPath));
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
    // Without a path the settings live in memory by design; a file that could not be read or
    // set aside is never written over (which was told with the handler).
    if (!mWritable)
        return false;
    std::string document;
    {
        const SmartMutex_t lock(mMutex);
        PlistDict_t domain = mDomain;
        domain.insert_or_assign(gcRegistryRoot, mTree);
        document = WritePropertyList(domain);
        mPending = false;
    }

    SettingsTrouble_t failed{SettingsTrouble_t::eNotSaved, mPath, {}, std::nullopt};
    // The reader would set such a file aside at the next start, with every setting in it.
    failed.tooLarge = document.size() > gcSettingsFileLimit;
    if (!failed.tooLarge)
        try
        {
            CreateDirectoryEx(WidePath(FsPath(mPath).parent_path()));
            SafeReplace(
                mPath, [&](int fd) { WriteContents(fd, document); }, gcSettingsFileMode);
            return true;
        }
        catch (const FileError_t& refused)
        {
            failed.cause.emplace(refused);
        }
        catch (const Error_t&)
        {
            // The writer's own failure, which gives no error number.
            failed.cause.emplace(__FILE__, __LINE__, mPath);
        }
    {
        const SmartMutex_t lock(mMutex);
        mPending = true;
    }
    const std::lock_guard telling(mTelling);
    if (!mWriteFailureTold && mHandler)
    {
        mWriteFailureTold = true;
        // Under mTelling, so that a handler being replaced is never running after OnTrouble
        // returns.
        mHandler(failed);
    }
    return false;
}

void LinuxRegistryStore_t::OnTrouble(TroubleHandler_t handler)
{
    const std::lock_guard telling(mTelling);
    mHandler = std::move(handler);
    // What reading the file met is told at start, not at the first change.
    if (mLoadTrouble && mHandler)
    {
        const SettingsTrouble_t trouble = std::move(*mLoadTrouble);
        mLoadTrouble.reset();
        mHandler(trouble);
    }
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
