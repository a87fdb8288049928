/*
 * Works in two passes that meet in a map from route id to trip day. The first walks the trip-day
 * lists and notes the day for each route they hold; the second walks the stored routes of the
 * geographic database and builds a document for those found in the map. A listed id that names no
 * stored route therefore yields nothing.
 */
#include "OFI/ofi_TripExtensions.h"

#include "GPXEX/gpxex_Constants.h"
#include "GPXEX/gpxex_TripMetaDataExtensionsv1.h"
#include "GPXEX/gpxex_Utilities.h"
#include "ODB/database/odb_Database.h"
#include "ODB/routes/odb_RouteId.h"
#include "OFI/ofi_Database.h"
#include "OFI/ofi_List.h"
#include "OFI/ofi_OdbKeys.h"
#include "OFI/ofi_TripDayList.h"
#include "XML/xml_Lib.h"

#include <map>

namespace ofi
{
void GetTripExtensions(const odb::Database_t& geographic, const Database_t& library,
                       gpxex::Document11_t::RouteDocuments_t& documents)
{
    const xml::Lib_t lib;
    const Database_t::ListIds_t days = library.FindListsOfType(List_t::eTripDay);
    if (days.empty())
        return;
    // One pass over the days in ascending id: the first day holding a route keeps it.
    std::map<odb::RouteId_t, const TripDayList_t*> dayOfRoute;
    for (const std::int32_t id : days)
    {
        const TripDayList_t* day = AsTripDay(*library.GetList(id));
        if (day == nullptr)
            continue;
        RouteIds_t routes;
        WaypointIds_t waypoints;
        TrackIds_t tracks;
        KmlOverlayIds_t kml;
        JnxOverlayIds_t jnx;
        library.GetListContents(id, routes, waypoints, tracks, kml, jnx);
        for (const odb::RouteId_t& route : routes)
            dayOfRoute.emplace(route, day);
    }
    const xml_schema::namespace_infomap map = gpxex::PrefixMap(L"tmd", gpxex::gcTmdx1Namespace);
    for (auto route = geographic.rte_begin(); route != geographic.rte_end(); ++route)
    {
        const auto found = dayOfRoute.find(route->first);
        if (found == dayOfRoute.end())
            continue;
        // The map holds pointers into the library's lists, so the library must stay unchanged
        // until the last document is built.
        const TripDayList_t& day = *found->second;
        tmdx1::TripMetaDataExtension_t extension(day.TripName().Str());
        extension.DayNumber(day.DayNumber());
        // A day without a date still gets its document, with trip name and day number only.
        if (day.Date().IsKnown())
            extension.Date(gpxex::DateTimeConvert(day.Date().Value()));
        xml_schema::dom::unique_ptr<xercesc::DOMDocument> document =
            tmdx1::TripMetaData(extension, map, 0);
        // The result map stores raw pointers, so ownership leaves the smart pointer here.
        documents.emplace(route->first, document.release());
    }
}
} // namespace ofi
