/*
 * Turns each call arriving for the service back into a method call: it pops the arguments in the
 * reverse of the order in which AutoRouterImplProxy_t pushed them, checks that nothing is left,
 * and passes a report on only while its request is the running one. A change to the order or types
 * on one side needs the same change on the other.
 */
#include "ART/art_AutoRouteWorker.h"
#include "ART/art_AutoRouterImpl.h"
#include "ART/art_RouteWaypoints.h"

#include <memory>

namespace art
{
void AutoRouterImplRef_t::Call(const thr::Function_t& function, thr::Stack_t& stack)
{
    // Handled apart because registration carries no request id and has to get through while no
    // request is running.
    if (function == AutoRouterImplIntf_t::eRegisterartAutoRouteWorker)
    {
        glo::SmartPtr_t<AutoRouteWorkerIntf_t> worker(new AutoRouteWorkerProxy_t);
        stack >> worker;
        RequireEmpty(stack, __FILE__, __LINE__);
        mService.RegisterartAutoRouteWorker(worker);
        return;
    }
    // The reports: their arguments, then the request they belong to.
    switch (function)
    {
    // Both carry one text and the id, so they share the unpacking.
    case AutoRouterImplIntf_t::eSegmentChanged:
    case AutoRouterImplIntf_t::eRouteCancelled:
    {
        std::wstring text;
        std::uint32_t request = 0;
        stack >> text >> request;
        RequireEmpty(stack, __FILE__, __LINE__);
        if (!mService.IsCurrent(request))
            return;
        if (function == AutoRouterImplIntf_t::eSegmentChanged)
            mService.SegmentChanged(text);
        else
            mService.RouteCancelled(text);
        return;
    }
    case AutoRouterImplIntf_t::eProgressChanged:
    {
        std::uint32_t percent = 0, request = 0;
        stack >> percent >> request;
        RequireEmpty(stack, __FILE__, __LINE__);
        if (mService.IsCurrent(request))
            mService.ProgressChanged(percent);
        return;
    }
    case AutoRouterImplIntf_t::eRouteCompleted:
    {
        odb::Route_t* route = nullptr;
        RouteWaypoints_t* waypoints = nullptr;
        std::uint32_t request = 0;
        stack >> waypoints >> route;
        // Owned from here, whatever follows.
        std::unique_ptr<odb::Route_t> ownedRoute(route);
        std::unique_ptr<RouteWaypoints_t> ownedWaypoints(waypoints);
        // Popped only after both pointers have owners, so a throw from here on still frees them.
        stack >> request;
        RequireEmpty(stack, __FILE__, __LINE__);
        // Released only for the running request; otherwise both are destroyed on return.
        if (mService.IsCurrent(request))
            mService.RouteCompleted(ownedRoute.release(), ownedWaypoints.release());
        return;
    }
    case AutoRouterImplIntf_t::eRouteError:
    {
        glo::Exception_t error;
        std::uint32_t request = 0;
        stack >> error >> request;
        RequireEmpty(stack, __FILE__, __LINE__);
        if (mService.IsCurrent(request))
            mService.RouteError(error);
        return;
    }
    default:
        throw thr::Exception_t(__FILE__, __LINE__);
    }
}
} // namespace art
