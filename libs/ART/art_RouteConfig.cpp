/*
 * Translates route preferences into the engine's configuration record. RouteConfig first fills the
 * record with presets, from the activity initializer for walking, cycling and off-road or from
 * DefaultRouteConfig for other vehicles, and then lays the preferences over them. The helpers
 * write into the same record, so presets must come first and later steps override earlier ones.
 * RouteConfig_t owns two heap blocks inside the record and does not pass them on when copied.
 */
#include "ART/art_RouteConfig.h"

#include "ODB/routes/odb_RouteUtilities.h"
#include "TDB/tdb_ProductDir.h"
#include "WIN/win_DebugServer.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace art
{
namespace
{
// The engine's avoidance levels (link_avoid): the narrow-road level, then link types 0 to 14,
// then surfaces 0 to 3.
constexpr unsigned gcNarrowLevel = 0;
// Level 0 is the narrow-road level, so link type 13 sits at index 14.
constexpr unsigned LinkTypeLevel(unsigned type)
{
    return 1 + type;
}
// Follows link type 14 at index 15: surfaces 1 and 2 are indices 17 and 18.
constexpr unsigned SurfaceLevel(unsigned surface)
{
    return 16 + surface;
}
// Road classes of the road-class levels.
constexpr unsigned gcResidentialClass = 0, gcStateHighwayClass = 1, gcMajorHighwayClass = 2,
                   gcInterstateClass = 3;
// Link types of the link-type levels.
constexpr unsigned gcInterstateType = 1, gcMajorHighwayType = 2, gcStateHighwayType = 3,
                   gcResidentialType = 6, gcUnpavedType = 9, gcClimbingPathType = 10,
                   gcCableCarType = 11, gcRoundaboutType = 12, gcFerryType = 13;
constexpr std::uint8_t gcProhibit = 255, gcAvoid = 254;
// The engine's activities and the walking one.
constexpr std::uint8_t gcWalking = 4, gcCycling = 5, gcOffRoad = 11;
// The product description's "DataFormat" of "NT".
constexpr tdb::DataFormat_t gcNtDataFormat = 1;
constexpr unsigned gcCustomSpeeds = 5;

// The blocks must come from malloc or its relatives, since they go to std::free. Null pointers are
// fine, and setting them to null afterwards makes a second call harmless.
void FreeBlocks(MDB_rte_cfg_type& config)
{
    std::free(const_cast<void*>(config.avoid_list));
    std::free(const_cast<MDB_bbox_type*>(config.avoid_areas));
    config.avoid_list = nullptr;
    config.avoid_areas = nullptr;
}

// Forgets the blocks without freeing them: after a memberwise copy they still belong to the
// source.
void ClearBlocks(MDB_rte_cfg_type& config)
{
    config.avoid_list = nullptr;
    config.avoid_areas = nullptr;
}

// Rounded half away from zero and held to what a 16-bit field holds, read signed or unsigned
// (a negative speed keeps its two's-complement form); not a number gives 0.
std::uint16_t SpeedField(double speed)
{
    // Without this test fmax would return its other operand and turn not a number into -32768.
    if (std::isnan(speed))
        return 0;
    const double rounded = std::trunc(speed < 0 ? speed - 0.5 : speed + 0.5);
    const double held = std::fmin(std::fmax(rounded, -32768.0), 65535.0);
    // Goes through a signed 32-bit value, because converting a negative double straight to an
    // unsigned type is undefined. A speed of -2.5 rounds to -3 and is stored as 65533; 70.5
    // becomes 71.
    return static_cast<std::uint16_t>(static_cast<std::int32_t>(held));
}

// Truncated toward zero and held to 0 .. 65535; not a number gives 0.
std::uint16_t DimensionField(double value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<std::uint16_t>(std::trunc(std::fmin(std::fmax(value, 0.0), 65535.0)));
}

// The preference values 1 to 9 become 2 to 10, so 3 gives 4, and the engine value 1 is never
// produced. Anything else but 0 is logged and treated as 0.
std::uint8_t EngineHazard(odb::RoutePreferencesIntf_t::HazmatType_t type)
{
    const std::int32_t value = type;
    if (value == 0)
        return 0;
    if (value >= 1 && value <= 9)
        return static_cast<std::uint8_t>(value + 1);
    win::Log(L"WARNING: Bad hazmat type passed to ART_RouteConfig::GetMDBHazmatFromHazmatType type "
             L"set to default MDB_RTE_TRANSPORT_HAZARD_NONE.");
    return 0;
}

// Only raises levels and never clears one, so what the activity initializer preset stays when a
// preference is off.
void ActivityAvoidances(const odb::RoutePreferencesIntf_t& p, std::uint8_t activity,
                        RouteConfig_t& c)
{
    if (p.AvoidClimbingPaths())
        c.link_avoid[LinkTypeLevel(gcClimbingPathType)] = gcProhibit;
    if (p.AvoidCableCars())
        c.link_avoid[LinkTypeLevel(gcCableCarType)] = gcProhibit;
    if (p.AvoidFerries())
        c.link_avoid[LinkTypeLevel(gcFerryType)] = gcProhibit;
    if (p.AvoidRoundabouts())
        c.link_avoid[LinkTypeLevel(gcRoundaboutType)] = gcAvoid;
    // Walkers get the avoid level where cycling and off-road get a prohibition.
    if (p.AvoidNarrowRoads())
        c.link_avoid[gcNarrowLevel] = activity == gcWalking ? gcAvoid : gcProhibit;
    c.elevation_mode = p.ElevationType() != 0 ? 3 : 2;
}

void VehicleAvoidances(const odb::RoutePreferencesIntf_t& p, RouteConfig_t& c)
{
    for (unsigned category = 0; category < gcCustomSpeeds; ++category)
    {
        const std::uint16_t speed = SpeedField(
            p.CustomSpeed(static_cast<odb::RoutePreferencesIntf_t::CustomSpeedCat_t>(category)));
        // Category 0 goes to speed class 2; entries 0 and 1 keep their default speeds.
        c.user_speed[2 + category] = speed;
        // Five categories for the six speed classes 2 to 7: the last fills both.
        if (category == gcCustomSpeeds - 1)
            c.user_speed[7] = speed;
    }
    // Unlike for the activities, these levels are written either way, so a switched-off preference
    // sets 0 over the default.
    c.link_avoid[LinkTypeLevel(gcClimbingPathType)] = p.AvoidClimbingPaths() ? gcProhibit : 0;
    c.link_avoid[LinkTypeLevel(gcCableCarType)] = p.AvoidCableCars() ? gcProhibit : 0;
    c.link_avoid[LinkTypeLevel(gcFerryType)] = p.AvoidFerries() ? gcProhibit : 0;
    c.link_avoid[gcNarrowLevel] = p.AvoidNarrowRoads() ? gcProhibit : 0;
    c.link_avoid[LinkTypeLevel(gcRoundaboutType)] = p.AvoidRoundabouts() ? gcAvoid : 0;
    c.elevation_mode = p.ElevationType() != 0 ? 3 : 1;
}

// The product's data format decides which table takes the preferences: link-type levels for NT,
// road-class levels otherwise. With NT only interstates are prohibited and the other three kinds
// avoided, while the road classes prohibit all four. The two numberings run in opposite
// directions: interstates are link type 1 but road class 3.
void RoadKinds(const odb::RoutePreferencesIntf_t& p, unsigned product, RouteConfig_t& c)
{
    if (tdb::ProductDir().FindProduct(product).mDataFormat == gcNtDataFormat)
    {
        if (p.AvoidInterstates())
            c.link_avoid[LinkTypeLevel(gcInterstateType)] = gcProhibit;
        if (p.AvoidMajorHighways())
            c.link_avoid[LinkTypeLevel(gcMajorHighwayType)] = gcAvoid;
        if (p.AvoidStateHighways())
            c.link_avoid[LinkTypeLevel(gcStateHighwayType)] = gcAvoid;
        if (p.AvoidResidentialRoads())
            c.link_avoid[LinkTypeLevel(gcResidentialType)] = gcAvoid;
        return;
    }
    if (p.AvoidInterstates())
        c.road_class_pref[gcInterstateClass] = gcProhibit;
    if (p.AvoidMajorHighways())
        c.road_class_pref[gcMajorHighwayClass] = gcProhibit;
    if (p.AvoidStateHighways())
        c.road_class_pref[gcStateHighwayClass] = gcProhibit;
    if (p.AvoidResidentialRoads())
        c.road_class_pref[gcResidentialClass] = gcProhibit;
}

void CalculationType(const odb::RoutePreferencesIntf_t& p, std::uint8_t travelKind,
                     RouteConfig_t& c)
{
    switch (p.CalcType())
    {
    case odb::RoutePreferencesIntf_t::FasterTime:
        c.calc_mode = 1;
        break;
    case odb::RoutePreferencesIntf_t::ShorterDistance:
        c.calc_mode = 0;
        c.shortest_penalties = 0;
        break;
    // Shares calc_mode 0 with the shorter distance but leaves shortest_penalties as preset.
    case odb::RoutePreferencesIntf_t::CurvyRoads:
        c.calc_mode = 0;
        c.curvy_roads = 1;
        break;
    default:
        win::Log(L"WARNING: Preference with bad calculation mode passed to art::RouteConfig. "
                 L"Setting to eFastest.");
        c.calc_mode = 1;
        break;
    }
    // Comes after the switch so that walking gets the shorter-distance settings whatever type was
    // chosen.
    if (travelKind == gcWalking)
    {
        c.calc_mode = 0;
        c.shortest_penalties = 0;
    }
}

void TruckData(const odb::RoutePreferencesIntf_t& p, RouteConfig_t& c)
{
    // With every value zero there is nothing to restrict, and the truck rules are switched off as
    // a whole.
    if (p.Height() == 0.0 && p.Length() == 0.0 && p.Width() == 0.0 && p.Weight() == 0.0 &&
        p.WeightPerAxle() == 0.0 && p.NumberOfTrailers() == 0 && p.HazmatType() == 0)
    {
        c.truck = 0;
        return;
    }
    c.truck = 1;
    // Dimensions are multiplied by 100 and weights by 0.01: a height of 4.0 gives 400 and a weight
    // of 40000 gives 400. A height of zero beside other truck data is sent as 1.
    c.truck_height = p.Height() == 0.0 ? 1 : DimensionField(p.Height() * 100);
    c.truck_length = DimensionField(p.Length() * 100);
    c.truck_width = DimensionField(p.Width() * 100);
    c.truck_weight = DimensionField(p.Weight() * 0.01);
    c.truck_axle_weight = DimensionField(p.WeightPerAxle() * 0.01);
    c.trailers = p.NumberOfTrailers();
    c.truck_reduced_rules = 0;
    c.hazmat = EngineHazard(p.HazmatType());
}
} // namespace

// Zeroes the whole record, so both block pointers start out null and the destructor can run at
// once.
RouteConfig_t::RouteConfig_t() : MDB_rte_cfg_type{} {}

RouteConfig_t::RouteConfig_t(const RouteConfig_t& other) : MDB_rte_cfg_type(other)
{
    // The copied pointers would otherwise be freed by both objects. A copy therefore has the
    // settings but no avoidance blocks.
    ClearBlocks(*this);
}

RouteConfig_t& RouteConfig_t::operator=(const RouteConfig_t& other)
{
    // Assigning to itself would free the blocks and lose them.
    if (this != &other)
    {
        // Has to come before the base assignment, which overwrites the only pointers to the old
        // blocks.
        FreeBlocks(*this);
        MDB_rte_cfg_type::operator=(other);
        ClearBlocks(*this);
    }
    return *this;
}

RouteConfig_t::~RouteConfig_t()
{
    FreeBlocks(*this);
}

const RouteConfig_t& DefaultRouteConfig()
{
    // The engine is asked for its defaults once, at the first call; later calls share the same
    // constant record.
    static const RouteConfig_t defaults = []
    {
        RouteConfig_t c;
        MDB_init_route_config(&c);
        return c;
    }();
    return defaults;
}

glo::AutoPtr<RouteConfig_t> RouteConfig(const odb::RoutePreferencesIntf_t& preferences,
                                        unsigned product)
{
    glo::AutoPtr<RouteConfig_t> config(new RouteConfig_t);
    RouteConfig_t& c = *config;
    const odb::RoutePreferencesIntf_t::VehicleType_t vehicleType = preferences.VehicleType();
    // Types above the table leave the pair as preset: vehicle class 0.
    std::uint8_t engineType = 0, subKind = 255;
    odb::GetMdbVehicleType(vehicleType, engineType, subKind);
    const std::uint8_t travelKind = engineType;
    if (engineType == gcWalking || engineType == gcCycling || engineType == gcOffRoad)
    {
        MDB_init_route_config_activity(&c, engineType, subKind);
        ActivityAvoidances(preferences, engineType, c);
    }
    else
    {
        c = DefaultRouteConfig();
        // Set after the assignment, which replaces every field of the record.
        c.vehicle = engineType;
        VehicleAvoidances(preferences, c);
    }
    if (preferences.AvoidUnpavedRoads())
    {
        // Unpaved roads are closed in two ways: by link type 9 and by surfaces 1 and 2. Without
        // the preference the presets stay.
        c.link_avoid[LinkTypeLevel(gcUnpavedType)] = gcProhibit;
        c.link_avoid[SurfaceLevel(1)] = gcProhibit;
        c.link_avoid[SurfaceLevel(2)] = gcProhibit;
    }
    RoadKinds(preferences, product, c);
    CalculationType(preferences, travelKind, c);
    // Raises the limit to at least 255; a larger preset is kept.
    if (c.max_maps <= 254)
        c.max_maps = 255;
    // The lane-guidance switch and the second lane switch of the maneuver generation.
    c.mnv_opt_a = 1;
    c.mnv_opt_b = 1;
    c.avoid_carpool = preferences.AvoidCarpoolLanes() ? 1 : 0;
    c.allow_u_turns = preferences.AvoidUTurns() ? 0 : 1;
    c.allow_seasonal = preferences.AvoidSeasonalClosures() ? 0 : 1;
    // Only allowing seasonal roads resets these two fields; when they are avoided, the presets
    // remain.
    if (!preferences.AvoidSeasonalClosures())
    {
        c.seasonal_cost = 0;
        c.time_windows_off = 0;
    }
    c.toll_factor = preferences.AvoidTollRoads() ? 2 : 1;
    c.unpaved_factor = preferences.AvoidUnpavedRoads() ? 20 : 1;
    // Dimensions and hazard count only for trucks and RVs. For other vehicles the switch is
    // cleared, whatever the preset was.
    if (vehicleType == odb::RoutePreferencesIntf_t::VehicleTruck ||
        vehicleType == odb::RoutePreferencesIntf_t::VehicleRV)
        TruckData(preferences, c);
    else
        c.truck = 0;
    return config;
}
} // namespace art
