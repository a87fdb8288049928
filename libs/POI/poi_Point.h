#pragma once
// The points of one category as the POI file carries them, and the list the file's writer
// walks.

#include "GEO/geo_Position.h"
#include "GLO/glo_Optional.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace poi
{
struct Point_t
{
    geo::Position_t mPosition;
    std::wstring mName;
    std::wstring mComment;
    // The point's own alert distance in metres, when its source gives one.
    glo::Optional_t<double> mProximity;
    std::wstring mStreetAddress;
    std::vector<std::wstring> mPhones;
};

// The points of one category, in their order.
class PointListIntf_t
{
public:
    virtual ~PointListIntf_t() = default;
    virtual void Add(Point_t point) = 0;
    virtual std::uint32_t Count() const = 0;
    virtual void ForEach(const std::function<void(const Point_t&)>& visit) const = 0;
};

class PointList_t : public PointListIntf_t
{
public:
    void Add(Point_t point) override { mPoints.push_back(std::move(point)); }
    std::uint32_t Count() const override { return static_cast<std::uint32_t>(mPoints.size()); }
    void ForEach(const std::function<void(const Point_t&)>& visit) const override
    {
        for (const Point_t& point : mPoints)
            visit(point);
    }
    const std::deque<Point_t>& Points() const { return mPoints; }

private:
    // Never moved as it grows.
    std::deque<Point_t> mPoints;
};
} // namespace poi
