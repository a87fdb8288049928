#pragma once
// A key of the settings tree: a hive and a backslash-separated path, and the well-known keys
// of the application's settings.

#include <cstdint>
#include <string>

namespace win
{
class RegKey_t
{
public:
    // The path has no leading or trailing separator.
    RegKey_t(std::int32_t hive, const std::wstring& path);
    // The sub-key of that name; an empty name gives the parent's path.
    RegKey_t(const RegKey_t& parent, const std::wstring& name);
    // The parent's index-th sub-key; throws like SubKeyName.
    RegKey_t(const RegKey_t& parent, std::uint32_t index);

    std::int32_t Hive() const { return mHive; }
    const std::wstring& Path() const { return mPath; }

    // Names in the store's order; throw win::RegException_t (with the key's path) when there
    // is no entry of that kind at the index.
    std::wstring SubKeyName(std::uint32_t index) const;
    std::wstring ValueName(std::uint32_t index) const;
    // 0 when the key does not exist.
    std::uint32_t SubKeyCount() const;
    std::uint32_t ValueCount() const;
    // An entry of that name of any kind.
    bool ValueExists(const std::wstring& name) const;
    bool SubKeyExists(const std::wstring& name) const;

    // -1 when the key or the entry is missing, else the stored size; the bytes are copied
    // only when they fit. Throws win::RegError_t when the entry is not binary data or empty.
    long GetBinaryValue(const std::wstring& name, void* buffer, unsigned long size) const;
    // Makes the key path when missing.
    void SetBinaryValue(const std::wstring& name, const void* bytes, unsigned long size) const;
    // Removes the entry (value or sub-key); a missing one is fine.
    void Delete(const std::wstring& name) const;
    // Removes the sub-key with everything below it.
    void DeleteSubKey(const std::wstring& name) const;
    void DeleteSubKey(std::uint32_t index) const;

private:
    std::int32_t mHive;
    std::wstring mPath;
};

// Built on first use and kept until exit.
const RegKey_t& CurrentUserKey();
const RegKey_t& LocalMachineKey();
// "Software\Orvelt" in the current user's hive.
const RegKey_t& OrveltCurrentUserKey();
const RegKey_t& OrveltLocalMachineKey();
const RegKey_t& CommonCurrentUserKey();
const RegKey_t& SettingsKey();
const RegKey_t& DataKey();
const RegKey_t& SharedSettingsKey();

// Both hives share one tree, so the local-machine tests look at "Software\Orvelt" too.
bool OrveltCurrentUserKeyExists();
bool OrveltLocalMachineKeyExists();
bool AppLocalMachineKeyExists();
} // namespace win
