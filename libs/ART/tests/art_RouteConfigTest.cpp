// The engine configuration of route preferences: vehicle types and activities, avoidances on
// plain and NT products, calculation types, custom speeds, truck data and hazard classes, and
// copies of configurations that carry their heap blocks.
#include "ART/art_RouteConfig.h"

#include "art_TestProducts.h"

#include "ODB/settings/odb_RoutePreferences.h"
#include "TDB/tdb_ProductDir.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_Registry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

namespace
{
using Prefs_t = odb::RoutePreferencesIntf_t;

// The fixture keeps no state between tests; its static helpers carry a test from a vehicle type to
// preferences and from there to a finished configuration.
class RouteConfigTest : public ::testing::Test
{
protected:
    // Runs once, before the first test. The products must be registered by then because building a
    // configuration looks its product up and throws for an unknown one. The debug setting has to
    // be on before the debug log is made, or the hazmat test has no log to count in and skips
    // itself.
    static void SetUpTestSuite()
    {
        artt::AddPlaceholderProducts();
        win::Registry().mShowDebug.Set(true);
        win::Registry().mShowDebug.Flush();
    }

    // Takes a plain int and casts it, so tests can also pass types outside the known range, such
    // as 18 or 255.
    static odb::RoutePreferences_t Prefs(int vehicleType)
    {
        odb::RoutePreferences_t p;
        p.VehicleType(static_cast<Prefs_t::VehicleType_t>(vehicleType));
        return p;
    }

    // The caller owns the returned configuration. An unregistered product id makes the call throw,
    // so no configuration comes back.
    static glo::AutoPtr<art::RouteConfig_t> Config(const Prefs_t& p,
                                                   std::uint32_t product = artt::gcPlainProduct)
    {
        return art::RouteConfig(p, product);
    }
};

// Counts matches that do not overlap, since the search resumes behind the previous match. The text
// must not be empty, because the search advances by its length. A log that cannot be opened reads
// as empty and gives 0.
std::size_t CountInDebugLog(const std::string& text)
{
    std::ifstream file(win::FsPath(win::DebugServer().Path()));
    std::stringstream log;
    log << file.rdbuf();
    std::size_t count = 0;
    for (auto at = log.str().find(text); at != std::string::npos;
         at = log.str().find(text, at + text.size()))
        ++count;
    return count;
}

// The speed field read back as a signed value.
int Signed(std::uint16_t field)
{
    // The cast keeps the 16 bits and changes only their reading: 65535 becomes -1 and 0x8000
    // becomes -32768.
    return static_cast<std::int16_t>(field);
}
} // namespace

// An activity shares its class with its siblings and differs in the sub-kind: types 4, 11 and 12
// are class 4 with sub-kinds 0, 1 and 2.
TEST_F(RouteConfigTest, VehicleTypesTakeAClassOrAnActivityWithItsSubKind)
{
    struct Row_t
    {
        int type;
        std::uint8_t vehicle, sub;
    };
    // Vehicle classes keep the default sub-kind 255; type 10 stays a class although the engine
    // pair gives it sub-kind 0; types above 17 are class 0.
    const Row_t rows[] = {{0, 0, 255},  {1, 1, 255},  {3, 3, 255},  {4, 4, 0},     {5, 5, 0},
                          {6, 6, 255},  {7, 7, 255},  {9, 9, 255},  {10, 10, 255}, {11, 4, 1},
                          {12, 4, 2},   {13, 5, 1},   {14, 5, 2},   {15, 11, 0},   {16, 11, 1},
                          {17, 6, 255}, {18, 0, 255}, {255, 0, 255}};
    for (const Row_t& row : rows)
    {
        SCOPED_TRACE(row.type);
        const auto c = Config(Prefs(row.type));
        EXPECT_EQ(c->vehicle, row.vehicle);
        EXPECT_EQ(c->vehicle_sub, row.sub);
    }
}

TEST_F(RouteConfigTest, ARecreationalVehicleIsATruckWithTruckData)
{
    odb::RoutePreferences_t truck = Prefs(6);
    truck.Height(4.0);
    truck.Length(16.5);
    truck.Width(2.5);
    truck.Weight(36000);
    truck.WeightPerAxle(9000);
    truck.NumberOfTrailers(2);
    // Copied from the truck so that the two preferences differ in the vehicle type alone.
    odb::RoutePreferences_t rv(truck);
    rv.VehicleType(Prefs_t::VehicleRV);
    const auto a = Config(truck), b = Config(rv);
    // Only the engine's part of the configuration is compared, byte by byte. That includes padding
    // and pointer members, so both configurations have to start from the same bytes.
    EXPECT_EQ(std::memcmp(static_cast<const MDB_rte_cfg_type*>(a.get()),
                          static_cast<const MDB_rte_cfg_type*>(b.get()), sizeof(MDB_rte_cfg_type)),
              0);
    EXPECT_EQ(b->vehicle, 6);
    EXPECT_EQ(b->truck, 1);
    // Metres are stored in hundredths, so 16.5 becomes 1650, while weights are divided by 100, so
    // 36000 becomes 360.
    EXPECT_EQ(b->truck_height, 400);
    EXPECT_EQ(b->truck_length, 1650);
    EXPECT_EQ(b->truck_width, 250);
    EXPECT_EQ(b->truck_weight, 360);
    EXPECT_EQ(b->truck_axle_weight, 90);
    EXPECT_EQ(b->trailers, 2);
    EXPECT_EQ(b->hazmat, 0);
    // A car carries no truck data, whatever its dimensions say.
    odb::RoutePreferences_t car(truck);
    // The dimensions stay in the copied preferences; it is the class that keeps them out of the
    // configuration.
    car.VehicleType(Prefs_t::VehicleCar);
    EXPECT_EQ(Config(car)->truck, 0);
    EXPECT_EQ(Config(car)->truck_height, 0);
}

TEST_F(RouteConfigTest, TruckDimensionsAndTheZeroHeight)
{
    // Every value zero: no truck data.
    EXPECT_EQ(Config(Prefs(6))->truck, 0);
    // Only a weight: truck data with a height of 1.
    odb::RoutePreferences_t weight = Prefs(6);
    // One value other than zero is enough to switch the truck data on. The height was left at zero
    // and comes out as 1, not 0, while 20000 is stored as 200.
    weight.Weight(20000);
    const auto w = Config(weight);
    EXPECT_EQ(w->truck, 1);
    EXPECT_EQ(w->truck_height, 1);
    EXPECT_EQ(w->truck_weight, 200);
    // Values the 16-bit fields cannot hold are held to their range; not a number is 0.
    struct Row_t
    {
        double metres;
        std::uint16_t field;
    };
    // Dimensions are cut, not rounded: 1.999 m is 199.9 hundredths and gives 199. The rows for
    // -3.0 and not a number expect a height of 0, unlike the weight-only case above, where an
    // unset height gives 1.
    const Row_t rows[] = {{1.999, 199},
                          {-3.0, 0},
                          {1e9, 65535},
                          {std::numeric_limits<double>::infinity(), 65535},
                          {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const Row_t& row : rows)
    {
        SCOPED_TRACE(row.metres);
        // Type 17 becomes class 6, so it takes truck data just as type 6 does.
        odb::RoutePreferences_t p = Prefs(17);
        p.Height(row.metres);
        p.Length(row.metres);
        EXPECT_EQ(Config(p)->truck_height, row.field);
        EXPECT_EQ(Config(p)->truck_length, row.field);
    }
}

TEST_F(RouteConfigTest, HazmatTypesBecomeHazardClassesAndABadOneIsLogged)
{
    if (!win::DebugServer().Enabled())
        GTEST_SKIP() << "the debug log was made before the setting was on";
    const std::string warning = "WARNING: Bad hazmat type passed to ART_RouteConfig::"
                                "GetMDBHazmatFromHazmatType type set to default "
                                "MDB_RTE_TRANSPORT_HAZARD_NONE.";
    // The log may already hold this warning, so the test compares against the count taken here and
    // not against a fixed number.
    const std::size_t before = CountInDebugLog(warning);
    // Types 1 to 9 move up by one, as 5 to 6, while 10 and -1 lie outside the range and fall back
    // to 0.
    for (const auto& [type, hazard] : {std::pair{1, 2}, {5, 6}, {9, 10}, {10, 0}, {-1, 0}})
    {
        SCOPED_TRACE(type);
        odb::RoutePreferences_t p = Prefs(6);
        p.HazmatType(static_cast<Prefs_t::HazmatType_t>(type));
        const auto c = Config(p);
        // A hazmat type alone turns the truck data on, even a bad one that ends as hazard 0.
        EXPECT_EQ(c->truck, 1);
        EXPECT_EQ(c->hazmat, hazard);
    }
    // Two of the five rows are bad and the loop builds one configuration per row. A second Config
    // call inside the loop would log further warnings and break this count.
    EXPECT_EQ(CountInDebugLog(warning), before + 2);
}

TEST_F(RouteConfigTest, CustomSpeedsAreRoundedHalfAwayFromZeroIntoClassesTwoToSeven)
{
    struct Row_t
    {
        double speed;
        int field;
    };
    // The field takes values from -32768 to 65535: 1e9 is held to 65535 and -1e9 to -32768. A half
    // goes away from zero on both sides, so 111.5 gives 112 and -0.5 gives -1.
    const Row_t rows[] = {{111.5, 112},   {111.76, 112},
                          {111.49, 111},  {-0.5, -1},
                          {-1.49, -1},    {1e9, -1}, // 65535 read signed
                          {-1e9, -32768}, {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const Row_t& row : rows)
    {
        SCOPED_TRACE(row.speed);
        // Type 18 falls back to class 0, a vehicle class, so the custom speeds apply to it.
        odb::RoutePreferences_t p = Prefs(18);
        for (int category = 0; category < 5; ++category)
            p.CustomSpeed(static_cast<Prefs_t::CustomSpeedCat_t>(category), row.speed);
        const auto c = Config(p);
        for (int cls = 2; cls < 8; ++cls)
            EXPECT_EQ(Signed(c->user_speed[cls]), row.field) << cls;
    }
    // Category k fills class k + 2, the last one class 7 as well; classes 0 and 1 and the
    // search's own table keep their defaults.
    odb::RoutePreferences_t p = Prefs(0);
    // A different speed per category shows where it lands: category 0 puts 100 in class 2,
    // category 4 puts 104 in classes 6 and 7.
    for (int category = 0; category < 5; ++category)
        p.CustomSpeed(static_cast<Prefs_t::CustomSpeedCat_t>(category), 100.0 + category);
    const auto c = Config(p);
    EXPECT_EQ(c->user_speed[0], 22);
    EXPECT_EQ(c->user_speed[1], 58);
    for (int cls = 2; cls < 7; ++cls)
        EXPECT_EQ(c->user_speed[cls], 98 + cls);
    EXPECT_EQ(c->user_speed[7], 104);
    EXPECT_EQ(c->speed[2], art::DefaultRouteConfig().speed[2]);
    // Activities take the engine's speeds, not the custom ones.
    odb::RoutePreferences_t bike(p);
    // The bicycle still carries the custom speeds of the copied preferences. Had they been used,
    // class 3 would hold 101.
    bike.VehicleType(Prefs_t::VehicleBicycle);
    EXPECT_EQ(Config(bike)->user_speed[3], 67);
}

TEST_F(RouteConfigTest, CalculationTypesAndWalkingClearTheTimeFlags)
{
    struct Row_t
    {
        int vehicle, calcType;
        std::uint8_t fastest, secondTime, curvy;
    };
    // Type 0 sets both time flags, 1 clears both, and 2 clears the first but turns curvy roads on.
    // The unknown type 7 acts like 0. The walking rows 4, 11 and 12 lose both flags whatever the
    // type, yet 12 with type 2 keeps curvy roads. Activities 5 and 15 follow the calculation type
    // as vehicles do.
    const Row_t rows[] = {{0, 0, 1, 1, 0}, {0, 1, 0, 0, 0},  {0, 2, 0, 1, 1},  {0, 7, 1, 1, 0},
                          {4, 0, 0, 0, 0}, {11, 0, 0, 0, 0}, {12, 0, 0, 0, 0}, {12, 2, 0, 0, 1},
                          {5, 0, 1, 1, 0}, {15, 1, 0, 0, 0}};
    for (const Row_t& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.vehicle << " " << row.calcType);
        odb::RoutePreferences_t p = Prefs(row.vehicle);
        p.CalcType(static_cast<Prefs_t::CalcType_t>(row.calcType));
        const auto c = Config(p);
        EXPECT_EQ(c->calc_mode, row.fastest);
        EXPECT_EQ(c->shortest_penalties, row.secondTime);
        EXPECT_EQ(c->curvy_roads, row.curvy);
    }
}

TEST_F(RouteConfigTest, RoadKindsGoToClassLevelsOrToLinkTypeLevelsOnNtProducts)
{
    odb::RoutePreferences_t p = Prefs(0);
    // The same preference ends in different tables: the plain product raises road class 3, while
    // the NT product leaves the class levels at 128 and raises a link type. Link type t sits at
    // index 1 + t, so type 1 is index 2.
    p.AvoidInterstates(true);
    const auto plain = Config(p), nt = Config(p, artt::gcNtProduct);
    EXPECT_EQ(plain->road_class_pref[3], 255);
    EXPECT_EQ(plain->link_avoid[1 + 1], 0);
    for (int cls = 0; cls < 4; ++cls)
        EXPECT_EQ(nt->road_class_pref[cls], 128) << cls;
    EXPECT_EQ(nt->link_avoid[1 + 1], 255);

    // With all four road kinds avoided the plain product has classes 0 to 3 at 255. The NT product
    // uses 254 for link types 2, 3 and 6, one below the 255 of type 1.
    p.AvoidMajorHighways(true);
    p.AvoidStateHighways(true);
    p.AvoidResidentialRoads(true);
    const auto all = Config(p), allNt = Config(p, artt::gcNtProduct);
    for (int cls = 0; cls < 4; ++cls)
        EXPECT_EQ(all->road_class_pref[cls], 255) << cls;
    EXPECT_EQ(allNt->link_avoid[1 + 2], 254);
    EXPECT_EQ(allNt->link_avoid[1 + 3], 254);
    EXPECT_EQ(allNt->link_avoid[1 + 6], 254);
}

TEST_F(RouteConfigTest, AvoidancesAreWrittenBothWaysForVehiclesAndOnlyWhenSetForActivities)
{
    odb::RoutePreferences_t none = Prefs(0);
    odb::RoutePreferences_t all = Prefs(0);
    using Setter_t = void (Prefs_t::*)(bool);
    // Calling the setters through member pointers turns on all ten avoidances in one loop, so a
    // new avoidance needs just one more entry here.
    const Setter_t setters[] = {&Prefs_t::AvoidClimbingPaths, &Prefs_t::AvoidCableCars,
                                &Prefs_t::AvoidFerries,       &Prefs_t::AvoidRoundabouts,
                                &Prefs_t::AvoidNarrowRoads,   &Prefs_t::AvoidUnpavedRoads,
                                &Prefs_t::AvoidTollRoads,     &Prefs_t::AvoidCarpoolLanes,
                                &Prefs_t::AvoidUTurns,        &Prefs_t::AvoidSeasonalClosures};
    for (const Setter_t set : setters)
        (all.*set)(true);

    // A vehicle: the narrow-road default 255 becomes 0 when not avoided.
    const auto v0 = Config(none), v1 = Config(all);
    for (const int level : {0, 11, 12, 13, 14})
        EXPECT_EQ(v0->link_avoid[level], 0) << level;
    EXPECT_EQ(v1->link_avoid[0], 255);
    EXPECT_EQ(v1->link_avoid[11], 255);
    EXPECT_EQ(v1->link_avoid[12], 255);
    EXPECT_EQ(v1->link_avoid[13], 254);
    EXPECT_EQ(v1->link_avoid[14], 255);
    EXPECT_EQ(v1->link_avoid[10], 255);
    EXPECT_EQ(v1->link_avoid[17], 255);
    EXPECT_EQ(v1->link_avoid[18], 255);
    EXPECT_EQ(v0->link_avoid[10], 0);
    // The cost factors rest at 1, not 0, when nothing is avoided.
    EXPECT_EQ(v0->toll_factor, 1);
    EXPECT_EQ(v1->toll_factor, 2);
    EXPECT_EQ(v0->unpaved_factor, 1);
    EXPECT_EQ(v1->unpaved_factor, 20);
    EXPECT_EQ(v0->avoid_carpool, 0);
    EXPECT_EQ(v1->avoid_carpool, 1);
    // This switch is the inverse of the preference: avoiding U-turns stores 0.
    EXPECT_EQ(v0->allow_u_turns, 1);
    EXPECT_EQ(v1->allow_u_turns, 0);
    // Seasonal closures not avoided: no time restrictions, closures allowed.
    EXPECT_EQ(v0->seasonal_cost, 0u);
    EXPECT_EQ(v0->time_windows_off, 0);
    EXPECT_EQ(v0->allow_seasonal, 1);
    EXPECT_EQ(v1->seasonal_cost, 600u);
    EXPECT_EQ(v1->time_windows_off, 1);
    EXPECT_EQ(v1->allow_seasonal, 0);
    // Both kinds: the map limit raised, both lane switches on.
    for (const auto* c : {v0.get(), v1.get()})
    {
        // The default limit is 48 maps, so 255 shows that the preferences step has replaced it.
        EXPECT_EQ(c->max_maps, 255);
        EXPECT_EQ(c->mnv_opt_a, 1);
        EXPECT_EQ(c->mnv_opt_b, 1);
    }

    // The off-road activity keeps its own climbing-path level when climbing paths are allowed.
    odb::RoutePreferences_t offRoad = Prefs(15);
    // No avoidance is set here, so this 255 comes from the activity itself. A vehicle with the
    // same preferences gets 0 at this level.
    EXPECT_EQ(Config(offRoad)->link_avoid[11], 255);
    offRoad.AvoidNarrowRoads(true);
    EXPECT_EQ(Config(offRoad)->link_avoid[0], 255);
    // Walking avoids narrow roads at 254; an unset flag leaves the activity's level.
    odb::RoutePreferences_t walk = Prefs(4);
    EXPECT_EQ(Config(walk)->link_avoid[0], 0);
    walk.AvoidNarrowRoads(true);
    walk.AvoidRoundabouts(true);
    EXPECT_EQ(Config(walk)->link_avoid[0], 254);
    EXPECT_EQ(Config(walk)->link_avoid[13], 254);
}

TEST_F(RouteConfigTest, ElevationModeByBranchAndType)
{
    // Vehicle classes 0 and 6 use mode 1 as standard and the activities use mode 2; minimising the
    // ascent gives 3 for both.
    for (const auto& [vehicle, standard, minimise] :
         {std::tuple{0, 1, 3}, {6, 1, 3}, {4, 2, 3}, {13, 2, 3}, {16, 2, 3}})
    {
        SCOPED_TRACE(vehicle);
        odb::RoutePreferences_t p = Prefs(vehicle);
        EXPECT_EQ(Config(p)->elevation_mode, standard);
        p.ElevationType(Prefs_t::MinimizeAscent);
        EXPECT_EQ(Config(p)->elevation_mode, minimise);
    }
}

TEST_F(RouteConfigTest, AnUnknownProductThrows)
{
    // Type 0 is a vehicle class and type 4 an activity, so the product lookup is checked for both
    // kinds.
    EXPECT_THROW(Config(Prefs(0), 0x7FFF0001), tdb::ProductDir_t::ProductNotFound_t);
    EXPECT_THROW(Config(Prefs(4), 0x7FFF0001), tdb::ProductDir_t::ProductNotFound_t);
}

TEST_F(RouteConfigTest, ACopyTakesNoHeapBlocksAndOnlyTheOwnerFreesThem)
{
    const art::RouteConfig_t& defaults = art::DefaultRouteConfig();
    // Repeated calls hand out the same object by const reference, so a test that needs changes has
    // to work on a copy, as the owner below does.
    EXPECT_EQ(&defaults, &art::DefaultRouteConfig());
    EXPECT_EQ(defaults.max_maps, 48);
    EXPECT_EQ(defaults.road_class_pref[0], 128);

    art::RouteConfig_t owner(defaults);
    owner.avoid_list = std::malloc(28);
    owner.avoid_list_count = 1;
    owner.avoid_areas = static_cast<MDB_bbox_type*>(std::malloc(sizeof(MDB_bbox_type)));
    owner.avoid_area_count = 1;
    {
        // The plain values come over, such as the limit of 48, but the block pointers are null.
        // Two objects holding the same pointers would free them twice.
        art::RouteConfig_t copy(owner);
        EXPECT_EQ(copy.avoid_list, nullptr);
        EXPECT_EQ(copy.avoid_areas, nullptr);
        EXPECT_EQ(copy.max_maps, 48);
        art::RouteConfig_t assigned;
        // The target already holds a block of its own, so an assignment that merely cleared the
        // pointer would leak it.
        assigned.avoid_list = std::malloc(28);
        assigned = owner;
        EXPECT_EQ(assigned.avoid_list, nullptr);
        // The reference names the same object, which makes the next line a self-assignment; the
        // values must survive it.
        const art::RouteConfig_t& same = assigned;
        assigned = same;
        EXPECT_EQ(assigned.max_maps, 48);
    }
    // The owner still holds its blocks (the sanitizers see any second free).
    EXPECT_NE(owner.avoid_list, nullptr);
    EXPECT_NE(owner.avoid_areas, nullptr);
}
