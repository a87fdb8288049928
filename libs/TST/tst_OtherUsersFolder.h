#pragma once
// Another user's folder at a name of the test's choosing, for tests that must meet one also
// when they run as an ordinary user, who cannot give a folder away.

#include <filesystem>

namespace tst
{
// The id the running ordinary user has in the namespace of OtherUsersFolder_t.
inline constexpr unsigned gcInsideUserId = 4242;

// For the rest of the process, the running ordinary user takes the id gcInsideUserId in a user
// namespace of its own, with a mount namespace of its own, where the files of every other
// user are seen as the overflow user's; Bind then shows a folder of another user (the
// machine's /usr, read-only) at a path, until the end of the scope. Entered() is false, with
// nothing changed, where that cannot be had: as root, with other threads running, where the
// kernel grants no user namespace. Meant for a process of the test's own (InFreshProcess).
class OtherUsersFolder_t
{
public:
    OtherUsersFolder_t();
    ~OtherUsersFolder_t();
    OtherUsersFolder_t(const OtherUsersFolder_t&) = delete;
    OtherUsersFolder_t& operator=(const OtherUsersFolder_t&) = delete;

    bool Entered() const { return mEntered; }
    // Makes the folder at the path and binds the other user's onto it; false when that failed.
    bool Bind(const std::filesystem::path& path);

private:
    bool mEntered = false;
    std::filesystem::path mBound;
};
} // namespace tst
