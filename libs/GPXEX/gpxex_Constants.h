#pragma once
// The namespaces and element names the GPX documents compare and write, in the parser
// library's 16-bit form, built before main runs. The maker's namespaces are the schema host
// (gpxex_SchemaHost.h) followed by a path; the opencaching namespace is the opencaching host
// of that header followed by its path.

#include "GPXEX/gpxex_SchemaHost.h"
#include "XML/xml_XercesString.h"

#include <cstdint>

namespace gpxex
{
extern const xml::XercesString_t gcGpx10Namespace;
extern const xml::XercesString_t gcGpx11Namespace;
// The published location of the GPX 1.1 schema, named on the root of written files.
extern const xml::XercesString_t gcGpx11Schema;
extern const xml::XercesString_t gcGpxGc10Namespace;
extern const xml::XercesString_t gcOcx1Namespace;
extern const xml::XercesString_t gcGpxx2Namespace;
extern const xml::XercesString_t gcGpxx3Namespace;
extern const xml::XercesString_t gcGpxTrkx1Namespace;
extern const xml::XercesString_t gcGpxWptx1Namespace;
extern const xml::XercesString_t gcAdvx1Namespace;
extern const xml::XercesString_t gcTmdx1Namespace;
extern const xml::XercesString_t gcTrpx1Namespace;
extern const xml::XercesString_t gcPrsx1Namespace;
extern const xml::XercesString_t gcAccx1Namespace;
extern const xml::XercesString_t gcPwrx1Namespace;
extern const xml::XercesString_t gcTrkStatsxNamespace;
extern const xml::XercesString_t gcVptmx1Namespace;
extern const xml::XercesString_t gcCTX1Namespace;

extern const xml::XercesString_t gcCTXExtName;
extern const xml::XercesString_t gcGpxxWptExtName;
extern const xml::XercesString_t gcGpxxRteExtName;
extern const xml::XercesString_t gcGpxxRtePtExtName;
extern const xml::XercesString_t gcGpxxTrkExtName;
extern const xml::XercesString_t gcGpxxTrkPtExtName;
extern const xml::XercesString_t gcCacheExtName;
extern const xml::XercesString_t gcOpenCachingExtName;
extern const xml::XercesString_t gcAdventuresExtName;
extern const xml::XercesString_t gcTmdTripMetaDataExtName;
extern const xml::XercesString_t gcTrpTripExtName;
extern const xml::XercesString_t gcTrpViaPointExtName;
extern const xml::XercesString_t gcTrpShapingPointExtName;
extern const xml::XercesString_t gcPressureExtName;
extern const xml::XercesString_t gcAccelerationExtName;
extern const xml::XercesString_t gcPowerExtName;
extern const xml::XercesString_t gcTrkStatsxExtName;
extern const xml::XercesString_t gcVptmViaPointTransportationModeExtName;

// The maker's web address, the link in the metadata of written files.
inline constexpr wchar_t gcMakerWebAddress[] = L"http://www.orvelt.example";

// The "type" texts of user waypoints.
inline constexpr wchar_t gcUserWptType[] = L"user";
inline constexpr wchar_t gcPhotoWptType[] = L"photo";
inline constexpr wchar_t gcAnnotationWptType[] = L"annotation";
inline constexpr wchar_t gcVideoWptType[] = L"video";
inline constexpr wchar_t gcGeocacheWptType[] = L"geocache";

// The metadata keyword of a file with sailing-race starting lines.
inline constexpr wchar_t gcSailRace[] = L"sail_race";

// Which extension schemas the writer uses for waypoints and track points: both the GPX
// extensions v3 and the per-record v1 schemas (v3 first), v3 only, or v1 only.
enum class WriteExtensionMode_t : std::uint8_t
{
    Both = 0,
    V3Only = 1,
    V1Only = 2
};
} // namespace gpxex
