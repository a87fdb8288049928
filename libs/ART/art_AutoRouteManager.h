#pragma once
// The process-wide route manager through which automatic routers start calculations: it holds
// the display that follows them (a no-op one until the host installs its own) and the routing
// service, made on first use.

#include "ART/art_AutoRouterImpl.h"
#include "ART/art_RouteCompletionIntf.h"
#include "ART/art_RouteDisplayIntf.h"

#include "GLO/glo_AutoPtr.h"

#include <cstdint>

namespace art
{
class AutoRouteManager_t
{
public:
    using via_iterator = odb::Route_t::via_iterator;
    using State_t = AutoRouterImpl_t::State_t;

    AutoRouteManager_t();
    ~AutoRouteManager_t();
    AutoRouteManager_t(const AutoRouteManager_t&) = delete;
    AutoRouteManager_t& operator=(const AutoRouteManager_t&) = delete;

    // The display of the calculations from the next one on (owned); none: the no-op display.
    void SetDisplay(glo::AutoPtr<RouteDisplayIntf_t> display);
    // Starts the calculation (art::AutoRouterImpl_t::CalculateRoute) and returns its id.
    std::uint32_t CalculateRoute(RouteCompletionIntf_t& completion, odb::Route_t& route,
                                 odb::Database_t& database, via_iterator from, via_iterator to,
                                 unsigned product);
    // Cancels the running calculation; it reports nothing more.
    void AbortRouting();
    // Cancels the calculation when it is still the running one.
    void AbortRequest(std::uint32_t request);
    State_t RequestState(std::uint32_t request) const;
    // The error of the calculation that failed last.
    const glo::Exception_t& LastError() const;
    // Cancels, then lets go of the service (and with it the worker's thread) and the display.
    void Shutdown();

private:
    glo::AutoPtr<RouteDisplayIntf_t> mDisplay;
    glo::AutoPtr<AutoRouterImpl_t> mService;
};

// Made on first use, destroyed at exit; used on the thread that owns the routes.
AutoRouteManager_t& AutoRouteManager();
} // namespace art
