#pragma once
// The automatic router: edits and straight legs as the direct router, then, when the maps of
// the factory's product allow it, hands the changed range to the route manager, whose worker
// replaces the straight legs with road paths; the calculated route arrives later on this thread
// through the completion interface and replaces the router's route.
//
// The router is the completion target of its calculation: destroying it cancels the calculation
// it started, so a short-lived router never receives a late route.

#include "ART/art_DirectRouter.h"
#include "ART/art_RouteCompletionIntf.h"

#include "MPL/factory/mpl_MapFactory.h"

#include <cstdint>
#include <string>

namespace art
{
// The marine planner keeps straight legs: its internal name holds "KESTROVE" in any case.
bool IsMarinePlanner(const std::wstring& internalName);

class AutoRouter_t : public DirectRouter_t, public RouteCompletionIntf_t
{
public:
    // Callers pass mpl::MapFactory().
    AutoRouter_t(odb::Route_t& route, const mpl::MapFactory_t& factory, odb::Database_t& database);
    ~AutoRouter_t() override;

    // Straight legs at once; then, with two or more vias, unless the application's internal
    // name holds "KESTROVE" (in any case) and when the factory's base map is open, a calculation
    // when the product is routable and the range requires automatic routing, or, for a product
    // that is not, when the product's auto-route flag is set. Throws
    // tdb::ProductDir_t::ProductNotFound_t after the straight legs for a product that is not
    // installed.
    void BuildRoute(via_iterator from, via_iterator to) override;
    using DirectRouter_t::BuildRoute;
    // Every leg, then serves the calling thread's run loop until the calculation has ended:
    // returns with the route built (straight legs where none was calculated), throws
    // art::RouteAborted_t when it was cancelled, and the calculation's error when it failed.
    void regenerate() override;
    void WaitForRoute() override;

    odb::Route_t& CompletionRoute() override { return mRoute; }
    odb::Database_t& CompletionDB() override { return mDatabase; }

private:
    const mpl::MapFactory_t& mFactory;
    // The calculation this router started; 0 none.
    std::uint32_t mRequest = 0;
};
} // namespace art
