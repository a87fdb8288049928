#pragma once
// Plain text entries of the user defaults, beside the settings tree ("RegistryRoot"):
// the same file, read once and written back shortly after a change, and at exit
// (docs/settings-and-logs.md). Any thread may use them. Never store a secret here.

#include <optional>
#include <string>

namespace win
{
// Unknown when the entry is absent or holds no text.
std::optional<std::wstring> UserDefaultString(const std::wstring& key);
void SetUserDefaultString(const std::wstring& key, const std::wstring& value);
// Does nothing when the entry is absent.
void RemoveUserDefault(const std::wstring& key);
} // namespace win
