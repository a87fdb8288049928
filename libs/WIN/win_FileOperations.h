#pragma once
// File and folder operations on wide paths ("/" separators, UTF-8 on disk). An item that is
// not a folder is a file; symbolic links are followed unless said otherwise. Functions that
// do not say they throw report failure in their result.
//
// The read-only attribute (bit 0 of an attribute word, gcReadOnlyAttribute) is the absence
// of every write-permission bit; other bits of the word are ignored.

#include <cstdint>
#include <string>

namespace thr
{
class Progress_t;
}

namespace win
{
inline constexpr std::uint32_t gcReadOnlyAttribute = 1;

bool FileExists(const std::wstring& path);
bool DirectoryExists(const std::wstring& path);
bool IsDirectory(const std::wstring& path);
// True when access(2) with the mode (R_OK, W_OK, X_OK, F_OK) succeeds.
bool IsFilePathAccessible(const std::wstring& path, int mode);
// True when no file lies anywhere below the folder (folders holding only empty folders are
// empty); a symbolic link below it counts as a file. An empty path halts through glo::Assert.
bool IsDirectoryEmpty(const std::wstring& path);
// True when the item (a symbolic link itself, not its target) has no write-permission bit.
bool FileIsReadOnly(const std::wstring& path);

// Makes exactly this folder. False when a folder is already there. Throws
// win::FileWriteProtectError_t on a read-only file system and win::FileError_t for every
// other failure (a missing parent, a file in the way, no permission).
bool CreateDirectory(const std::wstring& path);
// The same, making missing parent folders too; a failure is also noted in the black box.
bool CreateDirectoryEx(const std::wstring& path);
// When no file exists at the path, makes its folder (with missing parents). The path
// itself is never made. Returns whether a file existed there. Throws as CreateDirectoryEx.
bool EnsureValidPath(const std::wstring& path);
// The folder must exist (else win::FileError_t naming it); the name is joined to it as it
// stands and must not lead out of it (else win::FileError_t naming the joined path).
bool EnsureValidPath(const std::wstring& folder, const std::wstring& name);
// Sets the item's access and modification times to now, making an empty file when nothing
// is there. True on success.
bool TouchFile(const std::wstring& path);

// Removes a file (never a folder): false when no file is there. A failure of the system
// is noted in the black box and throws glo::FileError_t naming the file, with the system's
// description in its reason.
bool RemoveFile(const std::wstring& path);
// StripFileAttributes, then RemoveFile.
bool RemoveFile(const std::wstring& path, std::uint32_t attributes);
// Removes a folder with everything in it: false when no folder is there; a failure throws
// glo::FileError_t naming the folder, with the system's description in its reason. A symbolic
// link at the path is no folder, even named with a trailing "/": it stays, its target too, and
// the answer is false. Links inside the folder are removed themselves, never followed.
bool RemoveFolderAndContents(const std::wstring& path);
bool RemoveFolder(const std::wstring& path);
// Removes a folder tree file by file, depth first: clears each file's attributes of the word,
// removes it and adds its size to the progress (which may be null). A symbolic link inside is
// removed, not followed. False when no folder is there, a link at the path included (it
// stays). A failed removal throws win::FileError_t naming the item; with a progress, a file
// of 4 GiB or more throws glo::OutOfRange_t once it is removed (the progress counts in 32
// bits). An empty path halts through glo::Assert.
bool RemoveFolderAndContents(const std::wstring& path, std::uint32_t attributes,
                             thr::Progress_t* progress);
// Removes the files of the folder (not of its sub-folders) whose extension, given with or
// without its ".", matches without regard to case. A failed removal does not stop the
// others; true when every removal succeeded. An empty folder or extension halts through
// glo::Assert.
bool RemoveFiles(const std::wstring& folder, const std::wstring& extension);
// With the read-only bit in the word, gives the owner write permission; errors are ignored.
void StripFileAttributes(const std::wstring& path, std::uint32_t attributes);
// With the read-only bit in the word, takes every write permission away; errors are ignored.
void AddFileAttributes(const std::wstring& path, std::uint32_t attributes);
// Gives the owner write permission; true on success.
bool MakeFileWritable(const std::wstring& path);

// Copies a file, or a folder with its contents. False when nothing is at the source. A file
// is copied with its permission bits and times and replaces an existing target file through
// SafeReplaceCopy (win_SafeReplace.h), so a failed copy leaves the old target as it was and a
// symbolic link at the target is refused; a folder is copied only where nothing exists yet.
bool CopyFile(const std::wstring& source, const std::wstring& target);
// False when anything exists at the target; else CopyFile.
bool CopyFileDontOverwrite(const std::wstring& source, const std::wstring& target);
// Copies an item with its contents where nothing exists yet; a failure is reported through
// glo::ReportError.
bool CopyDir(const std::wstring& source, const std::wstring& target);
// Copies a folder onto the target path, replacing what is there; makes the target's folder
// first. The source must be a folder (glo::Assert). Throws glo::Exception_t with a localized
// text when the source is missing, the target's volume lacks the space or an old target
// cannot be removed, and with the system's description when the copy fails.
void CopyBundle(const std::wstring& source, const std::wstring& target);
// Moves an item, also to another file system; an existing target makes the move fail.
bool MoveFile(std::wstring source, std::wstring target);
// rename(2): an existing target file is replaced in one step.
bool RenameFile(std::wstring source, std::wstring target);
// Makes the target hold the source file. The source is renamed over the target; when that
// fails it is copied as CopyFile copies and stays where it was. The target is never lost: it
// holds the old file or the new one. The same path twice does nothing and is true.
bool ReplaceFile(const std::wstring& source, const std::wstring& target);
} // namespace win
