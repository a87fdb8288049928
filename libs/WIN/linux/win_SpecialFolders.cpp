#include "WIN/win_SpecialFolders.h"

#include "GLO/glo_ReportError.h"
#include "GLO/glo_String.h"
#include "WIN/linux/win_PosixFile.h"
#include "WIN/win_AppMetaData.h"
#include "WIN/win_Descriptor.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_ResourceFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace win
{
namespace
{
using detail::Utf8;

constexpr wchar_t gcMakerFolder[] = L"Orvelt";

std::wstring WithoutTrailingSlashes(std::wstring path)
{
    while (path.size() > 1 && path.back() == L'/')
        path.pop_back();
    return path;
}

// An absolute path from the environment; relative values are ignored, as the XDG rules ask.
std::wstring AbsoluteVariable(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && value[0] == '/' ? WithoutTrailingSlashes(glo::FromUtf8(value))
                                               : std::wstring();
}

std::wstring Home()
{
    const std::wstring home = AbsoluteVariable("HOME");
    if (!home.empty())
        return home;
    const auto entry = PosixUserHomePath();
    return entry.IsKnown() ? WithoutTrailingSlashes(entry.Value()) : std::wstring();
}

// The XDG folder of the variable, or home + fallback; empty without a home.
std::wstring BaseFolder(const char* variable, const wchar_t* fallback)
{
    const std::wstring folder = AbsoluteVariable(variable);
    if (!folder.empty())
        return folder;
    const std::wstring home = Home();
    return home.empty() ? home : home + fallback;
}

std::vector<std::wstring> MachineDataFolders()
{
    const char* value = std::getenv("XDG_DATA_DIRS");
    const std::wstring list =
        value != nullptr && *value != '\0' ? glo::FromUtf8(value) : L"/usr/local/share:/usr/share";
    std::vector<std::wstring> folders;
    std::size_t start = 0;
    for (;;)
    {
        const auto colon = list.find(L':', start);
        const std::wstring folder = list.substr(start, colon - start);
        if (!folder.empty() && folder[0] == L'/')
            folders.push_back(WithoutTrailingSlashes(folder));
        if (colon == std::wstring::npos)
            return folders;
        start = colon + 1;
    }
}

void AddUnlessListed(std::vector<std::wstring>& paths, const std::wstring& folder,
                     const std::wstring& name)
{
    if (folder.empty())
        return;
    std::wstring path = folder + L"/" + gcMakerFolder;
    if (!name.empty())
        path += L"/" + name;
    if (std::find(paths.begin(), paths.end(), path) == paths.end())
        paths.push_back(path);
}

glo::Optional_t<std::wstring> First(const std::vector<std::wstring>& paths)
{
    return paths.empty() ? glo::Optional_t<std::wstring>()
                         : glo::Optional_t<std::wstring>(paths.front());
}

// Another user's folder, which the user may not take as theirs whatever its mode.
FileRefusal_t OtherOwners()
{
    return {FileAction_t::eNotRecorded, RefusedPlace_t::eItself, RefusalWhy_t::eOtherOwner};
}
} // namespace

PrivateFolderRefused_t::PrivateFolderRefused_t(const char* file, std::uint16_t line,
                                               const std::wstring& path, int systemError,
                                               FileRefusal_t refusal)
    : FileError_t(file, line, path, systemError, std::move(refusal))
{
}

std::wstring PrivateFolderRefused_t::Why() const
{
    return FailureCause(*this);
}

void EnsurePrivateFolder(const std::wstring& path)
{
    using Refused_t = PrivateFolderRefused_t;
    const std::wstring folder = WithoutTrailingSlashes(path);
    const std::string utf8 = Utf8(folder);
    if (::mkdir(utf8.c_str(), 0700) != 0 && errno != EEXIST)
    {
        const int error = errno;
        throw Refused_t(__FILE__, __LINE__, path, error,
                        detail::SeenRefusal(FileAction_t::eMakeFolder, error, folder));
    }
    // O_NOFOLLOW: a link planted at the name is refused, never followed.
    const int fd = ::open(utf8.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
    {
        const int error = errno;
        struct stat entry = {};
        const bool seen = ::lstat(utf8.c_str(), &entry) == 0;
        if (seen && S_ISLNK(entry.st_mode))
            throw Refused_t(__FILE__, __LINE__, path, ELOOP, {FileAction_t::eOpen});
        if (seen && !S_ISDIR(entry.st_mode))
            throw Refused_t(__FILE__, __LINE__, path, ENOTDIR,
                            {FileAction_t::eOpen, RefusedPlace_t::eNotRecorded,
                             RefusalWhy_t::eNotKnown, folder});
        // Another user's private folder cannot even be opened.
        if (seen && entry.st_uid != ::geteuid())
            throw Refused_t(__FILE__, __LINE__, path, 0, OtherOwners());
        throw Refused_t(__FILE__, __LINE__, path, error,
                        detail::SeenRefusal(FileAction_t::eOpen, error, folder));
    }
    const Descriptor_t opened(fd);
    struct stat status = {};
    if (::fstat(fd, &status) != 0)
    {
        const int error = errno;
        throw Refused_t(__FILE__, __LINE__, path, error,
                        detail::SeenRefusal(FileAction_t::eOpen, error, folder));
    }
    if (status.st_uid != ::geteuid())
        throw Refused_t(__FILE__, __LINE__, path, 0, OtherOwners());
    // A folder of the user's own that the user closed to writing is opened up again too.
    if ((status.st_mode & 07777) != 0700 && ::fchmod(fd, 0700) != 0)
    {
        const int error = errno;
        throw Refused_t(__FILE__, __LINE__, path, error,
                        detail::SeenRefusal(FileAction_t::eSetMode, error, folder));
    }
}

const std::wstring& TempPath()
{
    static const std::wstring path = []
    {
        const std::wstring folder = AbsoluteVariable("TMPDIR");
        return (folder.empty() ? std::wstring(L"/tmp") : folder) + (folder == L"/" ? L"" : L"/");
    }();
    return path;
}

namespace
{
// mkdtemp's part of a stand-in's name: six letters or digits.
constexpr char gcUnforeseenPart[] = "XXXXXX";
constexpr std::size_t gcUnforeseenLength = sizeof gcUnforeseenPart - 1;

bool IsLetterOrDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsUnforeseenPart(std::string_view part)
{
    return part.size() == gcUnforeseenLength &&
           std::all_of(part.begin(), part.end(), IsLetterOrDigit);
}

// The stand-in an earlier start made in the folder: among the user's own folders named the
// stem and six letters or digits (seen without following a link), the first by name, so that
// every start takes the same one. Empty when there is none or the folder cannot be listed.
std::wstring EarlierStandIn(const std::string& folder, const std::string& stem)
{
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), ::closedir);
    if (!listing)
        return std::wstring();
    std::string first;
    while (const dirent* entry = ::readdir(listing.get()))
    {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(stem) || !IsUnforeseenPart(name.substr(stem.size())) ||
            (!first.empty() && name >= first))
            continue;
        struct stat status = {};
        if (::fstatat(::dirfd(listing.get()), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISDIR(status.st_mode) && status.st_uid == ::geteuid())
            first = name;
    }
    return first.empty() ? std::wstring() : glo::FromUtf8(folder + first) + L"/";
}

// The usual name can be foreseen, so anyone may take it first in a shared temporary folder,
// where only the taker may then remove it. Where something stands at it that cannot serve,
// a folder of a name no one can foresee stands in, in the same folder and checked as the
// usual one is; an earlier start's stand-in is taken again, so that they do not pile up, and
// it is kept as the usual folder is. Nothing standing at the name means the folder above
// refused, which refuses any other name alike: that refusal is thrown.
std::wstring ChooseAppTempPath()
{
    const std::wstring name = AppMetaData().ProductName() + L"-" + std::to_wstring(::geteuid());
    const std::wstring usual = TempPath() + name;
    try
    {
        EnsurePrivateFolder(usual + L"/");
        return usual + L"/";
    }
    catch (const PrivateFolderRefused_t&)
    {
        struct stat status = {};
        if (::lstat(Utf8(usual).c_str(), &status) != 0)
            throw;
        // What stood in the way stays in the log.
        glo::ReportCaughtException(__FILE__, __LINE__);
    }
    const std::wstring earlier = EarlierStandIn(Utf8(TempPath()), Utf8(name) + "-");
    if (!earlier.empty())
    {
        try
        {
            EnsurePrivateFolder(earlier);
            return earlier;
        }
        catch (const PrivateFolderRefused_t&)
        {
            // Another stand-in is made below.
            glo::ReportCaughtException(__FILE__, __LINE__);
        }
    }
    std::string standIn = Utf8(usual) + "-" + gcUnforeseenPart;
    if (::mkdtemp(standIn.data()) == nullptr)
    {
        const int error = errno;
        throw PrivateFolderRefused_t(
            __FILE__, __LINE__, usual + L"/", error,
            detail::SeenRefusal(FileAction_t::eMakeFolder, error, glo::FromUtf8(standIn)));
    }
    const std::wstring made = glo::FromUtf8(standIn) + L"/";
    EnsurePrivateFolder(made);
    return made;
}
} // namespace

const std::wstring& AppTempPath()
{
    static const std::wstring path = ChooseAppTempPath();
    EnsurePrivateFolder(path);
    return path;
}

std::vector<std::wstring> AppSupportPaths(const std::wstring& name, unsigned domains)
{
    std::vector<std::wstring> paths;
    if (domains & gcUserDomain)
        AddUnlessListed(paths, BaseFolder("XDG_DATA_HOME", L"/.local/share"), name);
    if (domains & gcLocalDomain)
        for (const std::wstring& folder : MachineDataFolders())
            AddUnlessListed(paths, folder, name);
    return paths;
}

std::vector<std::wstring> AllAppSupportPaths(const std::wstring& name)
{
    return AppSupportPaths(name, gcAllDomains);
}

glo::Optional_t<std::wstring> UsersAppSupportPath(const std::wstring& name)
{
    return First(AppSupportPaths(name, gcUserDomain));
}

glo::Optional_t<std::wstring> LocalAppSupportPath(const std::wstring& name)
{
    return First(AppSupportPaths(name, gcLocalDomain));
}

glo::Optional_t<std::wstring> NetworkAppSupportPath(const std::wstring& name)
{
    return First(AppSupportPaths(name, gcNetworkDomain));
}

std::wstring AppDataPath(const std::wstring& name)
{
    const auto path = UsersAppSupportPath(name);
    return path.IsKnown() ? path.Value() + L"/" : std::wstring();
}

std::wstring ApplicationCachePath(const std::wstring& sub)
{
    const std::wstring cache = BaseFolder("XDG_CACHE_HOME", L"/.cache");
    if (cache.empty())
        return cache;
    std::wstring path = cache + L"/" + MainBundleIdentifier() + L"/";
    if (!sub.empty())
        path += sub + L"/";
    return path;
}

std::wstring MakerConfigPath()
{
    const std::wstring config = BaseFolder("XDG_CONFIG_HOME", L"/.config");
    return config.empty() ? config : config + L"/" + gcMakerFolder + L"/";
}

std::wstring MakerCachePath()
{
    const std::wstring cache = BaseFolder("XDG_CACHE_HOME", L"/.cache");
    return cache.empty() ? cache : cache + L"/" + gcMakerFolder + L"/";
}

std::wstring AppResourcePath(const std::wstring& name)
{
    const std::filesystem::path folder = ResourceFolder();
    if (folder.empty() || name.empty())
        return std::wstring();
    const std::wstring path = WithoutTrailingSlashes(WidePath(folder)) + L"/" + name;
    return detail::Stat(path) ? path : std::wstring();
}

std::wstring AppResourcePathNonLocalized(const std::wstring& name)
{
    return AppResourcePath(name);
}

std::wstring ApplicationFolder()
{
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::wstring() : WidePath(executable.parent_path());
}

std::wstring UserHomePath(const std::wstring& relative)
{
    std::wstring path = Home();
    if (!relative.empty())
        path += L"/" + WithoutTrailingSlashes(relative);
    return path + L"/";
}

glo::Optional_t<std::wstring> PosixUserHomePath()
{
    passwd entry = {};
    passwd* found = nullptr;
    std::string buffer(16384, '\0');
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr)
        return glo::Optional_t<std::wstring>();
    return glo::Optional_t<std::wstring>(glo::wstring(found->pw_dir, SystemEncoding()) + L"/");
}
} // namespace win
