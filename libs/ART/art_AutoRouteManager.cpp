/*
 * Forwards route calculations, aborts and state queries to one routing service, and picks the
 * display that each new calculation gets. Shutdown drops both objects, and a later CalculateRoute
 * makes a new service, so the other calls must cope with having none.
 */
#include "ART/art_AutoRouteManager.h"

namespace art
{
namespace
{
RouteDisplayIntf_t& NoDisplay()
{
    static RouteDisplayIntf_t display;
    return display;
}

const glo::Exception_t& NoError()
{
    static const glo::Exception_t error;
    return error;
}
} // namespace

AutoRouteManager_t::AutoRouteManager_t() : mService(new AutoRouterImpl_t) {}

AutoRouteManager_t::~AutoRouteManager_t()
{
    Shutdown();
}

void AutoRouteManager_t::SetDisplay(glo::AutoPtr<RouteDisplayIntf_t> display)
{
    mDisplay.reset(display.Take());
}

std::uint32_t AutoRouteManager_t::CalculateRoute(RouteCompletionIntf_t& completion,
                                                 odb::Route_t& route, odb::Database_t& database,
                                                 via_iterator from, via_iterator to,
                                                 unsigned product)
{
    if (mService.get() == nullptr)
        mService.reset(new AutoRouterImpl_t);
    // The service gets a reference, not ownership, so the fallback is a static object that
    // outlives the call.
    RouteDisplayIntf_t& display = mDisplay.get() != nullptr ? *mDisplay : NoDisplay();
    return mService->CalculateRoute(display, completion, route, database, from, to, product);
}

void AutoRouteManager_t::AbortRouting()
{
    if (mService.get() != nullptr)
        mService->Abort();
}

void AutoRouteManager_t::AbortRequest(std::uint32_t request)
{
    if (mService.get() != nullptr)
        mService->Abort(request);
}

AutoRouteManager_t::State_t AutoRouteManager_t::RequestState(std::uint32_t request) const
{
    // Without a service no id can be pending, so a caller that waits for its request to leave
    // Pending stops waiting.
    return mService.get() != nullptr ? mService->RequestState(request) : State_t::Cancelled;
}

const glo::Exception_t& AutoRouteManager_t::LastError() const
{
    return mService.get() != nullptr ? mService->LastError() : NoError();
}

void AutoRouteManager_t::Shutdown()
{
    if (mService.get() == nullptr)
        return;
    // The service goes before the display because its calculations were handed a reference to that
    // display.
    mService->Abort();
    mService.reset();
    mDisplay.reset();
}

AutoRouteManager_t& AutoRouteManager()
{
    static AutoRouteManager_t manager;
    return manager;
}
} // namespace art
