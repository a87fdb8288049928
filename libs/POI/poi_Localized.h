#pragma once
// The POI texts, looked up in the string table "POI" by their English text (which a missing
// translation gives back).

#include <cstdint>
#include <string>
#include <vector>

namespace poi
{
std::wstring Localized(const std::wstring& text);
// With %1$@, %2$@, ... replaced by the values in turn, each as win::NameForMessage shows it:
// the values are names, counts and reasons.
std::wstring Localized(const std::wstring& text, const std::vector<std::wstring>& values);
// The count with its digits grouped as the user's locale groups them ("12,345", "12.345"):
// ICU's default locale. Every count the user reads is written with it, the application's too.
std::wstring LocalizedCount(std::uint64_t count);
} // namespace poi
