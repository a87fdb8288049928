#include "MPL/map/mpl_Map.h"

#include "MPL/core/mpl_Exception.h"
#include "UNT/MDB/core/mdb_Status.h"

#include "GEO/geo_MapEngineTypes.h"
#include "GLO/glo_Case.h"
#include "GLO/glo_String.h"
#include "UNT/MDB/search/mdb_LinkXref.h"
#include "UNT/MDB/search/mdb_NrstAreas.h"
#include "UNT/MDB/tile/mdb_LabelChoice.h"

namespace mpl
{
namespace
{
// The feature read option of every nearest look-up.
constexpr std::uint16_t gcNearestReadOption = 257;
constexpr std::uint16_t gcNearestLabelBuffer = 64;
constexpr std::uint32_t gcNearestNone = 0xFFFFFFFF;

scposn_type NearestAt(const geo::Position_t& position)
{
    scposn_type at{};
    at.cvt(position);
    return at;
}

std::uint16_t NearestCount(std::size_t size)
{
    return static_cast<std::uint16_t>(size > 0xFFFF ? 0xFFFF : size);
}
} // namespace

// 0 gives true, 3 and 4 false; other statuses throw.
#define MPL_NEAREST_CHECK(status, function)                                                        \
    (MdbAssert((status), __FILE__, __LINE__, MdbNotFoundOk, Id(), (function)),                     \
     (status) == MDB_STATUS_SUCCESS)

bool Map_t::GetNrstArea(const geo::Position_t& position, mdb_ual_type_tag& area) const
{
    if (!mOpen)
        return false;
    const scposn_type at = NearestAt(position);
    const int status = MDB_get_nrst_area(&WorkArea(), &at, &area, gcNearestReadOption, nullptr);
    return MPL_NEAREST_CHECK(status, "MDB_get_nrst_area");
}

bool Map_t::GetNrstLines(const geo::Position_t& position, MDB_uline_type& line,
                         MDB_nrst_linfo_type& info, unsigned short count,
                         MDB_nrst_adrs_type& address) const
{
    if (!mOpen)
        return false;
    const scposn_type at = NearestAt(position);
    const int status =
        MDB_get_nrst_lines(&WorkArea(), &at, &line, gcNearestReadOption, &info, count, &address);
    return MPL_NEAREST_CHECK(status, "MDB_get_nrst_lines");
}

bool Map_t::GetNrstLines(const geo::Position_t& position, MDB_uline_type& line,
                         MDB_nrst_linfo_type& info, unsigned short count) const
{
    if (!mOpen)
        return false;
    const scposn_type at = NearestAt(position);
    const int status =
        MDB_get_nrst_lines(&WorkArea(), &at, &line, gcNearestReadOption, &info, count, nullptr);
    return MPL_NEAREST_CHECK(status, "MDB_get_nrst_lines");
}

bool Map_t::GetNrstAddressInfo(const MDB_uline_type& line, MDB_nrst_linfo_type info,
                               MDB_nrst_adrs_type& address) const
{
    if (!mOpen)
        return false;
    // A deep copy: the engine may read other lines into it.
    Line_t copy;
    copy.Main(line);
    const int status =
        MDB_get_nrst_adr(&WorkArea(), &copy.main, gcNearestReadOption, &info, &address);
    return MPL_NEAREST_CHECK(status, "MDB_get_nrst_adr");
}

bool Map_t::GetNrstXLines(const geo::Position_t& position, MDB_uline_type& line,
                          MDB_uline_type& crossing, MDB_nrst_xinfo_type& info,
                          unsigned short count) const
{
    if (!mOpen)
        return false;
    const scposn_type at = NearestAt(position);
    const int status = MDB_get_nrst_xlines(&WorkArea(), &at, &line, &crossing, gcNearestReadOption,
                                           &info, static_cast<std::uint16_t>(count & 0x7FFF),
                                           static_cast<std::uint8_t>(count >> 15));
    return MPL_NEAREST_CHECK(status, "MDB_get_nrst_xlines");
}

bool Map_t::XrefLine(const geo::Position_t& position, MDB_uline_type& line,
                     MDB_nrst_linfo_type& info) const
{
    if (!mOpen)
        return false;
    const scposn_type at = NearestAt(position);
    const int status = MDB_get_lnk_xref(&WorkArea(), &at, &line, gcNearestReadOption, &info);
    return MPL_NEAREST_CHECK(status, "MDB_get_lnk_xref");
}

std::string Map_t::NamePattern(const std::wstring& name) const
{
    return glo::string(glo::toupperstr(name, Locale()), Encoding());
}

bool Map_t::NrstPoints(const geo::Position_t& position, MDB_upnt_type& point,
                       std::vector<MDB_nrst_pinfo_type>& results,
                       const MDB_nrst_pnt_input_type& input, std::uint16_t line) const
{
    const scposn_type at = NearestAt(position);
    const int status = MDB_get_nrst_pnts(&WorkArea(), &at, &point, results.data(),
                                         NearestCount(results.size()), &input);
    MdbAssert(status, __FILE__, line, MdbNotFoundOk, Id(), "MDB_get_nrst_pnts");
    return status == MDB_STATUS_SUCCESS;
}

bool Map_t::GetNrstPoints(const geo::Position_t& position, MDB_upnt_type& point,
                          std::vector<MDB_nrst_pinfo_type>& results, const std::wstring& name) const
{
    if (!mOpen)
        return false;
    MDB_nrst_pnt_input_type input;
    std::string pattern;
    char buffer[gcNearestLabelBuffer] = {};
    if (name.empty())
        input.kind = gcMdbNrstPntNoFilter;
    else
    {
        input.kind = gcMdbNrstPntNameBrand;
        pattern = NamePattern(name);
        input.pattern = pattern.c_str();
        input.buffer = buffer;
        input.buffer_size = gcNearestLabelBuffer;
    }
    return NrstPoints(position, point, results, input, __LINE__);
}

bool Map_t::GetNrstPointsAlongRoute(std::vector<MDB_rte_pnt_info_type>& route,
                                    std::vector<MDB_rte_pnt_info_type>& other,
                                    const geo::Position_t& position,
                                    const geo::Semidiff_t& halfWidth, MDB_upnt_type& point,
                                    std::vector<MDB_nrst_pinfo_type>& results,
                                    const std::wstring& name) const
{
    if (!mOpen)
        return false;
    const std::string pattern = NamePattern(name);
    char buffer[gcNearestLabelBuffer] = {};
    MDB_nrst_pnt_input_type input;
    input.kind = gcMdbNrstPntCorridor;
    input.route = route.data();
    input.route_count = static_cast<std::uint32_t>(route.size());
    input.other = other.empty() ? nullptr : other.data();
    input.other_count = static_cast<std::uint32_t>(other.size());
    input.half_width = halfWidth.Value();
    input.pattern = pattern.c_str();
    input.buffer = buffer;
    input.buffer_size = gcNearestLabelBuffer;
    return NrstPoints(position, point, results, input, __LINE__);
}

std::wstring Map_t::GetLabel(const MDB_nrst_line_type& line, std::uint32_t options) const
{
    try
    {
        if (line.label != gcNearestNone)
        {
            std::uint32_t record = line.label;
            return CachedLabel(
                &record, sizeof record, MDB_LBL_KIND_LABEL,
                [](const void* r) { return *static_cast<const std::uint32_t*>(r); }, options, true);
        }
        if (line.lnk_id != gcNearestNone)
        {
            MDB_lnk_lbl_type record{line.lnk_id, gcNearestNone, 0, 0};
            return CachedLabel(
                &record, sizeof record, MDB_LBL_KIND_LINK,
                [](const void* r) { return static_cast<const MDB_lnk_lbl_type*>(r)->label; },
                options, true);
        }
        Line_t record;
        MDB_init_line(&record.main, line.line_id);
        record.main.ual.label = gcNearestNone;
        record.main.link_id = gcNearestNone;
        return CachedLabel(
            &record.main, sizeof record.main, MDB_LBL_KIND_LINE,
            [](const void* r) { return static_cast<const MDB_uline_type*>(r)->ual.label; }, options,
            true);
    }
    catch (MdbException_t& e)
    {
        e.AppendToWhat(L"Error while finding line label\nLine id: " +
                       std::to_wstring(line.line_id) + L"\nLink id: " +
                       std::to_wstring(line.lnk_id) + L"\n");
        throw;
    }
}

#undef MPL_NEAREST_CHECK
} // namespace mpl
