#pragma once
// The router that an adventure regenerates the legs of its routes with when a waypoint they
// pass through moves, and that the trip planner routes its travel and day routes with. By
// default an automatic router (art::AutoRouter_t) over the calling thread's map factory
// (mpl::MapFactory()), which gives straight legs where no routable map covers them; a test
// hands in a router of its own.

#include "ART/art_DirectRouter.h"

#include <functional>
#include <memory>

namespace odb
{
class Database_t;
class Route_t;
} // namespace odb

namespace adv
{
// A router bound to the route and to the database holding its vias' waypoints.
using RouterFactory_t =
    std::function<std::unique_ptr<art::DirectRouter_t>(odb::Route_t&, odb::Database_t&)>;

// Installs the factory (an empty one restores the default) and returns the one it replaces.
RouterFactory_t SetRouterFactory(RouterFactory_t factory);

// A router of the installed factory for the route.
std::unique_ptr<art::DirectRouter_t> MakeRouter(odb::Route_t& route, odb::Database_t& database);
} // namespace adv
