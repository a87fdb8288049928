// Heights and depths of points and areas in metres, from the auxiliary info, the danger record
// of isolated dangers, the local fields and the label text.
#include "MPL/map/mpl_Map.h"

#include "MPL/core/mpl_MapUnits.h"

#include <exception>

namespace mpl
{
namespace
{
// Auxiliary-info kinds.
constexpr std::uint8_t gcHeightsAuxDepth = 2;
constexpr std::uint8_t gcHeightsAuxHeight = 3;
constexpr std::uint8_t gcHeightsAuxDepthRange = 13;
// Point types whose label gives the depth, the height, or the height after the separator.
constexpr std::uint16_t gcHeightsSounding = 98;
constexpr std::uint16_t gcHeightsSpotHeight = 99;
constexpr std::uint16_t gcHeightsFirstLabelledHeight = 100;
constexpr std::uint16_t gcHeightsLastLabelledHeight = 102;
constexpr wchar_t gcHeightsSeparator = L'\x1F';
// Isolated dangers: value kind 5 gives a value; subtypes 8 and 12 give heights, the others
// depths.
constexpr std::uint16_t gcHeightsDanger = 0x0104;
constexpr std::uint8_t gcHeightsDangerValue = 5;

bool HeightsDangerValue(const Point_t& point)
{
    return point.main.type == gcHeightsDanger &&
           point.aux.danger.depth_kind == gcHeightsDangerValue;
}

bool HeightsDangerIsHeight(const Point_t& point)
{
    return point.main.subtype == 8 || point.main.subtype == 12;
}

double HeightsDangerMeters(const Point_t& point)
{
    return MdbUnitsToMeters(point.aux.danger.depth, point.aux.danger.unit);
}

double HeightsAuxMeters(const MDB_aux_info_tag_type& aux)
{
    return MdbUnitsToMeters(aux.depth.value, aux.depth.unit);
}
} // namespace

glo::Optional_t<double> Map_t::GetPointHeight(const Point_t& point, const std::wstring& label) const
{
    try
    {
        if (point.aux.cls == gcHeightsAuxHeight)
            return HeightsAuxMeters(point.aux);
        if (label.empty())
            return {};
        const std::uint16_t type = point.main.type;
        if (type == gcHeightsSpotHeight)
            return GetElevationFromLabel(label);
        if (type >= gcHeightsFirstLabelledHeight && type <= gcHeightsLastLabelledHeight)
        {
            const std::wstring text = GetLabelAndId(point.main, 1).first;
            const std::size_t separator = text.find(gcHeightsSeparator);
            if (separator == std::wstring::npos)
                return {};
            return GetElevationFromLabel(text.substr(separator + 1));
        }
        if (HeightsDangerValue(point) && HeightsDangerIsHeight(point))
            return HeightsDangerMeters(point);
    }
    catch (const std::exception&)
    {
        // An engine failure has left its black-box line; the height is unknown.
    }
    return {};
}

glo::Optional_t<double> Map_t::GetPointDepth(const Point_t& point, const std::wstring& label) const
{
    try
    {
        if (point.aux.cls == gcHeightsAuxDepth)
            return HeightsAuxMeters(point.aux);
        if (point.main.type == gcHeightsSounding)
            return label.empty() ? glo::Optional_t<double>() : GetDepthFromLabel(label);
        if (HeightsDangerValue(point) && !HeightsDangerIsHeight(point))
            return HeightsDangerMeters(point);
    }
    catch (const std::exception&)
    {
        // As for heights.
    }
    return {};
}

glo::Optional_t<double> Map_t::GetAreaHeight(const Area_t& area) const
{
    try
    {
        if (area.aux.cls == gcHeightsAuxHeight)
            return HeightsAuxMeters(area.aux);
        if (HasLocalHeightDepth(area))
        {
            const MDB_lcl_hgtdepth_type record = GetLocalHeightDepth(area);
            if (record.height)
                return LocalHeightDepthToMeters(record);
        }
    }
    catch (const std::exception&)
    {
        // As for points.
    }
    return {};
}

glo::Optional_t<double> Map_t::GetAreaDepth(const Area_t& area) const
{
    try
    {
        if (area.aux.cls == gcHeightsAuxDepthRange)
            return MdbUnitsToMeters(static_cast<std::uint32_t>(area.aux.depth.value),
                                    area.aux.depth.unit);
        if (area.aux.cls == gcHeightsAuxDepth)
            return HeightsAuxMeters(area.aux);
        if (HasLocalHeightDepth(area))
        {
            const MDB_lcl_hgtdepth_type record = GetLocalHeightDepth(area);
            if (!record.height)
                return LocalHeightDepthToMeters(record);
        }
    }
    catch (const std::exception&)
    {
        // As for points.
    }
    return {};
}
} // namespace mpl
