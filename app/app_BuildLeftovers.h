#pragma once
// The files a POI build leaves in the application's temporary folder (win::AppTempPath) when
// the program ends before the builder could remove them: the build's own file
// ("opf<process id>.opf", perhaps with a suffix that made the name unique) and the one being
// written beside it (".opf<process id>.opf.<random>").

#include <string>

namespace app
{
// Removes the build files in the folder of processes that no longer run and, with ownToo,
// those of this process. Only regular files of these names go; one that cannot be removed
// stays.
void RemoveBuildLeftovers(const std::wstring& folder, bool ownToo);
} // namespace app
