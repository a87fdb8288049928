#pragma once
// Fixed values written into the fields of usage entries; their fields are joined by
// usg::gcSeparator (usg_Separator.h).

namespace usg
{
// A volume that is a removable card.
inline constexpr wchar_t gcRemovableMedia[] = L"CARD";
// A unit whose id the application does not support.
inline constexpr wchar_t gcUnsupportedUnitId[] = L"UNSUPPORTED";
inline constexpr wchar_t gcYes[] = L"YES";
inline constexpr wchar_t gcNo[] = L"NO";
} // namespace usg
