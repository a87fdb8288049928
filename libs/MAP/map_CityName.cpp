/*
 * Answers two separate questions about a circle on the map: which place it lies in, and which
 * areas and points a view finds there. The name look-up runs up to two searches of one kind each
 * over the base map, areas before points, and takes the first name queued. The sorter asks the
 * display for its results, takes over each queued pointer in turn and passes on smart pointers to
 * the ones it keeps.
 */
#include "MAP/map_CityName.h"

#include "MAP/map_FindNear.h"
#include "MAP/map_MapFilters.h"
#include "MAP/map_Nearest.h"
#include "MAP/map_PresetFilters.h"

#include "MPL/core/mpl_Exception.h"
#include "MPL/factory/mpl_MapFactory.h"
#include "MPL/filter/mpl_Filter.h"
#include "WIN/win_DebugServer.h"

#include <memory>

namespace map
{
namespace
{
constexpr unsigned char gcCityNameResolution = 32;
constexpr std::uint16_t gcLastSearchAreaType = 0x8e;

// The first result's name; empty for none.
std::wstring FirstName(const NearestResultQueue_t& queue)
{
    return queue.empty() ? std::wstring() : queue.front()->Name();
}
} // namespace

std::wstring BaseMapCityName(const geo::Circle_t& circle)
{
    const mpl::MapFactory_t factory = mpl::MapFactory();
    return BaseMapCityName(circle, factory.BaseMap());
}

// Each search asks one kind alone: FindNear would also queue the crossing and the roads and
// points there, whose names are no city's. The areas come from a search with no point type,
// the points from one with no area type.
std::wstring BaseMapCityName(const geo::Circle_t& circle, const mpl::Map_t& baseMap,
                             const NearestMapAccess_t& access)
{
    if (!baseMap.IsOpen())
        return std::wstring();
    Nearest_t nearest(circle, {Nearest_t::MapInfo_t(baseMap, true, true, true)},
                      gcCityNameResolution, access);
    // Fills two of the three filter places in each search, so that just one kind can match.
    const mpl::Filter_t nothing = MatchNothingFilter();
    NearestResultQueue_t queue;
    try
    {
        FindInArea(nearest, circle.Centre(), queue, CityAreaFilter(), nothing, nothing);
        // An area ends the look-up here; an empty queue or a caught exception leads on to the
        // points.
        if (!queue.empty())
            return FirstName(queue);
    }
    catch (const mpl::MdbException_t&)
    {
        win::Log(L"BaseMapCityName: MdbException thrown while trying to find city area.");
    }
    try
    {
        FindInArea(nearest, circle.Centre(), queue, nothing, nothing, mpl::CityPointFilter());
        return FirstName(queue);
    }
    catch (const mpl::MdbException_t&)
    {
        win::Log(L"BaseMapCityName: MdbException thrown while trying to find area.");
    }
    return std::wstring();
}

void NearestResultsForSearchArea(
    const geo::Circle_t& circle, const DisplayIntf_t& display,
    std::vector<glo::SmartPtr_t<MapAreaNearestResult_t>>& areaResults,
    std::vector<glo::SmartPtr_t<MapPointNearestResult_t>>& pointResults)
{
    NearestResultQueue_t queue;
    display.NearestResults(circle, circle.Centre(), queue);
    while (!queue.empty())
    {
        // result owns the pointer before it leaves the queue, so a result of neither kind is
        // deleted at the end of the turn.
        std::unique_ptr<NearestResultIntf_t> result(queue.front());
        queue.pop_front();
        if (auto* area = dynamic_cast<MapAreaNearestResult_t*>(result.get()))
        {
            const glo::SmartPtr_t<MapAreaNearestResult_t> held(area);
            // held owns the object from here on; without the release, result would delete it as
            // well.
            result.release();
            // The limit itself is included: type 0x8e is stored, while 0x8f is not and goes away
            // with held.
            if (held->Type() <= gcLastSearchAreaType)
                areaResults.push_back(held);
        }
        else if (auto* point = dynamic_cast<MapPointNearestResult_t*>(result.get()))
        {
            const glo::SmartPtr_t<MapPointNearestResult_t> held(point);
            result.release();
            if (held->NearestPosition().IsKnown())
                pointResults.push_back(held);
        }
    }
}
} // namespace map
