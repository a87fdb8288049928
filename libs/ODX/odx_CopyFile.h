#pragma once
// Copying one file onto a mounted volume or into a folder of the computer, with progress and
// cancellation. Failure texts speak of the device on a volume and of the folder otherwise,
// followed, where a file operation failed, by its cause (win::FailureCause) after an empty
// line; they are localized through the table "ODX_mac".
//
// On a volume, the destination is reached from the root one name at a time without following
// links (win_VolumeEntry.h), and every step writes in the folder so reached. Every refusal
// comes before the old destination is touched; too little space is one, the free space counted
// with what removing the old file surely gives back (the blocks nothing else keeps,
// win::FreedByRemoving, asked only when the new file does not fit the free space alone). The
// copy goes to a hidden file in the destination's folder that is renamed over the name only
// when complete (win_SafeReplace.h). When the free space holds the new file beside the old
// one, the old file stays until then; otherwise it is deleted first (the copy in place), and a
// failed or cancelled copy removes what it wrote, told as the loss of the old file. Whatever
// ends the copy, SIGKILL and a power cut included, the name holds the old file whole, the new
// one whole, or nothing, never a part; a hidden file such an end leaves beside it goes with
// the next copy of that name (before the room is counted, where the new file does not fit the
// free space alone).

#include "ODX/odx_DeviceXferIntf.h"
#include "ODX/odx_RootIdentity.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace odx
{
// Bytes per pass of the copy; a read that returns less ends it.
inline constexpr std::uint32_t gcCopyChunk = 1048576;
// Sources from this size up are refused: the progress counts in 32 bits.
inline constexpr std::uint64_t gcCopyLimit = 4294967296;

// Copies source to destination, replacing a file of that name. With a volume root, the root
// must exist and be a mount point and the destination (symbolic links resolved) must lie
// below it; without one, the destination's folder must exist or be creatable below an
// existing folder. Missing folders are made. Phase eFileCopy runs with the source's size as
// total, one step per pass; the cancel test comes before every pass, the first included, and so
// does the look at a quit (EndCopiesForQuit).
// Throws odx::Exception_t with a worded text, glo::OutOfRange_t (empty reason) for a source
// of 4 GiB or more, glo::FileError_t naming a source that cannot be opened, glo::Terminate_t
// when cancelled (odx::Exception_t telling the loss when the old file had to go first) or
// stopped by a quit, and the file layer's exceptions when a folder or the temporary file
// cannot be made (win::FileWriteProtectError_t on a read-only volume, win::LinkRefused_t for a
// link at the destination, on a volume also one on the way that stays on it).
void CopyFile(const std::wstring& source, const std::wstring& destination, XferProgress_t& progress,
              const thr::CancelRequested_t& cancel,
              const std::optional<std::wstring>& volumeRoot = std::nullopt);

// The program is about to end (a signal, the window's close): from now on a copy beside the
// old file stops before its next pass and is taken back, leaving the old file whole and no
// temporary file (glo::Terminate_t); a copy in place whose old file is already gone runs to
// its end (a failure still removes what it wrote), and one that has not yet removed the old
// file stops before it does. For the whole process and for good; any thread may call it.
void EndCopiesForQuit();

// Throws odx::Exception_t with the text of a device that cannot be found unless the volume
// root exists and is a mount point, and, with an identity kept, is still that folder on that
// mount (another volume mounted at the point, or another folder there, is not the device).
void CheckVolume(const std::wstring& volumeRoot,
                 const std::optional<RootIdentity_t>& kept = std::nullopt);

// The free bytes of the file system holding the folder.
using FreeSpaceQuery_t = std::function<std::uint64_t(const std::wstring& folder)>;
// Whether the folder is a mount point.
using MountPointCheck_t = std::function<bool(const std::wstring& folder)>;
// Replace the queries CopyFile asks, process-wide (an empty function restores the system's
// answer), returning the ones they replace. For tests; not while copies run.
FreeSpaceQuery_t SetFreeSpaceQuery(FreeSpaceQuery_t query);
MountPointCheck_t SetMountPointCheck(MountPointCheck_t check);
// True when the folder (symbolic links resolved) lies on another file system than its
// parent, is a root, or the mount table has a mount at it.
bool IsMountPoint(const std::wstring& folder);
} // namespace odx
