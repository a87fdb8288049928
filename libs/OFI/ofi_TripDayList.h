#pragma once
// The list of one day of a planned trip: the trip's name, the day's date and number, the
// day's route in the geographic database and the route profile it is routed with.
//
// Stream form of the trip-day fields (the list's name, type and parent are stored by the
// data file): bool the day has a route; the route id when it has; then, from data version
// 172 on, the date as an optional time, u32 day number, i32 route profile. The trip name is
// not stored.

#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"
#include "GLO/glo_Optional.h"
#include "GLO/glo_Time.h"
#include "ODB/routes/odb_RouteId.h"
#include "OFI/ofi_List.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace odb
{
class Database_t;
}

namespace ofi
{
class TripDayList_t : public List_t
{
public:
    // The route profile of a day made without one.
    static constexpr std::int32_t gcDefaultRouteProfile = 1;

    // List type 9, no route.
    TripDayList_t(const odb::Name_t& listName, const odb::Name_t& tripName, std::uint32_t dayNumber,
                  const glo::Optional_t<glo::Time_t>& date, std::int32_t routeProfile);
    TripDayList_t(const TripDayList_t&) = default;
    TripDayList_t& operator=(const TripDayList_t&) = default;

    const odb::Name_t& TripName() const { return mTripName; }
    void TripName(const odb::Name_t& name) { mTripName = name; }
    const glo::Optional_t<glo::Time_t>& Date() const { return mDate; }
    void Date(const glo::Optional_t<glo::Time_t>& date) { mDate = date; }
    std::uint32_t DayNumber() const { return mDayNumber; }
    void DayNumber(std::uint32_t number) { mDayNumber = number; }
    // Unknown until the planner makes the day's route.
    const glo::Optional_t<odb::RouteId_t>& RouteId() const { return mRouteId; }
    void RouteId(const glo::Optional_t<odb::RouteId_t>& id) { mRouteId = id; }
    // A profile id of the route profiles.
    std::int32_t RouteProfile() const { return mRouteProfile; }
    void RouteProfile(std::int32_t profile) { mRouteProfile = profile; }

    // The day's route id and the 0-based indexes of its stops among the route's via points,
    // ascending, when the database holds the day's route; an empty id and no indexes
    // otherwise. Adventure points (waypoint type 20) alternate, counted over the whole
    // route: the first, third, ... are stops. Other vias are stops unless they only shape
    // the route.
    std::pair<odb::RouteId_t, std::vector<unsigned>> Itinerary(const odb::Database_t& db) const;
    // The same over the application data store's geographic database, whichever library
    // holds the list.
    std::pair<odb::RouteId_t, std::vector<unsigned>> Itinerary() const;

    // Nothing on a failed stream. Reads straight into the list: fields the stream holds are
    // replaced as they are read, and a day without a route keeps the route id it had.
    void Read(doc::Input_t& in);
    void Write(doc::Output_t& out) const;

private:
    odb::Name_t mTripName;
    glo::Optional_t<glo::Time_t> mDate;
    std::uint32_t mDayNumber;
    glo::Optional_t<odb::RouteId_t> mRouteId;
    std::int32_t mRouteProfile;
};

// The list as a trip day; null when it is a list of another type.
const TripDayList_t* AsTripDay(const List_t& list);
TripDayList_t* AsTripDay(List_t& list);
} // namespace ofi
