#include "POI/poi_SourceFiles.h"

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

void AddSourceFiles(const fs::path& folder, const fs::path& root, SourceFiles_t& sources)
{
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error))
    {
        const fs::path& path = entry->path();
        std::error_code ignored;
        if (!IsSourceName(path) || fs::is_directory(path, ignored))
            continue;
        // A link inside the root or to nothing, or a pipe or device node named like a
        // source, is listed: the build, which reads no link, leaves it out and says why.
        const bool dangling =
            fs::is_symlink(entry->symlink_status(ignored)) && !fs::exists(entry->status(ignored));
        if (!dangling && !InsideRoot(path, root))
            continue;
        try
        {
            sources.mFiles.push_back(win::WidePath(path));
        }
        catch (const win::FileNameNotUtf8_t&)
        {
            sources.mLeftOut.push_back(
                SourceLine(win::PathForMessage(path), 0,
                           L"the name is not UTF-8 text, as names made on another system can "
                           L"be; rename the file to load it"));
        }
    }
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
    const fs::path folder = win::FsPath(trimmed);
    AddSourceFiles(folder, root, sources);
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error))
    {
        std::error_code ignored;
        if (entry->is_directory(ignored) && IsSubFolder(entry->path(), root))
            AddSourceFiles(entry->path(), root, sources);
    }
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
