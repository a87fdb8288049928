#include "MAP/map_NearestMapAccess.h"

#include "MPL/core/mpl_Exception.h"
#include "MPL/map/mpl_CustomDrawTypes.h"
#include "MPL/map/mpl_CustomDrawTypesCache.h"
#include "MPL/map/mpl_SearchCriteria.h"

#include "GLO/glo_Assert.h"

namespace map
{
void NearestMapAccess_t::Search(const mpl::Map_t& map, std::uint8_t resolution,
                                const geo::Circle_t& circle,
                                const std::function<void()>& search) const
{
    mpl::SearchCriteria_t criteria(map);
    criteria.Resolution(resolution);
    criteria.BoundingCircle(circle);
    search();
}

void NearestMapAccess_t::ExclusionaryCircle(const mpl::Map_t& map,
                                            const geo::Circle_t& circle) const
{
    map.ExclusionarySearchCircle(circle);
}

void NearestMapAccess_t::ValidAreaTypes(const mpl::Map_t& map, const mpl::Filter_t& filter) const
{
    map.ValidAreaTypes(filter);
}

void NearestMapAccess_t::ValidLineTypes(const mpl::Map_t& map, const mpl::Filter_t& filter) const
{
    map.ValidLineTypes(filter);
}

void NearestMapAccess_t::ValidPointTypes(const mpl::Map_t& map, const mpl::Filter_t& filter) const
{
    map.ValidPointTypes(filter);
}

std::uint32_t NearestMapAccess_t::Id(const mpl::Map_t& map) const
{
    return map.Id();
}

win::StringEncoding_t NearestMapAccess_t::Locale(const mpl::Map_t& map) const
{
    return map.Locale();
}

const MDB_work_area_tag_type* NearestMapAccess_t::WorkArea(const mpl::Map_t& map) const
{
    return &map.WorkArea();
}

glo::Optional_t<std::vector<mpl::Filter_t>>
NearestMapAccess_t::CustomAreaZOrder(const mpl::Map_t& map) const
{
    const mpl::CustomDrawTypes_t* table = mpl::CustomDrawTypes(map.ProductId());
    if (table == nullptr || !table->IsOpen())
        return {};
    std::vector<mpl::Filter_t> layers;
    table->GetAreaZOrder(false, layers);
    return layers;
}

bool NearestMapAccess_t::GetNrstArea(const mpl::Map_t& map, const geo::Position_t& position,
                                     mdb_ual_type_tag& area) const
{
    return map.GetNrstArea(position, area);
}

std::vector<mpl::Area_t> NearestMapAccess_t::FindNrstAreas(const mpl::Map_t& map,
                                                           const geo::Position_t& position,
                                                           const mpl::Filter_t& filter) const
{
    const mpl::Criteria_t defaults = map.AreaCriteria();
    const mpl::NrstCriteria_t criteria{defaults.resolution, defaults.box, filter, position};
    std::vector<mpl::Area_t> areas;
    for (const mpl::Area_t& area : map.FindNrstAreas(criteria))
        areas.push_back(area);
    return areas;
}

bool NearestMapAccess_t::GetNrstPoints(const mpl::Map_t& map, const geo::Position_t& position,
                                       MDB_upnt_type& point,
                                       std::vector<MDB_nrst_pinfo_type>& results,
                                       const std::wstring& name) const
{
    return map.GetNrstPoints(position, point, results, name);
}

bool NearestMapAccess_t::GetNrstLines(const mpl::Map_t& map, const geo::Position_t& position,
                                      MDB_uline_type& line,
                                      std::vector<MDB_nrst_linfo_type>& records,
                                      MDB_nrst_adrs_type& addresses) const
{
    glo::Assert(!records.empty(), __FILE__, __LINE__);
    return map.GetNrstLines(position, line, records.front(),
                            static_cast<unsigned short>(records.size()), addresses);
}

bool NearestMapAccess_t::GetNrstAddressInfo(const mpl::Map_t& map, const MDB_uline_type& line,
                                            const MDB_nrst_linfo_type& record,
                                            MDB_nrst_adrs_type& addresses) const
{
    return map.GetNrstAddressInfo(line, record, addresses);
}

bool NearestMapAccess_t::XrefLine(const mpl::Map_t& map, const geo::Position_t& position,
                                  MDB_uline_type& line, MDB_nrst_linfo_type& record) const
{
    return map.XrefLine(position, line, record);
}

bool NearestMapAccess_t::GetNrstXLines(const mpl::Map_t& map, const geo::Position_t& position,
                                       std::vector<MDB_nrst_xinfo_type>& crossing,
                                       std::uint16_t options) const
{
    glo::Assert(crossing.size() >= (options & 0x7FFFu) && !crossing.empty(), __FILE__, __LINE__);
    // The engine's lines own the shapes it reads into them.
    mpl::Line_t first;
    mpl::Line_t second;
    return map.GetNrstXLines(position, first.main, second.main, crossing.front(), options);
}

mpl::Point_t NearestMapAccess_t::Point(const mpl::Map_t& map, std::uint32_t index) const
{
    return map.Point(index);
}

mpl::Line_t NearestMapAccess_t::Line(const mpl::Map_t& map, std::uint32_t index) const
{
    return map.Line(index);
}

mpl::Area_t NearestMapAccess_t::Area(const mpl::Map_t& map, std::uint32_t index) const
{
    return map.Area(index);
}

std::wstring NearestMapAccess_t::Label(const mpl::Map_t& map, mdb_ual_type_tag& area,
                                       std::uint32_t options) const
{
    return map.GetLabel(area, options);
}

std::wstring NearestMapAccess_t::Label(const mpl::Map_t& map, const MDB_upnt_type& point,
                                       std::uint32_t options) const
{
    return map.GetLabel(point, options);
}

std::wstring NearestMapAccess_t::Label(const mpl::Map_t& map, std::uint32_t labelId,
                                       std::uint32_t options) const
{
    return map.GetLabel(labelId, options);
}

std::wstring NearestMapAccess_t::Label(const mpl::Map_t& map, const MDB_nrst_line_type& line,
                                       std::uint32_t options) const
{
    return map.GetLabel(line, options);
}

std::wstring NearestMapAccess_t::LineLabel(const mpl::Map_t& map, MDB_uline_type& line,
                                           std::uint32_t options) const
{
    return map.GetLabelAndId(line, options).first;
}

std::wstring NearestMapAccess_t::MakeAddress(const mpl::Map_t& map, int number,
                                             unsigned char format, const std::wstring& street) const
{
    return map.MakeAddress(number, format, street);
}

MDB_chart_meta_tag_type NearestMapAccess_t::ChartMetadata(const mpl::Map_t& map,
                                                          std::uint32_t number) const
{
    glo::Assert(map.IsOpen(), __FILE__, __LINE__);
    MDB_chart_meta_tag_type record{};
    record.number = number;
    const int status = MDB_get_chart_metadata(&map.WorkArea(), &record);
    mpl::MdbAssert(status, __FILE__, __LINE__, mpl::MdbStrict, map.Id(), "MDB_get_chart_metadata");
    return record;
}

glo::Optional_t<double> NearestMapAccess_t::PointHeight(const mpl::Map_t& map,
                                                        const mpl::Point_t& point,
                                                        const std::wstring& label) const
{
    return map.GetPointHeight(point, label);
}

glo::Optional_t<double> NearestMapAccess_t::PointDepth(const mpl::Map_t& map,
                                                       const mpl::Point_t& point,
                                                       const std::wstring& label) const
{
    return map.GetPointDepth(point, label);
}

glo::Optional_t<double> NearestMapAccess_t::LineHeight(const mpl::Map_t& map,
                                                       const mpl::Line_t& line,
                                                       const std::wstring& label) const
{
    return map.GetLineHeight(line, label);
}

glo::Optional_t<double> NearestMapAccess_t::LineDepth(const mpl::Map_t& map,
                                                      const mpl::Line_t& line,
                                                      const std::wstring& label) const
{
    return map.GetLineDepth(line, label);
}

glo::Optional_t<double> NearestMapAccess_t::AreaHeight(const mpl::Map_t& map,
                                                       const mpl::Area_t& area) const
{
    return map.GetAreaHeight(area);
}

glo::Optional_t<double> NearestMapAccess_t::AreaDepth(const mpl::Map_t& map,
                                                      const mpl::Area_t& area) const
{
    return map.GetAreaDepth(area);
}

bool NearestMapAccess_t::HasLocalNavaid(const mpl::Map_t& map, const mpl::Point_t& point) const
{
    return map.HasLocalNavaid(point);
}

bool NearestMapAccess_t::HasLocalClearance(const mpl::Map_t& map, const mpl::Point_t& point) const
{
    return map.HasLocalClearance(point);
}

bool NearestMapAccess_t::HasLocalClearance(const mpl::Map_t& map, const mpl::Line_t& line) const
{
    return map.HasLocalClearance(line);
}

bool NearestMapAccess_t::HasLocalClearance(const mpl::Map_t& map, const mpl::Area_t& area) const
{
    return map.HasLocalClearance(area);
}

bool NearestMapAccess_t::LocalClearance(const mpl::Map_t& map, const mpl::Point_t& point,
                                        MDB_lcl_clear_info_tag_type& info) const
{
    return map.GetLocalPointClearance(point, info);
}

bool NearestMapAccess_t::LocalClearance(const mpl::Map_t& map, const mpl::Line_t& line,
                                        MDB_lcl_clear_info_tag_type& info) const
{
    return map.GetLocalLineClearance(line, info);
}

bool NearestMapAccess_t::LocalClearance(const mpl::Map_t& map, const mpl::Area_t& area,
                                        MDB_lcl_clear_info_tag_type& info) const
{
    return map.GetLocalAreaClearance(area, info);
}

MDB_upinfo_tag_type NearestMapAccess_t::ExtendedPoint(const mpl::Map_t& map,
                                                      const mpl::Point_t& point,
                                                      unsigned options) const
{
    return map.ExtendedPoint(point, options);
}

void NearestMapAccess_t::LocationInfo(const mpl::Map_t& map, const MDB_upinfo_tag_type& info,
                                      std::wstring& street, std::wstring& city, std::wstring& state,
                                      std::wstring& postalCode, std::wstring& country,
                                      std::wstring& phone) const
{
    map.LocationInfo(info, street, city, state, postalCode, country, phone);
}

void NearestMapAccess_t::LocationInfo(const mpl::Map_t& map, const MDB_nrst_adrs_side_type& address,
                                      std::wstring& city, std::wstring& state,
                                      std::wstring& postalCode, std::wstring& country) const
{
    map.LocationInfo(address, city, state, postalCode, country);
}

bool NearestMapAccess_t::PostalCodeIsBeforeCity(const mpl::Map_t& map) const
{
    return map.PostalCodeIsBeforeCity();
}

const NearestMapAccess_t& NearestMapAccess()
{
    static const NearestMapAccess_t access;
    return access;
}
} // namespace map
