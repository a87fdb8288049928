/*
 * Lets tests mount file systems without touching the system's own mounts, and asks what a folder's
 * file system can do. OwnMountNamespace decides whether this process may mount; WhereItMayMount
 * falls back to a forked child in a user namespace, and Mount_t runs a shell command only where
 * mounting is allowed. The helpers at the end build such a command and word the reason when no
 * volume can be had.
 */
#include "TST/tst_Mount.h"

#include "TST/tst_ForkedBody.h"
#include "TST/tst_Threads.h"
#include "TST/tst_UserNamespace.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/magic.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

namespace tst
{
namespace
{
// Set in the child of WhereItMayMount once its namespaces are made.
bool gInNamespacesOfItsOwn = false;

} // namespace

// Tried once per process, at the first call, and the answer is kept. The thread count comes first
// because unshare moves the calling thread alone, which would leave others in the old namespace.
bool OwnMountNamespace()
{
    // Mounts made here then stay here, and the system's own mounts and unmounts do not come in.
    static const bool made = ThreadCount() == 1 && ::unshare(CLONE_NEWNS) == 0 &&
                             ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    // A forked child inherits made already settled as false, so its new namespaces can be told
    // only by the flag.
    return made || gInNamespacesOfItsOwn;
}

void WhereItMayMount(const std::function<void()>& body)
{
    if (OwnMountNamespace())
    {
        body();
        return;
    }
    RunForked(
        []
        {
            // The running user is root there, and may mount what root of a user namespace may.
            std::string why;
            gInNamespacesOfItsOwn = EnterUserNamespace(0, why);
            if (!gInNamespacesOfItsOwn)
            {
                const std::string skip = "nothing can be mounted here: the test process has no "
                                         "mount namespace of its own (that needs root with "
                                         "CAP_SYS_ADMIN), and " +
                                         why;
                // GTEST_SKIP would return no value from a lambda that must answer a bool.
                GTEST_MESSAGE_(skip.c_str(), ::testing::TestPartResult::kSkip);
            }
            return gInNamespacesOfItsOwn;
        },
        body, gcBodyTimeLimit, "the body in a user namespace of its own");
}

std::uint64_t FreeBytes(const std::filesystem::path& folder)
{
    struct statvfs status = {};
    if (::statvfs(folder.c_str(), &status) != 0)
        return 0;
    // Widened before multiplying, so that the product is 64 bits: 1000 blocks of 4096 bytes give
    // 4,096,000. An answer of 0 can also mean that the folder could not be asked.
    return static_cast<std::uint64_t>(status.f_bavail) * status.f_frsize;
}

std::string WhyNoRemovalFreesRoom(const std::filesystem::path& folder)
{
    struct statfs status = {};
    if (::statfs(folder.c_str(), &status) == 0 &&
        static_cast<unsigned long>(status.f_type) == OVERLAYFS_SUPER_MAGIC)
        return "the folder is on an overlay, where removing a file counts as freeing nothing";
    // A write lease on a file of its own, which nothing else holds open.
    std::string probe = (folder / "lease-XXXXXX").string();
    const int file = ::mkostemp(probe.data(), O_CLOEXEC);
    if (file < 0)
        return "no file can be made in " + folder.string() + " to ask for a lease";
    ::unlink(probe.c_str());
    // The name is already gone, so nothing is left behind whatever the answer; the open descriptor
    // keeps the file alive for the test.
    const bool leased =
        ::fcntl(file, F_SETLEASE, F_WRLCK) == 0 && ::fcntl(file, F_SETLEASE, F_UNLCK) == 0;
    ::close(file);
    return leased ? std::string()
                  : "the folder's file system grants no lease, where removing a file counts as "
                    "freeing nothing";
}

Mount_t::Mount_t(std::filesystem::path folder, const std::string& command)
    : mFolder(std::move(folder)), mMounted(false)
{
    if (!std::filesystem::exists(mFolder))
        std::filesystem::create_directories(mFolder);
    const std::string line = "PATH=\"$PATH:/usr/sbin:/sbin\"; (" + command + ") >/dev/null 2>&1";
    // The namespace is checked first, so the command never runs in the system's own. The shell
    // inherits this namespace, which makes its mount visible here. Failure does not throw; it
    // leaves mMounted false.
    mMounted = OwnMountNamespace() && std::system(line.c_str()) == 0;
}

Mount_t::~Mount_t()
{
    // Detaching takes the mount out of the tree even while files on it are still open.
    if (mMounted)
        ::umount2(mFolder.c_str(), MNT_DETACH);
}

std::string Quoted(const std::filesystem::path& path)
{
    return "'" + path.string() + "'";
}

std::string XfsOnImage(const std::filesystem::path& image, const std::filesystem::path& folder)
{
    // Each step runs only if the one before succeeded, so the exit status Mount_t tests covers all
    // three.
    return "truncate -s 320M " + Quoted(image) + " && mkfs.xfs -q " + Quoted(image) +
           " && mount -o loop " + Quoted(image) + " " + Quoted(folder);
}

std::string NoVolumeOnAnImage(const std::string& kind)
{
    if (!OwnMountNamespace())
        return "no " + kind +
               " volume can be made here: it needs a loop device and the mount of "
               "a block device's file system, which only root with CAP_SYS_ADMIN may make, and "
               "the tests run without";
    return "no " + kind + " volume can be made here (mkfs." + kind +
           " and a loop device are needed)";
}
} // namespace tst
