/*
 * Defines the XML namespaces and element names as constants converted from wide text during
 * dynamic initialisation. The maker's namespaces go through one helper that supplies the host,
 * while the others are spelled out or joined in place. Inside this file the constants are set up
 * from top to bottom, but C++ fixes no order against other source files, so a static object
 * elsewhere cannot rely on them in its own initialiser.
 */
#include "GPXEX/gpxex_Constants.h"

#include "GPXEX/gpxex_SchemaHost.h"

#include <string>

namespace gpxex
{
namespace
{
xml::XercesString_t Maker(const wchar_t* path)
{
    // The wstring is built first so that + joins text. The path has to bring its own leading
    // slash, because nothing is put between the two.
    return xml::WideToXerces(std::wstring(gcSchemaHost) + path);
}
} // namespace

const xml::XercesString_t gcGpx10Namespace =
    xml::WideToXerces(L"http://www.topografix.com/GPX/1/0");
// Written as the default namespace of a GPX 1.1 file and paired there with gcGpx11Schema, so the
// two must name the same version.
const xml::XercesString_t gcGpx11Namespace =
    xml::WideToXerces(L"http://www.topografix.com/GPX/1/1");
const xml::XercesString_t gcGpx11Schema =
    xml::WideToXerces(L"http://www.topografix.com/GPX/1/1/gpx.xsd");
const xml::XercesString_t gcGpxGc10Namespace =
    xml::WideToXerces(L"http://www.groundspeak.com/cache/1/0");
// Joined in place, since Maker would put the schema host in front instead of the opencaching host.
const xml::XercesString_t gcOcx1Namespace =
    xml::WideToXerces(std::wstring(gcOpenCachingHost) + L"/xmlschemas/opencaching/1/0");
// The v2 and v3 namespaces differ only in the last character; XML compares namespace names
// literally, so neither matches the other.
const xml::XercesString_t gcGpxx2Namespace = Maker(L"/xmlschemas/RedAvuvirudoz/v2");
const xml::XercesString_t gcGpxx3Namespace = Maker(L"/xmlschemas/RedAvuvirudoz/v3");
const xml::XercesString_t gcGpxTrkx1Namespace = Maker(L"/xmlschemas/TrackPointExtension/v1");
const xml::XercesString_t gcGpxWptx1Namespace = Maker(L"/xmlschemas/WaypointExtension/v1");
const xml::XercesString_t gcAdvx1Namespace = Maker(L"/xmlschemas/AdventuresExtensions/v1");
const xml::XercesString_t gcTmdx1Namespace = Maker(L"/xmlschemas/TripMetaDataExtensions/v1");
const xml::XercesString_t gcTrpx1Namespace = Maker(L"/xmlschemas/TripExtensions/v1");
const xml::XercesString_t gcPrsx1Namespace = Maker(L"/xmlschemas/PressureExtension/v1");
const xml::XercesString_t gcAccx1Namespace = Maker(L"/xmlschemas/AccelerationExtension/v1");
const xml::XercesString_t gcPwrx1Namespace = Maker(L"/xmlschemas/PowerExtension/v1");
const xml::XercesString_t gcTrkStatsxNamespace = Maker(L"/xmlschemas/TrackStatsExtension/v1");
const xml::XercesString_t gcVptmx1Namespace =
    Maker(L"/xmlschemas/ViaPointTransportationModeExtensions/v1");
const xml::XercesString_t gcCTX1Namespace = Maker(L"/xmlschemas/CreationTimeExtension/v1");

// These are local names without a prefix. XML names are case-sensitive, so "cache" and
// "opencaching" must keep their lower case.
const xml::XercesString_t gcCTXExtName = xml::WideToXerces(L"CreationTimeExtension");
const xml::XercesString_t gcGpxxWptExtName = xml::WideToXerces(L"WaypointExtension");
const xml::XercesString_t gcGpxxRteExtName = xml::WideToXerces(L"RouteExtension");
const xml::XercesString_t gcGpxxRtePtExtName = xml::WideToXerces(L"RoutePointExtension");
const xml::XercesString_t gcGpxxTrkExtName = xml::WideToXerces(L"TrackExtension");
const xml::XercesString_t gcGpxxTrkPtExtName = xml::WideToXerces(L"TrackPointExtension");
const xml::XercesString_t gcCacheExtName = xml::WideToXerces(L"cache");
const xml::XercesString_t gcOpenCachingExtName = xml::WideToXerces(L"opencaching");
const xml::XercesString_t gcAdventuresExtName = xml::WideToXerces(L"AdventuresExtension");
const xml::XercesString_t gcTmdTripMetaDataExtName = xml::WideToXerces(L"TripMetaData");
const xml::XercesString_t gcTrpTripExtName = xml::WideToXerces(L"Trip");
const xml::XercesString_t gcTrpViaPointExtName = xml::WideToXerces(L"ViaPoint");
const xml::XercesString_t gcTrpShapingPointExtName = xml::WideToXerces(L"ShapingPoint");
const xml::XercesString_t gcPressureExtName = xml::WideToXerces(L"PressureExtension");
const xml::XercesString_t gcAccelerationExtName = xml::WideToXerces(L"AccelerationExtension");
// Unlike its neighbours, this name does not repeat the word in its namespace path, which is
// PowerExtension.
const xml::XercesString_t gcPowerExtName = xml::WideToXerces(L"PowerInWatts");
const xml::XercesString_t gcTrkStatsxExtName = xml::WideToXerces(L"TrackStatsExtension");
const xml::XercesString_t gcVptmViaPointTransportationModeExtName =
    xml::WideToXerces(L"ViaPointTransportationMode");
} // namespace gpxex
