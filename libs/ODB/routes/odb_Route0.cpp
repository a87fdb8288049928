/*
 * Reads and writes the route key and then the flag; the single check after the flag covers both
 * reads, since RouteId_t::Read returns without reporting a failure.
 */
#include "ODB/routes/odb_Route0.h"

namespace odb
{
void Route0_t::Read(doc::Input_t& in)
{
    if (in.Stream().fail())
        return;
    RouteId_t routeId;
    bool alsoSaved = false;
    routeId.Read(in);
    in.Stream() >> alsoSaved;
    if (in.Stream().fail())
        return;
    mRouteId = routeId;
    mAlsoSaved = alsoSaved;
}

void Route0_t::Write(doc::Output_t& out) const
{
    mRouteId.Write(out);
    out.Stream() << mAlsoSaved;
}
} // namespace odb
