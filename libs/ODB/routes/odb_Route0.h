#pragma once
// The route-0 entry: the device's active route, named by its key in the route table, and
// whether the device also keeps it as one of its numbered routes.
//
// Stream form: the route key's name, its automatic-name flag byte, then the also-saved flag
// byte.

#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"
#include "ODB/routes/odb_RouteId.h"

namespace odb
{
class Route0_t
{
public:
    Route0_t() = default;
    Route0_t(const RouteId_t& routeId, bool alsoSaved) : mRouteId(routeId), mAlsoSaved(alsoSaved) {}

    RouteId_t RouteId() const { return mRouteId; }
    bool AlsoSaved() const { return mAlsoSaved; }

    // Assigns both only when the stream has not failed after the flag; a failed stream is
    // left alone.
    void Read(doc::Input_t& in);
    void Write(doc::Output_t& out) const;

private:
    RouteId_t mRouteId;
    bool mAlsoSaved = false;
};
} // namespace odb
