/*
 * Builds a direct route first and then, where the product and route call for it, starts an
 * automatic calculation over the same vias. BuildRoute returns without waiting for that
 * calculation, while regenerate rebuilds the whole route and blocks until the outcome is known.
 * The request id ties the two together, with 0 meaning that nothing is awaited.
 */
#include "ART/art_AutoRouter.h"

#include "ART/art_AutoRouteManager.h"
#include "ART/art_RouteAborted.h"

#include "GLO/glo_Case.h"
#include "GLO/glo_ReportError.h"
#include "TDB/tdb_ProductDir.h"
#include "THR/thr_RunLoop.h"
#include "WIN/win_AppMetaData.h"

namespace art
{
bool IsMarinePlanner(const std::wstring& internalName)
{
    return glo::toupperstr(internalName, win::AsciiEncoding()).find(L"KESTROVE") !=
           std::wstring::npos;
}

AutoRouter_t::AutoRouter_t(odb::Route_t& route, const mpl::MapFactory_t& factory,
                           odb::Database_t& database)
    : DirectRouter_t(route, database), mFactory(factory)
{
}

AutoRouter_t::~AutoRouter_t()
{
    if (mRequest == 0)
        return;
    try
    {
        // The calculation was given this object as its completion, so it must be cancelled before
        // the object goes. Nothing may escape a destructor, hence the catch-all.
        AutoRouteManager().AbortRequest(mRequest);
    }
    catch (...)
    {
        glo::ReportCaughtException(__FILE__, __LINE__);
    }
}

void AutoRouter_t::BuildRoute(via_iterator from, via_iterator to)
{
    if (mRoute.via_size() < 2)
        return;
    // This result stands whenever a check below returns early.
    DirectRouter_t::BuildRoute(from, to);
    if (IsMarinePlanner(win::AppMetaData().InternalName()))
        return;
    AutoRouteManager_t& manager = AutoRouteManager();
    const tdb::Product_t& product = tdb::ProductDir().FindProduct(mFactory.ProductId());
    if (!mFactory.BaseMap().IsOpen())
        return;
    // The product's auto-route flag is the product record's flag read just before its
    // vector-profiling flag.
    const bool route =
        product.IsRouteable() ? mRoute.RequiresAutoRouting(from, to) : product.mHasDem;
    if (route)
        mRequest = manager.CalculateRoute(*this, mRoute, mDatabase, from, to, mFactory.ProductId());
}

void AutoRouter_t::regenerate()
{
    // Cleared so that, if BuildRoute starts no calculation, WaitForRoute returns at once instead
    // of judging an earlier request.
    mRequest = 0;
    BuildRoute(mRoute.via_begin(), mRoute.via_end());
    WaitForRoute();
}

void AutoRouter_t::WaitForRoute()
{
    if (mRequest == 0)
        return;
    AutoRouteManager_t& manager = AutoRouteManager();
    // Messages are served while waiting, so this thread's other calls may run inside the loop.
    while (manager.RequestState(mRequest) == AutoRouteManager_t::State_t::Pending)
        thr::ProcessMessageWithInfiniteWait();
    const AutoRouteManager_t::State_t state = manager.RequestState(mRequest);
    // Forgotten before either throw, so the destructor does not abort a request that has already
    // ended.
    mRequest = 0;
    if (state == AutoRouteManager_t::State_t::Failed)
        throw glo::Exception_t(manager.LastError());
    if (state == AutoRouteManager_t::State_t::Cancelled)
        throw RouteAborted_t(__FILE__, __LINE__);
}
} // namespace art
