#include "POI/poi_SourceFiles.h"

#include "GLO/glo_String.h"
#include "POI/poi_Exception.h"
#include "WIN/win_FileException.h"
#include "WIN/win_FsPath.h"

#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <system_error>

namespace poi
{
namespace
{
namespace fs = std::filesystem;

// The name ends in ".csv" or ".gpx" without regard to case; read from its bytes, so that a
// name that is not UTF-8 is recognized too.
bool IsSourceName(const fs::path& path)
{
    std::string name = path.filename().native();
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c)
                   { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return name.ends_with(".csv") || name.ends_with(".gpx");
}

std::wstring LowerExtension(const std::wstring& path)
{
    std::wstring extension = win::WidePath(win::FsPath(path).extension());
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    return extension;
}

// The entry's real path lies inside the real root folder.
bool InsideRoot(const fs::path& entry, const fs::path& root)
{
    std::error_code error;
    const fs::path real = fs::canonical(entry, error);
    if (error)
        return false;
    const auto [rootEnd, entryEnd] =
        std::mismatch(root.begin(), root.end(), real.begin(), real.end());
    return rootEnd == root.end();
}

// A real sub-folder of the root other than the root itself.
bool IsSubFolder(const fs::path& entry, const fs::path& root)
{
    std::error_code error;
    return InsideRoot(entry, root) && fs::canonical(entry, error) != root;
}

// Why the folder or entry could not be listed or reached.
std::wstring ListingFailure(const std::error_code& error)
{
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted)
        return L"permission denied";
    return glo::FromUtf8(error.message());
}

// A line of the left-out sources for an entry whose name is not UTF-8; it says which name to
// change, the folder's or the file's.
std::wstring NotUtf8Line(const fs::path& path, bool folderNameAtFault)
{
    bool fileNameAtFault = false;
    try
    {
        win::WidePath(path.filename());
    }
    catch (const win::FileNameNotUtf8_t&)
    {
        fileNameAtFault = true;
    }
    const wchar_t* rename = !folderNameAtFault ? L"rename the file to load it"
                            : !fileNameAtFault ? L"rename the folder to load it"
                                               : L"rename the folder and the file to load it";
    return SourceLine(win::PathForMessage(path), 0,
                      std::wstring(folderNameAtFault ? L"the folder's name" : L"the name") +
                          L" is not UTF-8 text, as names made on another system can be; " + rename);
}

// The source files of one folder; its real sub-folders go to subFolders when it is given. A
// folder that cannot be listed to its end, and an entry named like a source that cannot be
// reached, are named among the left-out sources with the reason.
void AddSourceFiles(const fs::path& folder, const fs::path& root, SourceFiles_t& sources,
                    std::vector<fs::path>* subFolders)
{
    bool folderNameAtFault = false;
    try
    {
        win::WidePath(folder);
    }
    catch (const win::FileNameNotUtf8_t&)
    {
        folderNameAtFault = true;
    }
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error))
    {
        const fs::path& path = entry->path();
        std::error_code ignored;
        if (subFolders != nullptr && entry->is_directory(ignored) && IsSubFolder(path, root))
            subFolders->push_back(path);
        if (!IsSourceName(path))
            continue;
        // Without the folder's execute bit its names can be read but not their files.
        std::error_code reach;
        const fs::file_status status = fs::symlink_status(path, reach);
        if (reach)
        {
            sources.mLeftOut.push_back(
                SourceLine(win::PathForMessage(path), 0,
                           L"the file cannot be reached (" + ListingFailure(reach) + L")"));
            continue;
        }
        if (fs::is_directory(path, ignored))
            continue;
        // A link inside the root or to nothing, or a pipe or device node named like a
        // source, is listed: the build, which reads no link, leaves it out and says why.
        const bool dangling = fs::is_symlink(status) && !fs::exists(entry->status(ignored));
        if (!dangling && !InsideRoot(path, root))
            continue;
        try
        {
            sources.mFiles.push_back(win::WidePath(path));
        }
        catch (const win::FileNameNotUtf8_t&)
        {
            sources.mLeftOut.push_back(NotUtf8Line(path, folderNameAtFault));
        }
    }
    if (error)
        sources.mLeftOut.push_back(
            SourceLine(win::PathForMessage(folder), 0,
                       L"the folder cannot be listed (" + ListingFailure(error) + L")"));
}
} // namespace

SourceFiles_t ListSourceFiles(const std::wstring& path)
{
    SourceFiles_t sources;
    const fs::path given = win::FsPath(path);
    std::error_code error;
    if (fs::is_regular_file(given, error))
    {
        const std::wstring extension = LowerExtension(path);
        if (extension == L".csv" || extension == L".gpx")
            sources.mFiles.push_back(path);
        return sources;
    }
    if (!fs::is_directory(given, error))
        return sources;
    const fs::path root = fs::canonical(given, error);
    if (error)
        return sources;
    std::wstring trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == L'/')
        trimmed.pop_back();
    std::vector<fs::path> subFolders;
    AddSourceFiles(win::FsPath(trimmed), root, sources, &subFolders);
    for (const fs::path& subFolder : subFolders)
        AddSourceFiles(subFolder, root, sources, nullptr);
    std::sort(sources.mFiles.begin(), sources.mFiles.end());
    std::sort(sources.mLeftOut.begin(), sources.mLeftOut.end());
    return sources;
}

bool StaysInFolder(const std::wstring& path, const std::wstring& folder)
{
    std::error_code error;
    const fs::path root = fs::canonical(win::FsPath(folder), error);
    return !error && InsideRoot(win::FsPath(path), root);
}

bool IsGpxFile(const std::wstring& path)
{
    return LowerExtension(path) == L".gpx";
}
} // namespace poi
