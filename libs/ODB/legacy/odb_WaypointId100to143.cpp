/*
 * Orders, reads, writes and converts waypoint keys of the old layout. Read and Write mirror each
 * other field by field and branch on the data version at the same points, so a change to one needs
 * the same change in the other. Both rely on SwapsLinkId for the one version that keeps a routing
 * node's link id elsewhere. Equality is derived from the order, and conversion to the current key
 * passes on the name and type alone.
 */
#include "ODB/legacy/odb_WaypointId100to143.h"

#include "GLO/glo_Assert.h"
#include "ODB/core/odb_Stream.h"
#include "ODB/core/odb_String.h"
#include "ODB/routes/odb_RouteNode.h"
#include "ODB/waypoints/odb_Waypoint.h"
#include "ODB/waypoints/odb_WaypointId.h"

#include <algorithm>
#include <cwchar>
#include <utility>

namespace odb
{
namespace
{
// The first data version with a two-byte feature class.
constexpr std::uint16_t gcWideClassDataVersion = 101;
// The data version whose routing nodes keep the link id in the feature-id slot.
constexpr std::uint16_t gcSwappedLinkDataVersion = 102;
constexpr std::uint16_t gcLinkIdDataVersion = 103;

// -1, 0 or 1 as a orders before, with or after b.
template <class T> int Compare(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Compares the common length first, then the lengths, so L"DE" comes before L"DEU" and an empty
// country before any other. Only the sign of the result counts, as wmemcmp promises no fixed
// magnitude.
int CompareCountries(const std::wstring& a, const std::wstring& b)
{
    const int prefix = std::wmemcmp(a.data(), b.data(), std::min(a.size(), b.size()));
    return prefix != 0 ? prefix : Compare(a.size(), b.size());
}

bool SwapsLinkId(std::uint16_t version, const ExtFeatureId_t& extFeatureId)
{
    return version == gcSwappedLinkDataVersion && extFeatureId.IsRouteNode();
}
} // namespace

WaypointId100to143_t::WaypointId100to143_t(const Name_t& name) : name(name) {}

WaypointId100to143_t::WaypointId100to143_t(const WaypointId_t& id, const Waypoint_t& waypoint)
    : name(id.Name()), type(id.Type()), country(waypoint.Country()), mapId(waypoint.MapId()),
      featureId(waypoint.FeatureId()), extFeatureId(waypoint.ExtFeatureId()),
      featureClass(waypoint.FeatureClass()), linkId(waypoint.LinkId())
{
}

WaypointId100to143_t::WaypointId100to143_t(const RouteNode_t& node)
    : name(std::wstring()), type(node.Type()), mapId(node.MapId()),
      extFeatureId(node.ExtFeatureId()), featureClass(node.LinkType()), linkId(node.LinkId())
{
}

bool WaypointId100to143_t::OldStyleless_than(const WaypointId100to143_t& other) const
{
    if (name.LessThan(other.name))
        return true;
    if (!name.Equals(other.name))
        return false;
    if (!type.Equals(other.type))
        return type.LessThan(other.type);
    if (const int byCountry = CompareCountries(country, other.country); byCountry != 0)
        return byCountry < 0;
    if (mapId != other.mapId)
        return mapId < other.mapId;
    if (featureId != other.featureId)
        return featureId < other.featureId;
    if (extFeatureId != other.extFeatureId)
        return extFeatureId < other.extFeatureId;
    if (featureClass != other.featureClass)
        return featureClass < other.featureClass;
    return linkId < other.linkId;
}

// Equal means that neither key comes before the other, so names that differ just in case match.
bool WaypointId100to143_t::OldStyleEquals(const WaypointId100to143_t& other) const
{
    return !OldStyleless_than(other) && !other.OldStyleless_than(*this);
}

void WaypointId100to143_t::Read(doc::Input_t& in)
{
    const std::uint16_t version = DataVersion(in);
    glo::Assert(version < gcCurrentLayoutDataVersion, __FILE__, __LINE__);
    bin::istream& stream = in.Stream();
    if (stream.fail())
        return;
    WaypointId100to143_t read{Name_t()};
    read.name.Read(in);
    read.type.Read(in);
    String_t text;
    text.Read(in);
    read.country = text.Str();
    stream >> read.mapId >> read.featureId;
    read.extFeatureId.Read(stream);
    if (version < gcWideClassDataVersion)
    {
        std::uint8_t narrow = 0;
        stream >> narrow;
        read.featureClass = narrow;
    }
    else
    {
        stream >> read.featureClass;
    }
    if (version >= gcLinkIdDataVersion)
        stream >> read.linkId;
    // Must follow the read of extFeatureId, which decides the swap. linkId still holds gcNoId
    // here, so a slot value of 4 ends up as link id 4 with feature id gcNoId.
    if (SwapsLinkId(version, read.extFeatureId))
        std::swap(read.featureId, read.linkId);
    if (!stream.fail())
        *this = read;
}

void WaypointId100to143_t::Write(doc::Output_t& out) const
{
    const std::uint16_t version = DataVersion(out);
    glo::Assert(version < gcCurrentLayoutDataVersion, __FILE__, __LINE__);
    bin::ostream& stream = out.Stream();
    name.Write(out);
    type.Write(out);
    String_t(country).Write(out);
    // A routing node's own feature id is not stored at 1.02 and reads back as gcNoId.
    stream << mapId << (SwapsLinkId(version, extFeatureId) ? linkId : featureId);
    extFeatureId.Write(stream);
    // The one-byte form keeps the low eight bits: class 300 goes out as 44.
    if (version < gcWideClassDataVersion)
        stream << static_cast<std::uint8_t>(featureClass);
    else
        stream << featureClass;
    if (version >= gcLinkIdDataVersion)
        stream << linkId;
}

// Old keys that differ only in country or map fields give the same current key, so names must be
// made distinct beforehand if the entries are to stay apart.
WaypointId_t::WaypointId_t(const WaypointId100to143_t& id, const Waypoint100to143_t&)
    : mName(id.name), mType(id.type)
{
}
} // namespace odb
