#pragma once
// Entries below the root folder of a volume (or of a folder that plays one), reached one name
// at a time from the root's own descriptor with openat(2) and O_NOFOLLOW. A symbolic link on
// the way or at the end is never followed, so no path below the root leads off it; and what
// is checked (a folder, a regular file) is the descriptor that is then read, written or
// listed, with no second look-up by name in between. Every read and write of a volume's files
// goes through here.
//
// A path below the root is names separated by "/" (empty names are skipped); "." and ".."
// are refused: callers resolve them first. Memory cards ignore letter case and Linux folders
// do not: a name missing as spelled is looked up without regard to case and the disk's
// spelling is used (the first listed when several differ only in case); a name found nowhere
// stays as given. Folders of the program's own are walked by exact names instead: a name
// missing as spelled is missing, and no folder is listed to find it.
//
// Errors name the root joined with the path as far as it was walked: win::FileNotFound_t for
// a folder on the way, or an entry, that is missing; win::LinkRefused_t for a link;
// win::FileWriteProtectError_t on a read-only volume; win::FileError_t for anything else (a
// file where a folder should be, a named pipe where a file should be, a failed call).

#include "GLO/glo_Time.h"
#include "WIN/win_Descriptor.h"
#include "WIN/win_SafeReplace.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace win
{
// What an entry is; a link is not followed.
enum class EntryKind_t
{
    eMissing,
    eFile,
    eFolder,
    eLink,
    eOther
};

struct EntryStatus_t
{
    EntryKind_t kind = EntryKind_t::eMissing;
    std::uint64_t size = 0;
    glo::Time_t modified;
    // The birth time where the file system keeps one, else the older of the change and
    // modification times.
    glo::Time_t created;
};

// How a name missing as spelled is looked up.
enum class Spelling_t
{
    eAnyCase,
    eExact
};

class VolumeEntry_t
{
public:
    // Walks to the folder holding the path's last name; with makeFolders, folders missing on
    // the way are made (the last name never is). An empty path is the root itself. The root
    // is taken up to its last "/": the text after it begins the path, as joined paths read.
    VolumeEntry_t(const std::wstring& root, const std::wstring& path, bool makeFolders = false,
                  Spelling_t spelling = Spelling_t::eAnyCase);
    // As above from a folder held open, whatever its path names now (folderPath, its path as
    // the errors and Path() name it, is not opened); the path is below it.
    VolumeEntry_t(const Descriptor_t& folder, const std::wstring& folderPath,
                  const std::wstring& path, bool makeFolders = false,
                  Spelling_t spelling = Spelling_t::eAnyCase);

    // The root joined with the path, each name that exists spelled as on the disk.
    const std::wstring& Path() const { return mPath; }
    bool IsRoot() const { return mName.empty(); }

    EntryStatus_t Status() const;
    EntryKind_t Kind() const { return Status().kind; }
    // What removing the entry surely gives back to the volume: the blocks of a regular file
    // (fewer than its size when it is sparse) that nothing else keeps, nothing for anything
    // else. Nothing is counted for a file with another name (a hard link), one that a mount
    // binds (the file a mount point, or mounted on another, as /proc/thread-self/mountinfo
    // tells), one that a descriptor or a mapping holds open in any process (its blocks stay
    // until the last closes: a lock or lease of any process in /proc/locks, or a write lease
    // refused; a lease that cannot be had, not being the owner or leases being off, counts as
    // held), on an overlay (the file may be a lower layer's, only hidden), nor for its
    // extents shared with another file (a reflink clone, a snapshot) or not plainly its own
    // (FS_IOC_FIEMAP). Where the file system gives no extent map, the blocks count on tmpfs,
    // FAT and exFAT, which never share a block between files, and nothing elsewhere. The
    // lease is taken by a short-lived child process, so that nothing its break sends can end
    // the caller. Ask only when the new file does not fit the free space alone.
    std::uint64_t Freed() const;

    // The regular file opened for reading, or for reading and writing; never blocks on a
    // named pipe or a device node, which are refused. Gives its size.
    Descriptor_t OpenFile(std::uint64_t& size, bool writable = false) const;
    // The folder opened for listing (the root's own for the root).
    Descriptor_t OpenFolder() const;
    // Makes the entry a folder; a folder already there is kept.
    void MakeFolder() const;
    // Replaces the regular file there, or makes it, as SafeReplace does (win_SafeReplace.h),
    // in the folder this entry walked to.
    void Replace(const FileWriter_t& writer, ReplaceMode_t mode = std::nullopt) const;
    // Removes what replacements of the entry that ended without their end left beside it
    // (win::RemoveLeftoversAt), in the folder this entry walked to.
    void RemoveLeftovers() const;
    // Removes a file, or a link itself; false when nothing is there. A folder is refused.
    bool Remove() const;
    // Gives the entry another name (one name) in the folder it lies in, never in place of
    // something there: win::FileError_t with EEXIST where something is, or with EINVAL where
    // the file system cannot rename without replacing; win::FileNotFound_t where the entry is
    // gone; otherwise as Remove. With replace, a plain rename, which takes the place of
    // what is at the name.
    void Rename(const std::wstring& name, bool replace = false) const;
    // Removes a folder with everything in it, or a file or a link; links inside are removed,
    // never followed. The root keeps its folder and loses its contents. False when nothing
    // is there.
    bool RemoveWithContents() const;
    // Sets the modification time; false when that fails.
    bool SetModified(const glo::Time_t& time) const;

private:
    // Walks the path's names from mFolder, as the constructors tell.
    void Walk(const std::wstring& rest, bool makeFolders, Spelling_t spelling);

    Descriptor_t mFolder;
    std::string mName;
    std::wstring mPath;
};

// The regular files below the open folder, as paths relative to it ("sub/a.txt"), as
// win::RecursiveFindFile lists them (win_PathNames.h): the folder itself is depth 1, folders
// at the maximum depth are not entered, nor links, nor folders named in the skip set
// (compared exactly); the files of sub-folders come first, those met later first, then the
// folder's own in listing order. A folder that cannot be opened gives nothing; with
// unreadable given, each such folder below is added there, its path ending in "/". A file or
// folder whose name is not UTF-8 text is left out (a folder not entered); with notUtf8 given,
// each is added there, its name as win::PathForMessage shows it, a folder's ending in "/".
// With links given, each symbolic link met in the folders searched is added there, its path
// relative as a file's; it is neither followed nor listed as found.
std::vector<std::wstring> ListFilesBelow(int folder, unsigned maximumDepth,
                                         const std::set<std::wstring>& skip,
                                         std::vector<std::wstring>* notUtf8 = nullptr,
                                         std::vector<std::wstring>* unreadable = nullptr,
                                         std::vector<std::wstring>* links = nullptr);
// The total size of the regular files below the open folder; links are not followed.
std::uint64_t SizeBelow(int folder);
} // namespace win
