#pragma once
// The trip metadata the GPX export writes into the extensions of each route that is a trip
// day's route.

#include "GPXEX/gpxex_Document11.h"

namespace odb
{
class Database_t;
}

namespace ofi
{
class Database_t;

// Adds one "TripMetaData" document (trip name, day number, date) for every route of the
// geographic database that a trip-day list of the library holds; a route held by several
// trip days takes the one of the lowest list id. The map takes ownership of the documents.
void GetTripExtensions(const odb::Database_t& geographic, const Database_t& library,
                       gpxex::Document11_t::RouteDocuments_t& documents);
} // namespace ofi
