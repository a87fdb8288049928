#pragma once
// The routing service as the route builder on the routing worker sees it: what one calculation
// reports back (the leg being calculated, the progress, its outcome), and the worker's
// registration.

#include "THR/thr_Interface.h"
#include "THR/thr_ObjectId.h"

#include "GLO/glo_Exception.h"
#include "GLO/glo_SmartPtr.h"

#include <string>

namespace art
{
class AutoRouteWorkerIntf_t;

class AutoRouterImplIntf_t : public thr::Interface_t
{
public:
    enum Operation_t : thr::Function_t
    {
        eProgressChanged = 4,
        eRouteCancelled,
        eRouteCompleted,
        eRouteError,
        eSegmentChanged,
        eRegisterartAutoRouteWorker
    };

    // Synchronous: the new worker waits until the service holds it. This and the outcome
    // reports do nothing unless overridden, for receivers that only follow a calculation's
    // progress; the service and its proxy override every operation.
    virtual void RegisterartAutoRouteWorker(glo::SmartPtr_t<AutoRouteWorkerIntf_t>&) {}
    // The text of the leg being calculated ("From ... to ...", or a via's name).
    virtual void SegmentChanged(const std::wstring& text) = 0;
    // Percent of the calculation done, 0 to 100.
    virtual void ProgressChanged(const unsigned& percent) = 0;
    // The calculated route (odb::Route_t) and its waypoint copies (art::RouteWaypoints_t);
    // their ownership goes with the call.
    virtual void RouteCompleted(void* const& /*route*/, void* const& /*waypoints*/) {}
    virtual void RouteCancelled(const std::wstring& /*reason*/) {}
    virtual void RouteError(const glo::Exception_t& /*error*/) {}
};
} // namespace art
