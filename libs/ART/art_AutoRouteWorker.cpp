/*
 * Runs route calculations on a thread of their own and turns their failures into reports to the
 * service. A call on the proxy is packed onto a stack, unpacked by the reference object and queued
 * by the worker, whose outermost CalculateRoute call drains the queue. The route, waypoints and
 * preferences cross threads as raw pointers, and the worker owns them from the moment it queues
 * them.
 */
#include "ART/art_AutoRouteWorker.h"

#include "ART/art_AutoRouteBuilder.h"
#include "ART/art_LegPreferences.h"
#include "ART/art_RouteWaypoints.h"

#include "FIL/fil_Exception.h"
#include "GLO/glo_Assert.h"
#include "GLO/glo_ReportError.h"
#include "MPL/core/mpl_NamedTrail.h"
#include "MPL/factory/mpl_MapCaching.h"
#include "MPL/factory/mpl_MapFactory.h"
#include "TDB/tdb_ProductUtilities.h"
#include "THR/thr_Thread.h"

#include <exception>
#include <memory>

namespace art
{
namespace
{
// The second-level capacity of a calculation's map cache.
constexpr unsigned long gcCalculationMaps = 40;

} // namespace

void ReportCalculationFailure(AutoRouterImplIntf_t& service, const std::exception_ptr& failure)
{
    // Rethrowing lets the handlers sort the failure by type. The first match wins, so the specific
    // types must stay ahead of glo::Exception_t and the catch-all.
    try
    {
        std::rethrow_exception(failure);
    }
    catch (const glo::Terminate_t&)
    {
    }
    catch (const fil::MediaUnavailable_t&)
    {
        service.RouteCancelled(L"Media Removed");
    }
    catch (const glo::Exception_t& error)
    {
        service.RouteError(error);
    }
    catch (...)
    {
        service.RouteError(
            glo::Exception_t(__FILE__, __LINE__, std::wstring(L"Unhandled Exception"), "", false));
    }
}

// Owns the copies until Run hands them to the builder; a request dropped from the queue frees them
// with it. The range is kept as indices, since iterators into the caller's route would mean
// nothing in the copy.
struct AutoRouteWorker_t::Request_t
{
    std::uint32_t id = 0;
    std::unique_ptr<odb::Route_t> route;
    std::unique_ptr<RouteWaypoints_t> waypoints;
    std::uint32_t from = 0, to = 0;
    std::unique_ptr<LegPreferences_t> preferences;
    std::uint32_t product = 0;
    glo::Optional_t<odb::RouteTrail_t> trail;
};

AutoRouteWorker_t::AutoRouteWorker_t(AutoRouterImplProxy_t& service) : mService(service)
{
    AddReference(std::make_unique<AutoRouteWorkerRef_t>(*this));
}

AutoRouteWorker_t::~AutoRouteWorker_t() = default;

void AutoRouteWorker_t::StartThread(const AutoRouterImplIntf_t& service)
{
    // The service crosses to the new thread through the stack, where ThreadEntryPoint pops it into
    // a proxy of its own.
    thr::Stack_t stack;
    stack << service;
    thr::StartThread(&ThreadEntryPoint, stack);
}

void AutoRouteWorker_t::ThreadEntryPoint(thr::Stack_t& stack)
{
    glo::SmartPtr_t<AutoRouterImplProxy_t> service(new AutoRouterImplProxy_t);
    stack >> static_cast<thr::Interface_t&>(*service);
    glo::SmartPtr_t<AutoRouteWorker_t> worker(new AutoRouteWorker_t(*service));
    glo::SmartPtr_t<AutoRouteWorkerIntf_t> registered(worker);
    service->RegisterartAutoRouteWorker(registered);
    // Gives up the extra interface reference before the loop; the worker pointer above still keeps
    // the object alive while it runs.
    registered.Set(nullptr);
    // Until the service lets go of its proxy.
    worker->RunLoop();
}

void AutoRouteWorker_t::Pop(thr::Stack_t&)
{
    glo::Assert_t(__FILE__, __LINE__);
}

void AutoRouteWorker_t::Canceled() const
{
    // The queue is mutable because this override is const. The request being run has already been
    // moved out, so clearing does not touch it.
    mWaiting.clear();
}

void AutoRouteWorker_t::CalculateRoute(const std::uint32_t& request, void* const& route,
                                       void* const& waypoints, const std::uint32_t& from,
                                       const std::uint32_t& to, void* const& preferences,
                                       const std::uint32_t& product,
                                       const glo::Optional_t<odb::RouteTrail_t>& trail)
{
    Request_t next;
    next.id = request;
    // Each raw pointer goes straight into an owner, so that a later throw, such as from push_back,
    // still frees it.
    next.route.reset(static_cast<odb::Route_t*>(route));
    next.waypoints.reset(static_cast<RouteWaypoints_t*>(waypoints));
    next.from = from;
    next.to = to;
    next.preferences.reset(static_cast<LegPreferences_t*>(preferences));
    next.product = product;
    next.trail = trail;
    mWaiting.push_back(std::move(next));
    // A request that comes while one runs (its cancellation test serves the messages) waits.
    if (mBusy)
        return;
    // Only the outermost call runs requests. If 8 arrives while 7 polls for cancellation, the
    // nested call queues 8, sees mBusy and returns; 7 carries on, and this loop then takes 8.
    mBusy = true;
    while (!mWaiting.empty())
    {
        // Moved out before running, because a cancel served during Run clears the queue and would
        // destroy an element still in use.
        Request_t current = std::move(mWaiting.front());
        mWaiting.pop_front();
        Run(current);
    }
    mBusy = false;
}

void AutoRouteWorker_t::Run(Request_t& request)
{
    // The id is set before any work, so that even an early failure is reported under this request.
    mService.Request(request.id);
    ResetCancel();
    thr::CancelRequestedFunctor_t cancel(this);
    try
    {
        const glo::Optional_t<std::wstring> trails = tdb::NamedTrailsFileOf(request.product);
        if (trails.IsKnown())
            mpl::NamedTrailDbManager()->Open(trails.Value());
        // The indices must be resolved before release() below empties request.route. The iterators
        // stay good afterwards, as ownership moves but the route object does not.
        const auto from = request.route->Via(request.from);
        const auto to = request.route->Via(request.to);
        mpl::MapFactory_t factory = mpl::MapFactory();
        mpl::MapCaching_t cache(factory, gcCalculationMaps);
        AutoRouteBuilder_t builder(
            mService, factory, cache, glo::AutoPtr<odb::Route_t>(request.route.release()),
            glo::AutoPtr<RouteWaypoints_t>(request.waypoints.release()), from, to,
            glo::AutoPtr<LegPreferences_t>(request.preferences.release()), request.trail,
            request.product);
        builder.Calculate(cancel);
    }
    catch (...)
    {
        // Exceptions from the calculation end here, so the caller's loop can go on to the next
        // request and clear mBusy at its end.
        ReportCalculationFailure(mService, std::current_exception());
    }
}

void AutoRouteWorkerProxy_t::CalculateRoute(const std::uint32_t& request, void* const& route,
                                            void* const& waypoints, const std::uint32_t& from,
                                            const std::uint32_t& to, void* const& preferences,
                                            const std::uint32_t& product,
                                            const glo::Optional_t<odb::RouteTrail_t>& trail)
{
    thr::Stack_t stack;
    // This order is a contract with AutoRouteWorkerRef_t::Call, which pops in exactly the reverse
    // order; change both together.
    stack << request << from << to << product << route << preferences << trail << waypoints;
    CallAsync(eCalculateRoute, stack);
}

void AutoRouteWorkerRef_t::Call(const thr::Function_t& function, thr::Stack_t& stack)
{
    if (function != AutoRouteWorkerIntf_t::eCalculateRoute)
        throw thr::Exception_t(__FILE__, __LINE__);
    void* waypoints = nullptr;
    void* preferences = nullptr;
    void* route = nullptr;
    glo::Optional_t<odb::RouteTrail_t> trail;
    std::uint32_t request = 0, from = 0, to = 0, product = 0;
    // Last pushed, first popped: waypoints come off first and the request id last.
    stack >> waypoints >> trail >> preferences >> route >> product >> to >> from >> request;
    RequireEmpty(stack, __FILE__, __LINE__);
    mWorker.CalculateRoute(request, route, waypoints, from, to, preferences, product, trail);
}
} // namespace art
