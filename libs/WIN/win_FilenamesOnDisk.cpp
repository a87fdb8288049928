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
    // Folders and names of the root are few: as the look-up spells them. A name holding "*" or
    // "?" is matched literally there, as here.
    if (slash == std::wstring::npos || slash == 0 || slash + 1 == path.size())
        return GetFilenameOnDisk(path);
    const std::wstring parent = path.substr(0, slash);
    auto spelled = mSpelledFolders.find(parent);
    if (spelled == mSpelledFolders.end())
    {
        try
        {
            spelled = mSpelledFolders.emplace(parent, GetFilenameOnDisk(parent)).first;
        }
        catch (const FileNotFound_t&)
        {
            // The look-up's own answer where a folder on the way is not there: a fixed folder
            // of the program comes back as given, any other path as not found.
            return GetFilenameOnDisk(path);
        }
    }
    const Folder_t& folder = Read(spelled->second);
    // A folder that cannot be listed may still give a name when asked for it.
    if (folder.names.empty())
        return GetFilenameOnDisk(path);
    const std::wstring wanted = path.substr(slash + 1);
    if (folder.names.count(wanted) != 0)
        return spelled->second + L"/" + wanted;
    const auto stored = folder.firstOfFolded.find(FoldedName(wanted));
    // Not there: as the look-up answers (a fixed folder as given, any other path not found).
    if (stored == folder.firstOfFolded.end())
        return GetFilenameOnDisk(path);
    return spelled->second + L"/" + stored->second;
}
} // namespace win
