#pragma once
// The points of one category as the POI file carries them, and the list the file's writer
// walks. A point travels from its source to the file as a view of its texts in UTF-8, the
// file's own form, so that nothing is converted or copied per point on the way; readers of a
// POI file get points with wide texts.

#include "GEO/geo_Position.h"
#include "GLO/glo_Optional.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <string_view>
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

// A point's fields with its texts in UTF-8, valid for the call that hands them over.
struct PointView_t
{
    geo::Position_t mPosition;
    std::string_view mName;
    std::string_view mComment;
    glo::Optional_t<double> mProximity;
    std::string_view mStreetAddress;
    std::span<const std::string_view> mPhones;
};

// The points of one category, in their order.
class PointListIntf_t
{
public:
    virtual ~PointListIntf_t() = default;
    virtual void Add(const PointView_t& point) = 0;
    virtual std::uint32_t Count() const = 0;
    virtual void ForEach(const std::function<void(const PointView_t&)>& visit) const = 0;

    // The same with wide texts.
    void Add(const Point_t& point);
    void ForEach(const std::function<void(const Point_t&)>& visit) const;
};

// The view of a point's texts, and the point of a view.
PointView_t ViewOf(const Point_t& point, std::vector<std::string>& texts,
                   std::vector<std::string_view>& phones);
Point_t PointOf(const PointView_t& point);

// The points as they are given, kept with wide texts.
class PointList_t : public PointListIntf_t
{
public:
    using PointListIntf_t::Add;
    using PointListIntf_t::ForEach;

    void Add(const PointView_t& point) override { mPoints.push_back(PointOf(point)); }
    std::uint32_t Count() const override { return static_cast<std::uint32_t>(mPoints.size()); }
    void ForEach(const std::function<void(const PointView_t&)>& visit) const override;
    const std::deque<Point_t>& Points() const { return mPoints; }

private:
    // Never moved as it grows.
    std::deque<Point_t> mPoints;
};
} // namespace poi
