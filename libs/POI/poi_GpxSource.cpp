#include "POI/poi_GpxSource.h"

#include "GPXEX/gpxex_Constants.h"
#include "GPXEX/gpxex_Document11.h"
#include "GPXEX/gpxex_DocumentFactory.h"
#include "GPXEX/gpxex_Exception.h"
#include "GPXEX/gpxex_GPXv11.h"
#include "GPXEX/gpxex_RedAvuvirudozv2.h"
#include "GPXEX/gpxex_RedAvuvirudozv3.h"
#include "GPXEX/gpxex_Utilities.h"
#include "POI/poi_CsvReader.h"
#include "POI/poi_Exception.h"

#include <filesystem>
#include <system_error>

namespace poi
{
namespace
{
// The street address lines of a v3 address, joined.
std::wstring StreetAddress(const gpxx3::Address_t& address)
{
    std::wstring text;
    for (const auto& line : address.StreetAddress())
        text += (text.empty() ? L"" : L", ") + std::wstring(line);
    return text;
}

Point_t ReadWaypoint(const gpx11::wptType& wpt)
{
    Point_t point;
    point.mPosition.LatDegrees(wpt.lat());
    point.mPosition.LonDegrees(wpt.lon());
    if (wpt.name())
        point.mName = *wpt.name();
    if (wpt.cmt())
        point.mComment = *wpt.cmt();
    else if (wpt.desc())
        point.mComment = *wpt.desc();
    if (!wpt.extensions())
        return point;
    const gpxex::ElementSequence_t& elements = wpt.extensions()->any();
    const auto v2 = gpxex::FindExtension<gpxx2::WaypointExtension_t>(
        elements, gpxex::gcGpxx2Namespace, gpxex::gcGpxxWptExtName);
    const auto v3 = gpxex::FindExtension<gpxx3::WaypointExtension_t>(
        elements, gpxex::gcGpxx3Namespace, gpxex::gcGpxxWptExtName);
    if (v2.get() != nullptr && v2->Proximity())
        point.mProximity = static_cast<double>(*v2->Proximity());
    else if (v3.get() != nullptr && v3->Proximity())
        point.mProximity = static_cast<double>(*v3->Proximity());
    if (v3.get() == nullptr)
        return point;
    if (v3->Address())
        point.mStreetAddress = StreetAddress(*v3->Address());
    for (const auto& phone : v3->PhoneNumber())
        point.mPhones.push_back(phone);
    return point;
}
glo::AutoPtr<gpxex::DocumentIntf_t> ReadDocument(const std::wstring& path)
{
    try
    {
        return gpxex::ReadDocument(path);
    }
    catch (const gpxex::InvalidGpxFile_t& invalid)
    {
        throw SourceError_t(__FILE__, __LINE__, path, 0,
                            invalid.Reason().empty() ? L"not a GPX file" : invalid.Reason());
    }
}
} // namespace

void ReadGpxSource(const std::wstring& path, PointListIntf_t& points)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error)
        throw SourceError_t(__FILE__, __LINE__, path, 0, L"the file cannot be read");
    if (size > gcMaxGpxBytes)
        throw SourceError_t(__FILE__, __LINE__, path, 0,
                            L"the file is larger than " + std::to_wstring(gcMaxGpxBytes) +
                                L" bytes");
    const glo::AutoPtr<gpxex::DocumentIntf_t> document = ReadDocument(path);
    const gpx11::gpxType& gpx = dynamic_cast<const gpxex::Document11_t&>(*document).Gpx();
    if (gpx.wpt().size() > gcMaxPointsPerFile)
        throw SourceError_t(__FILE__, __LINE__, path, 0,
                            L"more than " + std::to_wstring(gcMaxPointsPerFile) + L" points");
    for (const gpx11::wptType& wpt : gpx.wpt())
        points.Add(ReadWaypoint(wpt));
}
} // namespace poi
