/*
 * Checks how geo::Settings_t loads, repairs, stores and announces the grid, datum, heading, Loran
 * chain and magnetic variation. A test writes raw values below a registry key of its own, builds a
 * Settings_t on that key and compares both the object's answers and the stored bytes. Values have
 * to be stored before the object is built, because the constructor does the loading and writes
 * back defaults and repairs. Setters write first and tell the listeners afterwards. Tests also
 * change the store behind a living object: if the planted value survives a setter, the setter
 * wrote nothing.
 */
#include "GEO/geo_Settings.h"

#include "GEO/geo_GridTable.h"
#include "GEO/geo_Utm.h"
#include "GEO/tests/geo_GridTestSupport.h"
#include "GLO/glo_String.h"
#include "WIN/tests/win_TestTree.h"
#include "WIN/win_RegistryUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{
using geo::test::At;

constexpr double gcNaN = std::numeric_limits<double>::quiet_NaN();

// Each test gets a settings key of its own in a store inside the test tree.
class GeoSettings : public ::testing::Test
{
protected:
    // The inner parentheses make the comma an operator: TestTree() runs first and its result is
    // dropped, then the key is made. Without them the two would be separate arguments. The key
    // ends in the running test's name, so tests do not see each other's values.
    GeoSettings()
        : key((win::test::TestTree(),
               win::RegKey_t(
                   win::OrveltCurrentUserKey(),
                   L"Test\\GeoSettings\\" +
                       glo::FromUtf8(
                           ::testing::UnitTest::GetInstance()->current_test_info()->name()))))
    {
    }

    // Writes the object's own bytes, so the argument's type decides the stored size: 4 bytes for
    // std::int32_t, 8 for double, 1 for bool. That is why callers spell out std::int32_t.
    template <class T> void Store(const wchar_t* subKey, const wchar_t* name, T value) const
    {
        win::RegKey_t(key, subKey).SetBinaryValue(name, &value, sizeof value);
    }
    // The raw stored bytes; empty when the value is missing.
    std::vector<std::uint8_t> Bytes(const wchar_t* subKey, const wchar_t* name) const
    {
        const win::RegKey_t at(key, subKey);
        if (!at.ValueExists(name))
            return {};
        // The call without a buffer only asks for the size; the second one fills the bytes.
        std::vector<std::uint8_t> bytes(
            static_cast<std::size_t>(at.GetBinaryValue(name, nullptr, 0)));
        at.GetBinaryValue(name, bytes.data(), static_cast<unsigned long>(bytes.size()));
        return bytes;
    }
    // Gives the bytes Store() would write for the same value, so comparing with Bytes() checks the
    // stored size as well as the content.
    template <class T> std::vector<std::uint8_t> BytesOf(T value) const
    {
        std::vector<std::uint8_t> bytes(sizeof value);
        std::memcpy(bytes.data(), &value, sizeof value);
        return bytes;
    }
    template <class T> T Stored(const wchar_t* subKey, const wchar_t* name) const
    {
        T value{};
        // A wrong size fails the test but does not stop it, and the caller still gets a value
        // back.
        EXPECT_EQ(static_cast<long>(sizeof value),
                  win::RegKey_t(key, subKey).GetBinaryValue(name, &value, sizeof value))
            << glo::Utf8(name);
        return value;
    }

    // Not const, because some tests move it to a subkey to start again with nothing stored.
    // Store(), Bytes() and Stored() follow it.
    win::RegKey_t key;
};

// Tests declare the counter after the settings, so it is destroyed first. They remove it before
// they end, or the settings would be left with a pointer to a dead object.
struct Counter_t : geo::SettingsListener_t
{
    void SettingsChanged() override { ++calls; }
    int calls = 0;
};

TEST_F(GeoSettings, AnEmptyTreeGetsEveryDefault)
{
    const geo::Settings_t settings(key);
    EXPECT_EQ(settings.Grid().GridType(), geo::eLatLonDegMinsGrid);
    // The same address, not merely an equal grid: the settings hand out the table's own object.
    EXPECT_EQ(&settings.Grid(), geo::GridTable().at(geo::eLatLonDegMinsGrid));
    EXPECT_EQ(settings.Datum().Id(), geo::eWGS84);
    EXPECT_EQ(settings.Heading().HeadingType(), geo::eTrueHeading);

    // Building the object is enough to store these. The comparison is by bytes, so the sizes are
    // fixed too: 4 for identifiers, 8 for doubles and 1 for Geoid.
    const struct
    {
        const wchar_t* subKey;
        const wchar_t* name;
        std::vector<std::uint8_t> bytes;
    } stored[] = {
        {L"", L"GridId", BytesOf<std::int32_t>(16)},
        {L"", L"DatumId", BytesOf<std::int32_t>(124)},
        {L"", L"HeadingType", BytesOf<std::int32_t>(2)},
        {L"User Grid", L"Lon0", BytesOf(0.0)},
        {L"User Grid", L"Scale", BytesOf(1.0)},
        {L"User Grid", L"FalseEasting", BytesOf(0.0)},
        {L"User Grid", L"FalseNorthing", BytesOf(0.0)},
        {L"User Datum", L"DeltaX", BytesOf(0.0)},
        {L"User Datum", L"DeltaY", BytesOf(0.0)},
        {L"User Datum", L"DeltaZ", BytesOf(0.0)},
        {L"User Datum", L"Geoid", {1}},
        {L"User Datum", L"SemiMajorAxis", BytesOf(6378137.0)},
        {L"User Datum", L"Flatness", BytesOf(0.0033528106647474805)},
        {L"Loran TD", L"Chain", BytesOf<std::int32_t>(22)},
        {L"Loran TD", L"Station1", BytesOf<std::int32_t>(1)},
        {L"Loran TD", L"Station2", BytesOf<std::int32_t>(3)},
        {L"Loran TD", L"Offset1", BytesOf(0.0)},
        {L"Loran TD", L"Offset2", BytesOf(0.0)},
        {L"Beijing54Grid", L"Lon0", BytesOf(117.0)},
        {L"Xian80Grid", L"Lon0", BytesOf(117.0)},
        // Made when the user's magnetic heading is first needed.
        {L"", L"UserMagVar", {}},
    };
    for (const auto& s : stored)
        EXPECT_EQ(Bytes(s.subKey, s.name), s.bytes) << glo::Utf8(s.name);

    // This getter writes, even on a const object: the value was missing just above and is stored
    // as 0.0 once it has been asked for.
    EXPECT_EQ(settings.UserMagVar(), 0.0);
    EXPECT_EQ(Bytes(L"", L"UserMagVar"), BytesOf(0.0));
}

// Out of range, of the wrong size or not data at all: the default is written back.
TEST_F(GeoSettings, BadStoredValuesAreRepairedAndWrittenBack)
{
    const std::wstring text = L"text";
    // Each row plants one bad value in a fresh key. In the rows of wrong size the number itself
    // can be good: 27 is a usable grid identifier, but stored in one byte it is refused.
    const struct
    {
        const wchar_t* subKey;
        const wchar_t* name;
        std::vector<std::uint8_t> stored;
        std::vector<std::uint8_t> repaired;
    } cases[] = {
        {L"", L"DatumId", BytesOf<std::int32_t>(140), BytesOf<std::int32_t>(124)},
        {L"", L"DatumId", BytesOf<std::int32_t>(-1), BytesOf<std::int32_t>(124)},
        {L"", L"HeadingType", BytesOf<std::int32_t>(-1), BytesOf<std::int32_t>(2)},
        {L"", L"HeadingType", BytesOf<std::int32_t>(5), BytesOf<std::int32_t>(2)},
        {L"", L"GridId", BytesOf<std::int32_t>(42), BytesOf<std::int32_t>(16)},
        {L"Loran TD", L"Chain", BytesOf<std::int32_t>(30), BytesOf<std::int32_t>(22)},
        {L"Loran TD", L"Station1", BytesOf<std::int32_t>(-1), BytesOf<std::int32_t>(1)},
        {L"Loran TD", L"Station2", BytesOf<std::int32_t>(5), BytesOf<std::int32_t>(3)},
        {L"User Datum", L"Geoid", {2}, {1}},
        // Wrong sizes: a short one would otherwise fill only the low bytes.
        {L"", L"GridId", {27}, BytesOf<std::int32_t>(16)},
        {L"", L"DatumId", BytesOf<std::int64_t>(5), BytesOf<std::int32_t>(124)},
        {L"User Grid", L"Scale", BytesOf(0.5f), BytesOf(1.0)},
        {L"User Datum", L"Geoid", {0, 0}, {1}},
        {L"Beijing54Grid", L"Lon0", BytesOf<std::int32_t>(120), BytesOf(117.0)},
    };
    // The loop moves key to the subkeys "0", "1" and so on, so the starting point is kept here.
    // Otherwise each case would nest in the one before it.
    const win::RegKey_t root = key;
    int n = 0;
    for (const auto& c : cases)
    {
        key = win::RegKey_t(root, std::to_wstring(n++));
        const win::RegKey_t at(key, c.subKey);
        at.SetBinaryValue(c.name, c.stored.data(), static_cast<unsigned long>(c.stored.size()));
        // The constructor makes the repair; the object is not asked for anything.
        const geo::Settings_t settings(key);
        // n has already moved on, so n - 1 is the row, counted from 0.
        EXPECT_EQ(Bytes(c.subKey, c.name), c.repaired) << n - 1;
    }

    key = win::RegKey_t(root, L"text");
    // Store() writes binary data only, so the text goes in through RegistryUtils, which takes the
    // hive and the path separately.
    win::RegistryUtils::SetRegistryValue(key.Hive(), key.Path(), L"GridId", text);
    win::RegistryUtils::SetRegistryValue(key.Hive(), key.Path() + L"\\User Grid", L"Lon0", text);
    const geo::Settings_t settings(key);
    EXPECT_EQ(Stored<std::int32_t>(L"", L"GridId"), 16);
    EXPECT_EQ(Stored<double>(L"User Grid", L"Lon0"), 0.0);
}

// A stored station that the chain lacks would make every conversion fail: it is replaced by
// the chain's next station, and the repair is written back.
TEST_F(GeoSettings, LoranStationsTheChainLacksAreRepairedAndWrittenBack)
{
    // Chain 0 has W and X but neither V nor Y. The repaired stations must also differ from each
    // other: V turns into W, and Y into X instead of a second W.
    Store(L"Loran TD", L"Chain", std::int32_t{0});
    Store(L"Loran TD", L"Station1", std::int32_t{geo::eLoranStationV});
    Store(L"Loran TD", L"Station2", std::int32_t{geo::eLoranStationY});
    const geo::Settings_t settings(key);
    EXPECT_EQ(settings.LoranTD().FirstStation(), geo::eLoranStationW);
    EXPECT_EQ(settings.LoranTD().SecondStation(), geo::eLoranStationX);
    EXPECT_EQ(Stored<std::int32_t>(L"Loran TD", L"Station1"), geo::eLoranStationW);
    EXPECT_EQ(Stored<std::int32_t>(L"Loran TD", L"Station2"), geo::eLoranStationX);
}

// A magnetic variation that is not finite is no variation: stored, it reads as missing;
// given, it is refused.
TEST_F(GeoSettings, UserMagVarThatIsNotFiniteIsMissingAndRefused)
{
    for (const double bad : {std::nan(""), std::numeric_limits<double>::infinity()})
    {
        Store(L"", L"UserMagVar", bad);
        geo::Settings_t settings(key);
        // The getter sees no usable value, answers 0.0 and stores it over the bad one.
        EXPECT_EQ(settings.UserMagVar(), 0.0);
        EXPECT_EQ(Stored<double>(L"", L"UserMagVar"), 0.0);
        // A good value goes in first, so that the checks below can tell a refusal from a reset:
        // both the answer and the store must still be 3.0.
        settings.UserMagVar(3.0);
        EXPECT_THROW(settings.UserMagVar(bad), glo::OutOfRange_t);
        // For infinity this tries the negative one as well; a negated NaN is still NaN.
        EXPECT_THROW(settings.UserMagVar(-bad), glo::OutOfRange_t);
        EXPECT_EQ(settings.UserMagVar(), 3.0);
        EXPECT_EQ(Stored<double>(L"", L"UserMagVar"), 3.0);
    }
}

TEST_F(GeoSettings, StoredChoicesSelectTheSettingsOwnGridsAndDatum)
{
    // Values for the user grid, both Chinese grids, the Loran grid and the user datum are planted
    // together. Afterwards only GridId changes, so each new object differs from the last only in
    // which grid it selects.
    Store(L"User Grid", L"Lon0", 9.0);
    Store(L"User Grid", L"Scale", 0.9996);
    Store(L"User Grid", L"FalseEasting", 400000.0);
    Store(L"User Grid", L"FalseNorthing", -100.0);
    Store(L"Beijing54Grid", L"Lon0", 123.0);
    Store(L"Xian80Grid", L"Lon0", 111.0);
    Store(L"Loran TD", L"Chain", std::int32_t{27});
    Store(L"Loran TD", L"Station1", std::int32_t{2});
    Store(L"Loran TD", L"Station2", std::int32_t{4});
    Store(L"Loran TD", L"Offset1", 1.5);
    Store(L"User Datum", L"DeltaX", 100.0);
    // The stored flag is the opposite of the getter: Geoid false reads back as
    // EllipsoidalHeights() true.
    Store(L"User Datum", L"Geoid", false);
    Store(L"User Datum", L"SemiMajorAxis", 6378388.0);
    Store(L"User Datum", L"Flatness", 1.0 / 297.0);
    Store(L"", L"DatumId", std::int32_t{127});

    // For grids 39 and 40 only the central meridian comes from the store. Their scale of 1 and
    // false easting of 500000 are fixed, and the values planted for the user grid must not leak
    // into them.
    const struct
    {
        std::int32_t gridId;
        double centralMeridian; // degrees
        double scale;
        double falseEasting;
        double falseNorthing;
    } grids[] = {
        {27, 9.0, 0.9996, 400000.0, -100.0},
        {39, 123.0, 1.0, 500000.0, 0.0},
        {40, 111.0, 1.0, 500000.0, 0.0},
    };
    for (const auto& g : grids)
    {
        Store(L"", L"GridId", g.gridId);
        const geo::Settings_t settings(key);
        // Casting a reference throws std::bad_cast if the selected grid is of another type, so a
        // wrong choice fails the test here.
        const auto& grid = dynamic_cast<const geo::UserGrid_t&>(settings.Grid());
        EXPECT_EQ(grid.GridType(), g.gridId);
        // The meridian is kept in radians, and converting it back to degrees can round in the last
        // digits. The other parameters are not converted and compare exactly.
        EXPECT_DOUBLE_EQ(grid.CentralMeridian() * geo::gcDegreesPerRadian, g.centralMeridian);
        EXPECT_EQ(grid.ScaleFactor(), g.scale);
        EXPECT_EQ(grid.FalseEasting(), g.falseEasting);
        EXPECT_EQ(grid.FalseNorthing(), g.falseNorthing);
    }

    Store(L"", L"GridId", std::int32_t{31});
    const geo::Settings_t settings(key);
    const auto& loran = dynamic_cast<const geo::LoranTD_t&>(settings.Grid());
    // The selected grid is the settings' own Loran object, not a copy of it.
    EXPECT_EQ(&loran, &settings.LoranTD());
    EXPECT_EQ(loran.Chain(), geo::eLoranChain9960);
    EXPECT_EQ(loran.FirstStation(), geo::eLoranStationX);
    EXPECT_EQ(loran.SecondStation(), geo::eLoranStationZ);
    EXPECT_EQ(loran.FirstOffset(), 1.5);
    // The stored chain 27 is shown as 9960 and the stations 2 and 4 as X and Z. Only these first 9
    // characters are compared; the readings after them are not.
    EXPECT_EQ(
        settings.Grid().PosToDesc(At(41.0, -75.0), {}, settings.Datum()).first.Text().substr(0, 9),
        L"9960 X Z ");

    const geo::Datum_t& datum = settings.Datum();
    EXPECT_EQ(datum.Id(), geo::eUserDefinedDatum);
    EXPECT_EQ(datum.Dx(), 100.0);
    EXPECT_TRUE(datum.EllipsoidalHeights());
    EXPECT_EQ(datum.Spheroid().a, 6378388.0);
    EXPECT_DOUBLE_EQ(datum.Spheroid().f, 1.0 / 297.0);
}

TEST_F(GeoSettings, OldWholeMetreFalseOriginIsMovedToTheNewValues)
{
    // The old names contain a space and hold 4-byte integers; the new ones have no space and hold
    // doubles.
    Store(L"User Grid", L"False Easting", std::int32_t{500000});
    Store(L"User Grid", L"False Northing", std::int32_t{-20});
    {
        const geo::Settings_t settings(key);
        EXPECT_EQ(settings.UserGrid().FalseEasting(), 500000.0);
        EXPECT_EQ(settings.UserGrid().FalseNorthing(), -20.0);
    }
    EXPECT_EQ(Stored<double>(L"User Grid", L"FalseEasting"), 500000.0);
    EXPECT_EQ(Stored<double>(L"User Grid", L"FalseNorthing"), -20.0);
    // The old values are removed after the move, so the next load finds only the new ones.
    EXPECT_EQ(Bytes(L"User Grid", L"False Easting"), std::vector<std::uint8_t>{});
    EXPECT_EQ(Bytes(L"User Grid", L"False Northing"), std::vector<std::uint8_t>{});

    // An old value that cannot be read as 4 bytes is left where it is.
    key = win::RegKey_t(key, L"odd");
    // Two bytes instead of four: the easting falls back to its default of 0, and the old bytes
    // stay as they were.
    Store(L"User Grid", L"False Easting", std::int16_t{7});
    const geo::Settings_t settings(key);
    EXPECT_EQ(settings.UserGrid().FalseEasting(), 0.0);
    EXPECT_EQ(Bytes(L"User Grid", L"False Easting"), BytesOf(std::int16_t{7}));
}

TEST_F(GeoSettings, UserMagVarIsWrappedWrittenWhenChangedAndToldAlways)
{
    geo::Settings_t settings(key);
    Counter_t counter;
    settings.AddListener(&counter);
    // Whole turns are added or taken away until the angle is at least -180 and below 180: 190 -
    // 360 = -170, and 719.5 - 720 = -0.5. The upper end itself wraps, so 180 becomes -180.
    const struct
    {
        double degrees;
        double stored;
    } cases[] = {
        {190.0, -170.0}, {180.0, -180.0}, {-180.0, -180.0}, {-190.0, 170.0}, {719.5, -0.5}};
    int calls = 0;
    for (const auto& c : cases)
    {
        settings.UserMagVar(c.degrees);
        EXPECT_EQ(Stored<double>(L"", L"UserMagVar"), c.stored) << c.degrees;
        EXPECT_EQ(settings.UserMagVar(), c.stored) << c.degrees;
        // One call for each setting, also for the third case, where -180 follows a value already
        // wrapped to -180.
        EXPECT_EQ(counter.calls, ++calls) << c.degrees;
    }

    // The same value again writes nothing (the stored value changed behind its back stays)
    // but tells every listener again.
    Store(L"", L"UserMagVar", 5.0);
    settings.UserMagVar(-0.5);
    EXPECT_EQ(Stored<double>(L"", L"UserMagVar"), 5.0);
    EXPECT_EQ(counter.calls, ++calls);

    settings.Heading(geo::eUserMagHeading);
    // Magnetic heading is true heading less the variation: 90 - (-0.5) = 90.5. The 5.0 planted in
    // the store would have given 85, so the value in memory is the one used.
    EXPECT_EQ(settings.Heading().Value(geo::Vector_t(At(0.0, 0.0), 1000.0, 90.0)), 90.5);
    settings.RemoveListener(&counter);
}

// Changed behind their backs, the stored values show whether a setter wrote.
TEST_F(GeoSettings, SettersWithTheCurrentChoice)
{
    geo::Settings_t settings(key);
    Counter_t counter;
    settings.AddListener(&counter);

    // These differ from the choices held in memory, so any write by the setters below would
    // replace them.
    Store(L"", L"HeadingType", std::int32_t{4});
    Store(L"", L"GridId", std::int32_t{0});
    Store(L"", L"DatumId", std::int32_t{0});
    // Choosing by identifier what is already chosen does nothing: no write and no call to the
    // listener.
    settings.Heading(geo::eTrueHeading);
    settings.Grid(geo::eLatLonDegMinsGrid);
    settings.Datum(geo::eWGS84);
    EXPECT_EQ(counter.calls, 0);
    EXPECT_EQ(Stored<std::int32_t>(L"", L"HeadingType"), 4);
    EXPECT_EQ(Stored<std::int32_t>(L"", L"GridId"), 0);
    EXPECT_EQ(Stored<std::int32_t>(L"", L"DatumId"), 0);

    // Passing an object instead of an identifier skips that shortcut. Even the current grid or
    // datum is written and announced again.
    settings.Grid(settings.Grid());
    EXPECT_EQ(counter.calls, 1);
    EXPECT_EQ(Stored<std::int32_t>(L"", L"GridId"), 16);
    settings.Datum(settings.Datum());
    EXPECT_EQ(counter.calls, 2);
    EXPECT_EQ(Stored<std::int32_t>(L"", L"DatumId"), 124);

    settings.Datum(geo::eUserDefinedDatum);
    EXPECT_EQ(counter.calls, 3);
    Store(L"", L"DatumId", std::int32_t{0});
    // The user datum is the exception among identifiers: choosing it while it is selected still
    // writes and tells the listeners.
    settings.Datum(geo::eUserDefinedDatum);
    EXPECT_EQ(counter.calls, 4);
    EXPECT_EQ(Stored<std::int32_t>(L"", L"DatumId"), 127);
    settings.RemoveListener(&counter);
}

TEST_F(GeoSettings, GridChoices)
{
    geo::Settings_t settings(key);
    settings.Grid(geo::eUtmGrid);
    // A grid without parameters in the settings is the shared object itself, hence the comparison
    // of addresses.
    EXPECT_EQ(&settings.Grid(), &geo::Utm());
    EXPECT_EQ(Stored<std::int32_t>(L"", L"GridId"), 25);

    // A grid of the settings' own identifiers selects the settings' grid, not the argument.
    const geo::UserGrid_t other(geo::eUserGrid, 30.0, 1.0, 0.0, 0.0);
    // The argument's central meridian of 30 is dropped; only its identifier counts here.
    settings.Grid(other);
    EXPECT_EQ(&settings.Grid(), &settings.UserGrid());
    EXPECT_EQ(Stored<std::int32_t>(L"", L"GridId"), 27);
    settings.Grid(geo::eLoranTDGrid);
    EXPECT_EQ(&settings.Grid(), &settings.LoranTD());
    settings.Grid(geo::eXian80Grid);
    EXPECT_EQ(&settings.Grid(), &settings.Xian80());

    // Changing a selected grid of the settings keeps it selected with the new values.
    settings.Xian80(geo::UserGrid_t(geo::eXian80Grid, 105.0, 1.0, 500000.0, 0.0));
    EXPECT_EQ(&settings.Grid(), &settings.Xian80());
    // Convergence is zero on the central meridian, so this shows that the new 105 is in use. With
    // the default of 117 it would be about 6 degrees at this latitude.
    EXPECT_NEAR(settings.Grid().Convergence(At(30.0, 105.0), settings.Datum()), 0.0, 1e-6);
    EXPECT_EQ(Stored<double>(L"Xian80Grid", L"Lon0"), 105.0);
}

// Only the central meridian of the Beijing and Xian grids is stored: the rest of the argument
// and its identifier are not taken, so the grid is the same after a reload.
TEST_F(GeoSettings, TheSettingsOwnGridsAndDatumKeepTheirIdentifiers)
{
    geo::Settings_t settings(key);
    // The argument carries the wrong identifier, scale and false origin on purpose. Only the 120
    // is taken, and the Xian grid keeps its 117 although the argument bears its identifier.
    settings.Beijing54(geo::UserGrid_t(geo::eXian80Grid, 120.0, 0.9, 1.0, 2.0));
    EXPECT_EQ(settings.Beijing54().GridType(), geo::eBeijing54Grid);
    EXPECT_DOUBLE_EQ(settings.Beijing54().CentralMeridian() * geo::gcDegreesPerRadian, 120.0);
    EXPECT_EQ(settings.Beijing54().ScaleFactor(), 1.0);
    EXPECT_EQ(settings.Beijing54().FalseEasting(), 500000.0);
    EXPECT_DOUBLE_EQ(settings.Xian80().CentralMeridian() * geo::gcDegreesPerRadian, 117.0);

    // The user grid does take the scale and the false origin, since those are stored for it. Only
    // the identifier is replaced by its own; the user datum below is treated the same way.
    settings.UserGrid(geo::UserGrid_t(geo::eSwedishRT90Grid, 15.0, 1.0, 1500000.0, 0.0));
    EXPECT_EQ(settings.UserGrid().GridType(), geo::eUserGrid);
    EXPECT_EQ(settings.UserGrid().FalseEasting(), 1500000.0);

    settings.UserDatum(geo::test::Predefined(95));
    EXPECT_EQ(settings.UserDatum().Id(), geo::eUserDefinedDatum);
    EXPECT_EQ(settings.UserDatum().Spheroid().a, geo::test::Predefined(95).Spheroid().a);
}

TEST_F(GeoSettings, UserDatumChangesTheSelectedDatumOnlyWhileSelected)
{
    geo::Settings_t settings(key);
    Counter_t counter;
    settings.AddListener(&counter);
    const geo::Datum_t mine(geo::eUserDefinedDatum, geo::gcInternational, -87.0, -98.0, -121.0,
                            true);

    // With a predefined datum selected, new user datum values are kept for later but leave the
    // selected datum as it is.
    settings.Datum(geo::Datums_t{95});
    settings.UserDatum(mine);
    EXPECT_EQ(settings.Datum().Id(), geo::Datums_t{95});
    EXPECT_EQ(settings.Datum().Dx(), geo::test::Predefined(95).Dx());
    EXPECT_EQ(settings.UserDatum().Dx(), -87.0);

    settings.Datum(geo::eUserDefinedDatum);
    EXPECT_EQ(settings.Datum().Dx(), -87.0);
    // The last argument is left out, which means no ellipsoidal heights, and so Geoid is stored as
    // true. The user datum is selected now, so the change reaches Datum() at once.
    settings.UserDatum(geo::Datum_t(geo::eUserDefinedDatum, geo::gcWGS84Spheroid, 5.0, 6.0, 7.0));
    EXPECT_EQ(settings.Datum().Id(), geo::eUserDefinedDatum);
    EXPECT_EQ(settings.Datum().Dx(), 5.0);
    EXPECT_FALSE(settings.Datum().EllipsoidalHeights());
    EXPECT_EQ(Stored<bool>(L"User Datum", L"Geoid"), true);
    // Two datum choices and two user datum changes make 4. The first change was announced too,
    // although it did not touch the selected datum.
    EXPECT_EQ(counter.calls, 4);
    settings.RemoveListener(&counter);
}

TEST_F(GeoSettings, AReloadReadsBackWhatTheSettersWrote)
{
    const geo::Datum_t mine(geo::eUserDefinedDatum, geo::gcClarke1866, 1.0, 2.0, 3.0, true);
    {
        // This object is gone before the second one is built, so the values can only travel
        // through the store.
        geo::Settings_t settings(key);
        settings.UserGrid(geo::UserGrid_t(geo::eUserGrid, -3.0, 0.9996, 500000.0, 10.0));
        settings.UserDatum(mine);
        geo::LoranTD_t loran(static_cast<geo::LoranChainType_t>(0), geo::eLoranStationW,
                             geo::eLoranStationX, 2.5, -1.0);
        settings.LoranTD(loran);
        settings.Beijing54(geo::UserGrid_t(geo::eBeijing54Grid, 120.0, 1.0, 500000.0, 0.0));
        settings.UserMagVar(-12.25);
        settings.Heading(geo::eGridHeading);
        // The grid and the datum are chosen by identifier after their parameters were set, and the
        // reload must bring back both the choice and the parameters.
        settings.Grid(geo::eUserGrid);
        settings.Datum(geo::eUserDefinedDatum);
    }
    const geo::Settings_t settings(key);
    EXPECT_EQ(settings.Heading().HeadingType(), geo::eGridHeading);
    // After loading, the selection must again point into the new object's own grid.
    EXPECT_EQ(&settings.Grid(), &settings.UserGrid());
    EXPECT_DOUBLE_EQ(settings.UserGrid().CentralMeridian() * geo::gcDegreesPerRadian, -3.0);
    EXPECT_EQ(settings.UserGrid().ScaleFactor(), 0.9996);
    EXPECT_EQ(settings.UserGrid().FalseNorthing(), 10.0);
    EXPECT_EQ(settings.Datum().Id(), geo::eUserDefinedDatum);
    EXPECT_EQ(settings.Datum().Spheroid().a, geo::gcClarke1866.a);
    EXPECT_DOUBLE_EQ(settings.Datum().Spheroid().f, geo::gcClarke1866.f);
    EXPECT_EQ(settings.Datum().Dz(), 3.0);
    EXPECT_TRUE(settings.Datum().EllipsoidalHeights());
    EXPECT_EQ(settings.LoranTD().Chain(), geo::LoranChainType_t{0});
    EXPECT_EQ(settings.LoranTD().SecondStation(), geo::eLoranStationX);
    EXPECT_EQ(settings.LoranTD().FirstOffset(), 2.5);
    EXPECT_EQ(settings.LoranTD().SecondOffset(), -1.0);
    EXPECT_DOUBLE_EQ(settings.Beijing54().CentralMeridian() * geo::gcDegreesPerRadian, 120.0);
    EXPECT_EQ(settings.UserMagVar(), -12.25);
}

// Stored doubles are taken as they are; the grids refuse to convert with them.
TEST_F(GeoSettings, NonFiniteParametersAreKeptAndRefusedByTheGrids)
{
    // Zero is finite but useless as a scale. Unlike identifiers and the magnetic variation, these
    // doubles are not checked on loading, so no default replaces them.
    Store(L"User Grid", L"Scale", 0.0);
    Store(L"User Datum", L"Flatness", gcNaN);
    Store(L"", L"GridId", std::int32_t{27});
    const geo::Settings_t settings(key);
    EXPECT_EQ(Stored<double>(L"User Grid", L"Scale"), 0.0);
    EXPECT_TRUE(std::isnan(settings.UserDatum().Spheroid().f));
    // The selected user grid converts without complaint only with a usable scale; with 0 it throws
    // instead of returning a position that means nothing.
    EXPECT_THROW(
        settings.Grid().DescToPos(geo::PosDescriptor_t(L"500000 100000"), {}, geo::WGS84()),
        glo::OutOfRange_t);
    // Every grid refuses a position moved into a datum of such values.
    for (const geo::Grid_t* grid :
         {static_cast<const geo::Grid_t*>(&geo::Utm()),
          geo::GridTable().at(geo::eLatLonDegMinsGrid), geo::GridTable().at(geo::eMaidenheadGrid)})
        EXPECT_THROW(grid->PosToDesc(At(10.0, 10.0), {}, settings.UserDatum()), glo::OutOfRange_t)
            << grid->GridType();
}

TEST_F(GeoSettings, ListenersAreToldOnceInAddressOrder)
{
    struct Recorder_t : geo::SettingsListener_t
    {
        void SettingsChanged() override { order->push_back(this); }
        std::vector<const Recorder_t*>* order = nullptr;
    };
    std::vector<const Recorder_t*> order;
    // Elements of an array have rising addresses, so the expected order does not depend on where
    // the compiler places separate variables.
    Recorder_t listeners[3];
    geo::Settings_t settings(key);
    // Added in the order 2, 0, 1, 2. The calls must come in the order 0, 1, 2, and the listener
    // added twice is told once.
    for (Recorder_t* listener : {&listeners[2], &listeners[0], &listeners[1], &listeners[2]})
    {
        listener->order = &order;
        settings.AddListener(listener);
    }
    settings.Broadcast();
    EXPECT_EQ(order, (std::vector<const Recorder_t*>{&listeners[0], &listeners[1], &listeners[2]}));

    order.clear();
    settings.RemoveListener(&listeners[1]);
    // Removing a listener that is no longer there does no harm.
    settings.RemoveListener(&listeners[1]);
    // A setter reaches the listeners in the same order as a direct Broadcast().
    settings.Heading(geo::eCardinalHeading);
    EXPECT_EQ(order, (std::vector<const Recorder_t*>{&listeners[0], &listeners[2]}));
    settings.RemoveListener(&listeners[0]);
    settings.RemoveListener(&listeners[2]);
}

// A listener's exception reaches the caller after the value was written.
TEST_F(GeoSettings, AListenersExceptionPassesOnAfterTheWrite)
{
    struct Throwing_t : geo::SettingsListener_t
    {
        void SettingsChanged() override { throw glo::InvalidInput_t(L"no", __FILE__, __LINE__); }
    } throwing;
    geo::Settings_t settings(key);
    settings.AddListener(&throwing);
    // The write comes before the announcement and is not undone when a listener throws, so a
    // caller that catches this finds the new grid already stored.
    EXPECT_THROW(settings.Grid(geo::eMgrsGrid), glo::InvalidInput_t);
    EXPECT_EQ(Stored<std::int32_t>(L"", L"GridId"), 19);
    settings.RemoveListener(&throwing);
}

// An unknown identifier passed by a caller stops the process, while the same 42 read from the
// store is repaired quietly. EXPECT_DEATH runs each statement in a child process, so this one goes
// on to the next.
TEST_F(GeoSettings, ProgrammingErrorsHalt)
{
    geo::Settings_t settings(key);
    EXPECT_DEATH(settings.Grid(static_cast<geo::Grids_t>(42)), "");
    EXPECT_DEATH(settings.Datum(static_cast<geo::Datums_t>(132)), "");
    EXPECT_DEATH(settings.Heading(static_cast<geo::Headings_t>(5)), "");
    EXPECT_DEATH(settings.AddListener(nullptr), "");
}

TEST(GeoSettingsProcess, OneObjectOnTheSettingsKey)
{
    // Called before geo::Settings(), because that works on the settings key of the process and has
    // to find it inside the test tree.
    win::test::TestTree();
    // Repeated calls return one and the same object.
    EXPECT_EQ(&geo::Settings(), &geo::Settings());
    // The shared object stores its grid identifier too, as the ones built on a test's own key do.
    EXPECT_TRUE(win::SettingsKey().ValueExists(L"GridId"));
}
} // namespace
