/*
 * Tells user kinds from the others, gives kinds 0 to 13 their localized text, and stores a kind as
 * a number. Write() first passes the kind through Downgraded(), so an older reader gets 0 for a
 * kind it does not know; Read() accepts numbers up to gcLastType.
 */
#include "ODB/waypoints/odb_WaypointType.h"

#include "GLO/glo_Exception.h"
#include "ODB/core/odb_Stream.h"
#include "WIN/win_ResourceString.h"

#include <map>

namespace odb
{
namespace
{
// The upper limit for Read(): a kind added after AdventurePoint is refused until this moves with
// it.
constexpr std::uint32_t gcLastType = WaypointType_t::AdventurePoint;
// The last data version whose readers know no kind beyond map lines.
constexpr std::uint16_t gcMapLineOnlyDataVersion = 108;
// The last data version whose readers know no kind beyond geotagged photos.
constexpr std::uint16_t gcPhotoOnlyDataVersion = 154;

// The position is the kind's number, so the order must follow Type_t: "Airport" at 1, "POI" at 13.
const wchar_t* const gcTexts[] = {L"User Waypoint",
                                  L"Airport",
                                  L"Aviation Intersection",
                                  L"NDB",
                                  L"VOR",
                                  L"Runway Threshold",
                                  L"Airport Intersection",
                                  L"Airport NDB",
                                  L"Map Point",
                                  L"Map Area",
                                  L"Map Intersection",
                                  L"Map Address",
                                  L"Map Line",
                                  L"POI"};

// The texts are looked up once, on the first call, and then kept, so a later change of language
// does not reach them.
const std::map<WaypointType_t::Type_t, std::wstring>& Texts()
{
    static const std::map<WaypointType_t::Type_t, std::wstring> texts = []
    {
        std::map<WaypointType_t::Type_t, std::wstring> localized;
        std::int32_t type = 0;
        for (const wchar_t* text : gcTexts)
            localized.emplace(
                static_cast<WaypointType_t::Type_t>(type++),
                win::WResourceString_t(win::ResourceId_t(text, L"ODB"), __FILE__, __LINE__).Str());
        return localized;
    }();
    return texts;
}

// The kind as a reader of the data version knows it.
WaypointType_t::Type_t Downgraded(WaypointType_t::Type_t type, std::uint16_t dataVersion)
{
    // Version 108 turns 13 into 0 and keeps 12; the second test alone would let 13 and 14 through.
    if (dataVersion <= gcMapLineOnlyDataVersion && type > WaypointType_t::MapLine)
        return WaypointType_t::UserWaypoint;
    if (dataVersion <= gcPhotoOnlyDataVersion && type > WaypointType_t::GeotaggedPhoto)
        return WaypointType_t::UserWaypoint;
    return type;
}
} // namespace

bool WaypointType_t::IsUser() const
{
    // Of 14 to 20 only 18 is left out, so 19 counts as a user kind.
    return mType == UserWaypoint ||
           (mType >= GeotaggedPhoto && mType <= AdventurePoint && mType != Reserved18);
}

std::wstring WaypointType_t::String() const
{
    const auto& texts = Texts();
    const auto found = texts.find(mType);
    if (found == texts.end())
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
    return found->second;
}

void WaypointType_t::Read(doc::Input_t& in)
{
    std::int32_t stored = 0;
    if (ReadInRange(in.Stream(), stored, gcLastType))
        mType = static_cast<Type_t>(stored);
}

void WaypointType_t::Write(doc::Output_t& out) const
{
    // Only the stored number is lowered; mType keeps its kind.
    out.Stream() << static_cast<std::int32_t>(Downgraded(mType, DataVersion(out)));
}
} // namespace odb
