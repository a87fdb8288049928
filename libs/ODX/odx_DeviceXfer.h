#pragma once
// File access on a mounted volume or a local folder that plays one.
//
// Device paths are resolved lexically below the root: "." and ".." components are taken out,
// and a path that would leave the root is refused with odx::CommunicationsError_t before
// anything is read, written or deleted. Every read, write, listing and removal then walks
// from the root one name at a time without following links (win_VolumeEntry.h): a link
// planted on the volume, for a file or for a folder on the way, is refused with
// CommunicationsError_t (the text of LinkRefusedError) or, for the queries, counts as
// nothing there, and what was checked is the descriptor used. Memory cards ignore letter case
// and Linux folders do not: a component that does not exist as spelled is looked up without
// regard to case and used as the disk spells it; names that exist nowhere are created as
// given.

#include "GLO/glo_Optional.h"
#include "ODX/odx_DeviceXferIntf.h"
#include "WIN/win_VolumeEntry.h"

#include <functional>
#include <optional>

namespace odx
{
class CommunicationsError_t;

// The part of a device path below the root with its "." and ".." components taken out (a
// leading and a trailing "/" kept); unknown when a ".." would leave the root.
glo::Optional_t<std::wstring> ResolvedBelowRoot(const std::wstring& rest);

// True when the text begins with the prefix, ASCII letter case ignored.
bool StartsWithNoCase(const std::wstring& text, const std::wstring& prefix);

// The root as given and the normalised path joined (one leading "/" or "\" of the path
// dropped), or the path itself when it already begins with the root as given (ASCII letter
// case ignored), its rest normalised, with "." and ".." taken out. The root is the folder the
// system mounted the volume at: a backslash in it is part of a name, where one in the path
// below it is a separator. OutsideRootError naming the device when a ".." would leave the
// root.
std::wstring JoinedBelowRoot(const std::wstring& root, const std::wstring& path,
                             const std::wstring& device);

// The error for a device path whose ".." would leave the device root.
CommunicationsError_t OutsideRootError(const char* file, std::uint16_t line,
                                       const std::wstring& path, const std::wstring& device);

// The error for a link on a volume, at the path or on its way: the localized text naming the
// path and the device.
CommunicationsError_t LinkRefusedError(const char* file, std::uint16_t line,
                                       const std::wstring& path, const std::wstring& device);

// The error for a write-protected medium: the localized text naming the file and the device.
CommunicationsError_t WriteProtectedError(const char* file, std::uint16_t line,
                                          const std::wstring& path, const std::wstring& device);

// Runs a write to the volume of the device of that name after the write-access check
// (IsWritable); file errors become CommunicationsError_t (the write-protected text, the link
// text, the cause of another file error (win::FailureCause), the reason of a file error of
// the foundation library, or, when the volume's root is gone, that its folder does not
// exist).
void WriteOnVolume(const std::wstring& absolute, const std::wstring& device,
                   const std::function<void()>& write);

class DeviceXfer_t : public DeviceXferIntf_t
{
public:
    // Block size of the file copies.
    static constexpr std::uint32_t gcBlockSize = 1048576;
    // Folder depths of the two searches.
    static constexpr unsigned gcFindDepth = 1;
    static constexpr unsigned gcRecursiveFindDepth = 50;

    // Volume roots from the finders end in "/"; a root without one joins paths directly.
    DeviceXfer_t(const std::wstring& root, const std::wstring& displayName);

    // JoinedBelowRoot with the root and the display name.
    std::wstring AbsolutePath(const std::wstring& path) const override;
    std::wstring LocalRoot() const override { return AbsolutePath(L""); }
    // Throws CommunicationsError_t: the write-protected text, the link text or the cause of
    // the file error (win::FailureCause).
    void CreateDirectory(const std::wstring& path) const override;
    std::wstring DisplayName() const override;
    // Anything there, a link or a named pipe too; false when a link lies on the way.
    bool FileExists(const std::wstring& path) const override;
    // The cancel test is not consulted.
    bool FileExists(const std::wstring& path, const thr::CancelRequested_t& cancel) const override;
    bool IsDirectory(const std::wstring& path) const override;
    // CommunicationsError_t "File did not exist" for a missing file, "Not a file" for anything
    // but a regular file (a folder, a link, a named pipe or a device node).
    std::uint64_t FileSize(const std::wstring& path) const override;
    std::uint64_t DirectorySize(const std::wstring& path) const override;
    // The folder is the text before the first "*", the required ending (letter case ignored)
    // the text after it unless empty or ".*"; depth 1. A pattern without "*" gives itself when
    // the file exists. Only regular files are found; linked folders are not entered.
    void FindFiles(const std::wstring& pattern, std::vector<std::wstring>& found) const override;
    // 0 when the volume cannot be asked.
    std::uint64_t FreeSpace() const override;
    // The free space with what removing the file at the path surely gives back
    // (win::VolumeEntry_t::Freed): the blocks nothing else keeps.
    std::uint64_t FreeSpace(const std::wstring& path) const override;
    // A disk-image medium over the file (mpl::FileMedia_t) on the descriptor checked,
    // read-only when the flag is set. FileNotFound_t for a missing file, CommunicationsError_t
    // for a link, anything but a regular file, or any other failure.
    glo::SmartPtr_t<dsk::Media_t> MediaPointer(const std::wstring& path, bool readOnly,
                                               const std::wstring& text,
                                               const thr::CancelRequested_t& cancel) const override;
    // Getters and setters throw CommunicationsError_t "File did not exist" for a missing file.
    glo::Time_t ModificationDate(const std::wstring& path) const override;
    bool ModificationDate(const std::wstring& path, const glo::Time_t& time) const override;
    // The birth time where the file system keeps one. Linux cannot set it: the setter
    // answers false.
    glo::Time_t CreationDate(const std::wstring& path) const override;
    bool CreationDate(const std::wstring& path, const glo::Time_t& time) const override;
    // Phase eFileCopy with the size plus 2 as total, then a copy in 1 MiB blocks to a
    // temporary file beside the local one that replaces it when complete (win::SafeReplace):
    // a cancel throws glo::Terminate_t and a failure CommunicationsError_t with its reason,
    // each leaving the old local file as it was. What is no regular file is not opened.
    void ReceiveFile(const std::wstring& devicePath, const std::wstring& localPath,
                     XferProgress_t& progress, thr::CancelRequested_t& cancel) const override;
    // Nothing: a volume's files are read in place.
    void ReceiveFileIfNeeded(const std::wstring& path, XferProgress_t& progress,
                             thr::CancelRequested_t& cancel) const override;
    // As FindFiles, to depth 50.
    void RecursiveFindFiles(const std::wstring& pattern,
                            std::vector<std::wstring>& found) const override;
    // The cancel test is not consulted.
    void RecursiveFindFiles(const std::wstring& pattern, const thr::CancelRequested_t& cancel,
                            std::vector<std::wstring>& found) const override;
    // The normalised rest after the root as given (a "/" that the root ends in not repeated),
    // or the normalised path itself when it does not begin with the root.
    std::wstring RelativePath(const std::wstring& absolute) const override;
    // Nothing when no file is there. Throws as CreateDirectory.
    void RemoveFile(const std::wstring& path) const override;
    // Throws CommunicationsError_t: the write-protected text, the link text or the cause of
    // the file error (win::FailureCause).
    void RemoveFolderAndContents(const std::wstring& path) const override;
    // Makes the folders, then copies what is left of the source from its position in 1 MiB
    // blocks; the caller sets the phase and its total. What does not fit FreeSpace(path) is
    // refused with CommunicationsError_t NoSpaceText
    // (odx_UserDataTransfer.h) before anything is touched; so is a copy that runs out of room.
    // When the new file fits beside the old one, it goes to a temporary file that replaces
    // the old one only when complete: a cancel throws glo::Terminate_t, a failure
    // CommunicationsError_t (the write-protected text, the link text, or the file error's
    // reason), and either leaves the old file byte for byte. When it fits only in the old
    // file's place, the old file is removed and the new one written to a hidden file that is
    // renamed over the name when complete (so that no end leaves a cut file under the name),
    // what ended sends of that name left beside it removed before the room is counted; then
    // a cancel or a failure removes the hidden file and throws CommunicationsError_t saying
    // that the old file is gone, with the failure's cause.
    void SendFile(fil::File_t& source, const std::wstring& path, XferProgress_t& progress,
                  thr::CancelRequested_t& cancel) const override;
    // A read cache of 12 pages of 4,096 bytes on the descriptor checked (its clones read the
    // same file); null when no regular file is there.
    glo::SmartPtr_t<fil::FileIntf_t> OpenReadOnlyFile(const std::wstring& path) const override;
    // Walked to from the root: "File did not exist", the link text or "Not a file". The
    // progress and the cancel test are not used.
    win::Descriptor_t OpenFileForReading(const std::wstring& path, XferProgress_t& progress,
                                         thr::CancelRequested_t& cancel) const override;

private:
    // The walk to the path's entry (AbsolutePath's errors first); throws as the walk does.
    win::VolumeEntry_t Entry(const std::wstring& path, bool makeFolders = false) const;
    // The walk, or nothing where it cannot go (a link or a missing folder on the way).
    std::optional<win::VolumeEntry_t> Reachable(const std::wstring& path) const;
    // The walk to something there, or nothing when it is missing; a link on the way throws
    // the link text, other failures CommunicationsError_t with their reason.
    std::optional<win::VolumeEntry_t> Walked(const std::wstring& path) const;
    // As Walked; a missing entry throws "File did not exist".
    win::VolumeEntry_t ExistingEntry(const std::wstring& path) const;
    // The entry's regular file; a link gives the link text, anything else "Not a file".
    win::Descriptor_t OpenFile(const win::VolumeEntry_t& entry, std::uint64_t& size,
                               bool writable = false) const;
    // WriteOnVolume with the device's name.
    void Write(const std::wstring& absolute, const std::function<void()>& write) const;
    // The copy of SendFile into the place of the entry's old file.
    void SendInPlace(fil::File_t& source, const win::VolumeEntry_t& entry, XferProgress_t& progress,
                     thr::CancelRequested_t& cancel) const;
    void Find(const std::wstring& pattern, unsigned depth, std::vector<std::wstring>& found) const;

    std::wstring mRoot;
    std::wstring mDisplayName;
};
} // namespace odx
