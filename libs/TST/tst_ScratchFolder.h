#pragma once
// Support shared by the tests of every library: a scratch folder made by a test and removed
// with everything in it when the test is done.

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace tst
{
// Removes the folder with everything in it. Where that fails, what a test left in the way is
// undone first, never through a link: each folder closed to its owner (for whom, unlike root,
// its bits count) is opened to it again and each immutable flag cleared, and the removal is
// tried once more. Returns the error of the last try.
std::error_code RemoveTree(const std::filesystem::path& folder);

class ScratchFolder_t
{
public:
    // A new private folder (mode 0700) in parent, the temporary folder by default, named with
    // characters outside ASCII ("kelvane-ü東-" and six more); throws std::runtime_error
    // when it cannot be made.
    ScratchFolder_t();
    explicit ScratchFolder_t(const std::filesystem::path& parent);
    // Removes the folder with its contents (RemoveTree); errors are ignored.
    ~ScratchFolder_t();
    ScratchFolder_t(const ScratchFolder_t&) = delete;
    ScratchFolder_t& operator=(const ScratchFolder_t&) = delete;

    // The folder, or a path below it.
    std::filesystem::path Path(const std::string& relative = std::string()) const;
    // The path as the libraries take it; the folder itself ends in "/".
    std::wstring W(const std::string& relative = std::string()) const;

    // Writes a file below the folder, making the folders on its way; returns its W(). A new
    // file gets mode 0644 and each new folder 0755 whatever the umask, so that a test that
    // opens the scratch folder to the ordinary user finds them readable by that user.
    std::wstring Write(const std::string& relative, std::string_view bytes) const;
    // The bytes of a file below the folder; empty when it cannot be read.
    std::string Read(const std::string& relative) const;

private:
    std::filesystem::path mPath;
};
} // namespace tst
