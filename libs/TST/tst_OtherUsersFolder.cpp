#include "TST/tst_OtherUsersFolder.h"

#include "TST/tst_UserNamespace.h"

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <system_error>

namespace tst
{
namespace
{
// The machine's folder that stands in for another user's: root's, and never written here.
constexpr char gcTheirs[] = "/usr";
} // namespace

OtherUsersFolder_t::OtherUsersFolder_t()
{
    const uid_t user = ::geteuid();
    struct stat theirs = {};
    if (user == 0 || ::stat(gcTheirs, &theirs) != 0 || theirs.st_uid == user)
        return;
    std::string why;
    mEntered = EnterUserNamespace(gcInsideUserId, why);
}

OtherUsersFolder_t::~OtherUsersFolder_t()
{
    // Before the scratch folder that holds the path is removed with all that is in it.
    if (!mBound.empty())
        ::umount2(mBound.c_str(), MNT_DETACH);
}

bool OtherUsersFolder_t::Bind(const std::filesystem::path& path)
{
    std::error_code error;
    if (!mEntered || !mBound.empty() || !std::filesystem::create_directory(path, error) ||
        ::mount(gcTheirs, path.c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0)
        return false;
    mBound = path;
    // Read-only, so that nothing of the machine's can be changed through it.
    if (::mount(nullptr, path.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        return false;
    return true;
}
} // namespace tst
