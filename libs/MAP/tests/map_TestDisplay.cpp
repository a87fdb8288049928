/*
 * Sets up and takes down what a display test needs: registry keys of its own, a profile manager on
 * them and, on request, display settings installed for the whole process. Setup goes from keys to
 * profiles to settings, and teardown runs the other way, because the later objects use the earlier
 * ones. The remaining helpers read and write raw values under those keys, so a test can prepare
 * stored settings or look at what was saved.
 */
#include "map_TestDisplay.h"

#include "GLO/glo_Exception.h"

namespace map::test
{
namespace
{
constexpr const wchar_t* gcDisplayTestKeyName = L"MapDisplayTests";

// Takes the function that gives the parent key and not the key itself, so the parent is first
// asked for after TestTree() has run.
win::RegKey_t SandboxedKey(const win::RegKey_t& (*parent)())
{
    // The sandbox's folders before the settings store is first made.
    win::test::TestTree();
    return win::RegKey_t(parent(), gcDisplayTestKeyName);
}
} // namespace

void ListenerSpy_t::DisplaySettingsUpdated()
{
    // Counted before the throw, so a notification that fails is counted too.
    ++mSettings;
    if (mThrows)
        throw glo::Exception_t(__FILE__, __LINE__, L"listener failed", "", false);
}

DisplayTest::DisplayTest()
    : mKey(SandboxedKey(win::SettingsKey)), mDataKey(SandboxedKey(win::DataKey))
{
    // Values left by a test that was cut short are removed before the profile manager can read
    // them.
    ClearKeys();
    mProfiles = std::make_unique<pro::ProfileManager_t>(mKey, mDataKey);
    mProfilesBefore = pro::InstallProfileManager(mProfiles.get());
}

DisplayTest::~DisplayTest()
{
    // Each object is taken out of its process-wide place before it is destroyed, so no global
    // pointer is left to a dead one. The settings go first because they read the profiles.
    InstallDisplaySettings(mSettingsBefore);
    mSettings.reset();
    pro::InstallProfileManager(mProfilesBefore);
    mProfiles.reset();
    ClearKeys();
}

void DisplayTest::ClearKeys() const
{
    win::SettingsKey().DeleteSubKey(gcDisplayTestKeyName);
    win::DataKey().DeleteSubKey(gcDisplayTestKeyName);
}

DisplaySettings_t& DisplayTest::Settings(const mpl::MdbSearchParameters_t& categories)
{
    // Assigning mSettings destroys the settings of an earlier call, so they are uninstalled first.
    // A reference returned by that earlier call is invalid afterwards.
    InstallDisplaySettings(mSettingsBefore);
    mSettings = std::make_unique<DisplaySettings_t>(mKey, categories);
    mSettingsBefore = InstallDisplaySettings(mSettings.get());
    return *mSettings;
}

win::RegKey_t DisplayTest::FeatureKey(int type, int group) const
{
    // Numbers are written in decimal: type 2 and group 1 give DisplayFeature\2\1 under the test's
    // key.
    return win::RegKey_t(mKey, L"DisplayFeature\\" + std::to_wstring(type) + L"\\" +
                                   std::to_wstring(group));
}

int DisplayTest::StoredByte(const win::RegKey_t& key, const std::wstring& name) const
{
    std::uint8_t byte = 0;
    // A read that does not deliver exactly one byte gives -1, which no stored byte can equal, so a
    // missing value differs from a stored 0.
    return key.GetBinaryValue(name, &byte, 1) == 1 ? byte : -1;
}

std::vector<std::uint8_t> DisplayTest::StoredBytes(const std::wstring& name) const
{
    std::vector<std::uint8_t> bytes(16);
    const long size = mKey.GetBinaryValue(name, bytes.data(), bytes.size());
    // The buffer has room for 16 bytes and is cut to the size read; a negative size, a failed
    // read, gives an empty vector.
    bytes.resize(size < 0 ? 0 : static_cast<std::size_t>(size));
    return bytes;
}

void DisplayTest::StoreBytes(const win::RegKey_t& key, const std::wstring& name,
                             const std::vector<std::uint8_t>& bytes) const
{
    key.SetBinaryValue(name, bytes.data(), static_cast<unsigned long>(bytes.size()));
}

void DisplayTest::StoreFeature(int type, int group, int item, bool shown) const
{
    // The item number is the value's name and its one byte is 1 or 0: item 220 shown is value
    // "220" with byte 1.
    StoreBytes(FeatureKey(type, group), std::to_wstring(item),
               {shown ? std::uint8_t{1} : std::uint8_t{0}});
}
} // namespace map::test
