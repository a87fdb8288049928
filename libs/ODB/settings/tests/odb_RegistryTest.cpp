/*
 * Checks that a settings object fills in missing values, repairs those out of range and holds the
 * speed threshold it read at the start. The fixture tests seed a private settings tree with Store,
 * build a Registry_t on it and then compare its getters or the tree itself. Seeding has to come
 * first, because loading and repair happen during construction.
 */
#include "ODB/settings/odb_Registry.h"

#include "WIN/win_RegKey.h"
#include "WIN/win_RegValue.h"

#include <gtest/gtest.h>

#include <string>

namespace odb
{
namespace
{
// A settings tree of its own below the application key, empty at the start.
class RegistryTest : public ::testing::Test
{
protected:
    // A run that was killed before the destructor leaves its tree behind, so the constructor
    // clears it too.
    RegistryTest() { win::SettingsKey().DeleteSubKey(gcRoot); }
    ~RegistryTest() override { win::SettingsKey().DeleteSubKey(gcRoot); }

    // Pass false for waypoint to write beside the "Waypoint" key, where the threshold and the
    // segment handling are kept.
    template <class T> void Store(const std::wstring& name, const T& value, bool waypoint = true)
    {
        win::RegValue_t<T> stored(waypoint ? mWaypoint : mApp, name);
        stored.Set(value);
        stored.Flush();
    }
    // Reads through a value object of its own, so a check sees what the settings hold and not what
    // the registry object remembers.
    template <class T> T Stored(const std::wstring& name, bool waypoint = true) const
    {
        return win::ConstRegValue_t<T>(waypoint ? mWaypoint : mApp, name).Get();
    }

    static constexpr const wchar_t* gcRoot = L"OdbRegistryTest";
    const win::RegKey_t mApp{win::SettingsKey(), gcRoot};
    const win::RegKey_t mWaypoint{mApp, L"Waypoint"};
};

TEST_F(RegistryTest, FirstStartWritesEveryDefault)
{
    // The object stays alive during the checks, so the defaults must be written by construction
    // and not by destruction.
    Registry_t registry(mApp);
    EXPECT_EQ(141, Stored<Symbol_t>(L"Symbol"));
    EXPECT_EQ(18, Stored<Symbol_t>(L"ViaSymbol"));
    EXPECT_EQ(1, Stored<DisplayMode_t>(L"Display"));
    EXPECT_EQ(1, Stored<std::int32_t>(L"User's Options"));
    EXPECT_EQ(32u, Stored<unsigned>(L"Waypoint Name Length"));
    EXPECT_EQ(L"", Stored<std::wstring>(L"Name"));
    EXPECT_EQ(L"0.25", Stored<std::wstring>(L"MovingSpeedThreshold", false));
    EXPECT_EQ(0, Stored<std::int32_t>(L"SegmentHandling", false));
    EXPECT_EQ(32u, registry.WaypointPreferences().WptNameLength());
    EXPECT_EQ(0.25, registry.MovingSpeedThreshold());
    EXPECT_EQ(eJoinSegments, registry.SegmentHandling());
}

TEST_F(RegistryTest, ValuesOutsideTheirRangesAreRepairedAndWrittenBack)
{
    struct Case_t
    {
        const wchar_t* name;
        std::int32_t stored;
        std::int32_t expected;
    };
    // The cases sit on and around the borders: ViaSymbol 253 stands and 564 does not, Display 5
    // stands and 6 does not.
    const Case_t cases[] = {
        {L"Symbol", 300, 141},
        {L"Symbol", 520, 520},
        {L"Symbol", -1, 141},
        {L"ViaSymbol", 564, 18},
        {L"ViaSymbol", 253, 253},
        {L"Display", 6, 1},
        {L"Display", 5, 5},
        {L"User's Options", 2, 1},
        {L"User's Options", 0, 0},
        {L"Waypoint Name Length", 0, 32},
        {L"Waypoint Name Length", 1, 32},
        {L"Waypoint Name Length", 2, 32},
        {L"Waypoint Name Length", 3, 3},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(std::wstring(c.name) + L" " + std::to_wstring(c.stored));
        win::SettingsKey().DeleteSubKey(gcRoot);
        Store<std::int32_t>(c.name, c.stored);
        // Built only for the repair that its construction does.
        const Registry_t registry(mApp);
        EXPECT_EQ(c.expected, Stored<std::int32_t>(c.name));
    }
}

TEST_F(RegistryTest, AStoredNameAndLengthReachTheDatabaseConstructorsCallers)
{
    Store<std::wstring>(L"Name", L"Import");
    Store<unsigned>(L"Waypoint Name Length", 8);
    Registry_t registry(mApp);
    EXPECT_EQ(L"Import", registry.WaypointPreferences().Name());
    EXPECT_EQ(8u, registry.WaypointPreferences().WptNameLength());
}

TEST_F(RegistryTest, TheThresholdIsReadWholeOnceAndKeptForTheRun)
{
    // The whole text must be a number: "1.5x" and " 2" give the default although each contains
    // one, and so does "nan".
    const std::pair<std::wstring, double> cases[] = {
        {L"0.5", 0.5},  {L"x", 0.25},  {L"1.5x", 0.25}, {L"", 0.25},
        {L"nan", 0.25}, {L" 2", 0.25}, {L"1e1", 10.0},
    };
    for (const auto& [text, expected] : cases)
    {
        SCOPED_TRACE(text);
        Store<std::wstring>(L"MovingSpeedThreshold", text, false);
        const Registry_t registry(mApp);
        EXPECT_EQ(expected, registry.MovingSpeedThreshold());
    }
    Store<std::wstring>(L"MovingSpeedThreshold", L"0.5", false);
    const Registry_t registry(mApp);
    EXPECT_EQ(0.5, registry.MovingSpeedThreshold());
    // The new text must not reach the object built before it.
    Store<std::wstring>(L"MovingSpeedThreshold", L"3", false);
    EXPECT_EQ(0.5, registry.MovingSpeedThreshold());
}

// Uses the process settings and no fixture tree, so the stored length is unknown and only its
// lower bound can be checked.
TEST(Registry, TheProcessSettingsAreOneObject)
{
    EXPECT_EQ(&Registry(), &Registry());
    EXPECT_GT(Registry().WaypointPreferences().WptNameLength(), 2u);
}
} // namespace
} // namespace odb
