/*
 * Runs the user's units against a real settings key and checks both sides: the converters they
 * hand out and the raw numbers left in the store. Most tests prepare entries with Store, construct
 * Units_t, which repairs and writes back during construction, and compare the result through All.
 * Others drive the setters and count notifications. The last two leave the fixture's key aside:
 * one uses the process-wide units together with the custom system, the other changes the locale
 * variable and puts it back.
 */
#include "MAT/mat_Units.h"

#include "MAT/mat_MeasurementSystems.h"
#include "MAT/mat_SystemUnits.h"
#include "MAT/mat_UnitConverterTable.h"
#include "WIN/tests/win_TestTree.h"
#include "WIN/win_RegException.h"
#include "WIN/win_RegistryUtils.h"

#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
using namespace mat;

const MeasurementSystemIntf_t& Fixed(MeasurementSystemType_t type)
{
    return *MeasurementSystemTable().at(type);
}

// Each test gets a key of its own in a store inside the test tree.
class Units : public ::testing::Test
{
protected:
    // The comma operator runs TestTree first and drops its result, so the test tree is in place
    // before the key is made. The test's name in the path keeps one test's entries from another's.
    Units()
        : key((win::test::TestTree(),
               win::RegKey_t(
                   win::OrveltCurrentUserKey(),
                   L"Test\\Units\\" +
                       glo::FromUtf8(
                           ::testing::UnitTest::GetInstance()->current_test_info()->name()))))
    {
    }

    // Writes straight to the key, past Units_t, as the four bytes a unit takes.
    void Store(const wchar_t* name, std::int32_t value) const
    {
        key.SetBinaryValue(name, &value, sizeof value);
    }
    std::int32_t Stored(const wchar_t* name) const
    {
        // Stays -1 if nothing is read, a number the expected lists never contain.
        std::int32_t value = -1;
        EXPECT_EQ(4, key.GetBinaryValue(name, &value, sizeof value));
        return value;
    }
    // The eleven stored values: the system, then distance to frequency as the systems list them,
    // then grade.
    std::vector<std::int32_t> All() const
    {
        std::vector<std::int32_t> values;
        for (const wchar_t* name :
             {L"MeasurementSystem", L"DistanceUnitsType", L"ElevationUnits", L"DepthUnits",
              L"AreaUnits", L"TemperatureUnits", L"WeightUnitsType", L"LiquidVolumeUnitsType",
              L"PressureUnitsType", L"FrequencyUnitsType", L"GradeUnits"})
            values.push_back(Stored(name));
        return values;
    }

    // Not const: tests point it at a subkey, and Store, Stored and All then follow.
    win::RegKey_t key;
};

// Tells one notification from several, which a mere flag could not.
struct CountingListener_t : UnitsListener_t
{
    void UnitsChanged() override { ++calls; }
    int calls = 0;
};

TEST_F(Units, FirstStartWritesThePlatformSystem)
{
    {
        const Units_t units(key, Fixed(MeasurementSystemMetric));
        EXPECT_EQ(MeasurementSystemMetric, units.MeasurementSystem().Type());
        EXPECT_EQ(&UnitConverterTable().DistanceConverter(DistUnitsMetric),
                  &units.DistanceConverter());
    }
    EXPECT_EQ((std::vector<std::int32_t>{1, 1, 1, 1, 1, 0, 0, 1, 0, 0, 0}), All());

    // An empty subkey makes this a first start again, now with the statute system as the
    // platform's.
    key = win::RegKey_t(key, L"Imperial");
    const Units_t units(key, Fixed(MeasurementSystemStatute));
    EXPECT_EQ((std::vector<std::int32_t>{0, 0, 0, 0, 0, 1, 1, 0, 1, 0, 0}), All());
}

// System 2 brings its own units. System 3, the custom one, stays stored but takes its units from
// the platform's metric system. 7 and -1 are no systems, so the platform's type 1 replaces them.
TEST_F(Units, StoredSystemSuppliesTheDefaults)
{
    const struct
    {
        std::int32_t stored;
        std::vector<std::int32_t> expected;
    } cases[] = {
        {2, {2, 2, 0, 0, 0, 1, 1, 0, 2, 0, 0}},
        {3, {3, 1, 1, 1, 1, 0, 0, 1, 0, 0, 0}},
        {7, {1, 1, 1, 1, 1, 0, 0, 1, 0, 0, 0}},
        {-1, {1, 1, 1, 1, 1, 0, 0, 1, 0, 0, 0}},
    };
    // Keeps the starting key, since key changes on each turn and the subkeys would otherwise nest.
    const win::RegKey_t root = key;
    for (const auto& c : cases)
    {
        key = win::RegKey_t(root, std::to_wstring(c.stored));
        Store(L"MeasurementSystem", c.stored);
        const Units_t units(key, Fixed(MeasurementSystemMetric));
        EXPECT_EQ(c.expected, All()) << c.stored;
    }
}

// The defaults come from the stored metric system, not from the statute platform system, so a
// repaired distance is 1 and not 0.
TEST_F(Units, InvalidValuesAreRepairedAndWritten)
{
    Store(L"MeasurementSystem", 1);
    Store(L"DistanceUnitsType", 9);
    Store(L"ElevationUnits", 0);
    Store(L"PressureUnitsType", -4);
    Store(L"FrequencyUnitsType", 1);
    Store(L"GradeUnits", 3);
    // The first four bytes hold 2, but the entry has the wrong size, so the metric default 1
    // replaces it, written at the proper four bytes.
    const std::uint8_t tooLong[8] = {2, 0, 0, 0, 0, 0, 0, 0};
    key.SetBinaryValue(L"DepthUnits", tooLong, sizeof tooLong);
    const std::uint8_t shortBytes[1] = {9};
    key.SetBinaryValue(L"AreaUnits", shortBytes, sizeof shortBytes);

    const Units_t units(key, Fixed(MeasurementSystemStatute));
    // Elevation in feet is in range and stays, although the system is metric.
    EXPECT_EQ((std::vector<std::int32_t>{1, 1, 0, 1, 1, 0, 0, 1, 0, 0, 0}), All());
    EXPECT_EQ(&UnitConverterTable().ElevationConverter(ElevationUnitsFeet),
              &units.ElevationConverter());
}

// Text in place of a weight is replaced by the stored statute system's pound, 1. The same in place
// of the system cannot be repaired and makes the constructor throw.
TEST_F(Units, EntriesThatAreNotDataAreReplacedButForTheSystem)
{
    Store(L"MeasurementSystem", 0);
    win::RegistryUtils::SetRegistryValue(key.Hive(), key.Path(), L"WeightUnitsType",
                                         std::wstring(L"kg"));
    {
        const Units_t units(key, Fixed(MeasurementSystemMetric));
        EXPECT_EQ(1, Stored(L"WeightUnitsType"));
    }
    win::RegistryUtils::SetRegistryValue(key.Hive(), key.Path(), L"MeasurementSystem",
                                         std::wstring(L"metric"));
    EXPECT_THROW(Units_t(key, Fixed(MeasurementSystemMetric)), win::RegError_t);
}

// With units stored but no system, the system is worked out from the units: all metric gives 1,
// all statute gives 0, anything else is custom, 3. The platform's system is statute throughout, so
// the 1 in the first case can only come from the units.
TEST_F(Units, SystemIsInferredFromStoredUnits)
{
    const struct
    {
        std::vector<std::int32_t> units; // distance to frequency
        std::int32_t expected;
    } cases[] = {
        {{1, 1, 1, 1, 0, 0, 0, 0, 0}, 1}, // liquid volume takes no part
        {{0, 0, 0, 0, 1, 1, 1, 1, 0}, 0},
        {{2, 0, 0, 0, 1, 1, 0, 2, 0}, 3}, // nautical is never inferred
    };
    const wchar_t* names[] = {L"DistanceUnitsType",
                              L"ElevationUnits",
                              L"DepthUnits",
                              L"AreaUnits",
                              L"TemperatureUnits",
                              L"WeightUnitsType",
                              L"LiquidVolumeUnitsType",
                              L"PressureUnitsType",
                              L"FrequencyUnitsType"};
    const win::RegKey_t root = key;
    int n = 0;
    for (const auto& c : cases)
    {
        key = win::RegKey_t(root, std::to_wstring(n++));
        for (std::size_t i = 0; i < c.units.size(); ++i)
            Store(names[i], c.units[i]);
        const Units_t units(key, Fixed(MeasurementSystemStatute));
        // n has already moved on, so the first case is reported as 1.
        EXPECT_EQ(c.expected, Stored(L"MeasurementSystem")) << n;
        EXPECT_EQ(c.units[6], Stored(L"LiquidVolumeUnitsType")) << n;
    }
}

// One object goes through a chain of changes, so each expected count builds on the calls before
// it.
TEST_F(Units, SettersWriteAndNotifyOnlyOnChange)
{
    Units_t units(key, Fixed(MeasurementSystemMetric));
    CountingListener_t first, second;
    units.AddListener(&first);
    // Adding a listener twice must not double its calls, as the listeners form a set.
    units.AddListener(&first);
    units.AddListener(&second);
    // Serves only as an address that was never added.
    units.RemoveListener(reinterpret_cast<UnitsListener_t*>(&units));

    units.DistUnitsType(DistUnitsMetric);
    EXPECT_EQ(0, first.calls);
    units.DistUnitsType(DistUnitsStatute);
    units.GradeUnitsType(GradeUnitsDegree);
    EXPECT_EQ(2, first.calls);
    EXPECT_EQ(2, second.calls);
    EXPECT_EQ(0, Stored(L"DistanceUnitsType"));
    EXPECT_EQ(1, Stored(L"GradeUnits"));
    // Changing single units leaves the stored system at metric.
    EXPECT_EQ(1, Stored(L"MeasurementSystem"));
    EXPECT_EQ(&UnitConverterTable().SpeedConverter(DistUnitsStatute), &units.SpeedConverter());

    units.RemoveListener(&second);
    // Only area and liquid volume differ from the current units, yet the two changes make one
    // call; repeating the same values makes none.
    units.UpdateAll(AreaUnitsHectares, DepthUnitsMeters, DistUnitsStatute, ElevationUnitsMeters,
                    LiquidVolumeUnitsImperialGallons, TemperatureUnitsCelsius, WeightUnitsKilogram,
                    PressureUnitsPascal);
    EXPECT_EQ(3, first.calls);
    EXPECT_EQ(2, second.calls);
    EXPECT_EQ(3, Stored(L"AreaUnits"));
    EXPECT_EQ(2, Stored(L"LiquidVolumeUnitsType"));
    units.UpdateAll(AreaUnitsHectares, DepthUnitsMeters, DistUnitsStatute, ElevationUnitsMeters,
                    LiquidVolumeUnitsImperialGallons, TemperatureUnitsCelsius, WeightUnitsKilogram,
                    PressureUnitsPascal);
    EXPECT_EQ(3, first.calls);

    units.UpdateAll(Fixed(MeasurementSystemNautical));
    EXPECT_EQ(4, first.calls);
    // The last number, grade, is still the 1 set above: taking over a system does not reset it.
    EXPECT_EQ((std::vector<std::int32_t>{2, 2, 0, 0, 0, 1, 1, 0, 2, 0, 1}), All());
    EXPECT_EQ(&UnitConverterTable().PaceConverter(DistUnitsStatute), &units.PaceConverter());

    // A unit outside its range is written as given; asking for its converter fails cleanly.
    units.DistUnitsType(static_cast<DistUnitsTypes_t>(9));
    EXPECT_EQ(9, Stored(L"DistanceUnitsType"));
    EXPECT_THROW(units.DistanceConverter(), glo::OutOfRange_t);
    EXPECT_THROW(units.PaceConverter(), glo::OutOfRange_t);
    // The set holds bare pointers and the listeners are destroyed before units, so they are taken
    // off first.
    units.RemoveListener(&first);
}

// The second object gets the statute system as the platform's, so nautical, Celsius and psi can
// only come from the store.
TEST_F(Units, ValuesAreReloadedFromTheSettings)
{
    {
        Units_t units(key, Fixed(MeasurementSystemMetric));
        units.UpdateAll(Fixed(MeasurementSystemNautical));
        units.TemperatureUnitsType(TemperatureUnitsCelsius);
    }
    const Units_t units(key, Fixed(MeasurementSystemStatute));
    EXPECT_EQ(MeasurementSystemNautical, units.MeasurementSystem().Type());
    EXPECT_EQ(&UnitConverterTable().TemperatureConverter(TemperatureUnitsCelsius),
              &units.TemperatureConverter());
    EXPECT_EQ(&UnitConverterTable().PressureConverter(PressureUnitsPSI),
              &units.PressureConverter());
}

TEST_F(Units, ProcessWideUnitsAndTheCustomSystem)
{
    // Inside the fixture plain Units names the test class, hence the qualified call.
    Units_t& units = mat::Units();
    EXPECT_EQ(&units, &mat::Units());
    const MeasurementSystemIntf_t& custom = Fixed(MeasurementSystemCustom);
    EXPECT_EQ(L"Custom", custom.Name());
    // These units outlive the test, so it starts by putting them into a known state.
    Fixed(MeasurementSystemMetric).Select();
    units.WeightUnitsType(WeightUnitsPound);
    // The custom system has no units of its own: it reports the user's current ones, so the pound
    // shows at once. Selecting it changes the system's type and leaves the units alone.
    EXPECT_EQ(WeightUnitsPound, custom.WeightUnitsType());
    EXPECT_EQ(DistUnitsMetric, custom.DistanceUnitsType());
    EXPECT_EQ(MeasurementSystemMetric, units.MeasurementSystem().Type());
    custom.Select();
    EXPECT_EQ(MeasurementSystemCustom, units.MeasurementSystem().Type());
    EXPECT_EQ(WeightUnitsPound, custom.WeightUnitsType());
}

TEST(SystemUnits, LocaleDecidesMetricOrStatute)
{
    const char* saved = std::getenv("LC_ALL");
    // Copied, because later setenv calls may invalidate the pointer getenv returned.
    const std::string restore = saved ? saved : "";
    // United States, Liberia and Myanmar count as not metric, whatever encoding or modifier
    // follows the country. A locale without a country, such as C, counts as metric.
    const struct
    {
        const char* locale;
        bool metric;
    } cases[] = {{"de_DE.UTF-8", true},    {"en_US.UTF-8", false}, {"en_LR", false},
                 {"my_MM.UTF-8@x", false}, {"fr_FR", true},        {"C", true}};
    for (const auto& c : cases)
    {
        setenv("LC_ALL", c.locale, 1);
        EXPECT_EQ(c.metric, LocaleUsesMetricUnits()) << c.locale;
        EXPECT_EQ(c.metric ? MeasurementSystemMetric : MeasurementSystemStatute,
                  SystemUnits_t().System().Type())
            << c.locale;
    }
    // A variable that was unset must be removed again, as an empty one is not the same.
    if (saved)
        setenv("LC_ALL", restore.c_str(), 1);
    else
        unsetenv("LC_ALL");
}
} // namespace
