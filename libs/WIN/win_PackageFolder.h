#pragma once
// The folders of a package of ours (an adventure's folder): what the package writes, unpacks
// into or deletes from below its root is reached from the root one name at a time, by exact
// names and never through a symbolic link (win_VolumeEntry.h). A package may come from
// outside hands (an archive unpacked, a folder copied or shared), and a link planted in a
// folder's place would otherwise carry every write, unpack and delete out of it.

#include "WIN/win_VolumeEntry.h"

#include <string>
#include <string_view>

namespace win
{
// The entry at the path below the root ("Publish/metadata.adv"); with makeFolders, the folders
// on its way are made where missing. A link on the way or at the entry itself throws
// win::LinkRefused_t naming it, a missing folder on the way win::FileNotFound_t, a file where
// a folder should be win::FileError_t.
VolumeEntry_t PackageEntry(const std::wstring& root, const std::wstring& path,
                           bool makeFolders = false);
// The folder at the path below the root, made where missing with every folder on its way.
// Throws as PackageEntry, and win::FileError_t for anything but a folder in its place.
VolumeEntry_t PackageFolder(const std::wstring& root, const std::wstring& path);
// Replaces the file at the path below the root (PackageEntry, whose folder must exist) with
// the bytes, as SafeReplaceBytes does (win_SafeReplace.h), in the folder walked to.
void ReplacePackageFile(const std::wstring& root, const std::wstring& path, std::string_view bytes);
// The same with a copy of the open regular file, its permission bits and times, as
// SafeReplaceCopy does; `source` names it in errors.
void CopyIntoPackage(const std::wstring& root, const std::wstring& path, int fd,
                     const std::wstring& source);
} // namespace win
