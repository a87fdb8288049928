// The routing service on the owner's thread against a worker that only records: what a request
// sends, how reports reach the display and the completion target, and that reports of a
// superseded or cancelled request go nowhere. Then the message formats of both references and
// how a calculation's exceptions are reported.
#include "ART/art_AutoRouterImpl.h"
#include "ART/art_AutoRouteWorker.h"
#include "ART/art_DirectRouter.h"
#include "ART/art_LegPreferences.h"
#include "ART/art_RouteWaypoints.h"
#include "TDB/tdb_ProductUtilities.h"

#include "FIL/fil_Exception.h"
#include "ODB/database/tests/odb_TestRoutes.h"
#include "TDB/tdb_ProductDir.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/tests/win_TestTree.h"
#include "WIN/win_FsPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using odb::test::At;
using odb::test::gcKm;
using odb::test::Key;

// Keeps what each request sent.
class FakeWorker_t : public art::AutoRouteWorkerIntf_t
{
public:
    // One request as it arrived. The unique_ptrs own what the service passed as raw pointers, so a
    // test that does not hand them on with release() frees them when the fake worker goes.
    struct Sent_t
    {
        std::uint32_t request = 0, from = 0, to = 0, product = 0;
        std::unique_ptr<odb::Route_t> route;
        std::unique_ptr<art::RouteWaypoints_t> waypoints;
        std::unique_ptr<art::LegPreferences_t> preferences;
    };

    void Cancel() override { ++cancels; }
    void Push(thr::Stack_t&) const override {}
    void Pop(thr::Stack_t&) override {}
    // Takes ownership of the three void pointers and calculates nothing, so a request stays open
    // until the test itself sends a report. Each cast must name the type behind the pointer, since
    // void* carries no type to check. The trail argument is dropped.
    void CalculateRoute(const std::uint32_t& request, void* const& route, void* const& waypoints,
                        const std::uint32_t& from, const std::uint32_t& to,
                        void* const& preferences, const std::uint32_t& product,
                        const glo::Optional_t<odb::RouteTrail_t>&) override
    {
        Sent_t next;
        next.request = request;
        next.from = from;
        next.to = to;
        next.product = product;
        next.route.reset(static_cast<odb::Route_t*>(route));
        next.waypoints.reset(static_cast<art::RouteWaypoints_t*>(waypoints));
        next.preferences.reset(static_cast<art::LegPreferences_t*>(preferences));
        sent.push_back(std::move(next));
    }

    int cancels = 0;
    std::vector<Sent_t> sent;
};

// Turns each callback into one string in a single list, so a test can compare the whole sequence
// at once. A missing, extra or misplaced call then shows up as a mismatch.
class RecordingDisplay_t : public art::RouteDisplayIntf_t
{
public:
    void RouteStarted() override { events.push_back(L"started"); }
    void RouteCompleted() override { events.push_back(L"completed"); }
    void RouteCancelled() override { events.push_back(L"cancelled"); }
    void RouteError(const glo::Exception_t& error) override
    {
        events.push_back(L"error " + error.Reason());
    }
    void ProgressChanged(unsigned percent) override
    {
        events.push_back(L"progress " + std::to_wstring(percent));
    }
    void SegmentChanged(const std::wstring& text) override { events.push_back(L"leg " + text); }

    std::vector<std::wstring> events;
};

// Where a finished calculation is delivered. The route starts empty, so a via_size() of 0 later
// proves that nothing was delivered, while the database is the caller's and can be shared by
// several targets.
class Completion_t : public art::RouteCompletionIntf_t
{
public:
    explicit Completion_t(odb::Database_t& database) : db(database) {}
    odb::Route_t& CompletionRoute() override { return route; }
    odb::Database_t& CompletionDB() override { return db; }

    odb::Route_t route;
    odb::Database_t& db;
};

// Member order matters here: target binds to db and ref to service, so both must be declared after
// what they refer to. The display and the target also outlive the service, because members are
// destroyed in reverse order.
class AutoRouterImplTest : public ::testing::Test
{
protected:
    AutoRouterImplTest() : db(odb::Name_t(L"Trip"), 32), worker(new FakeWorker_t)
    {
        art::DirectRouter_t router(route, db);
        for (const wchar_t* name : {L"A", L"B", L"C"})
        {
            // The position is derived from the number of vias before this name is pushed: A lies
            // at 0, B at gcKm and C at 2 * gcKm. The waypoint is in the database before the router
            // gets its key.
            db.wpt_insert(Key(name),
                          odb::Waypoint_t(At(static_cast<int>(route.via_size()) * gcKm, 0)));
            router.push_back(Key(name));
        }
        // The smart pointer takes over the worker made in the initializer list. The raw member is
        // kept just to read what was recorded and must not be deleted.
        glo::SmartPtr_t<art::AutoRouteWorkerIntf_t> registered(worker);
        service.RegisterartAutoRouteWorker(registered);
    }

    // Requests the whole route, from the first via to one past the last, and returns the request
    // number that later reports must carry to be matched.
    std::uint32_t Calculate(Completion_t& target)
    {
        return service.CalculateRoute(display, target, route, db, route.via_begin(),
                                      route.via_end(), 0x02000001);
    }

    // The report as the worker's proxy sends it, through the service's reference.
    void Complete(std::uint32_t request, odb::Route_t* calculated, art::RouteWaypoints_t* copies)
    {
        // The arguments go on in the order request, route, waypoints. Callers pass released
        // pointers, so after this call the test no longer frees either object.
        thr::Stack_t stack;
        stack << request << calculated << copies;
        ref.Call(art::AutoRouterImplIntf_t::eRouteCompleted, stack);
    }
    // Fits the operations whose arguments are a request number and one text, such as a segment
    // change or a cancellation. An error carries an exception object instead and needs its own
    // stack.
    void Report(std::uint32_t request, thr::Function_t function, const std::wstring& text)
    {
        thr::Stack_t stack;
        stack << request << text;
        ref.Call(function, stack);
    }

    odb::test::FakeProfiles_t profiles;
    odb::Database_t db;
    odb::Route_t route;
    RecordingDisplay_t display;
    Completion_t target{db};
    FakeWorker_t* worker;
    art::AutoRouterImpl_t service;
    art::AutoRouterImplRef_t ref{service};
};

TEST_F(AutoRouterImplTest, ARequestSendsCopiesOfTheRouteTheWaypointsAndProfileOnesPreferences)
{
    // Only B, the via at index 1, gets a profile of its own, so the checks below can tell a via's
    // own profile from the one it takes from the route.
    route.Via(1)->ProfileId(glo::Optional_t<std::int32_t>(2));
    const std::uint32_t request = Calculate(target);
    ASSERT_EQ(worker->sent.size(), 1u);
    const FakeWorker_t::Sent_t& sent = worker->sent.front();
    EXPECT_EQ(sent.request, request);
    EXPECT_EQ(sent.from, 0u);
    // The end is one past the last via: three vias give the range 0 to 3.
    EXPECT_EQ(sent.to, 3u);
    EXPECT_EQ(sent.product, 0x02000001u);
    // A route without profile and own preferences goes with profile 1; the original keeps 0.
    EXPECT_EQ(sent.route->ProfileId(), 1);
    EXPECT_EQ(route.ProfileId(), 0);
    EXPECT_EQ(sent.waypoints->size(), 3u);
    EXPECT_EQ(sent.waypoints->Position(Key(L"C")), At(2 * gcKm, 0));
    // Looking up a key that is not among the copied waypoints throws instead of yielding a default
    // position.
    EXPECT_THROW(sent.waypoints->Position(Key(L"D")), odb::KeyNotFound_t);
    // The via's profile travels as a copy of its preferences.
    ASSERT_EQ(sent.preferences->profiles.count(2), 1u);
    EXPECT_TRUE(sent.preferences->Of(*sent.route->Via(1)).UseAutoroute());
    EXPECT_FALSE(sent.preferences->Of(*sent.route->Via(0)).UseAutoroute());
    // B alone asks for automatic routing, and one such via is enough to make the whole request
    // need it.
    EXPECT_TRUE(sent.preferences->RequiresAutoRouting());
    // No report has come back yet, so this event stems from the request itself and not from the
    // worker.
    EXPECT_EQ(display.events, (std::vector<std::wstring>{L"started"}));
    EXPECT_EQ(service.RequestState(request), art::AutoRouterImpl_t::State_t::Pending);
}

TEST_F(AutoRouterImplTest, ACompletedRouteReplacesTheTargetsAndWritesBackOnlyChangedWaypoints)
{
    const std::uint32_t request = Calculate(target);
    FakeWorker_t::Sent_t& sent = worker->sent.front();
    // Changes the worker's copy of B alone. The copies of A and C still equal the database, which
    // is what makes a write-back of unchanged waypoints detectable.
    sent.waypoints->at(Key(L"B")) = odb::Waypoint_t(At(gcKm, 5));
    odb::test::RecordingObserver_t observer;
    // Attached after the fixture has inserted its waypoints, so the recorded events belong to the
    // completion alone.
    db.attach(observer);
    Report(request, art::AutoRouterImplIntf_t::eSegmentChanged, L"From A to B");
    Complete(request, sent.route.release(), sent.waypoints.release());

    EXPECT_EQ(target.route.via_size(), 3u);
    // The target holds the calculated copy, which went out with profile 1, and not the original
    // route, whose profile is still 0.
    EXPECT_EQ(target.route.ProfileId(), 1);
    EXPECT_EQ(db.wpt_find(Key(L"B"))->second.Position(), At(gcKm, 5));
    // A single update inside a transaction: writing back all three waypoints would add events for
    // A and C.
    EXPECT_EQ(observer.events, (std::vector<std::wstring>{L"start_transaction", L"wpt_update B"}));
    EXPECT_EQ(display.events,
              (std::vector<std::wstring>{L"started", L"leg From A to B", L"completed"}));
    EXPECT_EQ(service.RequestState(request), art::AutoRouterImpl_t::State_t::Completed);
    // The observer is a local while db belongs to the fixture and lives longer, so it must be
    // detached before it goes out of scope.
    db.broadcaster().Detach(&observer);
}

TEST_F(AutoRouterImplTest, ASupersededRequestIsCancelledAndItsLateReportsGoNowhere)
{
    // A second target on the same database shows which request a result is delivered to.
    Completion_t other(db);
    const std::uint32_t first = Calculate(target);
    const std::uint32_t second = Calculate(other);
    EXPECT_NE(first, second);
    // The count is 1, not 2: the first request found nothing running to cancel, and the second
    // cancelled the first.
    EXPECT_EQ(worker->cancels, 1);
    EXPECT_EQ(service.RequestState(first), art::AutoRouterImpl_t::State_t::Cancelled);

    Report(first, art::AutoRouterImplIntf_t::eSegmentChanged, L"From A to B");
    // The late report carries a complete, valid route, so it is the request number alone that
    // keeps it from the first target, and from the second as well.
    Complete(first, worker->sent[0].route.release(), worker->sent[0].waypoints.release());
    EXPECT_EQ(target.route.via_size(), 0u);
    EXPECT_EQ(other.route.via_size(), 0u);

    Complete(second, worker->sent[1].route.release(), worker->sent[1].waypoints.release());
    EXPECT_EQ(target.route.via_size(), 0u);
    EXPECT_EQ(other.route.via_size(), 3u);
    // Superseding is silent on the display: two starts and one completion, with no cancelled event
    // for the first request.
    EXPECT_EQ(display.events, (std::vector<std::wstring>{L"started", L"started", L"completed"}));
}

TEST_F(AutoRouterImplTest, AbortingSendsACancelAndNoReportReachesTheDisplay)
{
    const std::uint32_t request = Calculate(target);
    service.Abort();
    EXPECT_EQ(worker->cancels, 1);
    // The worker's answer to the cancel arrives after the request has already ended, so it must
    // not appear as a cancelled event.
    Report(request, art::AutoRouterImplIntf_t::eRouteCancelled, L"Media Removed");
    Complete(request, worker->sent[0].route.release(), worker->sent[0].waypoints.release());
    EXPECT_EQ(display.events, (std::vector<std::wstring>{L"started"}));
    EXPECT_EQ(service.RequestState(request), art::AutoRouterImpl_t::State_t::Cancelled);
    // Nothing runs: a second abort sends nothing.
    service.Abort();
    // Naming the request makes no difference once it has ended, so the count below stays at the
    // one cancel of the first abort.
    service.Abort(request);
    EXPECT_EQ(worker->cancels, 1);
}

TEST_F(AutoRouterImplTest, CancellationsAndErrorsEndTheRequest)
{
    const std::uint32_t cancelled = Calculate(target);
    // Here the worker stops of its own accord with no abort before it, so the request is still
    // pending and the display does hear of the cancellation.
    Report(cancelled, art::AutoRouterImplIntf_t::eRouteCancelled, L"Media Removed");
    EXPECT_EQ(service.RequestState(cancelled), art::AutoRouterImpl_t::State_t::Cancelled);

    const std::uint32_t failed = Calculate(target);
    thr::Stack_t stack;
    stack << failed << glo::Exception_t("engine.cpp", 7, std::wstring(L"No route"), "sub", false);
    ref.Call(art::AutoRouterImplIntf_t::eRouteError, stack);
    EXPECT_EQ(service.RequestState(failed), art::AutoRouterImpl_t::State_t::Failed);
    EXPECT_EQ(service.LastError().Reason(), L"No route");
    EXPECT_EQ(service.LastError().Line(), 7);
    EXPECT_EQ(display.events,
              (std::vector<std::wstring>{L"started", L"cancelled", L"started", L"error No route"}));
    EXPECT_EQ(target.route.via_size(), 0u);
}

TEST_F(AutoRouterImplTest, UnknownOperationsAndLeftOverArgumentsThrow)
{
    thr::Stack_t unknown;
    EXPECT_THROW(ref.Call(10, unknown), thr::Exception_t);
    const std::uint32_t request = Calculate(target);
    thr::Stack_t extra;
    // The surplus byte is pushed first and so lies at the bottom. Taking off the percentage 40 and
    // the request number leaves it over, and that remainder is what must raise the exception.
    extra << std::uint8_t{1} << request << std::uint32_t{40};
    EXPECT_THROW(ref.Call(art::AutoRouterImplIntf_t::eProgressChanged, extra), thr::Exception_t);

    art::AutoRouterImplProxy_t proxy;
    art::AutoRouteWorker_t real(proxy);
    art::AutoRouteWorkerRef_t workerRef(real);
    thr::Stack_t none;
    EXPECT_THROW(workerRef.Call(5, none), thr::Exception_t);
    thr::Stack_t more;
    // Again one byte lies below a full set of arguments. The route, waypoints and preferences are
    // null, so the test has nothing to free however the call ends.
    more << std::uint8_t{1} << std::uint32_t{1} << std::uint32_t{0} << std::uint32_t{1}
         << std::uint32_t{0} << static_cast<void*>(nullptr) << static_cast<void*>(nullptr)
         << glo::Optional_t<odb::RouteTrail_t>() << static_cast<void*>(nullptr);
    EXPECT_THROW(workerRef.Call(art::AutoRouteWorkerIntf_t::eCalculateRoute, more),
                 thr::Exception_t);
}

// Records the reports of a calculation.
class FailureReports_t : public art::AutoRouterImplIntf_t
{
public:
    void Cancel() override {}
    void Push(thr::Stack_t&) const override {}
    void Pop(thr::Stack_t&) override {}
    void RegisterartAutoRouteWorker(glo::SmartPtr_t<art::AutoRouteWorkerIntf_t>&) override {}
    void SegmentChanged(const std::wstring&) override {}
    void ProgressChanged(const unsigned&) override {}
    void RouteCompleted(void* const&, void* const&) override {}
    void RouteCancelled(const std::wstring& reason) override
    {
        reports.push_back(L"cancelled " + reason);
    }
    void RouteError(const glo::Exception_t& error) override
    {
        reports.push_back(L"error " + error.Reason());
    }

    std::vector<std::wstring> reports;
};

// Four kinds with four outcomes: a termination is reported to nobody, missing media counts as a
// cancellation, the library's own exception passes on its reason, and a foreign one gets a fixed
// text in place of its "boom".
TEST(AutoRouteWorker, ACalculationsExceptionIsReportedByItsKind)
{
    const struct
    {
        // An exception_ptr keeps the concrete type of what was thrown, so unrelated exception
        // types fit in one table and can still be told apart when rethrown.
        std::exception_ptr failure;
        std::vector<std::wstring> reports;
    } cases[] = {
        {std::make_exception_ptr(glo::Terminate_t(__FILE__, __LINE__)), {}},
        {std::make_exception_ptr(fil::MediaUnavailable_t(__FILE__, __LINE__, L"/media/card")),
         {L"cancelled Media Removed"}},
        {std::make_exception_ptr(
             glo::Exception_t(__FILE__, __LINE__, std::wstring(L"Bad map"), "", false)),
         {L"error Bad map"}},
        {std::make_exception_ptr(std::runtime_error("boom")), {L"error Unhandled Exception"}},
    };
    for (const auto& c : cases)
    {
        // A fresh recorder for each case, since reports would otherwise pile up from one case to
        // the next.
        FailureReports_t service;
        art::ReportCalculationFailure(service, c.failure);
        EXPECT_EQ(service.reports, c.reports);
    }
}
} // namespace

namespace
{
// A product of its own family, whose named-trails file is the path given.
std::uint32_t ProductWithTrails(std::uint32_t product, const std::wstring& folder,
                                const std::wstring& trails)
{
    win::test::TestTree();
    tdb::ProductDir_t::AllowNoMap(true);
    tdb::Family_t family;
    // The upper 16 bits of the product number are the family: 0x03A10001 gives 0x03A1. Each case
    // needs its own family because the trails file is set on the family, not on the product.
    family.mId = static_cast<std::uint16_t>(product >> 16);
    family.mExtraFiles = glo::Optional_t<tdb::Family_t::ExtraFiles_t>(
        tdb::Family_t::ExtraFiles_t{{tdb::gcTrailsKey, trails}});
    tdb::Product_t record(product);
    record.mProductPath = folder;
    // The directory is shared and the product stays in it after this call, so a product number
    // should serve one case only.
    tdb::ProductDir().AddProduct(family, record);
    return product;
}

TEST(AutoRouteWorker, TheNamedTrailsFileIsOpenedOnlyInsideTheProductsFolder)
{
    const tst::ScratchFolder_t folder, outside;
    folder.Write("maps/trails.db", "x");
    const std::wstring away = outside.Write("trails.db", "x");
    // The link's own path lies inside the product's folder while its target does not, so comparing
    // path text alone would accept it.
    std::filesystem::create_symlink(win::FsPath(away), folder.Path("maps/link.db"));
    const std::wstring maps = folder.W("maps");
    // Relative names start from the product's folder. The fifth row goes up to the scratch folder,
    // into maps, back up and up once more, ending beside the scratch folder and thus outside,
    // although maps appears in its path.
    const struct
    {
        std::uint32_t product;
        std::wstring trails;
        bool found;
    } cases[] = {
        {0x03A10001, L"trails.db", true},
        {0x03A20001, maps + L"/trails.db", true},
        {0x03A30001, away, false},
        {0x03A40001, L"link.db", false},
        {0x03A50001, L"../maps/../../trails.db", false},
        {0x03A60001, L"missing.db", false},
    };
    for (const auto& c : cases)
    {
        const glo::Optional_t<std::wstring> found =
            tdb::NamedTrailsFileOf(ProductWithTrails(c.product, maps, c.trails));
        // Narrowing the name character by character is good enough here, as it only labels a
        // failed check.
        EXPECT_EQ(found.IsKnown(), c.found) << std::string(c.trails.begin(), c.trails.end());
        if (c.found)
        {
            // The relative and the absolute spelling must both give the same resolved path.
            // canonical() also removes links in the scratch folder's own path, which would
            // otherwise make equal files compare as different.
            EXPECT_EQ(win::FsPath(found.Value()),
                      std::filesystem::canonical(win::FsPath(maps) / "trails.db"));
        }
    }
    // This number was not added by any case above: an unknown product yields no value rather than
    // an exception.
    EXPECT_FALSE(tdb::NamedTrailsFileOf(0x03A70001).IsKnown());
}
} // namespace
