/*
 * Stores, compares and converts the routing preferences. Read and Write follow one field order and
 * the same version limits, so a change to one needs the same change in the other. Data before 1.50
 * holds a single road preference in place of the separate flags; MigrateAvoidsFromRoadPrefs turns
 * it into flags and RoadPrefsFromAvoids finds the way back. Lists that older data may hold are
 * read past and written empty.
 */
#include "ODB/settings/odb_RoutePreferences.h"

#include "GEO/geo_Stream.h"
#include "GLO/glo_Assert.h"
#include "ODB/core/odb_Stream.h"
#include "ODB/core/odb_String.h"

#include <algorithm>
#include <cmath>

namespace odb
{
namespace
{
// The last data version without stored route preferences.
constexpr std::uint16_t gcNoPreferencesDataVersion = 108;
// From this version on, four more values follow the legacy lists. They are read and dropped, and
// written as zeros.
constexpr std::uint16_t gcReservedFieldsDataVersion = 112;
// The first data version with the avoidance flags of its own in place of the
// road preference.
constexpr std::uint16_t gcAvoidFlagsDataVersion = 150;
// The first data version with the dimensions, trailer count, hazmat type and truck type.
constexpr std::uint16_t gcTruckDataVersion = 177;
// Custom speeds closer than this are the same.
constexpr double gcSpeedTolerance = 1.3;
// The least bytes of a legacy area (a text and an empty box), of a legacy road
// (a text, a number, two positions, an empty polyline and an empty group list)
// and of a road's group.
constexpr std::uint32_t gcMinAreaBytes = 2;
// 1 for the text, 4 for the number, 9 for each position (two numbers and an altitude flag), 4 for
// the point count and 4 for the group count: 1 + 4 + 18 + 4 + 4 = 31.
constexpr std::uint32_t gcMinRoadBytes = 31;
// Four numbers of 4 bytes each.
constexpr std::uint32_t gcGroupBytes = 16;

// Moves the stream past the areas so that the road list comes next. The items must be read in
// full, as their sizes vary with the text and the box.
void SkipLegacyAreas(doc::Input_t& in)
{
    bin::istream& stream = in.Stream();
    std::uint32_t count = 0;
    if (!ReadCount(stream, count, gcMinAreaBytes))
        return;
    // The test for failure ends the loop early on cut data, instead of going on for the rest of
    // the count.
    for (std::uint32_t i = 0; i < count && !stream.fail(); ++i)
    {
        String_t name;
        geo::BoxWithAlt_t box;
        name.Read(in);
        in >> box;
    }
}

// Moves the stream past the roads, each of which ends in a counted list of its own. The order of
// the reads is the stored layout and must stay as it is.
void SkipLegacyRoads(doc::Input_t& in)
{
    bin::istream& stream = in.Stream();
    std::uint32_t count = 0;
    if (!ReadCount(stream, count, gcMinRoadBytes))
        return;
    for (std::uint32_t i = 0; i < count && !stream.fail(); ++i)
    {
        String_t name;
        std::uint32_t number = 0;
        geo::PositionWithAlt_t start;
        geo::PositionWithAlt_t end;
        geo::PolylineWithAlt_t line;
        std::uint32_t groups = 0;
        name.Read(in);
        stream >> number;
        in >> start >> end >> line;
        // Leaves the whole function, not just this road: without the group count the start of the
        // next road is unknown.
        if (!ReadCount(stream, groups, gcGroupBytes))
            return;
        for (std::uint32_t j = 0; j < groups && !stream.fail(); ++j)
        {
            std::uint32_t group[4] = {};
            stream >> group[0] >> group[1] >> group[2] >> group[3];
        }
    }
}

// The limit itself counts as different: 20 and 21 are equal, 20 and 22 are not. Equality does not
// carry over, since 21 equals both 20 and 22.
bool SpeedsEqual(double a, double b)
{
    return std::fabs(a - b) < gcSpeedTolerance;
}
} // namespace

// Fifteen flags and five dimensions stand side by side with the same types, so swapped arguments
// still compile. Callers must keep to the order of the declaration.
RoutePreferences_t::RoutePreferences_t(
    bool avoidTollRoads, bool avoidUnpavedRoads, bool avoidUTurns, bool avoidCarpoolLanes,
    bool avoidFerries, bool avoidSeasonalClosures, bool avoidInterstates, bool avoidMajorHighways,
    bool avoidStateHighways, bool avoidResidentialRoads, bool avoidClimbingPaths,
    bool avoidCableCars, bool avoidRoundabouts, bool avoidNarrowRoads, bool useAutoroute,
    CalcType_t calcType, VehicleType_t vehicleType, const Speeds_t& speeds,
    ElevationType_t elevationType, double height, double length, double width, double weight,
    double weightPerAxle, std::uint8_t numberOfTrailers, HazmatType_t hazmatType,
    TruckType_t truckType)
    : mAvoidTollRoads(avoidTollRoads), mAvoidUnpavedRoads(avoidUnpavedRoads),
      mAvoidUTurns(avoidUTurns), mAvoidCarpoolLanes(avoidCarpoolLanes), mAvoidFerries(avoidFerries),
      mAvoidSeasonalClosures(avoidSeasonalClosures), mAvoidInterstates(avoidInterstates),
      mAvoidMajorHighways(avoidMajorHighways), mAvoidStateHighways(avoidStateHighways),
      mAvoidResidentialRoads(avoidResidentialRoads), mAvoidClimbingPaths(avoidClimbingPaths),
      mAvoidCableCars(avoidCableCars), mAvoidRoundabouts(avoidRoundabouts),
      mAvoidNarrowRoads(avoidNarrowRoads), mUseAutoroute(useAutoroute), mCalcType(calcType),
      mVehicleType(vehicleType), mSpeeds(speeds), mElevationType(elevationType), mHeight(height),
      mLength(length), mWidth(width), mWeight(weight), mWeightPerAxle(weightPerAxle),
      mNumberOfTrailers(numberOfTrailers), mHazmatType(hazmatType), mTruckType(truckType)
{
}

// Asks the other object's getters and not its fields, so it works for an implementation that
// computes its values or keeps them elsewhere.
RoutePreferences_t::RoutePreferences_t(const RoutePreferencesIntf_t& other)
    : mAvoidTollRoads(other.AvoidTollRoads()), mAvoidUnpavedRoads(other.AvoidUnpavedRoads()),
      mAvoidUTurns(other.AvoidUTurns()), mAvoidCarpoolLanes(other.AvoidCarpoolLanes()),
      mAvoidFerries(other.AvoidFerries()), mAvoidSeasonalClosures(other.AvoidSeasonalClosures()),
      mAvoidInterstates(other.AvoidInterstates()), mAvoidMajorHighways(other.AvoidMajorHighways()),
      mAvoidStateHighways(other.AvoidStateHighways()),
      mAvoidResidentialRoads(other.AvoidResidentialRoads()),
      mAvoidClimbingPaths(other.AvoidClimbingPaths()), mAvoidCableCars(other.AvoidCableCars()),
      mAvoidRoundabouts(other.AvoidRoundabouts()), mAvoidNarrowRoads(other.AvoidNarrowRoads()),
      mUseAutoroute(other.UseAutoroute()), mCalcType(other.CalcType()),
      mVehicleType(other.VehicleType()), mElevationType(other.ElevationType()),
      mHeight(other.Height()), mLength(other.Length()), mWidth(other.Width()),
      mWeight(other.Weight()), mWeightPerAxle(other.WeightPerAxle()),
      mNumberOfTrailers(other.NumberOfTrailers()), mHazmatType(other.HazmatType()),
      mTruckType(other.TruckType())
{
    // The interface gives speeds one category at a time, so they are filled in here; until then
    // the array holds the zeros of its initialiser.
    for (std::size_t i = 0; i < gcSpeedCategories; ++i)
        mSpeeds[i] = other.CustomSpeed(static_cast<CustomSpeedCat_t>(i));
}

double RoutePreferences_t::CustomSpeed(CustomSpeedCat_t category) const
{
    // The unsigned cast lets one comparison catch both ends: a category of -1 becomes 4294967295
    // and fails the test like 5 does.
    const auto index = static_cast<std::uint32_t>(category);
    glo::Assert(index < gcSpeedCategories, __FILE__, __LINE__);
    return mSpeeds[index];
}

void RoutePreferences_t::CustomSpeed(CustomSpeedCat_t category, double speed)
{
    const auto index = static_cast<std::uint32_t>(category);
    glo::Assert(index < gcSpeedCategories, __FILE__, __LINE__);
    mSpeeds[index] = speed;
}

// Speeds match within the tolerance, but the dimensions must match exactly: a speed of 20 against
// 21 passes, a height of 2.5 against 2.6 does not. The left side is this object's own fields, the
// right side the other's getters.
bool RoutePreferences_t::Equals(const RoutePreferencesIntf_t& other) const
{
    for (std::size_t i = 0; i < gcSpeedCategories; ++i)
    {
        if (!SpeedsEqual(mSpeeds[i], other.CustomSpeed(static_cast<CustomSpeedCat_t>(i))))
            return false;
    }
    return mAvoidTollRoads == other.AvoidTollRoads() &&
           mAvoidUnpavedRoads == other.AvoidUnpavedRoads() && mAvoidUTurns == other.AvoidUTurns() &&
           mAvoidCarpoolLanes == other.AvoidCarpoolLanes() &&
           mAvoidFerries == other.AvoidFerries() &&
           mAvoidSeasonalClosures == other.AvoidSeasonalClosures() &&
           mAvoidInterstates == other.AvoidInterstates() &&
           mAvoidMajorHighways == other.AvoidMajorHighways() &&
           mAvoidStateHighways == other.AvoidStateHighways() &&
           mAvoidResidentialRoads == other.AvoidResidentialRoads() &&
           mAvoidClimbingPaths == other.AvoidClimbingPaths() &&
           mAvoidCableCars == other.AvoidCableCars() &&
           mAvoidRoundabouts == other.AvoidRoundabouts() &&
           mAvoidNarrowRoads == other.AvoidNarrowRoads() && mUseAutoroute == other.UseAutoroute() &&
           mCalcType == other.CalcType() && mVehicleType == other.VehicleType() &&
           mElevationType == other.ElevationType() &&
           mNumberOfTrailers == other.NumberOfTrailers() && mHazmatType == other.HazmatType() &&
           mTruckType == other.TruckType() && mHeight == other.Height() &&
           mLength == other.Length() && mWidth == other.Width() && mWeight == other.Weight() &&
           mWeightPerAxle == other.WeightPerAxle();
}

// Sets all five flags, so earlier values are cleared and not added to. Avoiding highways sets
// interstates, major and state highways; avoiding interstates sets that flag alone; avoiding minor
// roads sets residential and unpaved; avoiding unpaved sets only unpaved. Other values clear all
// five. The remaining avoidance flags stay as they are.
void RoutePreferences_t::MigrateAvoidsFromRoadPrefs(RoadPref_t preference)
{
    mAvoidInterstates =
        preference == RoadPrefAvoidHighways || preference == RoadPrefAvoidInterstates;
    mAvoidMajorHighways = preference == RoadPrefAvoidHighways;
    mAvoidStateHighways = preference == RoadPrefAvoidHighways;
    mAvoidResidentialRoads = preference == RoadPrefAvoidMinorRoads;
    mAvoidUnpavedRoads =
        preference == RoadPrefAvoidUnpaved || preference == RoadPrefAvoidMinorRoads;
}

// Builds each row with MigrateAvoidsFromRoadPrefs, so both directions share one table and cannot
// drift apart. All five flags must match: interstates and major highways without state highways
// fit no row and give RoadPrefNone, as do five clear flags. No two rows are alike, so the order of
// the list does not matter.
RoutePreferencesIntf_t::RoadPref_t RoutePreferences_t::RoadPrefsFromAvoids() const
{
    for (const RoadPref_t preference : {RoadPrefAvoidHighways, RoadPrefAvoidInterstates,
                                        RoadPrefAvoidUnpaved, RoadPrefAvoidMinorRoads})
    {
        RoutePreferences_t row;
        row.MigrateAvoidsFromRoadPrefs(preference);
        if (mAvoidInterstates == row.mAvoidInterstates &&
            mAvoidMajorHighways == row.mAvoidMajorHighways &&
            mAvoidStateHighways == row.mAvoidStateHighways &&
            mAvoidResidentialRoads == row.mAvoidResidentialRoads &&
            mAvoidUnpavedRoads == row.mAvoidUnpavedRoads)
            return preference;
    }
    return RoadPrefNone;
}

void RoutePreferences_t::Read(doc::Input_t& in)
{
    const std::uint16_t version = DataVersion(in);
    glo::Assert(version > gcNoPreferencesDataVersion, __FILE__, __LINE__);
    bin::istream& stream = in.Stream();
    // Starts from the defaults, so fields that the data version does not hold come out as in a new
    // value, whatever this object held before.
    RoutePreferences_t read;
    stream >> read.mAvoidTollRoads >> read.mAvoidUnpavedRoads >> read.mAvoidUTurns >>
        read.mAvoidCarpoolLanes >> read.mAvoidFerries >> read.mAvoidSeasonalClosures >>
        read.mUseAutoroute;
    // The enumerations are read through integers of the stored width: four bytes for the
    // calculation type and the road preference, one for the vehicle type.
    std::int32_t calcType = 0;
    std::uint8_t vehicleType = 0;
    std::int32_t roadPref = 0;
    stream >> calcType >> vehicleType;
    if (version < gcAvoidFlagsDataVersion)
        stream >> roadPref;
    // No count is stored before the speeds; there are as many as the array has places.
    for (double& speed : read.mSpeeds)
        stream >> speed;
    SkipLegacyAreas(in);
    SkipLegacyRoads(in);
    if (version >= gcReservedFieldsDataVersion)
    {
        // Read only to move the stream on by their 20 bytes; the values are dropped.
        std::int32_t first = 0;
        double second = 0;
        std::int32_t third = 0;
        std::uint32_t fourth = 0;
        stream >> first >> second >> third >> fourth;
    }
    // Stays zero for data before 1.50, which is then the elevation type that is set.
    std::uint8_t elevationType = 0;
    if (version >= gcAvoidFlagsDataVersion)
    {
        stream >> read.mAvoidInterstates >> read.mAvoidMajorHighways >> read.mAvoidStateHighways >>
            read.mAvoidResidentialRoads >> read.mAvoidClimbingPaths >> read.mAvoidCableCars >>
            read.mAvoidRoundabouts >> read.mAvoidNarrowRoads >> elevationType;
    }
    std::uint8_t hazmatType = 0;
    std::uint8_t truckType = 0;
    if (version >= gcTruckDataVersion)
    {
        stream >> read.mHeight >> read.mLength >> read.mWidth >> read.mWeight >>
            read.mWeightPerAxle >> read.mNumberOfTrailers >> hazmatType >> truckType;
    }
    // One test covers the reads above, as a failed stream stays failed. Returning here leaves this
    // object untouched.
    if (stream.fail())
        return;
    read.mCalcType = static_cast<CalcType_t>(calcType);
    read.mVehicleType = static_cast<VehicleType_t>(vehicleType);
    read.mElevationType = static_cast<ElevationType_t>(elevationType);
    read.mHazmatType = static_cast<HazmatType_t>(hazmatType);
    read.mTruckType = static_cast<TruckType_t>(truckType);
    // Runs after the flags were read, so the unpaved flag from the start of the data is replaced
    // by what the road preference says. A stored 7 is limited to 2 and counts as avoiding minor
    // roads; -5 becomes -2, avoiding highways.
    if (version < gcAvoidFlagsDataVersion)
        read.MigrateAvoidsFromRoadPrefs(static_cast<RoadPref_t>(
            std::clamp<std::int32_t>(roadPref, RoadPrefAvoidHighways, RoadPrefAvoidMinorRoads)));
    *this = read;
}

// The counterpart of Read, value by value. Older versions keep less: before 1.77 the truck values
// are left out, and before 1.50 also the elevation type and the flags for climbing paths, cable
// cars, roundabouts and narrow roads.
void RoutePreferences_t::Write(doc::Output_t& out) const
{
    const std::uint16_t version = DataVersion(out);
    glo::Assert(version > gcNoPreferencesDataVersion, __FILE__, __LINE__);
    bin::ostream& stream = out.Stream();
    // The casts fix the stored widths, which must match the integers that Read uses.
    stream << mAvoidTollRoads << mAvoidUnpavedRoads << mAvoidUTurns << mAvoidCarpoolLanes
           << mAvoidFerries << mAvoidSeasonalClosures << mUseAutoroute
           << static_cast<std::int32_t>(mCalcType) << static_cast<std::uint8_t>(mVehicleType);
    // Flags that fit no row are written as RoadPrefNone, and reading that back clears all five.
    if (version < gcAvoidFlagsDataVersion)
        stream << static_cast<std::int32_t>(RoadPrefsFromAvoids());
    for (const double speed : mSpeeds)
        stream << speed;
    // The legacy area and road lists, empty.
    stream << std::uint32_t{0} << std::uint32_t{0};
    // The types of these zeros set the layout: 4, 8, 4 and 4 bytes. Writing 0 in place of 0.0
    // would shift all that follows.
    if (version >= gcReservedFieldsDataVersion)
        stream << std::int32_t{0} << 0.0 << std::int32_t{0} << std::uint32_t{0};
    if (version >= gcAvoidFlagsDataVersion)
    {
        stream << mAvoidInterstates << mAvoidMajorHighways << mAvoidStateHighways
               << mAvoidResidentialRoads << mAvoidClimbingPaths << mAvoidCableCars
               << mAvoidRoundabouts << mAvoidNarrowRoads
               << static_cast<std::uint8_t>(mElevationType);
    }
    if (version >= gcTruckDataVersion)
    {
        stream << mHeight << mLength << mWidth << mWeight << mWeightPerAxle << mNumberOfTrailers
               << static_cast<std::uint8_t>(mHazmatType) << static_cast<std::uint8_t>(mTruckType);
    }
}
} // namespace odb
