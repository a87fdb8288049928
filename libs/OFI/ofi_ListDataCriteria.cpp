#include "OFI/ofi_ListDataCriteria.h"

#include "GLO/glo_Exception.h"
#include "ODB/waypoints/odb_Waypoint.h"
#include "ODB/waypoints/odb_WaypointId.h"
#include "OFI/ofi_Types.h"

namespace ofi
{
bool ListDataTypeCriteria_t::Wants(const odb::RouteId_t&, const odb::Route_t&) const
{
    return mType == eRouteData;
}

bool ListDataTypeCriteria_t::Wants(const odb::WaypointId_t& id, const odb::Waypoint_t&) const
{
    switch (mType)
    {
    case eWaypointData:
        return id.Type().IsUser();
    case eGeocacheData:
        return id.Type().IsGeocache();
    case ePhotoWaypointData:
        return id.Type().IsGeotaggedPhoto();
    default:
        return false;
    }
}

bool ListDataTypeCriteria_t::Wants(const odb::TrackId_t&, const odb::Track_t&) const
{
    return mType == eTrackData;
}

bool ListDataTypeCriteria_t::Wants(const odb::KmlOverlayDataId_t&,
                                   const odb::KmlOverlayData_t&) const
{
    return mType == eKmlOverlayData || mType == eCustomMapData;
}

bool ListDataTypeCriteria_t::Wants(const odb::JnxOverlayDataId_t&,
                                   const odb::JnxOverlayData_t&) const
{
    return mType == eRasterImageryData;
}

std::wstring ListDataTypeCriteria_t::ListName() const
{
    const std::wstring& plural = LookupStringsForDataType(mType).second;
    return mType == eRasterImageryData ? plural : TitleCased(plural);
}

void ListDataTypeCriteria_t::Write(doc::Output_t& out) const
{
    out.Stream() << static_cast<std::int32_t>(eUserDataType) << static_cast<std::int32_t>(mType);
}

bool ListWptSymbolCriteria_t::Wants(const odb::RouteId_t&, const odb::Route_t&) const
{
    return false;
}

bool ListWptSymbolCriteria_t::Wants(const odb::WaypointId_t&, const odb::Waypoint_t& waypoint) const
{
    switch (mComparison)
    {
    case eIs:
        return waypoint.Symbol() == mSymbol;
    case eIsNot:
        return waypoint.Symbol() != mSymbol;
    default:
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
    }
}

bool ListWptSymbolCriteria_t::Wants(const odb::TrackId_t&, const odb::Track_t&) const
{
    return false;
}

std::wstring ListWptSymbolCriteria_t::ListName() const
{
    return TitleCased(LocalizedText(L"waypoint symbol"));
}

void ListWptSymbolCriteria_t::Write(doc::Output_t& out) const
{
    out.Stream() << static_cast<std::int32_t>(eWaypointSymbol) << static_cast<std::int32_t>(mSymbol)
                 << static_cast<std::int32_t>(mComparison);
}
} // namespace ofi
