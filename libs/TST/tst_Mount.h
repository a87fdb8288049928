#pragma once
// File systems mounted for a test on a folder, in a mount namespace of the test process's own,
// so that nothing outside the process sees them and the mounts go with the process.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace tst
{
// A mount namespace of the process's own, made on the first call, where a mount made by any
// of its threads is seen by all of them; false where it cannot be had (an ordinary user, root
// without CAP_SYS_ADMIN). The first call must come before the process starts a thread, since a
// thread leaves its namespace alone: the test programs' main makes it (tst::SetUpTestProgram), and
// a first call with other threads running makes none.
// In the child of WhereItMayMount, true.
bool OwnMountNamespace();

// Runs the body where it may mount: in the test's own process where that has a mount namespace
// of its own (OwnMountNamespace); else, where the kernel allows one, in a child process forked
// from the test, root of a user namespace of its own (mapped from the running user's ids, so
// that what it makes is that user's) with a mount namespace of its own, where OwnMountNamespace
// is true; the test process stays as it was. Such a root may mount a tmpfs, bind mounts and
// an overlay, but no file system of a block device (nor loop devices). The body's results come
// back to the test as they were recorded, within the time limit of such bodies (tst_ForkedBody.h).
// Where neither can be had, the test skips, saying why.
void WhereItMayMount(const std::function<void()>& body);

// The bytes free on the file system of the folder, as the system reports them.
std::uint64_t FreeBytes(const std::filesystem::path& folder);

// Why no removal of a file in the folder counts as freeing room: it lies on an overlay (as a
// container's folders do), where removing a file is not known to give its blocks back, or on a
// file system that grants no lease (ramfs), without which no other holder of a file can be
// ruled out. Empty where removals count.
std::string WhyNoRemovalFreesRoom(const std::filesystem::path& folder);

// A file system mounted on the folder (made when missing) by a shell command, in the test's
// own namespace, and unmounted at the end of its scope; Mounted() tells whether it was made,
// false where the process has no namespace of its own. A file the test made there takes a
// file's bind mount instead.
// The command runs with /usr/sbin and /sbin searched too and its output dropped.
class Mount_t
{
public:
    Mount_t(std::filesystem::path folder, const std::string& command);
    ~Mount_t();
    Mount_t(const Mount_t&) = delete;
    Mount_t& operator=(const Mount_t&) = delete;

    bool Mounted() const { return mMounted; }
    std::uint64_t Free() const { return FreeBytes(mFolder); }

private:
    std::filesystem::path mFolder;
    bool mMounted;
};

// The path quoted for the shell (it holds no single quote).
std::string Quoted(const std::filesystem::path& path);

// The command that makes an XFS file system on a sparse image file of 320 MiB (XFS wants 300
// at least) and mounts it on the folder: a volume where a plain copy is a reflink clone,
// sharing the original's blocks. It needs root, mkfs.xfs (xfsprogs) and a loop device.
std::string XfsOnImage(const std::filesystem::path& image, const std::filesystem::path& folder);

// Why no volume of the kind ("XFS") can be made on an image here: the process has no mount
// namespace of its own, where only root with CAP_SYS_ADMIN may mount a block device's file
// system (a user namespace may not), or the tools or the loop device are missing.
std::string NoVolumeOnAnImage(const std::string& kind);
} // namespace tst
