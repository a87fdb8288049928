#pragma once
// Many paths spelled as the file system stores them, each folder read once.

#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace win
{
// Spells each path as GetFilenameOnDisk does (the same result, the same FileNotFound_t),
// reading the folder of a file once for all the files looked up in it, where
// GetFilenameOnDisk reads it for each: for the many files of one folder.
class FilenamesOnDisk_t
{
public:
    std::wstring operator()(const std::wstring& path);

private:
    // A folder's names as stored: each name, and the first in listing order of each spelling
    // without regard to case.
    struct Folder_t
    {
        std::unordered_set<std::wstring> names;
        std::unordered_map<std::wstring, std::wstring> firstOfFolded;
    };
    const Folder_t& Read(const std::wstring& folder);

    std::map<std::wstring, std::wstring> mSpelledFolders;
    std::map<std::wstring, Folder_t> mFolders;
};
} // namespace win
