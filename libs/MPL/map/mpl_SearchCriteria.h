#pragma once
// Brackets a stretch of work on one open map: remembers the map's search settings
// (resolution, search box, exclusion box, area, line and point type filters) when made, and
// puts them back when it ends, so its owner may change them freely in between. Criteria on
// one map nest and must end in the reverse order of their making. The map must be open when
// the criteria are made (halts otherwise) and must outlive them; the setters act on the map
// at once. One thread, like the map.

#include "MPL/filter/mpl_Filter.h"

#include "GEO/geo_Box.h"
#include "GLO/glo_Optional.h"

#include <cstdint>

namespace mpl
{
class Map_t;

class SearchCriteria_t
{
public:
    explicit SearchCriteria_t(const Map_t& map);
    ~SearchCriteria_t();
    SearchCriteria_t(const SearchCriteria_t&) = delete;
    SearchCriteria_t& operator=(const SearchCriteria_t&) = delete;

    std::uint8_t Resolution() const;
    void Resolution(std::uint8_t resolution);
    geo::Box_t BoundingBox() const;
    // Setting the search box or circle also clears the exclusion box.
    void BoundingBox(const geo::Box_t& box);
    // The box around the circle becomes the search box.
    void BoundingCircle(const geo::Circle_t& circle);
    glo::Optional_t<geo::Box_t> ExclusionaryBoundingBox() const;
    // Unknown clears it.
    void ExclusionaryBoundingBox(const glo::Optional_t<geo::Box_t>& box);
    void ExclusionaryBoundingCircle(const glo::Optional_t<geo::Circle_t>& circle);
    const Filter_t& AreaTypes() const;
    const Filter_t& LineTypes() const;
    const Filter_t& PointTypes() const;
    void AreaTypes(const Filter_t& filter);
    void LineTypes(const Filter_t& filter);
    void PointTypes(const Filter_t& filter);

private:
    const Map_t& mMap;
    std::uint8_t mResolution;
    geo::Box_t mBox;
    glo::Optional_t<geo::Box_t> mExclusion;
    Filter_t mAreaTypes;
    Filter_t mLineTypes;
    Filter_t mPointTypes;
};
} // namespace mpl
