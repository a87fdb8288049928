#pragma once
// Reordering a stored route's via points into a short tour.

#include "ODB/routes/odb_RouteId.h"

namespace odb
{
class Database_t;

// From the first via point, repeatedly to the nearest via point not yet visited (the earlier
// one of the old route on equal distances); with keepEnd the last via point stays last.
// Later visits of the start are dropped. Every leg becomes direct and route nodes go; the
// route is stored with rte_update, so an automatically named route may take a new name.
// Throws odb::KeyNotFound_t for a key that names no route, and whatever rte_update throws.
void OptimizeRoute(RouteId_t key, Database_t& database, bool keepEnd);
} // namespace odb
