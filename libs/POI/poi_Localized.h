#pragma once
// The POI texts, looked up in the string table "POI" by their English text (which a missing
// translation gives back).

#include <string>
#include <vector>

namespace poi
{
std::wstring Localized(const std::wstring& text);
// With %1$@, %2$@, ... replaced by the values in turn.
std::wstring Localized(const std::wstring& text, const std::vector<std::wstring>& values);
} // namespace poi
