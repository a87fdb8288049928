#pragma once
// Sizes of files and folders, free space and capacity of file systems, and size texts for
// the user. All sizes are byte counts.

#include <cstdint>
#include <string>

namespace win
{
// The size of the item (symbolic links followed); 0 when it cannot be read.
std::uint64_t FileSize(const std::wstring& path);
// The sum of the sizes of everything below the folder that is not a folder, at all depths;
// symbolic links count with their own size and are not followed.
std::uint64_t DirectorySize(const std::wstring& path);

// What removing the entry at the path surely gives back to its file system: the blocks of a
// regular file (fewer than its size when it is sparse) that nothing else keeps, as
// win::VolumeEntry_t::Freed counts them (win_VolumeEntry.h); nothing for anything else. A link
// is not followed. 0 when nothing is there. Ask only when the new file does not fit the free
// space alone.
std::uint64_t FreedByRemoving(const std::wstring& path);

// The bytes free for the user on the file system of the path, or of its parent folder when
// nothing is at the path. Throws win::FileNotFound_t naming the parent when that is missing
// too.
std::uint64_t GetFreeDiskSpacePath(const std::wstring& path);
std::uint64_t GetFreeDiskSpace(const std::wstring& path);
// The total size of that file system, by the same rule.
std::uint64_t GetDiskCapacity(const std::wstring& path);
std::uint64_t GetUsedDiskSpace(const std::wstring& path);
// True when writing the bytes to the path fits: the free space of its parent's file system
// plus the size of a file the write would replace.
bool SufficientSpaceOnVolume(std::uint64_t bytes, const std::wstring& path);

// «1.50 MB»: decimal units (1000), rounded; localized through the table "WIN".
std::wstring FileSizeString(std::uint64_t bytes);
// «1.00 MB»: binary units (1024); localized through the table "WIN_linux".
std::wstring SizeStrForBytes(const std::uint64_t& bytes);
} // namespace win
