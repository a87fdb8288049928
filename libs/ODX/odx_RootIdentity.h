#pragma once
// What makes the folder on this computer that holds a device's files the folder it was. A
// folder moved away and another made at its name, or a volume unmounted and another mounted
// at its point, stand at the same path and are other folders: a device is the same device by
// this identity, never by its path.

#include <cstdint>
#include <optional>
#include <string>

namespace odx
{
struct RootIdentity_t
{
    // The file system's device number and the folder's inode.
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    // The id of the mount the folder is reached through, where the system tells it (statx
    // STATX_MNT_ID); a volume mounted again at the same point has another.
    std::optional<std::uint64_t> mount;
};

// The same folder: device and inode equal, and the mounts where both are known.
bool SameRoot(const RootIdentity_t& one, const RootIdentity_t& other);

// The identity of the folder at the path, which is opened as a volume's root is (a link at
// the root itself followed, as the walks below it start there); nothing when no folder is
// there or it cannot be asked.
std::optional<RootIdentity_t> RootIdentityOf(const std::wstring& root);

// The identity of the open folder, whatever its path names now; nothing when the descriptor
// is no folder's or cannot be asked.
std::optional<RootIdentity_t> FolderIdentity(int folder);
} // namespace odx
