/*
 * Converts waypoints and route nodes to the old waypoint record, streams that record by data
 * version, and turns it back into a Waypoint_t. Read and Write walk the same fields in the same
 * order under the same version tests, so a change to one needs its match in the other. Values that
 * an older version did not know are replaced on writing by the small helpers at the top. The
 * record is only half of a waypoint: map ids and name lie in its key, so the way back needs both.
 */
#include "ODB/legacy/odb_Waypoint100to143.h"

#include "DOC/doc_Optional.h"
#include "GEO/geo_Stream.h"
#include "GLO/glo_Assert.h"
#include "ODB/core/odb_Stream.h"
#include "ODB/core/odb_String.h"
#include "ODB/legacy/odb_WaypointId100to143.h"
#include "ODB/routes/odb_RouteNode.h"
#include "ODB/waypoints/odb_Waypoint.h"

#include <cmath>

namespace odb
{
namespace
{
// Each constant is the first version that holds its group of fields. The 1.06 and 1.09 limits also
// serve as limits for colours and symbols.
constexpr std::uint16_t gcRouteNodeDataVersion = 102;
constexpr std::uint16_t gcCategoryDataVersion = 106;
// Up to this data version display modes 3 and 4 are stored as 0 and 1.
constexpr std::uint16_t gcNarrowDisplayModeDataVersion = 109;
constexpr std::uint16_t gcContactDataVersion = 109;
constexpr std::uint16_t gcManeuverDataVersion = 110;
constexpr std::uint16_t gcGeocacheDataVersion = 111;
constexpr std::uint16_t gcThumbnailDataVersion = 112;
constexpr std::uint16_t gcSamplesDataVersion = 119;
// The last built-in symbols known below 1.06 and from 1.06 to 1.08.
constexpr Symbol_t gcLastSymbolBefore106 = 139;
constexpr Symbol_t gcLastSymbolBefore109 = 220;
constexpr std::int32_t gcDisplayModeBefore3 = 0;
constexpr std::int32_t gcDisplayModeBefore4 = 1;
// A contact entry is at least an empty number and an unknown category.
constexpr std::uint32_t gcContactBytes = 2;
constexpr double gcTwoTo32 = 4294967296.0;

std::wstring ReadOldWaypointText(doc::Input_t& in)
{
    String_t text;
    text.Read(in);
    return text.Str();
}

// Used in both directions: on writing it replaces modes 3 and 4, and on reading it brings such
// modes found in a stream down to 0 and 1. Other numbers pass unchanged, so the range check of
// Read still sees them.
std::int32_t NarrowDisplayMode(std::int32_t mode)
{
    if (mode == 3)
        return gcDisplayModeBefore3;
    if (mode == 4)
        return gcDisplayModeBefore4;
    return mode;
}

Symbol_t KnownSymbol(Symbol_t symbol, std::uint16_t version)
{
    // The narrower limit is tested first. Symbol 150 becomes 18 at 1.05 but stays at 1.06; symbol
    // 230 becomes 18 at 1.08 and stays at 1.09.
    if (version < gcCategoryDataVersion && symbol > gcLastSymbolBefore106)
        return Waypoint100to143_t::gcRouteNodeSymbol;
    if (version < gcContactDataVersion && symbol > gcLastSymbolBefore109)
        return Waypoint100to143_t::gcRouteNodeSymbol;
    return symbol;
}

// Whole seconds, halves away from zero, as the low 32 bits of the two's complement.
std::uint32_t StoredSeconds(const glo::TimeSpan_t& span)
{
    // Rounding has to come before the remainder. A span of -0.4 seconds rounds to zero and is
    // stored as 0; unrounded, adding 2^32 would turn it into 4294967295.
    const double seconds = std::round(span.Seconds());
    if (!std::isfinite(seconds))
        return 0;
    // Converting a double outside the target's range to an unsigned integer is undefined in C++,
    // so the value is first brought into 0 to 2^32 - 1. For example, 4294967301 leaves 5, and -1
    // leaves -1, which the addition turns into 4294967295.
    double low = std::fmod(seconds, gcTwoTo32);
    if (low < 0.0)
        low += gcTwoTo32;
    return static_cast<std::uint32_t>(low);
}
} // namespace

Waypoint100to143_t::Waypoint100to143_t(const Waypoint_t& waypoint)
    : position(waypoint.Position(), waypoint.Altitude()), description(waypoint.Description()),
      proximity(waypoint.Proximity()), displayMode(waypoint.DisplayMode()),
      symbol(waypoint.Symbol()), city(waypoint.City()), state(waypoint.State()),
      featureSubClass(waypoint.FeatureSubClass()), depth(waypoint.Depth()),
      streetAddress(waypoint.StreetAddress()), links(waypoint.Links()),
      categories(waypoint.Categories()), temperature(waypoint.Temperature()),
      creationTime(waypoint.CreationTime()), contactInfos(waypoint.ContactInfos()),
      country(waypoint.Country()), postalCode(waypoint.PostalCode()),
      thumbnail(waypoint.Thumbnail()), samples(waypoint.Samples()),
      expiration(waypoint.Expiration())
{
    // A waypoint without geocache data leaves the optional unknown; the test also guards the
    // dereference.
    if (waypoint.GeocacheData() != nullptr)
        geocacheData = GeocacheData100to143_t(*waypoint.GeocacheData());
}

// The display mode is set because the member's default is 1. Whatever is not listed, such as
// texts, links and times, keeps its default.
Waypoint100to143_t::Waypoint100to143_t(const RouteNode_t& node)
    : position(node.Position(), node.Altitude()), displayMode(0), symbol(gcRouteNodeSymbol),
      travelTime(node.TravelTime()), turnDirections(node.TurnDirections()),
      maneuver(node.Maneuver())
{
}

void Waypoint100to143_t::Read(doc::Input_t& in)
{
    const std::uint16_t version = DataVersion(in);
    glo::Assert(version < gcCurrentLayoutDataVersion, __FILE__, __LINE__);
    bin::istream& stream = in.Stream();
    if (stream.fail())
        return;
    Waypoint100to143_t read;
    in >> read.position;
    read.description = ReadOldWaypointText(in);
    in >> read.proximity;
    std::int32_t mode = 0;
    stream >> mode;
    // The narrowing precedes the range check, and the limit is inclusive: a 1.09 stream is still
    // narrowed, a 1.10 stream is not.
    if (version <= gcNarrowDisplayModeDataVersion)
        mode = NarrowDisplayMode(mode);
    // A bad value marks the stream as failed without returning; the test at the end then discards
    // the record, as it does for a short stream.
    if (mode < 0 || mode > gcLastDisplayMode)
        stream.setstate(bin::ios::gcFail);
    read.displayMode = mode;
    if (ReadInRange(stream, read.color, gcLastColor) && read.color == 0)
        read.color = gcDefaultColor;
    stream >> read.symbol;
    if (!IsValidSymbol(read.symbol))
        stream.setstate(bin::ios::gcFail);
    read.city = ReadOldWaypointText(in);
    read.state = ReadOldWaypointText(in);
    // The alternate address and, further down, the alternate city are kept apart here; the
    // Waypoint_t constructor falls back on them when the main texts are empty.
    read.alternateAddress = ReadOldWaypointText(in);
    stream >> read.featureSubClass;
    in >> read.depth;
    read.streetAddress = ReadOldWaypointText(in);
    read.alternateCity = ReadOldWaypointText(in);
    if (version >= gcRouteNodeDataVersion)
    {
        // The stream holds unsigned whole seconds, so they are read as such and then made into a
        // time span.
        std::uint32_t seconds = 0;
        stream >> seconds;
        read.travelTime = glo::TimeSpan_t(seconds);
        read.turnDirections = ReadOldWaypointText(in);
    }
    read.links.Read(in);
    if (version >= gcCategoryDataVersion)
    {
        // The stream holds 16 bits but the member has 32, so the local variable sets how much is
        // read.
        std::uint16_t categories = 0;
        stream >> categories;
        read.categories = categories;
        in >> read.temperature;
        ReadTime(in, read.creationTime);
    }
    if (version >= gcContactDataVersion)
    {
        ReadCounted(in, read.contactInfos, gcContactBytes,
                    [](doc::Input_t& input, ContactInfo_t& entry) { entry.Read(input); });
        read.country = ReadOldWaypointText(in);
        read.postalCode = ReadOldWaypointText(in);
    }
    if (version >= gcManeuverDataVersion)
        in >> read.maneuver;
    if (version >= gcGeocacheDataVersion)
        in >> read.geocacheData;
    if (version >= gcThumbnailDataVersion)
        read.thumbnail.Read(in);
    if (version >= gcSamplesDataVersion)
    {
        in >> read.samples;
        ReadTime(in, read.expiration);
    }
    if (!stream.fail())
        *this = read;
}

void Waypoint100to143_t::Write(doc::Output_t& out) const
{
    const std::uint16_t version = DataVersion(out);
    glo::Assert(version < gcCurrentLayoutDataVersion, __FILE__, __LINE__);
    bin::ostream& stream = out.Stream();
    out << position;
    String_t(description).Write(out);
    out << proximity;
    // At exactly 1.09 the modes are still narrowed although the contact fields are already
    // written, hence the test with <= beside those with >=.
    stream << (version <= gcNarrowDisplayModeDataVersion ? NarrowDisplayMode(displayMode)
                                                         : displayMode);
    const bool color17Unknown = version < gcCategoryDataVersion && color == gcLastColor;
    stream << (color == 0 || color17Unknown ? gcDefaultColor : color);
    stream << KnownSymbol(symbol, version);
    String_t(city).Write(out);
    String_t(state).Write(out);
    String_t(alternateAddress).Write(out);
    stream << featureSubClass;
    out << depth;
    String_t(streetAddress).Write(out);
    String_t(alternateCity).Write(out);
    if (version >= gcRouteNodeDataVersion)
    {
        stream << StoredSeconds(travelTime);
        String_t(turnDirections).Write(out);
    }
    links.Write(out);
    if (version >= gcCategoryDataVersion)
    {
        // Bits 16 and up are cut off: a mask of 65537, bits 0 and 16, is stored as 1.
        stream << static_cast<std::uint16_t>(categories);
        out << temperature;
        WriteTime(out, creationTime);
    }
    if (version >= gcContactDataVersion)
    {
        WriteCounted(out, contactInfos,
                     [](doc::Output_t& output, const ContactInfo_t& entry)
                     { entry.Write(output); });
        String_t(country).Write(out);
        String_t(postalCode).Write(out);
    }
    if (version >= gcManeuverDataVersion)
        out << maneuver;
    if (version >= gcGeocacheDataVersion)
        out << geocacheData;
    if (version >= gcThumbnailDataVersion)
        thumbnail.Write(out);
    // A record written below 1.19 loses samples and expiration; Read then leaves both unknown.
    if (version >= gcSamplesDataVersion)
    {
        out << samples;
        WriteTime(out, expiration);
    }
}

// Old records have no modification time, so the creation time fills both. City and street address
// fall back on the alternate texts, and an empty country on the one in the key, while the main
// text wins where both exist. Colour, travel time, turn directions and maneuver are not taken
// over; the Route_t constructor picks up the last three for route nodes.
Waypoint_t::Waypoint_t(const WaypointId100to143_t& id, const Waypoint100to143_t& old)
    : mPosition(old.position.Position()), mDescription(old.description), mProximity(old.proximity),
      mDisplayMode(old.displayMode), mSymbol(old.symbol), mTemperature(old.temperature),
      mCreationTime(old.creationTime), mModificationTime(old.creationTime),
      mCity(old.city.empty() ? old.alternateCity : old.city), mState(old.state),
      mAltitude(old.position.Altitude()), mDepth(old.depth),
      mStreetAddress(old.streetAddress.empty() ? old.alternateAddress : old.streetAddress),
      mLinks(old.links), mCategories(static_cast<std::uint16_t>(old.categories)),
      mContactInfos(old.contactInfos), mCountry(old.country.empty() ? id.country : old.country),
      mPostalCode(old.postalCode), mThumbnail(old.thumbnail), mSamples(old.samples),
      mExpiration(old.expiration)
{
    // An unknown optional leaves the pointer unset, the counterpart of the null test in the
    // constructor from Waypoint_t.
    if (old.geocacheData.IsKnown())
        mGeocacheData = std::make_unique<GeocacheData_t>(old.geocacheData.Value());
    // The ids are joined from two places: the feature subclass was stored in the record, the
    // others in the key.
    const MapIds_t ids(id.featureClass, old.featureSubClass, id.mapId, id.linkId, id.featureId,
                       id.extFeatureId);
    // One set of ids is stored, so it goes to one member: valid shaping-point ids to the shaping
    // ids, everything else, invalid ids included, to the destination ids.
    if (ids.IsValid() && ids.IsShapingPoint())
        mShapingMapIds = ids;
    else
        mDestinationMapIds = ids;
}
} // namespace odb
