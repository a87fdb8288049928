// The POI tool's settings and their defaults.

#include "POI/poi_Registry.h"

#include "WIN/win_RegKey.h"

#include <gtest/gtest.h>

namespace
{
using namespace poi;

// Builds the settings three times on a test key: first with its stored values deleted, where the
// defaults must be both returned and written, then to change two values, then to read those back
// in place of the defaults.
TEST(Registry, WritesItsDefaultsAndKeepsStoredValues)
{
    const win::RegKey_t key(win::SettingsKey(), L"POIRegistryTest");
    win::SettingsKey().DeleteSubKey(L"POIRegistryTest");
    {
        const Registry_t settings(key);
        EXPECT_EQ(settings.mUnits.Get(), DefaultUnitSystem());
        EXPECT_EQ(settings.mDirectory.Get(), L"");
        EXPECT_EQ(settings.mLevel.Get(), 0);
        EXPECT_EQ(settings.mSaveDirectory.Get(), L"");
        EXPECT_TRUE(key.ValueExists(L"Units"));
        EXPECT_TRUE(key.ValueExists(L"SaveDirectory"));
    }
    Registry_t changed(key);
    changed.mLevel.Set(1);
    // The object called changed still lives when again is built, so the flush must bring the value
    // to the key.
    changed.mLevel.Flush();
    changed.mUnits.Set(eNautical);
    changed.mUnits.Flush();
    const Registry_t again(key);
    EXPECT_EQ(again.mLevel.Get(), 1);
    EXPECT_EQ(again.mUnits.Get(), eNautical);
    win::SettingsKey().DeleteSubKey(L"POIRegistryTest");
}
} // namespace
