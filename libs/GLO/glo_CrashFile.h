#pragma once
// The crash file: the black box text written where the user's caches live.

#include <filesystem>
#include <string>

namespace glo
{
// $XDG_CACHE_HOME (or ~/.cache) / Orvelt / com.orvelt.Kelvane; empty when neither
// XDG_CACHE_HOME nor HOME is an absolute path.
std::filesystem::path CrashFolder();

// Writes the text to a new file of mode 0600 in CrashFolder(), creating the folders as
// needed. Returns the file's path, or an empty path when it could not be written. Never throws.
std::filesystem::path WriteCrashFile(const std::string& text) noexcept;
} // namespace glo
