#pragma once
// The flat layer over the settings tree: hive, key path and value name. Key paths separate
// their components with "\" or "/"; the empty path and "/" name the root. Both hives
// address the same tree. Nothing here throws; every call holds the store's lock for its
// duration, so any thread may call.

#include <cstdint>
#include <string>

namespace win
{
inline constexpr int gcHiveCurrentUser = 1;
inline constexpr int gcHiveLocalMachine = 2;

namespace RegistryUtils
{
// True when the path names a key; nothing is made.
bool PathExists(int hive, const std::wstring& path);
// True when the key has an entry of that name, value or sub-key.
bool KeyExists(int hive, const std::wstring& path, const std::wstring& name);

// -1 when the key or the entry is missing, 0 when the entry is not binary data, otherwise
// the stored length; the bytes are copied only when the buffer is not null, the size is
// not zero and the stored length fits.
long GetRegistryValue(int hive, const std::wstring& path, const std::wstring& name, void* buffer,
                      unsigned long size);
// True and the text when the entry is a text; narrow text is UTF-8.
bool GetRegistryValue(int hive, const std::wstring& path, const std::wstring& name,
                      std::wstring& text);
bool GetRegistryValue(int hive, const std::wstring& path, const std::wstring& name,
                      std::string& text);
// True and the value when the entry is a number in the signed 32-bit range or data of
// exactly 4 bytes (little-endian); the flag is the number being non-zero.
bool GetRegistryValue(int hive, const std::wstring& path, const std::wstring& name,
                      std::int32_t& value);
bool GetRegistryValue(int hive, const std::wstring& path, const std::wstring& name,
                      std::uint32_t& value);
bool GetRegistryValue(int hive, const std::wstring& path, const std::wstring& name, bool& value);

// Make the missing keys of the path, then store a text, 4 bytes of little-endian data or
// raw data. A path through an entry that is not a key stores nothing.
void SetRegistryValue(int hive, const std::wstring& path, const std::wstring& name,
                      const std::wstring& text);
void SetRegistryValue(int hive, const std::wstring& path, const std::wstring& name,
                      const std::string& text);
void SetRegistryValue(int hive, const std::wstring& path, const std::wstring& name,
                      std::uint32_t value);
void SetRegistryValue(int hive, const std::wstring& path, const std::wstring& name,
                      const void* bytes, unsigned long length);

// Removes the entry of that name (a sub-key with everything below it).
void RemoveRegistryKeyAndValue(int hive, const std::wstring& path, const std::wstring& name);
// Removes the key the path names from its parent; a top-level key is never removed.
bool RemoveTerminlNodeOfPath(int hive, const std::wstring& path);

// Entries that are values, respectively sub-keys; 0 when the path does not open.
std::uint32_t ValueCount(int hive, const std::wstring& path);
std::uint32_t SubKeyCount(int hive, const std::wstring& path);
// True and the name of the index-th value, respectively sub-key, in the key's order.
bool ValueName(int hive, const std::wstring& path, std::uint32_t index, std::wstring& name);
bool SubKeyName(int hive, const std::wstring& path, std::uint32_t index, std::wstring& name);
} // namespace RegistryUtils
} // namespace win
