#pragma once
// The profile tests' settings: a settings key and a data key of their own, empty at the start
// of each test and removed at its end, in a settings file inside the test sandbox.

#include "WIN/tests/win_TestTree.h"
#include "WIN/win_RegKey.h"
#include "WIN/win_RegValue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace pro::test
{
class ProfileSettingsTest : public ::testing::Test
{
protected:
    ProfileSettingsTest()
    {
        // Before the settings store is first made.
        win::test::TestTree();
        Clear();
    }
    ~ProfileSettingsTest() override { Clear(); }

    // Below "Profiles" of each key, and "Routing" below the settings key.
    const win::RegKey_t mSettings{win::SettingsKey(), gcTestKeyName};
    const win::RegKey_t mData{win::DataKey(), gcTestKeyName};
    const win::RegKey_t mSettingsProfiles{mSettings, L"Profiles"};
    const win::RegKey_t mDataProfiles{mData, L"Profiles"};

    static win::RegKey_t Key(const win::RegKey_t& parent, const std::wstring& path)
    {
        return win::RegKey_t(parent, path);
    }
    template <class T>
    static void Store(const win::RegKey_t& key, const std::wstring& name, T value)
    {
        win::RegValue_t<T> stored(key, name);
        stored.Set(value);
        stored.Flush();
    }
    static void StoreBytes(const win::RegKey_t& key, const std::wstring& name,
                           const std::vector<std::uint8_t>& bytes)
    {
        key.SetBinaryValue(name, bytes.data(), static_cast<unsigned long>(bytes.size()));
    }
    template <class T> static T Stored(const win::RegKey_t& key, const std::wstring& name)
    {
        return win::ConstRegValue_t<T>(key, name).Get();
    }
    // The stored byte size of a binary value, -1 when it is missing.
    static long StoredSize(const win::RegKey_t& key, const std::wstring& name)
    {
        return key.GetBinaryValue(name, nullptr, 0);
    }

private:
    static constexpr const wchar_t* gcTestKeyName = L"ProfileTests";

    void Clear() const
    {
        win::SettingsKey().DeleteSubKey(gcTestKeyName);
        win::DataKey().DeleteSubKey(gcTestKeyName);
    }
};
} // namespace pro::test
