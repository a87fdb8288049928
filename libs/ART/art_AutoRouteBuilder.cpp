/*
 * Holds the state that the routing engine's host callbacks read during a calculation: the list of
 * maps on offer and the progress. Calculate fills the map list before the first leg, and
 * StartProgress must have run before ProcessRoute, which reads the current progress for each road
 * stretch. Percentages reach the routing service through ReportProgress, which holds back small
 * changes. The service, factory and cache are kept as references, so they must outlive the
 * builder.
 */
#include "ART/art_AutoRouteBuilder.h"

#include "GLO/glo_Assert.h"
#include "MPL/databases/mpl_MapsDataFactory.h"
#include "TDB/tdb_Product.h"
#include "WIN/win_AppMetaData.h"
#include "WIN/win_DebugServer.h"

#include <iterator>

namespace art
{
namespace
{
// The engine search's share of a leg in the range form, and of a point in the whole-route form.
constexpr unsigned gcRangeLegShare = 70;
constexpr unsigned gcRouteLegShare = 100;
// Changes of the percent that are too small to report.
constexpr unsigned gcProgressStep = 2;
// The summary flag of a map with a routing graph.
constexpr std::uint32_t gcMapHasGraph = 0x4000;

unsigned LegsOf(const odb::Route_t& route, odb::Route_t::const_via_iterator from,
                odb::Route_t::const_via_iterator to)
{
    // With vias A, B, C, D, the range B to D counts B and C, which is 2 legs. The range B to the
    // end counts B, C and D, so one is taken off and the result is again 2.
    unsigned vias = 0;
    for (auto via = from; via != to && via != route.via_end(); ++via)
        ++vias;
    // To the end: the vias from `from` to the last, less one.
    if (to == route.via_end())
        return vias > 0 ? vias - 1 : 0;
    return vias;
}
} // namespace

AutoRouteBuilder_t::Progress_t::Progress_t(AutoRouterImplIntf_t& service_,
                                           thr::CancelRequested_t& cancel_,
                                           const odb::Route_t& route,
                                           odb::Route_t::const_via_iterator from,
                                           odb::Route_t::const_via_iterator to)
    : service(service_), cancel(cancel_), total(LegsOf(route, from, to)), legShare(gcRangeLegShare)
{
    // The leg calculation divides by total for its percentages, so a range without legs must stop
    // here.
    glo::Assert(total != 0, __FILE__, __LINE__);
}

AutoRouteBuilder_t::Progress_t::Progress_t(AutoRouterImplIntf_t& service_,
                                           thr::CancelRequested_t& cancel_,
                                           const odb::Route_t& route)
    : service(service_), cancel(cancel_), total(static_cast<unsigned>(route.total_size())),
      legShare(gcRouteLegShare)
{
    glo::Assert(total != 0, __FILE__, __LINE__);
}

void AutoRouteBuilder_t::Progress_t::ReportProgress(unsigned percent)
{
    if (percent > 100)
    {
        if (!win::AppMetaData().IsRelease())
            win::Log(L"Route progress incremented past 100%\n");
        percent = 100;
    }
    // The comparison is with the last reported percent, so small steps add up: after 40, the
    // values 41 and 42 are dropped and 43 is reported. A falling percent is reported by the same
    // rule.
    const unsigned change = percent > last ? percent - last : last - percent;
    if (change <= gcProgressStep && !(percent == 100 && last != 100))
        return;
    last = percent;
    service.ProgressChanged(last);
}

AutoRouteBuilder_t::AutoRouteBuilder_t(AutoRouterImplIntf_t& service, mpl::MapFactory_t& factory,
                                       mpl::MapCaching_t& cache, std::uint32_t product)
    : mService(service), mFactory(factory), mCache(cache), mProduct(product)
{
}

void AutoRouteBuilder_t::CreateAvailableMapsList(const tdb::Product_t& product)
{
    // Records are appended to whatever the list already holds.
    std::vector<mpl::PolyInfo_t> boxes;
    mpl::MapsDataFactory().LoadProductPolyBoundingBoxes(product, boxes);
    for (const mpl::PolyInfo_t& box : boxes)
    {
        MDB_rte_map_info_type record{};
        record.is_base_map = 0;
        record.info.map_id = box.mapNumber;
        record.info.flags = gcMapHasGraph;
        record.info.bbox.cvt(box.box);
        record.info.family = static_cast<std::uint16_t>(product.mId >> 16);
        mAvailableMaps.push_back(record);
    }
}

void AutoRouteBuilder_t::StartProgress(glo::AutoPtr<Progress_t> progress)
{
    mProgress.reset(progress.Take());
}
} // namespace art
