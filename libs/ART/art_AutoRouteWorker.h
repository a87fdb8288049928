#pragma once
// The routing worker: on a thread of its own it runs the calculations the routing service sends
// it, one after the other, each through an art::AutoRouteBuilder_t over the thread's map factory
// and a map cache of its own, and reports the outcome to the service.
//
// A calculation polls its cancellation test, which serves the worker's messages: a request that
// arrives meanwhile waits for the running one, and a cancel request drops the waiting ones.

#include "ART/art_AutoRouterImpl.h"

#include "GLO/glo_Optional.h"
#include "ODB/routes/odb_RouteTrail.h"
#include "THR/thr_Interface.h"
#include "THR/thr_LocalReference.h"
#include "THR/thr_Object.h"
#include "THR/thr_Proxy.h"

#include <cstdint>
#include <deque>
#include <exception>
#include <string>

namespace art
{
class AutoRouteWorkerIntf_t : public thr::Interface_t
{
public:
    enum Operation_t : thr::Function_t
    {
        eCalculateRoute = 4
    };

    // A calculation of the vias from index `from` to index `to` (the via count: to the end) of
    // the route copy (odb::Route_t), with the waypoint copies (art::RouteWaypoints_t) and the
    // preference copies (art::LegPreferences_t), whose ownership goes with the call. Its reports
    // carry `request`.
    virtual void CalculateRoute(const std::uint32_t& request, void* const& route,
                                void* const& waypoints, const std::uint32_t& from,
                                const std::uint32_t& to, void* const& preferences,
                                const std::uint32_t& product,
                                const glo::Optional_t<odb::RouteTrail_t>& trail) = 0;
};

class AutoRouteWorker_t : public AutoRouteWorkerIntf_t, public thr::Object_t
{
public:
    explicit AutoRouteWorker_t(AutoRouterImplProxy_t& service);
    ~AutoRouteWorker_t() override;

    // Starts a thread that makes a worker and registers it with the service.
    static void StartThread(const AutoRouterImplIntf_t& service);

    void Cancel() override { RequestCancel(); }
    void Push(thr::Stack_t& stack) const override { PushOnStack(stack); }
    // Halts: a worker is never popped into.
    void Pop(thr::Stack_t& stack) override;
    // Drops the requests that wait.
    void Canceled() const override;

    void CalculateRoute(const std::uint32_t& request, void* const& route, void* const& waypoints,
                        const std::uint32_t& from, const std::uint32_t& to,
                        void* const& preferences, const std::uint32_t& product,
                        const glo::Optional_t<odb::RouteTrail_t>& trail) override;

private:
    struct Request_t;

    static void ThreadEntryPoint(thr::Stack_t& stack);
    void Run(Request_t& request);

    AutoRouterImplProxy_t& mService;
    bool mBusy = false;
    mutable std::deque<Request_t> mWaiting;
};

// How a calculation that threw is reported: a cancellation (glo::Terminate_t) not at all, a
// removed medium as the cancellation "Media Removed", a glo::Exception_t as the error, anything
// else as the error "Unhandled Exception".
void ReportCalculationFailure(AutoRouterImplIntf_t& service, const std::exception_ptr& failure);

class AutoRouteWorkerProxy_t : public AutoRouteWorkerIntf_t, public thr::Proxy_t
{
public:
    void Cancel() override { RequestCancel(); }
    void Push(thr::Stack_t& stack) const override { PushOnStack(stack); }
    void Pop(thr::Stack_t& stack) override { PopOffStack(stack); }

    void CalculateRoute(const std::uint32_t& request, void* const& route, void* const& waypoints,
                        const std::uint32_t& from, const std::uint32_t& to,
                        void* const& preferences, const std::uint32_t& product,
                        const glo::Optional_t<odb::RouteTrail_t>& trail) override;
};

class AutoRouteWorkerRef_t : public thr::LocalReference_t
{
public:
    explicit AutoRouteWorkerRef_t(AutoRouteWorker_t& worker)
        : thr::LocalReference_t(worker), mWorker(worker)
    {
    }
    // An unknown operation or arguments left over throw thr::Exception_t.
    void Call(const thr::Function_t& function, thr::Stack_t& stack) override;
    std::string Name() const override { return "art::AutoRouteWorkerRef_t"; }

private:
    AutoRouteWorker_t& mWorker;
};
} // namespace art
