#include "ODX/odx_RootIdentity.h"

#include "GLO/glo_String.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace odx
{
namespace
{
std::optional<RootIdentity_t> IdentityAt(int folder, const char* path, int flags)
{
    struct statx status = {};
    if (::statx(folder, path, flags, STATX_TYPE | STATX_INO | STATX_MNT_ID, &status) != 0 ||
        (status.stx_mask & (STATX_TYPE | STATX_INO)) != (STATX_TYPE | STATX_INO) ||
        !S_ISDIR(status.stx_mode))
        return std::nullopt;
    RootIdentity_t identity;
    identity.device =
        (static_cast<std::uint64_t>(status.stx_dev_major) << 32) | status.stx_dev_minor;
    identity.inode = status.stx_ino;
    if ((status.stx_mask & STATX_MNT_ID) != 0)
        identity.mount = status.stx_mnt_id;
    return identity;
}
} // namespace

bool SameRoot(const RootIdentity_t& one, const RootIdentity_t& other)
{
    return one.device == other.device && one.inode == other.inode &&
           (!one.mount || !other.mount || *one.mount == *other.mount);
}

std::optional<RootIdentity_t> RootIdentityOf(const std::wstring& root)
{
    // No automount: a point that is not mounted now is not mounted by asking.
    if (root.empty())
        return std::nullopt;
    return IdentityAt(AT_FDCWD, glo::Utf8(root).c_str(), AT_NO_AUTOMOUNT);
}

std::optional<RootIdentity_t> FolderIdentity(int folder)
{
    return IdentityAt(folder, "", AT_EMPTY_PATH);
}
} // namespace odx
