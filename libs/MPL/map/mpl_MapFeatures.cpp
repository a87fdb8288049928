// The features of a map by index and their local attributes.
#include "MPL/map/mpl_Map.h"

#include "MPL/core/mpl_Exception.h"
#include "MPL/core/mpl_MapUnits.h"
#include "UNT/MDB/core/mdb_Status.h"

#include "GLO/glo_Assert.h"

#include <cwchar>
#include <exception>

namespace mpl
{
namespace
{
// Where the local fields of each kind of feature are (mdb_LocalFields.h).
constexpr unsigned gcFeatureFirstField = 0; // line colour style, area fill style
// Clearance has field number 1 in points, lines and areas alike, which is why the
// HasLocalClearance overloads compare the field without looking at the kind.
constexpr unsigned gcFeatureClearance = 1;
constexpr unsigned gcFeatureNavaid = 2;
constexpr unsigned gcFeatureSymbol = 3;
constexpr unsigned gcFeatureLineHeightDepth = 3;
constexpr unsigned gcFeatureAreaHeightDepth = 2;
// Auxiliary-info kinds of a depth and a height.
constexpr std::uint8_t gcFeatureAuxDepth = 2;
constexpr std::uint8_t gcFeatureAuxHeight = 3;
// Every point of a shape (the engine's largest point cap).
constexpr std::uint16_t gcFeatureWholeShape = 0x7FFF;

// A field number has a meaning only together with the kind: field 3 is a symbol in a point but a
// height or depth in a line. The kind is therefore compared first, and -1 marks a field that is
// not set.
bool FeatureFieldSet(const MDB_lcl_field_type& fields, std::uint8_t kind, unsigned field)
{
    return fields.kind == kind && fields.field[field] != -1;
}
} // namespace

// The record is prepared with the index first, since MDB_get_pnt is told which point to read only
// through it. The main and auxiliary parts are filled by the same call.
Point_t Map_t::Point(std::uint32_t index) const
{
    AssertOpen(__LINE__);
    Point_t point;
    MDB_init_pnt(&point.main, index);
    const int status = MDB_get_pnt(&WorkArea(), &point.main, &point.aux);
    MdbAssert(status, __FILE__, __LINE__, MdbStrict, Id(), "MDB_get_pnt");
    return point;
}

// Works as Point does, but the engine also needs a cap on the shape's points. A smaller cap than
// gcFeatureWholeShape could cut a long line short.
Line_t Map_t::Line(std::uint32_t index) const
{
    AssertOpen(__LINE__);
    Line_t line;
    MDB_init_line(&line.main, index);
    const int status = MDB_get_line(&WorkArea(), &line.main, gcFeatureWholeShape, &line.aux);
    MdbAssert(status, __FILE__, __LINE__, MdbStrict, Id(), "MDB_get_line");
    return line;
}

Area_t Map_t::Area(std::uint32_t index) const
{
    AssertOpen(__LINE__);
    Area_t area;
    MDB_init_area(&area.main, index);
    const int status = MDB_get_area(&WorkArea(), &area.main, gcFeatureWholeShape, &area.aux);
    MdbAssert(status, __FILE__, __LINE__, MdbStrict, Id(), "MDB_get_area");
    return area;
}

// Looks only at the record already read, so it needs no call to the engine.
bool Map_t::HasLocalNavaid(const Point_t& point) const
{
    return FeatureFieldSet(point.main.lcl, gcMdbLclPoint, gcFeatureNavaid);
}

bool Map_t::GetLocalPointSymbol(const Point_t& point, std::uint32_t& symbol) const
{
    // When the field is not set, symbol keeps the caller's value, so it may be used only after a
    // true result.
    if (!FeatureFieldSet(point.main.lcl, gcMdbLclPoint, gcFeatureSymbol))
        return false;
    return MDB_get_lcl_pnt_symbol(&WorkArea(), point.main.lcl.field[gcFeatureSymbol], &symbol) ==
           MDB_STATUS_SUCCESS;
}

bool Map_t::GetLocalAreaFillStyle(const Area_t& area, std::uint8_t& style) const
{
    if (!FeatureFieldSet(area.main.lcl, gcMdbLclArea, gcFeatureFirstField))
        return false;
    // The engine call fills three values. The second and third are needed only as targets and are
    // dropped.
    std::uint8_t second = 0;
    std::uint8_t third = 0;
    return MDB_get_lcl_fill_style(&WorkArea(), area.main.lcl.field[gcFeatureFirstField], &style,
                                  &second, &third) == 0;
}

// Replaces the line's colour and style with the map's local ones. The caller must know that the
// first local field is set, as this is asserted and not answered with false.
bool Map_t::LineStyleOverride(Line_t& line) const
{
    AssertOpen(__LINE__);
    const std::int32_t field = line.main.ual.lcl.field[gcFeatureFirstField];
    glo::Assert(field != -1, __FILE__, __LINE__);
    std::uint8_t colour = 0;
    std::uint8_t style = 0;
    // Colour and style are read into locals first, so a failed read leaves the line's own values
    // unchanged.
    if (MDB_get_lcl_color_style(&WorkArea(), field, &colour, &style) != MDB_STATUS_SUCCESS)
        return false;
    line.aux.color.colour = colour;
    line.aux.color.line_style = style;
    return true;
}

bool Map_t::HasLocalClearance(const Point_t& point) const
{
    return point.main.lcl.field[gcFeatureClearance] != -1;
}

bool Map_t::HasLocalClearance(const Line_t& line) const
{
    return line.main.ual.lcl.field[gcFeatureClearance] != -1;
}

bool Map_t::HasLocalClearance(const Area_t& area) const
{
    return area.main.lcl.field[gcFeatureClearance] != -1;
}

// Call HasLocalClearance first: the field goes to the engine as it stands, even when it is -1. A
// failed read gives false and no exception, and the same holds for lines and areas.
bool Map_t::GetLocalPointClearance(const Point_t& point, MDB_lcl_clear_info_tag_type& info) const
{
    AssertOpen(__LINE__);
    return MDB_get_lcl_clear_info(&WorkArea(), point.main.lcl.field[gcFeatureClearance], &info) ==
           0;
}

bool Map_t::GetLocalLineClearance(const Line_t& line, MDB_lcl_clear_info_tag_type& info) const
{
    AssertOpen(__LINE__);
    return MDB_get_lcl_clear_info(&WorkArea(), line.main.ual.lcl.field[gcFeatureClearance],
                                  &info) == 0;
}

bool Map_t::GetLocalAreaClearance(const Area_t& area, MDB_lcl_clear_info_tag_type& info) const
{
    AssertOpen(__LINE__);
    return MDB_get_lcl_clear_info(&WorkArea(), area.main.lcl.field[gcFeatureClearance], &info) ==
           MDB_STATUS_SUCCESS;
}

// Lines keep this record in field 3 and areas in field 2, so each overload needs its own constant
// and kind.
bool Map_t::HasLocalHeightDepth(const Line_t& line) const
{
    return FeatureFieldSet(line.main.ual.lcl, gcMdbLclLine, gcFeatureLineHeightDepth);
}

bool Map_t::HasLocalHeightDepth(const Area_t& area) const
{
    return FeatureFieldSet(area.main.lcl, gcMdbLclArea, gcFeatureAreaHeightDepth);
}

// Precondition: HasLocalHeightDepth is true for the line. Unlike the clearance getters, a failed
// read goes to MdbAssert, and GetLineHeight and GetLineDepth turn an exception from it into an
// unknown value.
MDB_lcl_hgtdepth_type Map_t::GetLocalHeightDepth(const Line_t& line) const
{
    AssertOpen(__LINE__);
    MDB_lcl_hgtdepth_type record{};
    const int status = MDB_get_lcl_hgtdepth(
        &WorkArea(), line.main.ual.lcl.field[gcFeatureLineHeightDepth], &record);
    MdbAssert(status, __FILE__, __LINE__, MdbStrict, Id(), "MDB_get_lcl_hgtdepth");
    return record;
}

MDB_lcl_hgtdepth_type Map_t::GetLocalHeightDepth(const Area_t& area) const
{
    AssertOpen(__LINE__);
    MDB_lcl_hgtdepth_type record{};
    const int status =
        MDB_get_lcl_hgtdepth(&WorkArea(), area.main.lcl.field[gcFeatureAreaHeightDepth], &record);
    MdbAssert(status, __FILE__, __LINE__, MdbStrict, Id(), "MDB_get_lcl_hgtdepth");
    return record;
}

// Tries three sources in a fixed order: auxiliary info, local record, then label text. Auxiliary
// info of another kind, such as a depth, does not end the search but passes on to the local
// record.
glo::Optional_t<double> Map_t::GetLineHeight(const Line_t& line, const std::wstring& label) const
{
    try
    {
        if (line.aux.cls == gcFeatureAuxHeight)
            return MdbUnitsToMeters(line.aux.depth.value, line.aux.depth.unit);
        if (HasLocalHeightDepth(line))
        {
            const MDB_lcl_hgtdepth_type record = GetLocalHeightDepth(line);
            // One record holds either a height or a depth. A depth record ends the search here
            // with an unknown height, so the label is not tried even if it has a number.
            if (!record.height)
                return {};
            return LocalHeightDepthToMeters(record);
        }
        if (label.empty())
            return {};
        // Label text is read as a height only for certain types. Type 73 is split by subtype: 0 to
        // 2 count as heights here, 3 to 5 as depths in GetLineDepth, and 6 or more as neither.
        const std::uint16_t type = line.main.ual.type;
        if ((type >= 32 && type <= 37) || (type == 73 && line.main.ual.subtype <= 2))
            return GetElevationFromLabel(label);
    }
    catch (const std::exception&)
    {
        // An engine failure has left its black-box line; the height is unknown.
    }
    return {};
}

// Follows the same order of sources as GetLineHeight, with the test on the local record turned
// round: here a height record ends the search as unknown.
glo::Optional_t<double> Map_t::GetLineDepth(const Line_t& line, const std::wstring& label) const
{
    try
    {
        if (line.aux.cls == gcFeatureAuxDepth)
            return MdbUnitsToMeters(line.aux.depth.value, line.aux.depth.unit);
        if (HasLocalHeightDepth(line))
        {
            const MDB_lcl_hgtdepth_type record = GetLocalHeightDepth(line);
            if (record.height)
                return {};
            return LocalHeightDepthToMeters(record);
        }
        if (label.empty())
            return {};
        const std::uint16_t type = line.main.ual.type;
        const std::uint8_t subtype = line.main.ual.subtype;
        if (type == 35 || type == 36 || type == 37 || type == 67 ||
            (type == 73 && subtype >= 3 && subtype <= 5))
        {
            // A label such as "Fc 12 Meters" converts one number and returns 12 at once. A label
            // such as "12" fails at the first letter, gives a count of 0 and is left to
            // GetDepthFromLabel.
            double depth = 0;
            if (std::swscanf(label.c_str(), L"Fc %lf Meters", &depth) == 1)
                return depth;
            return GetDepthFromLabel(label);
        }
    }
    catch (const std::exception&)
    {
        // As for heights.
    }
    return {};
}
} // namespace mpl
