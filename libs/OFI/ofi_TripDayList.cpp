/*
 * Holds one day of a trip, picks the stops out of its route and stores its fields in a document.
 * The route itself lives in a geographic database and is looked up by id at each call, so the day
 * may name a route that is no longer there.
 */
#include "OFI/ofi_TripDayList.h"

#include "ODB/database/odb_Database.h"
#include "OFI/ofi_AppDatabase.h"
#include "OFI/ofi_Stream.h"

namespace ofi
{
namespace
{
// The first data version whose trip days carry their date, number and profile.
constexpr std::uint16_t gcTripDayFieldsVersion = 172;
} // namespace

TripDayList_t::TripDayList_t(const odb::Name_t& listName, const odb::Name_t& tripName,
                             std::uint32_t dayNumber, const glo::Optional_t<glo::Time_t>& date,
                             std::int32_t routeProfile)
    : List_t(listName, eTripDay), mTripName(tripName), mDate(date), mDayNumber(dayNumber),
      mRouteProfile(routeProfile)
{
}

// The type is tested before the cast, so the result is also null for a list marked as a trip day
// that is not a TripDayList_t object.
const TripDayList_t* AsTripDay(const List_t& list)
{
    return list.ListType() == List_t::eTripDay ? dynamic_cast<const TripDayList_t*>(&list)
                                               : nullptr;
}

TripDayList_t* AsTripDay(List_t& list)
{
    return list.ListType() == List_t::eTripDay ? dynamic_cast<TripDayList_t*>(&list) : nullptr;
}

std::pair<odb::RouteId_t, std::vector<unsigned>> TripDayList_t::Itinerary() const
{
    return Itinerary(AppDatabase().AllData());
}

std::pair<odb::RouteId_t, std::vector<unsigned>>
TripDayList_t::Itinerary(const odb::Database_t& db) const
{
    std::pair<odb::RouteId_t, std::vector<unsigned>> itinerary;
    if (!mRouteId.IsKnown())
        return itinerary;
    const auto route = db.rte_find(mRouteId.Value());
    if (route == db.rte_end())
        return itinerary;
    itinerary.first = mRouteId.Value();
    unsigned index = 0;
    // Tells whether the next adventure point counts as a stop; it flips at each one, whichever
    // adventure the point belongs to. Vias of adventure point, plain stop, adventure point,
    // shaping point, plain stop give the indexes 0, 1 and 4.
    bool adventureStop = true;
    for (auto via = route->second.via_begin(); via != route->second.via_end(); ++via, ++index)
    {
        if (via->WaypointId().Type().Value() == odb::WaypointType_t::AdventurePoint)
        {
            if (adventureStop)
                itinerary.second.push_back(index);
            adventureStop = !adventureStop;
        }
        else if (via->ViaType() != odb::RouteWaypoint_t::ShapingPoint)
            itinerary.second.push_back(index);
    }
    return itinerary;
}

void TripDayList_t::Read(doc::Input_t& in)
{
    bin::istream& stream = in.Stream();
    if (stream.fail())
        return;
    bool hasRoute = false;
    stream >> hasRoute;
    if (hasRoute)
    {
        odb::RouteId_t id;
        id.Read(in);
        if (!stream.fail())
            mRouteId = id;
    }
    // Older documents end the fields here; date, number and profile then keep the values the list
    // already had.
    if (DataVersion(in) < gcTripDayFieldsVersion)
        return;
    ReadOptionalTime(in, mDate);
    std::uint32_t dayNumber = 0;
    std::int32_t profile = 0;
    stream >> dayNumber;
    if (!stream.fail())
        mDayNumber = dayNumber;
    stream >> profile;
    if (!stream.fail())
        mRouteProfile = profile;
}

void TripDayList_t::Write(doc::Output_t& out) const
{
    bin::ostream& stream = out.Stream();
    // The flag comes first because it tells the reader whether a route id follows.
    stream << mRouteId.IsKnown();
    if (mRouteId.IsKnown())
        mRouteId.Value().Write(out);
    WriteOptionalTime(out, mDate);
    stream << mDayNumber << mRouteProfile;
}
} // namespace ofi
