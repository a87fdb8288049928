/*
 * Runs one calculation at a time; mRequest names the running one and is 0 when idle.
 * CalculateRoute ends what is running, copies its inputs, makes sure a worker is registered and
 * sends the copies off. The worker's thread answers through AutoRouterImplProxy_t, which stacks
 * each report on top of its request id; AutoRouterImplRef_t unpacks it and calls the method of the
 * same name here. Completion, cancellation, failure and Abort all go through Ended, which makes
 * the service idle again.
 */
#include "ART/art_AutoRouterImpl.h"

#include "ART/art_AutoRouteWorker.h"
#include "ART/art_LegPreferences.h"
#include "ART/art_RouteWaypoints.h"

#include "GLO/glo_Assert.h"
#include "PRO/pro_ProfileManager.h"
#include "THR/thr_RunLoop.h"

#include <memory>

namespace art
{
namespace
{
// The profile of a route that names none and has no preferences of its own.
constexpr std::int32_t gcFallbackProfile = 1;

// Counts the vias before `via`. The end gives the via count: 4 for four vias, one past the last
// index, so CopyPreferences then runs to the last via.
std::uint32_t IndexOfVia(const odb::Route_t& route, odb::Route_t::const_via_iterator via)
{
    std::uint32_t index = 0;
    for (auto v = route.via_begin(); v != via && v != route.via_end(); ++v)
        ++index;
    return index;
}

// The route's preferences (the copy gets profile 1 when it has neither a profile nor
// preferences of its own) and those of the vias' profiles from `from` through `to`.
std::unique_ptr<LegPreferences_t> CopyPreferences(odb::Route_t& copy, std::uint32_t from,
                                                  std::uint32_t to)
{
    auto preferences = std::make_unique<LegPreferences_t>();
    if (copy.ProfileId() != 0)
        preferences->route = pro::ProfileManager().Preferences(copy.ProfileId());
    else if (copy.OwnPreferences().IsKnown())
        preferences->route = copy.OwnPreferences().Value();
    else
    {
        copy.ProfileId(gcFallbackProfile);
        preferences->route = pro::ProfileManager().Preferences(gcFallbackProfile);
    }
    std::uint32_t index = 0;
    for (auto via = copy.via_begin(); via != copy.via_end() && index <= to; ++via, ++index)
    {
        if (index < from || !via->ProfileId().IsKnown())
            continue;
        const std::int32_t profile = via->ProfileId().Value();
        // Vias sharing a profile need one entry: profiles 3, 3 and 5 lead to two lookups.
        if (preferences->profiles.count(profile) == 0)
            preferences->profiles.emplace(profile, pro::ProfileManager().Preferences(profile));
    }
    return preferences;
}
} // namespace

AutoRouterImpl_t::AutoRouterImpl_t()
{
    AddReference(std::make_unique<AutoRouterImplRef_t>(*this));
}

AutoRouterImpl_t::~AutoRouterImpl_t()
{
    Abort();
}

std::uint32_t AutoRouterImpl_t::CalculateRoute(RouteDisplayIntf_t& display,
                                               RouteCompletionIntf_t& completion,
                                               odb::Route_t& route, odb::Database_t& database,
                                               via_iterator from, via_iterator to, unsigned product)
{
    Abort();
    auto copy = std::make_unique<odb::Route_t>(route);
    auto waypoints = std::make_unique<RouteWaypoints_t>();
    // The test for `to` follows the copy, so `to` itself is included; when it is the end, the loop
    // stops after the last via.
    for (auto via = from; via != route.via_end(); ++via)
    {
        const auto found = database.wpt_find(via->WaypointId());
        glo::Assert(found != database.wpt_end(), __FILE__, __LINE__);
        waypoints->emplace(found->first, found->second);
        if (via == to)
            break;
    }
    // Iterators of the caller's route mean nothing in the copy, so the range travels as indices.
    const std::uint32_t fromIndex = IndexOfVia(route, from);
    const std::uint32_t toIndex = IndexOfVia(route, to);
    auto preferences = CopyPreferences(*copy, fromIndex, toIndex);
    // Read before the call below, whose arguments release the copy in no fixed order.
    const glo::Optional_t<odb::RouteTrail_t> trail = copy->NamedRoad();

    if (mWorker.Get() == nullptr)
    {
        StartThread();
        // The worker registers through a synchronous call that this thread has to serve. A pass
        // may handle some other message, hence the loop.
        while (mWorker.Get() == nullptr)
            thr::ProcessMessageWithInfiniteWait();
    }
    mRequest = ++mLastRequest;
    mDisplay = &display;
    mCompletion = &completion;
    // The copies belong to the worker from here on.
    mWorker->CalculateRoute(mRequest, copy.release(), waypoints.release(), fromIndex, toIndex,
                            preferences.release(), product, trail);
    mDisplay->RouteStarted();
    return mRequest;
}

void AutoRouterImpl_t::StartThread()
{
    AutoRouteWorker_t::StartThread(*this);
}

void AutoRouterImpl_t::Abort()
{
    if (mRequest == 0)
        return;
    if (mWorker.Get() != nullptr)
        mWorker->Cancel();
    // Ends the request without waiting for the worker: its late reports carry an id that IsCurrent
    // now refuses. The display gets no RouteCancelled on this path.
    Ended(State_t::Cancelled);
}

void AutoRouterImpl_t::Abort(std::uint32_t request)
{
    if (IsCurrent(request))
        Abort();
}

AutoRouterImpl_t::State_t AutoRouterImpl_t::RequestState(std::uint32_t request) const
{
    if (IsCurrent(request))
        return State_t::Pending;
    // Only the last ended request is remembered: once 1 has completed and 2 has failed, asking
    // about 1 gives Cancelled.
    if (request != 0 && request == mEndedRequest)
        return mEndedState;
    return State_t::Cancelled;
}

// The id is saved before it is zeroed. Callers that still need the display or the completion
// target copy the pointers first, since both are cleared here.
void AutoRouterImpl_t::Ended(State_t state)
{
    mEndedRequest = mRequest;
    mEndedState = state;
    mRequest = 0;
    mDisplay = nullptr;
    mCompletion = nullptr;
}

void AutoRouterImpl_t::Pop(thr::Stack_t&)
{
    glo::Assert_t(__FILE__, __LINE__);
}

void AutoRouterImpl_t::RegisterartAutoRouteWorker(glo::SmartPtr_t<AutoRouteWorkerIntf_t>& worker)
{
    mWorker = worker;
}

void AutoRouterImpl_t::SegmentChanged(const std::wstring& text)
{
    if (mDisplay != nullptr)
        mDisplay->SegmentChanged(text);
}

void AutoRouterImpl_t::ProgressChanged(const unsigned& percent)
{
    if (mDisplay != nullptr)
        mDisplay->ProgressChanged(percent);
}

void AutoRouterImpl_t::RouteCompleted(void* const& route, void* const& waypoints)
{
    // Owned before anything else, so the early return destroys both.
    const std::unique_ptr<odb::Route_t> calculated(static_cast<odb::Route_t*>(route));
    const std::unique_ptr<RouteWaypoints_t> copies(static_cast<RouteWaypoints_t*>(waypoints));
    RouteDisplayIntf_t* const display = mDisplay;
    RouteCompletionIntf_t* const completion = mCompletion;
    // Ended before the callbacks, so a display that starts a new calculation from RouteCompleted
    // finds the service idle, and its new request is not wiped afterwards.
    Ended(State_t::Completed);
    if (completion == nullptr)
        return;
    completion->CompletionRoute() = std::move(*calculated);
    odb::Database_t& database = completion->CompletionDB();
    for (const auto& [id, copy] : *copies)
    {
        const auto stored = database.wpt_find(id);
        glo::Assert(stored != database.wpt_end(), __FILE__, __LINE__);
        if (!stored->second.Equals(copy))
            database.wpt_update(id, copy, true);
    }
    if (display != nullptr)
        display->RouteCompleted();
}

void AutoRouterImpl_t::RouteCancelled(const std::wstring&)
{
    RouteDisplayIntf_t* const display = mDisplay;
    Ended(State_t::Cancelled);
    if (display != nullptr)
        display->RouteCancelled();
}

void AutoRouterImpl_t::RouteError(const glo::Exception_t& error)
{
    RouteDisplayIntf_t* const display = mDisplay;
    Ended(State_t::Failed);
    // Stored before the display is told, so LastError already answers inside its RouteError.
    mEndedError = error;
    if (display != nullptr)
        display->RouteError(error);
}

// The id goes in first and so comes out last, after the report's own arguments.
thr::Stack_t AutoRouterImplProxy_t::Stack() const
{
    thr::Stack_t stack;
    stack << mRequest;
    return stack;
}

void AutoRouterImplProxy_t::RegisterartAutoRouteWorker(
    glo::SmartPtr_t<AutoRouteWorkerIntf_t>& worker)
{
    thr::Stack_t stack;
    stack << worker;
    CallSync(eRegisterartAutoRouteWorker, stack);
}

void AutoRouterImplProxy_t::SegmentChanged(const std::wstring& text)
{
    thr::Stack_t stack = Stack();
    stack << text;
    CallAsync(eSegmentChanged, stack);
}

void AutoRouterImplProxy_t::ProgressChanged(const unsigned& percent)
{
    thr::Stack_t stack = Stack();
    stack << static_cast<std::uint32_t>(percent);
    CallAsync(eProgressChanged, stack);
}

void AutoRouterImplProxy_t::RouteCompleted(void* const& route, void* const& waypoints)
{
    thr::Stack_t stack = Stack();
    // The route is pushed first, so Call pops the waypoints first; swapping one side alone would
    // mix up two untyped pointers.
    stack << route << waypoints;
    CallAsync(eRouteCompleted, stack);
}

void AutoRouterImplProxy_t::RouteCancelled(const std::wstring& reason)
{
    thr::Stack_t stack = Stack();
    stack << reason;
    CallAsync(eRouteCancelled, stack);
}

void AutoRouterImplProxy_t::RouteError(const glo::Exception_t& error)
{
    thr::Stack_t stack = Stack();
    stack << error;
    CallAsync(eRouteError, stack);
}
} // namespace art
