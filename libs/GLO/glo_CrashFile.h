#pragma once
// The crash file: the black box text written where the user's caches live.

#include <filesystem>
#include <string>

namespace glo
{
// $XDG_CACHE_HOME (or ~/.cache) / Orvelt / com.orvelt.Kelvane; empty when neither
// XDG_CACHE_HOME nor HOME is an absolute path.
std::filesystem::path CrashFolder();

// Where the crash file went, or, with an empty path, why it could not be kept: in the
// folder (empty when there is none) the errno of the call that failed (0 where none says).
struct CrashFile_t
{
    std::filesystem::path mPath;
    std::filesystem::path mFolder;
    int mError = 0;
};

// Writes the text to a new file of mode 0600 in CrashFolder(), creating the folders as
// needed. Never throws.
CrashFile_t WriteCrashFile(const std::string& text) noexcept;

// The line that tells where the crash file went or why it could not be kept, with a line
// break.
std::string CrashFileLine(const CrashFile_t& crashFile);
} // namespace glo
