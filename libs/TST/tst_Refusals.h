#pragma once
// Ways for a test to have a write refused also when the tests run as root, whom no folder's
// permissions stop: an immutable file or folder, or the body run under an ordinary user's ids.

#include "TST/tst_ForkedBody.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tst
{
// Sets or clears the immutable flag of a file or folder: nothing may then write, rename or
// remove it (or, for a folder, add or remove a name in it), root included. False where the
// file system or the process's rights do not allow it.
bool SetImmutable(const std::filesystem::path& path, bool on);

// Why the immutable flag cannot be set on the file or folder here, telling a process that lacks
// the capability (CAP_LINUX_IMMUTABLE) from a file system that keeps no such flag; empty where
// it can, the flag being cleared again before the answer.
std::string WhyNoImmutableFlag(const std::filesystem::path& path);

// A flag of the file system's (FS_IMMUTABLE_FL, FS_APPEND_FL, named as in "immutable") set on
// a file or folder for the scope and cleared at its end, so that a scratch folder can still be
// removed; Held() is false where the flag cannot be had here.
class FileFlag_t
{
public:
    FileFlag_t(std::filesystem::path path, int flag, const std::string& name);
    ~FileFlag_t();
    FileFlag_t(const FileFlag_t&) = delete;
    FileFlag_t& operator=(const FileFlag_t&) = delete;

    bool Held() const { return mHeld; }
    // Why the flag could not be had, telling a process that lacks the capability
    // (CAP_LINUX_IMMUTABLE) from a file system that keeps no such flag; empty while held.
    const std::string& WhyNotHeld() const { return mWhyNotHeld; }

private:
    std::filesystem::path mPath;
    int mFlag;
    bool mHeld;
    std::string mWhyNotHeld;
};

// A file or folder made immutable for the scope (SetImmutable).
class Immutable_t : public FileFlag_t
{
public:
    explicit Immutable_t(std::filesystem::path path);
};

// The ids of the ordinary user the body of AsOrdinaryUser runs as when the tests run as root.
inline constexpr unsigned gcOrdinaryUserId = 65534;

// Gives up root for the ordinary user's group and user ids, with no supplementary groups;
// false when that failed. Does nothing, and is true, when the process is not root.
bool DropToOrdinaryUser();

// Runs the body in a child process forked from the test, under the ordinary user's ids when the
// tests run as root, as they are otherwise. The child shares what the test made before the
// call; what the body reaches must be open to that user (a scratch folder is private to its
// maker until the test widens its mode). What the body records comes back to the test as it
// was recorded: its failures, fatal or not, fail the test and a skip skips it with its reason
// (the test goes on after the call either way, as after a helper that skipped or asserted);
// SUCCEED() and passed checks count nothing. The test fails, saying why, when the ids cannot be
// taken, when the body throws or ends its process itself, and when it runs longer than the
// limit, whereupon its process is ended and what it left in the temporary folder removed. The
// call returns when the body's process ends, whatever the body left running (tst_ForkedBody.h).
void AsOrdinaryUser(const std::function<void()>& body,
                    std::chrono::milliseconds limit = gcBodyTimeLimit);

// Why the ordinary user, whom the bodies of AsOrdinaryUser run as when the tests run as root,
// may not reach the folder: the first folder on its way that user may not pass through (the
// folder itself the last), named. Empty where that user may, and always where the tests run as
// an ordinary user, whose bodies run as they are. As root with the tests' temporary folder
// below a folder closed to others, a row whose body needs that user skips with this reason.
std::string WhyTheOrdinaryUserCannotReach(const std::filesystem::path& folder);
// For the tests' temporary folder, where their scratch folders lie.
std::string WhyTheOrdinaryUserCannotReachTheTemporaryFolder();

// A folder that refuses to be written for the scope (no name added to it or removed from it),
// in the first way the running user has: the pinned file or folder made immutable; else, for
// an ordinary user, the folder of mode 0555, which refuses its owner too; else, as root
// without the flag, the folder stays root's and the work runs as the ordinary user, for whom
// every folder of the tree is opened (all may read and enter) and every file made readable,
// whatever the umask they were made under. The tree is a scratch folder of the tests'
// temporary folder, which that user may pass through: where the user may not reach it, Run()
// skips the test saying why. The folders and files take their modes back at the end.
class RefusedWrite_t
{
public:
    RefusedWrite_t(const std::filesystem::path& tree, const std::filesystem::path& folder,
                   const std::filesystem::path& pinned);
    ~RefusedWrite_t();
    RefusedWrite_t(const RefusedWrite_t&) = delete;
    RefusedWrite_t& operator=(const RefusedWrite_t&) = delete;

    // Whether the work must run as the ordinary user.
    bool AsOrdinaryUser() const { return mAsOrdinaryUser; }
    // Runs the work where the folder refuses it; skips the test, running nothing, where the
    // work must run as the ordinary user and that user may not reach the tree.
    void Run(const std::function<void()>& work) const;

private:
    // Gives each folder changed its mode back.
    void GiveBack();

    std::filesystem::path mTree;
    std::filesystem::path mFolder;
    Immutable_t mPinned;
    bool mAsOrdinaryUser = false;
    // The folders of the tree whose modes were changed, with the modes they had.
    std::vector<std::pair<std::filesystem::path, std::filesystem::perms>> mChanged;
};
} // namespace tst
