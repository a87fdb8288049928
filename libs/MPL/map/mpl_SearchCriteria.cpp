/*
 * Passes reads and changes straight to the map; the members hold only the settings found at
 * construction, for the destructor to write back. A getter therefore also shows what was set on
 * the map directly or through a nested criteria.
 */
#include "MPL/map/mpl_SearchCriteria.h"

#include "MPL/map/mpl_Map.h"

namespace mpl
{
// The filters are copied into members, so later changes on the map cannot alter what will be
// restored.
SearchCriteria_t::SearchCriteria_t(const Map_t& map)
    : mMap(map), mResolution(map.Resolution()), mBox(map.BoundingBox()),
      mExclusion(map.ExclusionaryBoundingBox()), mAreaTypes(map.AreaTypes()),
      mLineTypes(map.LineTypes()), mPointTypes(map.PointTypes())
{
}

SearchCriteria_t::~SearchCriteria_t()
{
    // The exclusion box after the search box, whose setting clears it.
    mMap.Resolution(mResolution);
    mMap.BoundingBox(mBox);
    // If the map had no exclusion box at construction, the saved unknown value removes one set
    // since.
    mMap.ExclusionaryBoundingBox(mExclusion);
    mMap.ValidAreaTypes(mAreaTypes);
    mMap.ValidLineTypes(mLineTypes);
    mMap.ValidPointTypes(mPointTypes);
}

std::uint8_t SearchCriteria_t::Resolution() const
{
    return mMap.Resolution();
}

void SearchCriteria_t::Resolution(std::uint8_t resolution)
{
    mMap.Resolution(resolution);
}

geo::Box_t SearchCriteria_t::BoundingBox() const
{
    return mMap.BoundingBox();
}

void SearchCriteria_t::BoundingBox(const geo::Box_t& box)
{
    mMap.BoundingBox(box);
}

void SearchCriteria_t::BoundingCircle(const geo::Circle_t& circle)
{
    // The circle ends up as a search box, so restoring mBox undoes this call too.
    mMap.SearchCircle(circle);
}

glo::Optional_t<geo::Box_t> SearchCriteria_t::ExclusionaryBoundingBox() const
{
    return mMap.ExclusionaryBoundingBox();
}

void SearchCriteria_t::ExclusionaryBoundingBox(const glo::Optional_t<geo::Box_t>& box)
{
    // Set this after the search box or circle, since setting either of those clears it.
    mMap.ExclusionaryBoundingBox(box);
}

void SearchCriteria_t::ExclusionaryBoundingCircle(const glo::Optional_t<geo::Circle_t>& circle)
{
    mMap.ExclusionarySearchCircle(circle);
}

const Filter_t& SearchCriteria_t::AreaTypes() const
{
    // The reference is handed on from the map; copy the filter to keep its values past a later
    // change.
    return mMap.AreaTypes();
}

const Filter_t& SearchCriteria_t::LineTypes() const
{
    return mMap.LineTypes();
}

const Filter_t& SearchCriteria_t::PointTypes() const
{
    return mMap.PointTypes();
}

void SearchCriteria_t::AreaTypes(const Filter_t& filter)
{
    mMap.ValidAreaTypes(filter);
}

void SearchCriteria_t::LineTypes(const Filter_t& filter)
{
    mMap.ValidLineTypes(filter);
}

void SearchCriteria_t::PointTypes(const Filter_t& filter)
{
    mMap.ValidPointTypes(filter);
}
} // namespace mpl
