#pragma once
// A via point of an old route (data versions 1.00 to 1.43): the key of its waypoint, which
// for a route node is a waypoint record of its own, and its leg path.
//
// Stream form: the key, the leg path; from 1.09 arrival and departure (optional int32
// seconds); from 1.17 layover (optional double seconds) and the first number (optional
// double); from 1.18 the second number (optional double) and the flag (optional bool).
// Reading or writing at data version 1.44 or above is an assertion.

#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"
#include "GLO/glo_Optional.h"
#include "GLO/glo_Time.h"
#include "GLO/glo_TimeSpan.h"
#include "ODB/legacy/odb_WaypointId100to143.h"
#include "ODB/routes/odb_Path.h"

namespace odb
{
class RouteWaypoint_t;

class RouteWaypoint100to143_t
{
public:
    // An unnamed key, an empty path, every optional unknown.
    RouteWaypoint100to143_t();
    // The via point's path, times, layover, numbers and flag under the old key.
    RouteWaypoint100to143_t(const RouteWaypoint_t& via, const WaypointId100to143_t& id);
    // A route node: every optional unknown.
    RouteWaypoint100to143_t(const WaypointId100to143_t& id, const Path_t& path);

    // Reads into a fresh via point and assigns it only when the stream has not failed.
    void Read(doc::Input_t& in);
    void Write(doc::Output_t& out) const;

    WaypointId100to143_t waypointId;
    Path_t path;
    glo::Optional_t<glo::Time_t> arrivalTime;
    glo::Optional_t<glo::Time_t> departureTime;
    glo::Optional_t<glo::TimeSpan_t> layover;
    glo::Optional_t<double> firstNumber;
    glo::Optional_t<double> secondNumber;
    glo::Optional_t<bool> flag;
};
} // namespace odb
