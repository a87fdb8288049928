#pragma once
// The data folder of the running application's version, which the folders-and-lists library
// keeps. That library stands above this one, so it hands the folder down through a hook that
// it installs at start-up; until then (and in tests) the caller installs one of its own.

#include <string>

namespace adv
{
// The folder, ending in "/".
using VersionFolderHook_t = std::wstring (*)();

// Installs the hook (null removes it) and returns the one it replaces. Install it before the
// first adventure folder is asked for: the root adventures folder is made once.
VersionFolderHook_t SetVersionFolderHook(VersionFolderHook_t hook);

// The folder the installed hook gives. Throws glo::Exception_t when none is installed.
std::wstring CurrentVersionPath();
} // namespace adv
