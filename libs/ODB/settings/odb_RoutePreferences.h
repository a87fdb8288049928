/*
 * Keeps one set of routing preferences in plain fields behind the getters and setters of the
 * common interface. Callers fill it by constructor, by setter, from another implementation or with
 * Read, then compare it with Equals or store it with Write. The setters change only their own
 * field; MigrateAvoidsFromRoadPrefs and Read change several at once.
 */
#pragma once
// The plain value of the routing preferences: what a route carries as its own preferences
// and what the route profiles derive from. A new value avoids nothing, does not route
// automatically and holds zero types, speeds and dimensions.

#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"
#include "ODB/settings/odb_RoutePreferencesIntf.h"

#include <array>

namespace odb
{
// Holds no pointers or handles of its own, so copies are independent and a fresh value can be
// filled aside and then assigned, as Read does.
class RoutePreferences_t : public RoutePreferencesIntf_t
{
public:
    // Also part of the stored form: the speeds are written without a count, so another number here
    // would shift the fields after them and make existing data unreadable.
    static constexpr std::size_t gcSpeedCategories = 5;
    using Speeds_t = std::array<double, gcSpeedCategories>;

    // Takes its values from the member initialisers below. Read and RoadPrefsFromAvoids start from
    // such a value and rely on its clear flags.
    RoutePreferences_t() = default;
    // Every value in field order.
    RoutePreferences_t(bool avoidTollRoads, bool avoidUnpavedRoads, bool avoidUTurns,
                       bool avoidCarpoolLanes, bool avoidFerries, bool avoidSeasonalClosures,
                       bool avoidInterstates, bool avoidMajorHighways, bool avoidStateHighways,
                       bool avoidResidentialRoads, bool avoidClimbingPaths, bool avoidCableCars,
                       bool avoidRoundabouts, bool avoidNarrowRoads, bool useAutoroute,
                       CalcType_t calcType, VehicleType_t vehicleType, const Speeds_t& speeds,
                       ElevationType_t elevationType, double height, double length, double width,
                       double weight, double weightPerAxle, std::uint8_t numberOfTrailers,
                       HazmatType_t hazmatType, TruckType_t truckType);
    // Every property of any implementation, through its getters.
    explicit RoutePreferences_t(const RoutePreferencesIntf_t& other);
    // Also chosen over the constructor above for an object of a derived class, as this base is the
    // closer match. The fields are then copied directly, without asking getters that the derived
    // class may override.
    RoutePreferences_t(const RoutePreferences_t&) = default;
    // Read finishes with this assignment. On an object of a derived class it replaces only the
    // fields declared here.
    RoutePreferences_t& operator=(const RoutePreferences_t&) = default;

    // Getter and setter share one name here and in the pairs below. A derived class that overrides
    // just one of them hides the other from calls made through the derived type, unless it brings
    // it in with a using declaration.
    bool AvoidTollRoads() const override { return mAvoidTollRoads; }
    void AvoidTollRoads(bool avoid) override { mAvoidTollRoads = avoid; }
    bool AvoidUnpavedRoads() const override { return mAvoidUnpavedRoads; }
    void AvoidUnpavedRoads(bool avoid) override { mAvoidUnpavedRoads = avoid; }
    bool AvoidUTurns() const override { return mAvoidUTurns; }
    void AvoidUTurns(bool avoid) override { mAvoidUTurns = avoid; }
    bool AvoidCarpoolLanes() const override { return mAvoidCarpoolLanes; }
    void AvoidCarpoolLanes(bool avoid) override { mAvoidCarpoolLanes = avoid; }
    bool AvoidFerries() const override { return mAvoidFerries; }
    void AvoidFerries(bool avoid) override { mAvoidFerries = avoid; }
    bool AvoidSeasonalClosures() const override { return mAvoidSeasonalClosures; }
    void AvoidSeasonalClosures(bool avoid) override { mAvoidSeasonalClosures = avoid; }
    bool AvoidInterstates() const override { return mAvoidInterstates; }
    void AvoidInterstates(bool avoid) override { mAvoidInterstates = avoid; }
    bool AvoidMajorHighways() const override { return mAvoidMajorHighways; }
    void AvoidMajorHighways(bool avoid) override { mAvoidMajorHighways = avoid; }
    bool AvoidStateHighways() const override { return mAvoidStateHighways; }
    void AvoidStateHighways(bool avoid) override { mAvoidStateHighways = avoid; }
    bool AvoidResidentialRoads() const override { return mAvoidResidentialRoads; }
    void AvoidResidentialRoads(bool avoid) override { mAvoidResidentialRoads = avoid; }
    bool AvoidClimbingPaths() const override { return mAvoidClimbingPaths; }
    void AvoidClimbingPaths(bool avoid) override { mAvoidClimbingPaths = avoid; }
    bool AvoidCableCars() const override { return mAvoidCableCars; }
    void AvoidCableCars(bool avoid) override { mAvoidCableCars = avoid; }
    bool AvoidRoundabouts() const override { return mAvoidRoundabouts; }
    void AvoidRoundabouts(bool avoid) override { mAvoidRoundabouts = avoid; }
    bool AvoidNarrowRoads() const override { return mAvoidNarrowRoads; }
    void AvoidNarrowRoads(bool avoid) override { mAvoidNarrowRoads = avoid; }
    bool UseAutoroute() const override { return mUseAutoroute; }
    void UseAutoroute(bool use) override { mUseAutoroute = use; }
    CalcType_t CalcType() const override { return mCalcType; }
    void CalcType(CalcType_t type) override { mCalcType = type; }
    // A category above 4 is an assertion.
    double CustomSpeed(CustomSpeedCat_t category) const override;
    // Asserts the same range as the getter and stores the speed as given, without rounding to the
    // tolerance that Equals uses.
    void CustomSpeed(CustomSpeedCat_t category, double speed) override;
    VehicleType_t VehicleType() const override { return mVehicleType; }
    void VehicleType(VehicleType_t type) override { mVehicleType = type; }
    ElevationType_t ElevationType() const override { return mElevationType; }
    void ElevationType(ElevationType_t type) override { mElevationType = type; }
    double Height() const override { return mHeight; }
    // The dimension setters take a reference because the interface declares them so; the value is
    // copied into the field.
    void Height(const double& height) override { mHeight = height; }
    double Length() const override { return mLength; }
    void Length(const double& length) override { mLength = length; }
    double Width() const override { return mWidth; }
    void Width(const double& width) override { mWidth = width; }
    double Weight() const override { return mWeight; }
    void Weight(const double& weight) override { mWeight = weight; }
    double WeightPerAxle() const override { return mWeightPerAxle; }
    void WeightPerAxle(const double& weight) override { mWeightPerAxle = weight; }
    std::uint8_t NumberOfTrailers() const override { return mNumberOfTrailers; }
    void NumberOfTrailers(std::uint8_t count) override { mNumberOfTrailers = count; }
    HazmatType_t HazmatType() const override { return mHazmatType; }
    void HazmatType(HazmatType_t type) override { mHazmatType = type; }
    TruckType_t TruckType() const override { return mTruckType; }
    void TruckType(TruckType_t type) override { mTruckType = type; }

    // Takes any implementation, so a plain value can be compared with a profile. Because speeds
    // only need to be close, two values that both equal a third may still differ from each other.
    bool Equals(const RoutePreferencesIntf_t& other) const override;
    // Overwrites the flags for interstates, major highways, state highways, residential roads and
    // unpaved roads, also with false. Flags set by hand before the call are lost, so set them
    // afterwards.
    void MigrateAvoidsFromRoadPrefs(RoadPref_t preference) override;
    // The road preference whose row the five flags match, else RoadPrefNone.
    RoadPref_t RoadPrefsFromAvoids() const;

    // From data version 1.09 on (an assertion below). Reading fills a new value and assigns
    // it only when the stream has not failed; before data version 1.50 the stored road
    // preference, limited to -2..2, sets the five avoidance flags it stands for.
    void Read(doc::Input_t& in);
    // Asserts the same lowest version as Read. Writing for an older version can lose values, so
    // reading the data back need not give an equal object.
    void Write(doc::Output_t& out) const;

private:
    // This flag and the next five are stored in every version that Read accepts, though before
    // 1.50 the unpaved flag is then set anew from the road preference.
    bool mAvoidTollRoads = false;
    bool mAvoidUnpavedRoads = false;
    bool mAvoidUTurns = false;
    bool mAvoidCarpoolLanes = false;
    bool mAvoidFerries = false;
    bool mAvoidSeasonalClosures = false;
    // This flag and the next three are stored from 1.50 on; for older data they come from the road
    // preference.
    bool mAvoidInterstates = false;
    bool mAvoidMajorHighways = false;
    bool mAvoidStateHighways = false;
    bool mAvoidResidentialRoads = false;
    // Has no counterpart in the older road preference, nor do the next three flags, so data before
    // 1.50 leaves them false.
    bool mAvoidClimbingPaths = false;
    bool mAvoidCableCars = false;
    bool mAvoidRoundabouts = false;
    bool mAvoidNarrowRoads = false;
    bool mUseAutoroute = false;
    CalcType_t mCalcType = FasterTime;
    VehicleType_t mVehicleType{};
    // Indexed by speed category, 0 to 4, which is also the stored order.
    Speeds_t mSpeeds{};
    ElevationType_t mElevationType = Standard;
    // The dimensions, the trailer count and the hazmat and truck types are stored from 1.77 on.
    // Reading older data sets them back to zero and does not keep what the object held.
    double mHeight = 0;
    double mLength = 0;
    double mWidth = 0;
    double mWeight = 0;
    double mWeightPerAxle = 0;
    std::uint8_t mNumberOfTrailers = 0;
    HazmatType_t mHazmatType{};
    TruckType_t mTruckType{};
};
} // namespace odb
