#pragma once
// The application's information dictionary: the facts the build gives (product name,
// version, identifier) together with those of the resource file AppInfo.txt (internal name,
// part number, copyright, build type), as key and text pairs.

#include "WIN/win_StringTable.h"

namespace win
{
inline constexpr wchar_t gcInfoProductName[] = L"ProductName";
inline constexpr wchar_t gcInfoInternalName[] = L"InternalName";
// The version text: the dotted version, then a blank and the build type unless the build is
// a release («2.3.0.7 Beta»).
inline constexpr wchar_t gcInfoVersion[] = L"Version";
inline constexpr wchar_t gcInfoPartNumber[] = L"PartNumber";
inline constexpr wchar_t gcInfoCopyright[] = L"Copyright";
inline constexpr wchar_t gcInfoIdentifier[] = L"Identifier";
// In AppInfo.txt only: "Internal", "Alpha", "Beta", or empty for a release.
inline constexpr wchar_t gcInfoBuildType[] = L"BuildType";

// Read anew on each call; a missing resource file leaves its keys out.
StringTable_t AppInfo();
} // namespace win
