/*
 * Checks the route preferences: the table between five avoidance flags and the older single road
 * preference, the tolerance of equality, and the record layouts of different data versions.
 * Records are either written and read back at one version, or put together byte by byte from
 * OldHead, the two legacy lists and Reserved. Versions are given times one hundred, so 149 is the
 * last one before 1.50. Many reads start from a filled target, which shows whether a good read
 * resets fields the record lacks and whether a failed one leaves the target alone.
 */
#include "ODB/settings/odb_RoutePreferences.h"

#include "ODB/core/tests/odb_TestDocument.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using namespace odb::test;
using Prefs = odb::RoutePreferences_t;
using RoadPref = odb::RoutePreferencesIntf_t::RoadPref_t;

// The enumeration names no categories, so the number is cast; 2 is the middle one of 0 to 4.
constexpr auto gcCategory2 = static_cast<odb::RoutePreferencesIntf_t::CustomSpeedCat_t>(2);

// One combination of the five flags and the road preference it should yield. WithRow and HasRow
// ignore the preference, so rows used only for their flags carry 0.
struct Row_t
{
    bool interstates;
    bool major;
    bool state;
    bool residential;
    bool unpaved;
    std::int32_t preference;
};

// Goes through the setters and leaves the preferences outside the five flags at their defaults.
Prefs WithRow(const Row_t& row)
{
    Prefs prefs;
    prefs.AvoidInterstates(row.interstates);
    prefs.AvoidMajorHighways(row.major);
    prefs.AvoidStateHighways(row.state);
    prefs.AvoidResidentialRoads(row.residential);
    prefs.AvoidUnpavedRoads(row.unpaved);
    return prefs;
}

bool HasRow(const Prefs& prefs, const Row_t& row)
{
    return prefs.AvoidInterstates() == row.interstates && prefs.AvoidMajorHighways() == row.major &&
           prefs.AvoidStateHighways() == row.state &&
           prefs.AvoidResidentialRoads() == row.residential &&
           prefs.AvoidUnpavedRoads() == row.unpaved;
}

// Every field set, none to its default.
Prefs SamplePrefs()
{
    return Prefs(true, false, true, false, true, false, true, true, false, true, false, true, false,
                 true, true, odb::RoutePreferencesIntf_t::CurvyRoads,
                 static_cast<odb::RoutePreferencesIntf_t::VehicleType_t>(17),
                 {10.5, 20.5, 30.5, 40.5, 50.5}, odb::RoutePreferencesIntf_t::MinimizeAscent, 4.0,
                 12.5, 2.55, 40000.0, 11500.0, 2,
                 static_cast<odb::RoutePreferencesIntf_t::HazmatType_t>(3),
                 static_cast<odb::RoutePreferencesIntf_t::TruckType_t>(4));
}

// The fields of a record below data version 1.50 up to the legacy lists.
LeBytes_t OldHead(std::int32_t roadPref)
{
    LeBytes_t bytes;
    bytes.U8(true).U8(false).U8(false).U8(false).U8(false).U8(false).U8(true);
    // Calculation type 1 is the shorter distance and 5 the bicycle. The speeds run from 60 to 64,
    // so category 2 must read as 62.
    bytes.I32(1).U8(5).I32(roadPref);
    for (int i = 0; i < 5; ++i)
        bytes.F64(60.0 + i);
    return bytes;
}

// Appends the 20 zero bytes that end an old record from version 1.12 on, and returns the same
// buffer so that calls can be chained.
LeBytes_t& Reserved(LeBytes_t& bytes)
{
    return bytes.I32(0).F64(0.0).I32(0).U32(0);
}

TEST(RoutePreferences, RoadPreferenceTableBothWays)
{
    const Row_t rows[] = {
        {true, true, true, false, false, -2},   {true, false, false, false, false, -1},
        {false, false, false, false, true, 1},  {false, false, false, true, true, 2},
        {false, false, false, false, false, 0},
    };
    for (const Row_t& row : rows)
    {
        EXPECT_EQ(WithRow(row).RoadPrefsFromAvoids(), row.preference) << row.preference;
        // All five flags start set, so the migration must clear those outside the row as well as
        // keep those in it.
        Prefs migrated = WithRow({true, true, true, true, true, 0});
        migrated.MigrateAvoidsFromRoadPrefs(static_cast<RoadPref>(row.preference));
        EXPECT_TRUE(HasRow(migrated, row)) << row.preference;
    }
    // A preference needs an exact match of all five flags. The first row is that of -2 with
    // unpaved roads added, and the second lacks state highways; both give 0.
    const Row_t others[] = {
        {true, true, true, false, true, 0},
        {true, true, false, false, false, 0},
        {false, false, false, true, false, 0},
        {true, true, true, true, true, 0},
    };
    for (const Row_t& row : others)
        EXPECT_EQ(WithRow(row).RoadPrefsFromAvoids(), 0);
    Prefs none = WithRow({true, true, true, true, true, 0});
    // Given directly, the unknown value 7 clears all five flags. Read from an old record, the same
    // 7 acts as 2, as a later test shows.
    none.MigrateAvoidsFromRoadPrefs(static_cast<RoadPref>(7));
    EXPECT_TRUE(HasRow(none, {false, false, false, false, false, 0}));
}

TEST(RoutePreferences, MigrationLeavesOtherFlags)
{
    Prefs prefs;
    prefs.AvoidInterstates(true);
    prefs.AvoidTollRoads(true);
    prefs.AvoidFerries(true);
    // Interstates must go off although set before, while tolls and ferries lie outside the five
    // and stay.
    prefs.MigrateAvoidsFromRoadPrefs(RoadPref::RoadPrefAvoidMinorRoads);
    EXPECT_TRUE(HasRow(prefs, {false, false, false, true, true, 2}));
    EXPECT_TRUE(prefs.AvoidTollRoads());
    EXPECT_TRUE(prefs.AvoidFerries());
}

TEST(RoutePreferences, Equality)
{
    const struct
    {
        double a;
        double b;
        // The differences are 1.2, 1.4 and 1.29 against the limit of 1.3. Each pair is compared
        // both ways, since the sign of the difference must not matter.
        bool equal;
    } speeds[] = {{100.0, 101.2, true}, {100.0, 101.4, false}, {50.0, 48.71, true}};
    for (const auto& c : speeds)
    {
        Prefs a;
        Prefs b;
        a.CustomSpeed(gcCategory2, c.a);
        b.CustomSpeed(gcCategory2, c.b);
        EXPECT_EQ(a.Equals(b), c.equal) << c.a << " " << c.b;
        EXPECT_EQ(b.Equals(a), c.equal) << c.b << " " << c.a;
    }

    Prefs high;
    high.Height(4.0);
    Prefs higher;
    // Dimensions have no tolerance, so even this tiny step makes the two unequal.
    higher.Height(4.0000001);
    EXPECT_FALSE(high.Equals(higher));
    Prefs nan;
    nan.Weight(std::numeric_limits<double>::quiet_NaN());
    EXPECT_FALSE(nan.Equals(nan));

    const Prefs sample = SamplePrefs();
    // The cast selects the constructor that copies through the interface's getters; without it the
    // plain copy constructor would run and that path would go untested.
    EXPECT_TRUE(sample.Equals(Prefs(static_cast<const odb::RoutePreferencesIntf_t&>(sample))));
    Prefs changed = sample;
    changed.NumberOfTrailers(3);
    EXPECT_FALSE(sample.Equals(changed));
    changed = sample;
    changed.AvoidNarrowRoads(false);
    EXPECT_FALSE(sample.Equals(changed));
}

TEST(RoutePreferences, RoundTripByDataVersion)
{
    const Prefs sample = SamplePrefs();
    Prefs read;
    ASSERT_TRUE(RoundTrip(sample, read, 182));
    EXPECT_TRUE(read.Equals(sample));

    // Before 1.77 no truck fields, before 1.50 only the flags the road preference gives.
    Prefs noTruck = sample;
    // The expected result of reading at 1.76: everything as in the sample, but the eight truck
    // values at zero.
    noTruck.Height(0);
    noTruck.Length(0);
    noTruck.Width(0);
    noTruck.Weight(0);
    noTruck.WeightPerAxle(0);
    noTruck.NumberOfTrailers(0);
    noTruck.HazmatType({});
    noTruck.TruckType({});
    read = Prefs();
    ASSERT_TRUE(RoundTrip(sample, read, 176));
    EXPECT_TRUE(read.Equals(noTruck));

    Prefs highways;
    highways.AvoidInterstates(true);
    highways.AvoidMajorHighways(true);
    highways.AvoidStateHighways(true);
    highways.AvoidRoundabouts(true);
    highways.ElevationType(odb::RoutePreferencesIntf_t::MinimizeAscent);
    // The target is filled first, so fields that a 1.49 record does not hold must be reset by the
    // read and cannot pass by being default already.
    read = SamplePrefs();
    ASSERT_TRUE(RoundTrip(highways, read, 149));
    Prefs expected = highways;
    // The three highway flags survive as road preference -2, but roundabouts and the climb policy
    // have no place in the old record and come back as defaults.
    expected.AvoidRoundabouts(false);
    expected.ElevationType(odb::RoutePreferencesIntf_t::Standard);
    EXPECT_TRUE(read.Equals(expected));
}

TEST(RoutePreferences, OldRecordTakesFlagsFromRoadPreference)
{
    const struct
    {
        std::int32_t stored;
        Row_t row;
    } cases[] = {
        {7, {false, false, false, true, true, 2}},
        {-9, {true, true, true, false, false, -2}},
        {-1, {true, false, false, false, false, -1}},
        {0, {false, false, false, false, false, 0}},
    };
    for (const auto& c : cases)
    {
        LeBytes_t bytes = OldHead(c.stored);
        // Two zero counts: no areas and no roads in the legacy lists.
        bytes.U32(0).U32(0);
        Prefs read = SamplePrefs();
        ASSERT_TRUE(ReadWhole(read, Reserved(bytes).Vector(), 149)) << c.stored;
        EXPECT_TRUE(HasRow(read, c.row)) << c.stored;
        EXPECT_TRUE(read.AvoidTollRoads());
        EXPECT_TRUE(read.UseAutoroute());
        EXPECT_EQ(read.CalcType(), odb::RoutePreferencesIntf_t::ShorterDistance);
        EXPECT_EQ(read.VehicleType(), 5);
        EXPECT_EQ(read.CustomSpeed(gcCategory2), 62.0);
        EXPECT_FALSE(read.AvoidRoundabouts());
        EXPECT_EQ(read.Height(), 0.0);
    }

    // The reserved fields came with 1.12.
    LeBytes_t older = OldHead(1);
    // Version 1.11 ends right after the lists, so Reserved is left out here.
    older.U32(0).U32(0);
    Prefs read;
    ASSERT_TRUE(ReadWhole(read, older.Vector(), 111));
    EXPECT_TRUE(read.AvoidUnpavedRoads());
}

TEST(RoutePreferences, LegacyListsAreSkipped)
{
    LeBytes_t bytes = OldHead(0);
    // One area: a name and a box with two corners.
    bytes.U32(1).CText("Area").U8(false).I32(10).I32(20).U8(0).I32(0).I32(0).U8(0);
    // One road: name, number, two positions, a line of two positions and one group of four.
    bytes.U32(1).CText("Road").U32(9).I32(1).I32(2).U8(0).I32(3).I32(4).U8(0);
    // The line's two positions follow their count, and then one group of four numbers follows its
    // own.
    bytes.U32(2).I32(1).I32(2).U8(0).I32(3).I32(4).U8(0);
    bytes.U32(1).U32(1).U32(2).U32(3).U32(4);
    Reserved(bytes);
    Prefs read;
    ASSERT_TRUE(ReadWhole(read, bytes.Vector(), 149));
    EXPECT_TRUE(read.UseAutoroute());

    // Both counts promise more areas than the data holds. The read must fail on 2 as on the
    // largest 32-bit number, and leave the target as it was.
    for (const std::uint32_t count : {2u, 0xFFFFFFFFu})
    {
        LeBytes_t many = OldHead(0);
        // One area present, and nothing after it.
        many.U32(count).CText("Area").U8(true);
        Prefs kept = SamplePrefs();
        EXPECT_FALSE(ReadWhole(kept, many.Vector(), 149)) << count;
        EXPECT_TRUE(kept.Equals(SamplePrefs()));
    }
    LeBytes_t groups = OldHead(0);
    groups.U32(0).U32(1).CText("Road").U32(9).I32(1).I32(2).U8(0).I32(3).I32(4).U8(0);
    // A group takes 16 bytes, so 0x10000000 groups need 2^32 bytes, which is 0 when counted in 32
    // bits. The read must still fail, with only one group present.
    groups.U32(0).U32(0x10000000).U32(1).U32(2).U32(3).U32(4);
    Prefs kept = SamplePrefs();
    EXPECT_FALSE(ReadWhole(kept, Reserved(groups).Vector(), 149));
    EXPECT_TRUE(kept.Equals(SamplePrefs()));
}

TEST(RoutePreferences, CutRecordKeepsTarget)
{
    // The target starts at the defaults, so a record applied in part would show as a difference.
    const auto unchanged = [](const Prefs& read) { return read.Equals(Prefs()); };
    // One version for each layout: the old road preference, the flags without truck values, and
    // the full record.
    for (const std::uint16_t version : {149, 150, 182})
        ExpectCutBodiesFail<Prefs>(SamplePrefs(), Prefs(), version, unchanged);
}
} // namespace
