#include "MAP/map_NearestProperties.h"

#include "MPL/core/mpl_Exception.h"

#include "FIL/fil_Exception.h"

namespace map
{
namespace
{
constexpr std::uint16_t gcContourLabelType = 0x13B;
constexpr std::int32_t gcNoExtendedInfo = -1;
constexpr unsigned gcPropertiesInfoOptions = 0x804;
constexpr std::uint8_t gcFirstKindWithoutDetails = 5;

// Kinds 6 to 12 and 15: details whatever the feature.
bool IsDetailAuxKind(unsigned char kind)
{
    return (kind >= 6 && kind <= 12) || kind == 15;
}

bool IsPointAuxKind(unsigned char kind)
{
    return kind == 2 || kind == 3 || IsDetailAuxKind(kind);
}

// Runs show, swallowing a medium that went away.
template <class Show_t> void ShowUnlessMediaGone(Show_t show)
{
    try
    {
        show();
    }
    catch (const fil::MediaUnavailable_t&)
    {
    }
}
} // namespace

PropertiesDisplay_t::PropertiesDisplay_t(
    const glo::SmartPtr_t<PropertiesDisplayProviderIntf_t>& provider,
    const NearestMapAccess_t& access)
    : mProvider(provider), mAccess(access)
{
}

void PropertiesDisplay_t::HideProperties() const
{
    if (mProvider.Get() != nullptr)
        mProvider->Hide();
}

bool PropertiesDisplay_t::HasProperties(bool isPoint, unsigned char auxKind) const
{
    if (auxKind == 2 || auxKind == 3)
        return isPoint;
    return IsDetailAuxKind(auxKind);
}

bool PropertiesDisplay_t::HasProperties(const mpl::Point_t& point, const mpl::Map_t& map) const
{
    if (point.main.type == gcContourLabelType)
        return false;
    if (IsPointAuxKind(point.aux.cls))
        return true;
    if (mAccess.HasLocalNavaid(map, point))
        return true;
    if (point.main.info_offset == gcNoExtendedInfo)
        return mAccess.HasLocalClearance(map, point);
    try
    {
        return map::HasProperties(mAccess.ExtendedPoint(map, point, gcPropertiesInfoOptions));
    }
    catch (const mpl::MdbException_t&)
    {
        return false;
    }
}

bool PropertiesDisplay_t::HasProperties(const mpl::Line_t& line, const mpl::Map_t& map) const
{
    return IsDetailAuxKind(line.aux.cls) || mAccess.HasLocalClearance(map, line);
}

bool PropertiesDisplay_t::HasProperties(const mpl::Area_t& area, const mpl::Map_t& map) const
{
    return IsDetailAuxKind(area.aux.cls) || mAccess.HasLocalClearance(map, area);
}

void PropertiesDisplay_t::DisplayAuxProperties(const std::wstring& name,
                                               const geo::Position_t& position, bool isPoint,
                                               std::uint16_t type, std::uint8_t subtype,
                                               const MDB_aux_info_tag_type& aux,
                                               const mpl::Map_t& map) const
{
    PropertiesDisplayProviderIntf_t& provider = *mProvider.Get();
    switch (aux.cls)
    {
    case 2:
    case 3:
        if (isPoint && type != gcContourLabelType)
            provider.ShowDepthHeight(name, position, aux);
        break;
    case 6:
        provider.ShowRecommendedRoute(name, position, aux);
        break;
    case 7:
        provider.ShowMarineLight(name, position, aux, map);
        break;
    case 8:
        provider.ShowMarineBuoy(name, position, aux, map);
        break;
    case 9:
        provider.ShowIsolatedDanger(name, position, isPoint, type, subtype, aux);
        break;
    case 10:
        provider.ShowAuxKind10(name, position, aux);
        break;
    case 11:
        provider.ShowChart(name, position, aux, map);
        break;
    case 12:
        provider.ShowAuxKind12(name, position, aux, map);
        break;
    case 15:
        provider.ShowAuxKind15(name, position, aux, map);
        break;
    default:
        break;
    }
}

void PropertiesDisplay_t::DisplayProperties(const std::wstring& name, const mpl::Point_t& point,
                                            const mpl::Map_t& map) const
{
    if (mProvider.Get() == nullptr)
        return;
    ShowUnlessMediaGone(
        [&]
        {
            const geo::Position_t position(geo::Semicircle_t(point.main.lat),
                                           geo::Semicircle_t(point.main.lon));
            PropertiesDisplayProviderIntf_t& provider = *mProvider.Get();
            if (IsPointAuxKind(point.aux.cls))
                DisplayAuxProperties(name, position, true, point.main.type, point.main.subtype,
                                     point.aux, map);
            else if (mAccess.HasLocalNavaid(map, point))
                provider.ShowNavaid(name, point, map);
            else if (point.main.info_offset == gcNoExtendedInfo)
            {
                MDB_lcl_clear_info_tag_type clearance{};
                if (mAccess.HasLocalClearance(map, point) &&
                    mAccess.LocalClearance(map, point, clearance))
                    provider.ShowClearance(name, clearance, position);
                else
                    provider.ShowPlainPoint(name, position, point.main.type, point.main.subtype,
                                            std::wstring());
            }
            else
            {
                const MDB_upinfo_tag_type info =
                    mAccess.ExtendedPoint(map, point, gcPropertiesInfoOptions);
                switch (info.point_class)
                {
                case 0:
                case 2:
                    provider.ShowPointInfo(name, point, info, map);
                    break;
                case 1:
                    provider.ShowExitInfo(name, position, info, map);
                    break;
                case 3:
                    provider.ShowTideStation(name, position, point.main.id, map);
                    break;
                case 4:
                    provider.ShowPointInfoKind4(name, position, info, map);
                    break;
                default:
                    break;
                }
            }
        });
}

void PropertiesDisplay_t::DisplayProperties(const std::wstring& name, const mpl::Line_t& line,
                                            const mpl::Map_t& map,
                                            const geo::Position_t& position) const
{
    if (mProvider.Get() == nullptr)
        return;
    ShowUnlessMediaGone(
        [&]
        {
            MDB_lcl_clear_info_tag_type clearance{};
            if (IsDetailAuxKind(line.aux.cls))
                DisplayAuxProperties(name, position, false, line.main.ual.type,
                                     line.main.ual.subtype, line.aux, map);
            else if (mAccess.HasLocalClearance(map, line) &&
                     mAccess.LocalClearance(map, line, clearance))
                mProvider->ShowClearance(name, clearance, position);
        });
}

void PropertiesDisplay_t::DisplayProperties(const std::wstring& name, const mpl::Area_t& area,
                                            const mpl::Map_t& map,
                                            const geo::Position_t& position) const
{
    if (mProvider.Get() == nullptr)
        return;
    ShowUnlessMediaGone(
        [&]
        {
            MDB_lcl_clear_info_tag_type clearance{};
            if (IsDetailAuxKind(area.aux.cls))
                DisplayAuxProperties(name, position, false, area.main.type, area.main.subtype,
                                     area.aux, map);
            else if (mAccess.HasLocalClearance(map, area) &&
                     mAccess.LocalClearance(map, area, clearance))
                mProvider->ShowClearance(name, clearance, position);
        });
}

void PropertiesDisplay_t::DisplayProperties(const std::wstring& name,
                                            const MDB_nrst_adrs_side_type& houseNumbers,
                                            const mpl::Map_t& map,
                                            const geo::Position_t& position) const
{
    if (mProvider.Get() == nullptr)
        return;
    ShowUnlessMediaGone([&] { mProvider->ShowAddress(name, position, houseNumbers, map); });
}

void PropertiesDisplay_t::DisplayProperties(const std::wstring& name, const std::wstring& text,
                                            const geo::Position_t& position) const
{
    if (mProvider.Get() == nullptr)
        return;
    ShowUnlessMediaGone([&] { mProvider->ShowText(name, position, text); });
}

void PropertiesDisplay_t::DisplayReviewProperties(const fnd::ReviewResult_t& result) const
{
    if (mProvider.Get() == nullptr)
        return;
    ShowUnlessMediaGone([&] { mProvider->ShowReviewResult(result); });
}

const PropertiesDisplay_t& PropertiesDisplay()
{
    static const PropertiesDisplay_t display;
    return display;
}

bool HasProperties(const MDB_upinfo_tag_type& info)
{
    return info.point_class < gcFirstKindWithoutDetails;
}
} // namespace map
