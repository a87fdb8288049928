#pragma once
// The map calls made by the nearest searches and the properties display, one virtual function
// each, so that a test can answer for engine failures and feature kinds its written maps
// cannot hold. NearestMapAccess() forwards every call to mpl::Map_t unchanged.

#include "MPL/map/mpl_Map.h"

#include "GEO/geo_Box.h"
#include "GLO/glo_Optional.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace map
{
class NearestMapAccess_t
{
public:
    virtual ~NearestMapAccess_t() = default;

    // Runs the search inside the map's saved search state (mpl::SearchCriteria_t) with the
    // resolution and the search circle set; the state comes back also when search throws.
    virtual void Search(const mpl::Map_t& map, std::uint8_t resolution, const geo::Circle_t& circle,
                        const std::function<void()>& search) const;
    virtual void ExclusionaryCircle(const mpl::Map_t& map, const geo::Circle_t& circle) const;
    virtual void ValidAreaTypes(const mpl::Map_t& map, const mpl::Filter_t& filter) const;
    virtual void ValidLineTypes(const mpl::Map_t& map, const mpl::Filter_t& filter) const;
    virtual void ValidPointTypes(const mpl::Map_t& map, const mpl::Filter_t& filter) const;

    virtual std::uint32_t Id(const mpl::Map_t& map) const;
    virtual win::StringEncoding_t Locale(const mpl::Map_t& map) const;
    virtual const MDB_work_area_tag_type* WorkArea(const mpl::Map_t& map) const;
    // The area draw layers of the custom draw-type table of the map's product; unknown when
    // the product has no open table.
    virtual glo::Optional_t<std::vector<mpl::Filter_t>>
    CustomAreaZOrder(const mpl::Map_t& map) const;

    virtual bool GetNrstArea(const mpl::Map_t& map, const geo::Position_t& position,
                             mdb_ual_type_tag& area) const;
    // The areas containing the position, of the filter's types, at the map's default criteria.
    virtual std::vector<mpl::Area_t> FindNrstAreas(const mpl::Map_t& map,
                                                   const geo::Position_t& position,
                                                   const mpl::Filter_t& filter) const;
    virtual bool GetNrstPoints(const mpl::Map_t& map, const geo::Position_t& position,
                               MDB_upnt_type& point, std::vector<MDB_nrst_pinfo_type>& results,
                               const std::wstring& name) const;
    // records holds the room for the answer.
    virtual bool GetNrstLines(const mpl::Map_t& map, const geo::Position_t& position,
                              MDB_uline_type& line, std::vector<MDB_nrst_linfo_type>& records,
                              MDB_nrst_adrs_type& addresses) const;
    virtual bool GetNrstAddressInfo(const mpl::Map_t& map, const MDB_uline_type& line,
                                    const MDB_nrst_linfo_type& record,
                                    MDB_nrst_adrs_type& addresses) const;
    virtual bool XrefLine(const mpl::Map_t& map, const geo::Position_t& position,
                          MDB_uline_type& line, MDB_nrst_linfo_type& record) const;
    // crossing holds the room for the answer; options as the map takes them.
    virtual bool GetNrstXLines(const mpl::Map_t& map, const geo::Position_t& position,
                               std::vector<MDB_nrst_xinfo_type>& crossing,
                               std::uint16_t options) const;

    virtual mpl::Point_t Point(const mpl::Map_t& map, std::uint32_t index) const;
    virtual mpl::Line_t Line(const mpl::Map_t& map, std::uint32_t index) const;
    virtual mpl::Area_t Area(const mpl::Map_t& map, std::uint32_t index) const;

    virtual std::wstring Label(const mpl::Map_t& map, mdb_ual_type_tag& area,
                               std::uint32_t options) const;
    virtual std::wstring Label(const mpl::Map_t& map, const MDB_upnt_type& point,
                               std::uint32_t options) const;
    virtual std::wstring Label(const mpl::Map_t& map, std::uint32_t labelId,
                               std::uint32_t options) const;
    virtual std::wstring Label(const mpl::Map_t& map, const MDB_nrst_line_type& line,
                               std::uint32_t options) const;
    virtual std::wstring LineLabel(const mpl::Map_t& map, MDB_uline_type& line,
                                   std::uint32_t options) const;
    virtual std::wstring MakeAddress(const mpl::Map_t& map, int number, unsigned char format,
                                     const std::wstring& street) const;
    // The chart record of the number; an engine failure throws mpl::MdbException_t.
    virtual MDB_chart_meta_tag_type ChartMetadata(const mpl::Map_t& map,
                                                  std::uint32_t number) const;

    virtual glo::Optional_t<double> PointHeight(const mpl::Map_t& map, const mpl::Point_t& point,
                                                const std::wstring& label) const;
    virtual glo::Optional_t<double> PointDepth(const mpl::Map_t& map, const mpl::Point_t& point,
                                               const std::wstring& label) const;
    virtual glo::Optional_t<double> LineHeight(const mpl::Map_t& map, const mpl::Line_t& line,
                                               const std::wstring& label) const;
    virtual glo::Optional_t<double> LineDepth(const mpl::Map_t& map, const mpl::Line_t& line,
                                              const std::wstring& label) const;
    virtual glo::Optional_t<double> AreaHeight(const mpl::Map_t& map,
                                               const mpl::Area_t& area) const;
    virtual glo::Optional_t<double> AreaDepth(const mpl::Map_t& map, const mpl::Area_t& area) const;

    virtual bool HasLocalNavaid(const mpl::Map_t& map, const mpl::Point_t& point) const;
    virtual bool HasLocalClearance(const mpl::Map_t& map, const mpl::Point_t& point) const;
    virtual bool HasLocalClearance(const mpl::Map_t& map, const mpl::Line_t& line) const;
    virtual bool HasLocalClearance(const mpl::Map_t& map, const mpl::Area_t& area) const;
    virtual bool LocalClearance(const mpl::Map_t& map, const mpl::Point_t& point,
                                MDB_lcl_clear_info_tag_type& info) const;
    virtual bool LocalClearance(const mpl::Map_t& map, const mpl::Line_t& line,
                                MDB_lcl_clear_info_tag_type& info) const;
    virtual bool LocalClearance(const mpl::Map_t& map, const mpl::Area_t& area,
                                MDB_lcl_clear_info_tag_type& info) const;
    virtual MDB_upinfo_tag_type ExtendedPoint(const mpl::Map_t& map, const mpl::Point_t& point,
                                              unsigned options) const;
    virtual void LocationInfo(const mpl::Map_t& map, const MDB_upinfo_tag_type& info,
                              std::wstring& street, std::wstring& city, std::wstring& state,
                              std::wstring& postalCode, std::wstring& country,
                              std::wstring& phone) const;
    virtual void LocationInfo(const mpl::Map_t& map, const MDB_nrst_adrs_side_type& address,
                              std::wstring& city, std::wstring& state, std::wstring& postalCode,
                              std::wstring& country) const;
    virtual bool PostalCodeIsBeforeCity(const mpl::Map_t& map) const;
};

// The process-wide forwarding object.
const NearestMapAccess_t& NearestMapAccess();
} // namespace map
