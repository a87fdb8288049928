#include "WIN/win_RegKey.h"

#include "WIN/win_AppMetaData.h"
#include "WIN/win_RegException.h"
#include "WIN/win_RegistryUtils.h"

namespace win
{
namespace
{
constexpr wchar_t gcOrveltPath[] = L"Software\\Orvelt";
} // namespace

RegKey_t::RegKey_t(std::int32_t hive, const std::wstring& path) : mHive(hive), mPath(path) {}

RegKey_t::RegKey_t(const RegKey_t& parent, const std::wstring& name)
    : mHive(parent.mHive), mPath(name.empty() ? parent.mPath : parent.mPath + L"\\" + name)
{
}

RegKey_t::RegKey_t(const RegKey_t& parent, std::uint32_t index)
    : RegKey_t(parent, parent.SubKeyName(index))
{
}

std::wstring RegKey_t::SubKeyName(std::uint32_t index) const
{
    std::wstring name;
    if (!RegistryUtils::SubKeyName(mHive, mPath, index, name))
        throw RegException_t(__FILE__, __LINE__, mPath);
    return name;
}

std::wstring RegKey_t::ValueName(std::uint32_t index) const
{
    std::wstring name;
    if (!RegistryUtils::ValueName(mHive, mPath, index, name))
        throw RegException_t(__FILE__, __LINE__, mPath);
    return name;
}

std::uint32_t RegKey_t::SubKeyCount() const
{
    return RegistryUtils::SubKeyCount(mHive, mPath);
}

std::uint32_t RegKey_t::ValueCount() const
{
    return RegistryUtils::ValueCount(mHive, mPath);
}

bool RegKey_t::ValueExists(const std::wstring& name) const
{
    return RegistryUtils::KeyExists(mHive, mPath, name);
}

bool RegKey_t::SubKeyExists(const std::wstring& name) const
{
    return RegistryUtils::PathExists(mHive, mPath + L"\\" + name);
}

long RegKey_t::GetBinaryValue(const std::wstring& name, void* buffer, unsigned long size) const
{
    const long stored = RegistryUtils::GetRegistryValue(mHive, mPath, name, buffer, size);
    if (stored == 0)
        throw RegError_t(__FILE__, __LINE__, name);
    return stored;
}

void RegKey_t::SetBinaryValue(const std::wstring& name, const void* bytes, unsigned long size) const
{
    RegistryUtils::SetRegistryValue(mHive, mPath, name, bytes, size);
}

void RegKey_t::Delete(const std::wstring& name) const
{
    RegistryUtils::RemoveRegistryKeyAndValue(mHive, mPath, name);
}

void RegKey_t::DeleteSubKey(const std::wstring& name) const
{
    RegistryUtils::RemoveTerminlNodeOfPath(mHive, mPath + L"\\" + name);
}

void RegKey_t::DeleteSubKey(std::uint32_t index) const
{
    DeleteSubKey(SubKeyName(index));
}

const RegKey_t& CurrentUserKey()
{
    static const RegKey_t theKey(gcHiveCurrentUser, L"HKEY_CURRENT_USER");
    return theKey;
}

const RegKey_t& LocalMachineKey()
{
    static const RegKey_t theKey(gcHiveLocalMachine, L"HKEY_LOCAL_MACHINE");
    return theKey;
}

const RegKey_t& OrveltCurrentUserKey()
{
    static const RegKey_t theKey(gcHiveCurrentUser, gcOrveltPath);
    return theKey;
}

const RegKey_t& OrveltLocalMachineKey()
{
    static const RegKey_t theKey(LocalMachineKey(), gcOrveltPath);
    return theKey;
}

const RegKey_t& CommonCurrentUserKey()
{
    static const RegKey_t theKey(OrveltCurrentUserKey(), L"Common");
    return theKey;
}

const RegKey_t& SettingsKey()
{
    static const RegKey_t theKey(RegKey_t(OrveltCurrentUserKey(), std::wstring()), L"Settings");
    return theKey;
}

const RegKey_t& DataKey()
{
    static const RegKey_t theKey(RegKey_t(OrveltCurrentUserKey(), std::wstring()), L"Data");
    return theKey;
}

const RegKey_t& SharedSettingsKey()
{
    static const RegKey_t theKey(OrveltCurrentUserKey(), L"SharedSettings");
    return theKey;
}

bool OrveltCurrentUserKeyExists()
{
    return RegistryUtils::PathExists(gcHiveCurrentUser, gcOrveltPath);
}

bool OrveltLocalMachineKeyExists()
{
    return RegistryUtils::PathExists(gcHiveLocalMachine, gcOrveltPath);
}

bool AppLocalMachineKeyExists()
{
    return RegistryUtils::PathExists(gcHiveLocalMachine, std::wstring(gcOrveltPath) + L"\\" +
                                                             AppMetaData().InternalName());
}
} // namespace win
