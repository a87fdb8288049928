#pragma once
// An ordered list of positions, each with an optional altitude.

#include "GEO/geo_PositionWithAlt.h"

#include <vector>

namespace doc
{
class Input_t;
}

namespace geo
{
class Polyline_t;
class PolylineWithAlt_t;

doc::Input_t& operator>>(doc::Input_t& in, PolylineWithAlt_t& polyline);

class PolylineWithAlt_t
{
public:
    using const_iterator = std::vector<PositionWithAlt_t>::const_iterator;

    PolylineWithAlt_t() = default;
    // Every altitude unknown.
    explicit PolylineWithAlt_t(const Polyline_t& polyline);

    void push_back(const PositionWithAlt_t& position) { mVertices.push_back(position); }

    const_iterator begin() const { return mVertices.begin(); }
    const_iterator end() const { return mVertices.end(); }
    std::size_t size() const { return mVertices.size(); }
    bool empty() const { return mVertices.empty(); }

private:
    // Replaces the vertices as a whole.
    friend doc::Input_t& operator>>(doc::Input_t& in, PolylineWithAlt_t& polyline);

    std::vector<PositionWithAlt_t> mVertices;
};
} // namespace geo
