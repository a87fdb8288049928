// The area, line and point searches of one map, its nearest-area search, the type filters
// they leave in the work area and the questions on the data of the current level.
#include "MPL/map/mpl_Map.h"

#include "MPL/core/mpl_Exception.h"
#include "UNT/MDB/core/mdb_Status.h"

#include "UNT/MDB/search/mdb_NrstAreas.h"
#include "UNT/MDB/tile/mdb_FeatureTypes.h"

#include <memory>
#include <string>
#include <vector>

namespace mpl
{
namespace
{
// The feature read option of every search here: the whole shape is decoded.
constexpr std::uint16_t gcSearchReadOption = 257;
// Room of the type lists of the data questions.
constexpr std::int16_t gcSearchAreaTypes = 384;
constexpr std::int16_t gcSearchLineTypes = 320;
constexpr std::int16_t gcSearchPointTypes = 512;

bool SearchEnded(int status)
{
    return status == MDB_STATUS_NOTHING || status == MDB_STATUS_STOPPED;
}

using FlistReader_t = int (*)(MDB_work_area_tag_type*, std::uint16_t*, std::int16_t, std::uint16_t*,
                              std::uint32_t*, MDB_rgn_fltr_type*, std::uint16_t, std::uint16_t*);

bool SearchHaveData(MDB_work_area_tag_type& workArea, FlistReader_t reader, const char* function,
                    std::int16_t capacity, std::uint32_t mapId)
{
    std::vector<std::uint16_t> types(static_cast<std::size_t>(capacity));
    std::vector<std::uint32_t> masks(static_cast<std::size_t>(capacity));
    std::uint16_t count = 0;
    std::uint16_t regions = 0;
    const int status =
        reader(&workArea, types.data(), capacity, &count, masks.data(), nullptr, 0, &regions);
    if (status == MDB_STATUS_NOTHING)
        return false;
    MdbAssert(status, __FILE__, __LINE__, MdbNotFoundOk, mapId, function);
    return status == MDB_STATUS_SUCCESS && count > 0;
}
} // namespace

void Map_t::ValidAreaType(std::uint16_t type) const
{
    if (!mOpen)
        return;
    Filter_t& filter = WorkArea().area_filter;
    filter.clear();
    filter.make_inclusive();
    filter.insert(type);
}

Criteria_t Map_t::AreaCriteria() const
{
    return Criteria_t{Resolution(), BoundingBox(), AreaTypes()};
}
Criteria_t Map_t::LineCriteria() const
{
    return Criteria_t{Resolution(), BoundingBox(), LineTypes()};
}
Criteria_t Map_t::PointCriteria() const
{
    return Criteria_t{Resolution(), BoundingBox(), PointTypes()};
}

bool Map_t::HaveAreaData() const
{
    AssertOpen(__LINE__);
    return SearchHaveData(WorkArea(), MDB_get_area_flist, "MDB_get_area_flist", gcSearchAreaTypes,
                          Id());
}

bool Map_t::HaveLineData() const
{
    AssertOpen(__LINE__);
    return SearchHaveData(WorkArea(), MDB_get_line_flist, "MDB_get_line_flist", gcSearchLineTypes,
                          Id());
}

bool Map_t::HavePointData() const
{
    AssertOpen(__LINE__);
    return SearchHaveData(WorkArea(), MDB_get_pnt_flist, "MDB_get_pnt_flist", gcSearchPointTypes,
                          Id());
}

void Map_t::SetSearchProgressCallback(std::uint8_t (*progress)(std::uint8_t, std::uint8_t, void*),
                                      void* user) const
{
    MDB_work_area_tag_type& workArea = WorkArea();
    workArea.search.progress = progress;
    workArea.search.progress_user = user;
}

void Map_t::ApplyCriteria(std::uint8_t resolution, const geo::Box_t& box) const
{
    AssertOpen(__LINE__);
    Resolution(resolution);
    BoundingBox(box);
}

void Map_t::ThrowSearchFailure(int status, std::uint16_t line) const
{
    throw MdbException_t(__FILE__, line, status, L"Map: " + std::to_wstring(Id()) + L"\n");
}

FoundAreas_t Map_t::FindAreas(const Criteria_t& criteria) const
{
    return FoundAreas_t(criteria, *this, &Map_t::GetFirstArea, &Map_t::GetNextArea);
}

FoundLines_t Map_t::FindLines(const Criteria_t& criteria) const
{
    return FoundLines_t(criteria, *this, &Map_t::GetFirstLine, &Map_t::GetNextLine);
}

FoundPoints_t Map_t::FindPoints(const Criteria_t& criteria) const
{
    return FoundPoints_t(criteria, *this, &Map_t::GetFirstPoint, &Map_t::GetNextPoint);
}

FoundNrstAreas_t Map_t::FindNrstAreas(const NrstCriteria_t& criteria) const
{
    return FoundNrstAreas_t(criteria, *this, &Map_t::GetFirstNrstArea, &Map_t::GetNextNrstArea);
}

Area_t* Map_t::GetFirstArea(int&, const Criteria_t& criteria) const
{
    ApplyCriteria(criteria.resolution, criteria.box);
    ValidAreaTypes(criteria.filter);
    auto area = std::make_unique<Area_t>();
    const int status = MDB_get_1st_area(&WorkArea(), &area->main, gcSearchReadOption, &area->aux);
    if (SearchEnded(status))
        return nullptr;
    if (status != MDB_STATUS_SUCCESS)
        ThrowSearchFailure(status, __LINE__);
    return area.release();
}

void Map_t::GetNextArea(Area_t*& area, int&) const
{
    const int status = MDB_get_nxt_area(&WorkArea(), &area->main, gcSearchReadOption, &area->aux);
    if (status != MDB_STATUS_SUCCESS && !SearchEnded(status))
        ThrowSearchFailure(status, __LINE__);
    if (status != MDB_STATUS_SUCCESS)
    {
        delete area;
        area = nullptr;
    }
}

Line_t* Map_t::GetFirstLine(int&, const Criteria_t& criteria) const
{
    ApplyCriteria(criteria.resolution, criteria.box);
    ValidLineTypes(criteria.filter);
    auto line = std::make_unique<Line_t>();
    const int status = MDB_get_1st_line(&WorkArea(), &line->main, gcSearchReadOption, &line->aux);
    if (SearchEnded(status))
        return nullptr;
    if (status != MDB_STATUS_SUCCESS)
        ThrowSearchFailure(status, __LINE__);
    return line.release();
}

void Map_t::GetNextLine(Line_t*& line, int&) const
{
    const int status = MDB_get_nxt_line(&WorkArea(), &line->main, gcSearchReadOption, &line->aux);
    if (status != MDB_STATUS_SUCCESS && !SearchEnded(status))
        ThrowSearchFailure(status, __LINE__);
    if (status != MDB_STATUS_SUCCESS)
    {
        delete line;
        line = nullptr;
    }
}

Point_t* Map_t::GetFirstPoint(int&, const Criteria_t& criteria) const
{
    ApplyCriteria(criteria.resolution, criteria.box);
    ValidPointTypes(criteria.filter);
    auto point = std::make_unique<Point_t>();
    const int status = MDB_get_1st_pnt(&WorkArea(), &point->main, &point->aux);
    if (SearchEnded(status))
        return nullptr;
    if (status != MDB_STATUS_SUCCESS)
        ThrowSearchFailure(status, __LINE__);
    return point.release();
}

void Map_t::GetNextPoint(Point_t*& point, int&) const
{
    const int status = MDB_get_nxt_pnt(&WorkArea(), &point->main, &point->aux);
    if (status != MDB_STATUS_SUCCESS && !SearchEnded(status))
        ThrowSearchFailure(status, __LINE__);
    if (status != MDB_STATUS_SUCCESS)
    {
        delete point;
        point = nullptr;
    }
}

Area_t* Map_t::GetFirstNrstArea(scposn_type& at, const NrstCriteria_t& criteria) const
{
    ApplyCriteria(criteria.resolution, criteria.box);
    ValidAreaTypes(criteria.filter);
    at.cvt(criteria.position);
    auto area = std::make_unique<Area_t>();
    const int status =
        MDB_get_1st_nrst_area(&WorkArea(), &at, &area->main, gcSearchReadOption, &area->aux);
    MdbAssert(status, __FILE__, __LINE__, MdbNotFoundOk, Id(), "MDB_get_1st_nrst_area");
    return status == MDB_STATUS_SUCCESS ? area.release() : nullptr;
}

void Map_t::GetNextNrstArea(Area_t*& area, scposn_type& at) const
{
    const int status =
        MDB_get_nxt_nrst_area(&WorkArea(), &at, &area->main, gcSearchReadOption, &area->aux);
    MdbAssert(status, __FILE__, __LINE__, MdbNotFoundOk, Id(), "MDB_get_nxt_nrst_area");
    if (status != MDB_STATUS_SUCCESS)
    {
        delete area;
        area = nullptr;
    }
}
} // namespace mpl
