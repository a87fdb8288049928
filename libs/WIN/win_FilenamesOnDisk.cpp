#include "WIN/win_FilenamesOnDisk.h"

#include "WIN/win_FileException.h"
#include "WIN/win_FoundFile.h"
#include "WIN/win_PathNames.h"

namespace win
{
const FilenamesOnDisk_t::Folder_t& FilenamesOnDisk_t::Read(const std::wstring& folder)
{
    const auto known = mFolders.find(folder);
    if (known != mFolders.end())
        return known->second;
    Folder_t& read = mFolders[folder];
    for (FoundFile_t found(folder + L"/*"); found.IsValid(); ++found)
    {
        const std::wstring name = found.Name();
        read.names.insert(name);
        read.firstOfFolded.emplace(FoldedName(name), name);
    }
    return read;
}

std::wstring FilenamesOnDisk_t::operator()(const std::wstring& path)
{
    const std::size_t slash = path.rfind(L'/');
    // Folders, names the look-up reads as patterns and names of the root are few: as they are.
    if (slash == std::wstring::npos || slash == 0 || slash + 1 == path.size() ||
        path.find_first_of(L"*?", slash) != std::wstring::npos)
        return GetFilenameOnDisk(path);
    const std::wstring parent = path.substr(0, slash);
    auto spelled = mSpelledFolders.find(parent);
    if (spelled == mSpelledFolders.end())
        spelled = mSpelledFolders.emplace(parent, GetFilenameOnDisk(parent)).first;
    const Folder_t& folder = Read(spelled->second);
    // A folder that cannot be listed may still give a name when asked for it.
    if (folder.names.empty())
        return GetFilenameOnDisk(path);
    const std::wstring wanted = path.substr(slash + 1);
    if (folder.names.count(wanted) != 0)
        return spelled->second + L"/" + wanted;
    const auto stored = folder.firstOfFolded.find(FoldedName(wanted));
    if (stored == folder.firstOfFolded.end())
        throw FileNotFound_t(__FILE__, __LINE__, path);
    return spelled->second + L"/" + stored->second;
}
} // namespace win
