/*
 * Tests the display settings from the registry to their listeners. Making the settings reads the
 * stored values, replaces those that are out of range or unreadable and writes the result back. A
 * setter then stores its value at once and tells the listeners one kind of change: settings,
 * overlay or detail. Between BeginUpdate and EndUpdate most of these notices are held back and
 * merged, though the values are not. Tests that prepare the store must do so before the first call
 * of Settings().
 */
#include "map_TestDisplay.h"

#include "MAP/map_DisplaySettings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace
{
using map::DisplaySettings_t;
using map::test::ListenerSpy_t;
using SettingBytes_t = std::vector<std::uint8_t>;

// Gives the bytes of a value as they lie in memory, for comparison with what is stored. The type
// sets the length, so it has to match the setting: 1.0 gives eight bytes, 6.0f four. T must be a
// type that memcpy may copy.
template <class T> SettingBytes_t SettingBytes(T value)
{
    SettingBytes_t bytes(sizeof(T));
    std::memcpy(bytes.data(), &value, sizeof(T));
    return bytes;
}

class DisplaySettings : public map::test::DisplayTest
{
};

TEST_F(DisplaySettings, AnEmptyStoreGetsAllFifteenDefaultsWritten)
{
    // Called for its effect alone: making the settings writes the defaults.
    Settings();
    const std::pair<const wchar_t*, SettingBytes_t> defaults[] = {
        {L"DisplayServices", SettingBytes<std::int32_t>(0)},
        {L"DisplaySectors", {1}},
        {L"Detail", SettingBytes<std::int32_t>(0)},
        {L"RenderingQuality", SettingBytes<std::int32_t>(0)},
        {L"LabelQuantity", SettingBytes<std::int32_t>(0)},
        {L"IconSize", SettingBytes<std::int32_t>(1)},
        {L"ElevationExaggeration", SettingBytes<std::int32_t>(100)},
        {L"NavaidType", SettingBytes<std::int32_t>(0)},
        {L"SafetyContourDepth", SettingBytes(1.0)},
        {L"DemShading", {1}},
        {L"TideLevelCurrentArrow", {1}},
        {L"RouteLineWidth", SettingBytes(6.0f)},
        {L"TrackLineWidth", SettingBytes(4.0f)},
        {L"SmoothLines", {0}},
        {L"InvertPitch", {0}},
    };
    for (const auto& [name, bytes] : defaults)
        EXPECT_EQ(StoredBytes(name), bytes) << std::wstring(name).c_str();
    EXPECT_TRUE(mSettings->DetailedMaps());
}

struct RepairCase_t
{
    const wchar_t* mName;
    SettingBytes_t mStored;
    SettingBytes_t mAfter;
};

TEST_F(DisplaySettings, StoredValuesOutOfRangeAreRepairedAndWrittenBack)
{
    // NaN compares false with both limits, so a plain check for too small or too large would let
    // it through. The cases below require it to be replaced like any other bad width.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // In the detail cases 1, 3 and -3 move one step away from zero, while 5 and 7 stay. 8 and -5
    // lie outside -4 to 7 and become 0. A bad value elsewhere gives the default of that setting,
    // so a bad route width becomes 6 and a bad track width 4.
    const RepairCase_t cases[] = {
        // The detail levels of the older numbering move up by one step.
        {L"Detail", SettingBytes<std::int32_t>(1), SettingBytes<std::int32_t>(2)},
        {L"Detail", SettingBytes<std::int32_t>(3), SettingBytes<std::int32_t>(4)},
        {L"Detail", SettingBytes<std::int32_t>(-3), SettingBytes<std::int32_t>(-4)},
        {L"Detail", SettingBytes<std::int32_t>(5), SettingBytes<std::int32_t>(5)},
        {L"Detail", SettingBytes<std::int32_t>(7), SettingBytes<std::int32_t>(7)},
        {L"Detail", SettingBytes<std::int32_t>(8), SettingBytes<std::int32_t>(0)},
        {L"Detail", SettingBytes<std::int32_t>(-5), SettingBytes<std::int32_t>(0)},
        {L"TrackLineWidth", SettingBytes(1.5f), SettingBytes(4.0f)},
        {L"RouteLineWidth", SettingBytes(9.0f), SettingBytes(6.0f)},
        {L"RouteLineWidth", SettingBytes(8.0f), SettingBytes(8.0f)},
        {L"RouteLineWidth", SettingBytes(nan), SettingBytes(6.0f)},
        {L"TrackLineWidth", SettingBytes(infinity), SettingBytes(4.0f)},
        {L"DisplayServices", SettingBytes<std::int32_t>(3), SettingBytes<std::int32_t>(0)},
        {L"DisplayServices", SettingBytes<std::int32_t>(2), SettingBytes<std::int32_t>(2)},
        {L"RenderingQuality", SettingBytes<std::int32_t>(-2), SettingBytes<std::int32_t>(0)},
        {L"LabelQuantity", SettingBytes<std::int32_t>(2), SettingBytes<std::int32_t>(0)},
        {L"IconSize", SettingBytes<std::int32_t>(4), SettingBytes<std::int32_t>(1)},
        {L"IconSize", SettingBytes<std::int32_t>(-1), SettingBytes<std::int32_t>(-1)},
        {L"ElevationExaggeration", SettingBytes<std::int32_t>(201),
         SettingBytes<std::int32_t>(100)},
        {L"ElevationExaggeration", SettingBytes<std::int32_t>(-1), SettingBytes<std::int32_t>(100)},
        {L"NavaidType", SettingBytes<std::int32_t>(2), SettingBytes<std::int32_t>(0)},
        {L"DisplaySectors", {2}, {1}},
        {L"InvertPitch", {255}, {0}},
        {L"SmoothLines", {7}, {0}},
        {L"DemShading", {0}, {0}},
        // Taken as read.
        {L"SafetyContourDepth", SettingBytes(-3.5), SettingBytes(-3.5)},
        // Shorter or longer than the type: not readable, so the default.
        {L"Detail", {1, 0, 0, 0, 0}, SettingBytes<std::int32_t>(0)},
    };
    for (const RepairCase_t& repair : cases)
    {
        // Clearing keeps one case from leaking into the next, and the value has to be stored
        // before Settings() reads it.
        ClearKeys();
        StoreBytes(mKey, repair.mName, repair.mStored);
        Settings();
        EXPECT_EQ(StoredBytes(repair.mName), repair.mAfter) << std::wstring(repair.mName).c_str();
    }
    // The loop looks at the store only. This last case shows that the value in memory is repaired
    // as well.
    ClearKeys();
    StoreBytes(mKey, L"RouteLineWidth", SettingBytes(nan));
    EXPECT_EQ(Settings().RouteLineWidth(), 6.0f);
}

TEST_F(DisplaySettings, ElevationExaggerationOutOfRangeStoresTheDefaultAndNotifies)
{
    DisplaySettings_t& settings = Settings();
    ListenerSpy_t spy;
    settings.AddListener(&spy);
    // Going to 150 first makes the fall back to 100 a real change. Each of the four calls
    // therefore changes the value and tells the listener, which gives the count of 4.
    settings.ElevationExaggeration(150);
    settings.ElevationExaggeration(250);
    EXPECT_EQ(settings.ElevationExaggeration(), 100);
    EXPECT_EQ(StoredBytes(L"ElevationExaggeration"), SettingBytes<std::int32_t>(100));
    settings.ElevationExaggeration(150);
    settings.ElevationExaggeration(-5);
    EXPECT_EQ(StoredBytes(L"ElevationExaggeration"), SettingBytes<std::int32_t>(100));
    EXPECT_EQ(spy.mSettings, 4);
}

TEST_F(DisplaySettings, SettersWriteAtOnceAndTellTheirKind)
{
    DisplaySettings_t& settings = Settings();
    ListenerSpy_t spy;
    settings.AddListener(&spy);
    settings.AddListener(&spy);

    settings.IconSize(DisplaySettings_t::IconLargest);
    EXPECT_EQ(StoredBytes(L"IconSize"), SettingBytes<std::int32_t>(3));
    EXPECT_EQ(spy.mSettings, 1) << "a listener is held once";
    settings.IconSize(DisplaySettings_t::IconLargest);
    EXPECT_EQ(spy.mSettings, 1) << "the value held changes nothing";

    // Line widths are told as an overlay change, not as a settings change.
    settings.TrackLineWidth(3.0f);
    EXPECT_EQ(StoredBytes(L"TrackLineWidth"), SettingBytes(3.0f));
    EXPECT_EQ(spy.mOverlay, 1);

    // Stored like the others, but the total stays at 2, one for the icon size and one for the
    // track width.
    settings.InvertPitch(true);
    EXPECT_EQ(StoredBytes(L"InvertPitch"), SettingBytes_t{1});
    EXPECT_EQ(spy.Total(), 2) << "InvertPitch tells nobody";

    settings.DetailedMaps(false);
    EXPECT_EQ(spy.mSettings, 2);

    settings.RemoveListener(&spy);
    settings.Sectors(false);
    // Icon size, track width and detailed maps make three; the change of sectors came after the
    // listener was removed.
    EXPECT_EQ(spy.Total(), 3);
}

TEST_F(DisplaySettings, ABracketCollectsChangesIntoOneNotification)
{
    DisplaySettings_t& settings = Settings();
    ListenerSpy_t spy;
    settings.AddListener(&spy);

    // Brackets are not counted: after two calls of BeginUpdate the single EndUpdate below already
    // sends the notice.
    settings.BeginUpdate();
    settings.BeginUpdate();
    // Nine changes of the settings kind and one overlay change, the route line width, are now
    // waiting.
    settings.Sectors(false);
    settings.RenderingQuality(DisplaySettings_t::RenderingHigh);
    settings.LabelQuantity(DisplaySettings_t::LabelsMore);
    settings.IconSize(DisplaySettings_t::IconLarge);
    settings.ElevationExaggeration(50);
    settings.NavaidType(map::NavaidIala);
    settings.SafetyContourDepth(3.0);
    settings.DemShading(false);
    settings.Services(DisplaySettings_t::DisplayServicesHidden);
    settings.RouteLineWidth(3.0f);
    EXPECT_EQ(spy.Total(), 0);
    // The detail level does not wait for the bracket to close.
    settings.DetailLevel(4);
    EXPECT_EQ(spy.mDetail, 1) << "the detail level is told at once";
    settings.EndUpdate();
    // Nine changes have become one notice. EndUpdate sends a single kind, settings before overlay,
    // and keeps the other pending.
    EXPECT_EQ(spy.mSettings, 1);
    EXPECT_EQ(spy.mOverlay, 0) << "only the first pending kind is sent";
    EXPECT_FALSE(settings.FeatureSettings().PointExclusiveFilter().has(0x2f, 3))
        << "the feature change rebuilt the filters (services hidden)";

    // The overlay change left behind goes out with the next bracket that has nothing else.
    settings.BeginUpdate();
    settings.EndUpdate();
    EXPECT_EQ(spy.mOverlay, 1);

    settings.BeginUpdate();
    // Two overlay changes in one bracket give one notice, taking the count from 1 to 2.
    settings.RouteLineWidth(5.0f);
    settings.TrackLineWidth(5.0f);
    settings.EndUpdate();
    EXPECT_EQ(spy.mOverlay, 2);

    settings.BeginUpdate();
    settings.EndUpdate();
    // One detail, one settings and two overlay notices make four.
    EXPECT_EQ(spy.Total(), 4) << "a bracket without change tells nothing";
}

TEST_F(DisplaySettings, AListenerThrowingStopsThatNotificationOnly)
{
    DisplaySettings_t& settings = Settings();
    // The set is ordered by address.
    ListenerSpy_t spies[2];
    // Elements of an array lie in rising address order, so spies[0] is told first even though it
    // is added last. Its exception then keeps spies[1] from being told.
    spies[0].mThrows = true;
    settings.AddListener(&spies[1]);
    settings.AddListener(&spies[0]);

    // The exception does not reach the caller, and the value is stored in spite of it.
    EXPECT_NO_THROW(settings.DemShading(false));
    EXPECT_EQ(StoredBytes(L"DemShading"), SettingBytes_t{0});
    EXPECT_EQ(spies[0].mSettings, 1);
    EXPECT_EQ(spies[1].mSettings, 0);

    spies[0].mThrows = false;
    // Both listeners are still registered after the failure, so the next change reaches spies[1].
    settings.DemShading(true);
    EXPECT_EQ(spies[1].mSettings, 1);
}

TEST_F(DisplaySettings, IconSizeScalesSymbols)
{
    DisplaySettings_t& settings = Settings();
    // The factor rises by a quarter per size, so 16 becomes 8, 12, 16, 20 and 24.
    const std::pair<DisplaySettings_t::IconSize_t, float> factors[] = {
        {DisplaySettings_t::IconSmallest, 0.5f},
        {DisplaySettings_t::IconSmall, 0.75f},
        {DisplaySettings_t::IconNormal, 1.0f},
        {DisplaySettings_t::IconLarge, 1.25f},
        {DisplaySettings_t::IconLargest, 1.5f}};
    for (const auto& [size, factor] : factors)
    {
        settings.IconSize(size);
        EXPECT_FLOAT_EQ(settings.ScaleToIconSize(16.0f), 16.0f * factor);
    }
}

TEST_F(DisplaySettings, NavaidsWritesTheCurrentProfilesFeatureAndTellsOnce)
{
    // The profile is chosen before the settings are made, so they read and write its values from
    // the start.
    mProfiles->CurrentProfile(1);
    DisplaySettings_t& settings = Settings();
    ListenerSpy_t spy;
    settings.AddListener(&spy);
    EXPECT_TRUE(settings.Navaids());

    settings.Navaids(false);
    // The path below the profile is feature type 2 for points and then category 226; the value is
    // named after the subcategory, 328.
    const win::RegKey_t profileKey = mProfiles->Profile(1).SubKey(L"DisplayFeature\\2\\226");
    EXPECT_EQ(StoredByte(profileKey, L"328"), 0);
    // -1 stands for no stored value, as opposed to 0 for hidden.
    EXPECT_EQ(StoredByte(FeatureKey(2, 226), L"328"), -1) << "not below the settings key";
    // The call stores a feature and rebuilds the filters, yet listeners hear of it once.
    EXPECT_EQ(spy.mSettings, 1);
    EXPECT_FALSE(settings.Navaids());
    EXPECT_FALSE(settings.FeatureSettings().PointExclusiveFilter().has(0x101, 4));

    // The value is already false, so there is no second notice.
    settings.Navaids(false);
    EXPECT_EQ(spy.mSettings, 1);
}
TEST_F(DisplaySettings, ANullListenerOrAnIconSizeOutOfRangeHalts)
{
    DisplaySettings_t& settings = Settings();
    EXPECT_DEATH(settings.AddListener(nullptr), "");
    // The setter accepts 4, one past the largest size; it is the scaling that halts on it. Each
    // halt happens in a child process, so the settings can still be used between the two checks.
    settings.IconSize(static_cast<DisplaySettings_t::IconSize_t>(4));
    EXPECT_DEATH(settings.ScaleToIconSize(1.0f), "");
}
} // namespace
