#include "POI/poi_SourceFiles.h"

#include "WIN/win_FoundFile.h"

#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <system_error>

namespace poi
{
namespace
{
namespace fs = std::filesystem;

const wchar_t* const gcPatterns[] = {L"*.csv", L"*.gpx"};

std::wstring LowerExtension(const std::wstring& path)
{
    std::wstring extension = fs::path(path).extension().wstring();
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

void AddSourceFiles(const std::wstring& folder, const fs::path& root,
                    std::vector<std::wstring>& files)
{
    for (const wchar_t* pattern : gcPatterns)
    {
        for (win::FoundFile_t found(folder + L"/" + pattern); found.IsValid(); ++found)
        {
            const std::wstring path = folder + L"/" + found.Name();
            std::error_code error;
            if (fs::is_directory(path, error))
                continue;
            // A link inside the root or to nothing, or a pipe or device node named like a
            // source, is listed: the build, which reads no link, leaves it out and says why.
            const bool dangling = fs::is_symlink(fs::symlink_status(path, error)) &&
                                  !fs::exists(fs::status(path, error));
            if (dangling || InsideRoot(path, root))
                files.push_back(path);
        }
    }
}
} // namespace

std::vector<std::wstring> ListSourceFiles(const std::wstring& path)
{
    std::vector<std::wstring> files;
    std::error_code error;
    if (fs::is_regular_file(path, error))
    {
        const std::wstring extension = LowerExtension(path);
        if (extension == L".csv" || extension == L".gpx")
            files.push_back(path);
        return files;
    }
    if (!fs::is_directory(path, error))
        return files;
    const fs::path root = fs::canonical(path, error);
    if (error)
        return files;
    std::wstring folder = path;
    while (folder.size() > 1 && folder.back() == L'/')
        folder.pop_back();
    AddSourceFiles(folder, root, files);
    for (win::FoundFile_t found(folder + L"/*"); found.IsValid(); ++found)
    {
        const std::wstring sub = folder + L"/" + found.Name();
        if (found.IsDirectory() && IsSubFolder(sub, root))
            AddSourceFiles(sub, root, files);
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool StaysInFolder(const std::wstring& path, const std::wstring& folder)
{
    std::error_code error;
    const fs::path root = fs::canonical(folder, error);
    return !error && InsideRoot(path, root);
}

bool IsGpxFile(const std::wstring& path)
{
    return LowerExtension(path) == L".gpx";
}
} // namespace poi
