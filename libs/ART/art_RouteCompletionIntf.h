#pragma once
// The target of a finished calculation: the route that receives the calculated route and the
// database whose waypoints take the map matching done meanwhile.

#include "ODB/database/odb_Database.h"
#include "ODB/routes/odb_Route.h"

namespace art
{
class RouteCompletionIntf_t
{
public:
    virtual ~RouteCompletionIntf_t() = default;
    virtual odb::Route_t& CompletionRoute() = 0;
    virtual odb::Database_t& CompletionDB() = 0;
};
} // namespace art
