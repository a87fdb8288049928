#pragma once
// Finding the source files of a build.

#include <string>
#include <vector>

namespace poi
{
struct SourceFiles_t
{
    std::vector<std::wstring> mFiles;
    // A line "<path>: <why>" for each entry named like a source that cannot be handed on: a
    // name that is not UTF-8 (made on another system, so that it has no wide text; each byte
    // outside UTF-8 written as "\xNN"), a file that cannot be reached, and for each folder
    // that cannot be listed to its end.
    std::vector<std::wstring> mLeftOut;
};

// For a folder: its files "*.csv" and "*.gpx" (extension without regard to case) and those
// of its direct sub-folders, sorted by path. An entry whose real path (links resolved)
// leaves the folder is skipped, as is a folder; a link inside the folder, a link to nothing
// and a pipe or device node are listed, for the build to name them (it reads no link). For
// a regular file (or a link to one) with one of the two extensions: that file. Otherwise,
// and for a path that does not exist, nothing.
SourceFiles_t ListSourceFiles(const std::wstring& path);

// True when the path's real location (links resolved) lies inside the folder's real one.
bool StaysInFolder(const std::wstring& path, const std::wstring& folder);

// True for a ".gpx" path (without regard to case); everything else is read as CSV.
bool IsGpxFile(const std::wstring& path);
} // namespace poi
