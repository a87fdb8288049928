#pragma once
// The routing service: on the thread that owns the routes it copies a range of a route with its
// waypoints and preferences, sends them to the routing worker (started on first use), and
// delivers the worker's reports to the display and, for a completed route, to the completion
// target.
//
// Each request has an id, which the worker's reports carry. A new request supersedes the
// running one, which is cancelled; reports of a superseded or cancelled request are dropped
// (a route they carry is destroyed), so that they never reach another request's target.

#include "ART/art_AutoRouterImplIntf.h"
#include "ART/art_RouteCompletionIntf.h"
#include "ART/art_RouteDisplayIntf.h"

#include "GLO/glo_Exception.h"
#include "GLO/glo_SmartPtr.h"
#include "THR/thr_LocalReference.h"
#include "THR/thr_Object.h"
#include "THR/thr_Proxy.h"

#include <cstdint>
#include <string>

namespace art
{
class AutoRouterImpl_t : public AutoRouterImplIntf_t, public thr::Object_t
{
public:
    using via_iterator = odb::Route_t::via_iterator;

    // How a request stands; a request superseded by another counts as cancelled.
    enum class State_t
    {
        Pending,
        Completed,
        Cancelled,
        Failed
    };

    AutoRouterImpl_t();
    // Cancels the running request; the worker's thread ends once it lets go of it.
    ~AutoRouterImpl_t() override;

    // Starts the calculation of the vias from `from` up to `to` (the end: to the last via) and
    // returns its id once it is sent: with no worker yet, the worker's thread is started and
    // the calling thread's run loop served until it has registered. The display and the
    // completion target must stay alive until the request has ended or was cancelled.
    std::uint32_t CalculateRoute(RouteDisplayIntf_t& display, RouteCompletionIntf_t& completion,
                                 odb::Route_t& route, odb::Database_t& database, via_iterator from,
                                 via_iterator to, unsigned product);
    // Cancels the running request, if any; it reports nothing more.
    void Abort();
    // Abort when the request is the running one.
    void Abort(std::uint32_t request);
    State_t RequestState(std::uint32_t request) const;
    // The error of the request that failed last.
    const glo::Exception_t& LastError() const { return mEndedError; }
    bool IsCurrent(std::uint32_t request) const { return request != 0 && request == mRequest; }

    void Cancel() override { RequestCancel(); }
    void Push(thr::Stack_t& stack) const override { PushOnStack(stack); }
    // Halts: the service is never popped into.
    void Pop(thr::Stack_t& stack) override;

    void RegisterartAutoRouteWorker(glo::SmartPtr_t<AutoRouteWorkerIntf_t>& worker) override;
    void SegmentChanged(const std::wstring& text) override;
    void ProgressChanged(const unsigned& percent) override;
    void RouteCompleted(void* const& route, void* const& waypoints) override;
    void RouteCancelled(const std::wstring& reason) override;
    void RouteError(const glo::Exception_t& error) override;

private:
    void StartThread();
    void Ended(State_t state);

    glo::SmartPtr_t<AutoRouteWorkerIntf_t> mWorker;
    RouteDisplayIntf_t* mDisplay = nullptr;
    RouteCompletionIntf_t* mCompletion = nullptr;
    std::uint32_t mRequest = 0;
    std::uint32_t mLastRequest = 0;
    std::uint32_t mEndedRequest = 0;
    State_t mEndedState = State_t::Cancelled;
    glo::Exception_t mEndedError;
};

// The service as the worker's thread sees it; its reports carry the request it is set to.
class AutoRouterImplProxy_t : public AutoRouterImplIntf_t, public thr::Proxy_t
{
public:
    void Request(std::uint32_t request) { mRequest = request; }

    void Cancel() override { RequestCancel(); }
    void Push(thr::Stack_t& stack) const override { PushOnStack(stack); }
    void Pop(thr::Stack_t& stack) override { PopOffStack(stack); }

    void RegisterartAutoRouteWorker(glo::SmartPtr_t<AutoRouteWorkerIntf_t>& worker) override;
    void SegmentChanged(const std::wstring& text) override;
    void ProgressChanged(const unsigned& percent) override;
    void RouteCompleted(void* const& route, void* const& waypoints) override;
    void RouteCancelled(const std::wstring& reason) override;
    void RouteError(const glo::Exception_t& error) override;

private:
    // A new stack holding the request.
    thr::Stack_t Stack() const;

    std::uint32_t mRequest = 0;
};

class AutoRouterImplRef_t : public thr::LocalReference_t
{
public:
    explicit AutoRouterImplRef_t(AutoRouterImpl_t& service)
        : thr::LocalReference_t(service), mService(service)
    {
    }
    // Reports of a request that is not the running one are dropped. An unknown operation or
    // arguments left over throw thr::Exception_t.
    void Call(const thr::Function_t& function, thr::Stack_t& stack) override;
    std::string Name() const override { return "art::AutoRouterImplRef_t"; }

private:
    AutoRouterImpl_t& mService;
};
} // namespace art
