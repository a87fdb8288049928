#include "PRO/pro_RegistryRoutePreferences.h"

#include "PRO/pro_Utilities.h"

#include "GLO/glo_String.h"

#include "pro_TestSettings.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
using Prefs_t = odb::RoutePreferencesIntf_t;

std::vector<std::uint8_t> DoubleBytes(double value)
{
    std::vector<std::uint8_t> bytes(8);
    std::memcpy(bytes.data(), &value, 8);
    return bytes;
}

std::vector<std::uint8_t> IntBytes(std::int32_t value)
{
    std::vector<std::uint8_t> bytes(4);
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

class RegistryRoutePreferencesTest : public pro::test::ProfileSettingsTest
{
protected:
    const win::RegKey_t mKey{mSettings, L"Routing"};
};

TEST_F(RegistryRoutePreferencesTest, AnEmptyKeyGetsEveryValueWithTheWaysDefaults)
{
    const pro::RegistryRoutePreferences_t preferences(mKey, pro::eAutomotive);
    EXPECT_EQ(mKey.ValueCount(), 31u);
    const struct
    {
        const wchar_t* name;
        long size;
    } sizes[] = {{L"AvoidTollRoads", 1}, {L"AvoidNarrowRoads", 1}, {L"UseAutoroute", 1},
                 {L"CalcType", 4},       {L"VehicleType", 1},      {L"CustomSpeed1", 8},
                 {L"CustomSpeed5", 8},   {L"ElevationType", 4},    {L"Height", 8},
                 {L"WeightTons", 8},     {L"WeightPerAxle", 8},    {L"NumberOfTrailers", 1},
                 {L"HazardType", 4},     {L"TruckType", 4}};
    for (const auto& s : sizes)
        EXPECT_EQ(StoredSize(mKey, s.name), s.size) << glo::Utf8(s.name);
    EXPECT_TRUE(Stored<bool>(mKey, L"UseAutoroute"));
    EXPECT_TRUE(Stored<bool>(mKey, L"AvoidUnpavedRoads"));
    EXPECT_FALSE(Stored<bool>(mKey, L"AvoidTollRoads"));
    EXPECT_EQ(Stored<int>(mKey, L"CalcType"), 0);
    EXPECT_EQ(Stored<unsigned char>(mKey, L"VehicleType"), 0);
    EXPECT_EQ(Stored<double>(mKey, L"CustomSpeed5"),
              pro::DefaultProfileSpeed(Prefs_t::CustomSpeedCat_t{4}));
    EXPECT_EQ(Stored<double>(mKey, L"WeightTons"), 0.0);
    EXPECT_TRUE(preferences.Equals(pro::DefaultRoutePreferences(pro::eAutomotive)));

    // Another way of travel only chooses other defaults.
    const win::RegKey_t walking(mSettings, L"Walking");
    EXPECT_EQ(pro::RegistryRoutePreferences_t(walking, pro::eWalking).VehicleType(),
              Prefs_t::VehiclePedestrian);
}

TEST_F(RegistryRoutePreferencesTest, ValuesThatCannotBeValidAreRepairedAndWrittenBack)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double speed1 = pro::DefaultProfileSpeed(Prefs_t::CustomSpeedCat_t{0});
    const struct
    {
        const char* what;
        const wchar_t* name;
        std::vector<std::uint8_t> stored;
        std::vector<std::uint8_t> written;
    } cases[] = {
        {"flag byte 2 takes the default", L"AvoidFerries", {2}, {1}},
        {"flag byte 2 takes a false default", L"AvoidTollRoads", {2}, {0}},
        {"flag byte 1 stays", L"AvoidTollRoads", {1}, {1}},
        {"flag byte 0 stays", L"AvoidFerries", {0}, {0}},
        {"vehicle type 18", L"VehicleType", {18}, {0}},
        {"vehicle type 17 stays", L"VehicleType", {17}, {17}},
        {"elevation type -5", L"ElevationType", IntBytes(-5), IntBytes(0)},
        {"elevation type 7", L"ElevationType", IntBytes(7), IntBytes(1)},
        {"calculation type 2 stays", L"CalcType", IntBytes(2), IntBytes(2)},
        {"speed NaN", L"CustomSpeed1", DoubleBytes(nan), DoubleBytes(speed1)},
        {"speed -1", L"CustomSpeed1", DoubleBytes(-1), DoubleBytes(speed1)},
        {"speed 0 stays", L"CustomSpeed1", DoubleBytes(0), DoubleBytes(0)},
        {"height infinite", L"Height", DoubleBytes(inf), DoubleBytes(0)},
        {"weight -inf", L"WeightTons", DoubleBytes(-inf), DoubleBytes(0)},
        {"width NaN", L"Width", DoubleBytes(nan), DoubleBytes(0)},
        {"length 12.5 stays", L"Length", DoubleBytes(12.5), DoubleBytes(12.5)},
    };
    for (const auto& c : cases)
    {
        mKey.Delete(c.name);
        StoreBytes(mKey, c.name, c.stored);
        const pro::RegistryRoutePreferences_t preferences(mKey, pro::eAutomotive);
        std::vector<std::uint8_t> written(c.written.size());
        EXPECT_EQ(
            mKey.GetBinaryValue(c.name, written.data(), static_cast<unsigned long>(written.size())),
            static_cast<long>(written.size()))
            << c.what;
        EXPECT_EQ(written, c.written) << c.what;
    }
}

TEST_F(RegistryRoutePreferencesTest, ABadCalculationTypeAlsoStopsAutomaticRouting)
{
    for (const std::int32_t bad : {3, -1})
    {
        StoreBytes(mKey, L"CalcType", IntBytes(bad));
        Store<bool>(mKey, L"UseAutoroute", true);
        const pro::RegistryRoutePreferences_t preferences(mKey, pro::eWalking);
        EXPECT_EQ(preferences.CalcType(), Prefs_t::ShorterDistance) << bad;
        EXPECT_EQ(Stored<int>(mKey, L"CalcType"), 1) << bad;
        EXPECT_FALSE(preferences.UseAutoroute()) << bad;
        EXPECT_FALSE(Stored<bool>(mKey, L"UseAutoroute")) << bad;
    }
}

TEST_F(RegistryRoutePreferencesTest, TheOldRoadPreferenceBecomesAvoidancesAndGoes)
{
    // Interstates, major highways, state highways, residential roads, unpaved roads.
    const struct
    {
        std::int32_t roadsPref;
        bool avoids[5];
    } cases[] = {
        {-2, {true, true, true, false, false}},   {-1, {true, false, false, false, false}},
        {0, {false, false, false, false, false}}, {1, {false, false, false, false, true}},
        {2, {false, false, false, true, true}},   {7, {false, false, false, false, false}},
    };
    const wchar_t* names[] = {L"AvoidInterstates", L"AvoidMajorHighways", L"AvoidStateHighways",
                              L"AvoidResidentialRoads", L"AvoidUnpavedRoads"};
    for (const auto& c : cases)
    {
        for (const wchar_t* name : names)
            Store<bool>(mKey, name, c.roadsPref == 0);
        Store<std::int32_t>(mKey, L"RoadsPref", c.roadsPref);
        const pro::RegistryRoutePreferences_t preferences(mKey, pro::eAutomotive);
        EXPECT_FALSE(mKey.ValueExists(L"RoadsPref")) << c.roadsPref;
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Stored<bool>(mKey, names[i]), c.avoids[i])
                << c.roadsPref << " " << glo::Utf8(names[i]);
        EXPECT_EQ(preferences.AvoidInterstates(), c.avoids[0]) << c.roadsPref;
        EXPECT_EQ(preferences.AvoidUnpavedRoads(), c.avoids[4]) << c.roadsPref;
    }
}

TEST_F(RegistryRoutePreferencesTest, WithoutAReadableRoadPreferenceTheFlagsStayAsStored)
{
    const struct
    {
        const char* what;
        void (*store)(const win::RegKey_t& key);
    } cases[] = {
        {"none", [](const win::RegKey_t&) {}},
        {"a key of that name",
         [](const win::RegKey_t& key) { Store<int>(win::RegKey_t(key, L"RoadsPref"), L"x", 2); }},
        {"a text", [](const win::RegKey_t& key) { Store<std::wstring>(key, L"RoadsPref", L"2"); }},
        {"eight bytes",
         [](const win::RegKey_t& key) { StoreBytes(key, L"RoadsPref", DoubleBytes(2)); }},
    };
    for (const auto& c : cases)
    {
        Store<bool>(mKey, L"AvoidInterstates", true);
        Store<bool>(mKey, L"AvoidUnpavedRoads", false);
        c.store(mKey);
        const pro::RegistryRoutePreferences_t preferences(mKey, pro::eAutomotive);
        EXPECT_FALSE(mKey.ValueExists(L"RoadsPref")) << c.what;
        EXPECT_TRUE(Stored<bool>(mKey, L"AvoidInterstates")) << c.what;
        EXPECT_FALSE(Stored<bool>(mKey, L"AvoidUnpavedRoads")) << c.what;
    }
}

TEST_F(RegistryRoutePreferencesTest, ChangesAreWrittenAtOnce)
{
    pro::RegistryRoutePreferences_t preferences(mKey, pro::eAutomotive);
    preferences.CustomSpeed(Prefs_t::CustomSpeedCat_t{2}, 50.0);
    EXPECT_EQ(StoredSize(mKey, L"CustomSpeed3"), 8);
    EXPECT_EQ(Stored<double>(mKey, L"CustomSpeed3"), 50.0);
    EXPECT_EQ(preferences.CustomSpeed(Prefs_t::CustomSpeedCat_t{2}), 50.0);
    preferences.VehicleType(Prefs_t::VehicleRV);
    preferences.Weight(7.5);
    preferences.HazmatType(Prefs_t::HazmatType_t{3});
    EXPECT_EQ(Stored<unsigned char>(mKey, L"VehicleType"), 17);
    EXPECT_EQ(Stored<double>(mKey, L"WeightTons"), 7.5);
    EXPECT_EQ(Stored<int>(mKey, L"HazardType"), 3);
    EXPECT_DEATH(preferences.CustomSpeed(Prefs_t::CustomSpeedCat_t{5}), "");
}
} // namespace
