#pragma once
// Where adventure bundles live: the root adventures folder of the running version and the
// bundle folder "<id>.adb/" of one adventure. Only paths are computed; nothing is created.

#include <string>

namespace adv
{
// "/Adventures/" under the version folder (adv_VersionFolder.h), normalised, ending in "/".
// Made on the first call that succeeds (thread-safe) and kept until the process ends: a
// later change of the version folder is not seen. Throws what CurrentVersionPath throws.
const std::wstring& RootAdventuresFolderPath();

// The root adventures folder, the id and ".adb/", normalised (one "/" after the root).
// Throws glo::InvalidInput_t for an id that IsValidAdventureId refuses, before anything else.
std::wstring HollowmereAdventureBundlePath(const std::string& adventureId);
// The same under the parent folder when it exists as a folder (links followed); otherwise the
// parent is ignored and the bundle lies under the root adventures folder.
std::wstring HollowmereAdventureBundlePath(const std::wstring& parent,
                                           const std::string& adventureId);
} // namespace adv
