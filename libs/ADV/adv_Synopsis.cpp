/*
 * Builds the summary by appending to one text: first the track's part, then one part for each
 * waypoint kind in a fixed table that has a count. The words go through the string table, the
 * numbers do not.
 */
#include "ADV/adv_Synopsis.h"

#include "MAT/mat_Units.h"
#include "ODB/database/odb_Database.h"
#include "ODB/tracks/odb_TrackId.h"
#include "WIN/win_ResourceId.h"
#include "WIN/win_ResourceString.h"

#include <array>
#include <cstddef>

namespace adv
{
namespace
{
struct CountedKind_t
{
    odb::WaypointType_t::Type_t mType;
    const wchar_t* mSingular;
    const wchar_t* mPlural;
};

// The order of the rows is the order in the summary. The words are keys that Word looks up, not
// the text shown.
constexpr std::array<CountedKind_t, 5> scCountedKinds = {{
    {odb::WaypointType_t::GeotaggedPhoto, L"Photo", L"Photos"},
    {odb::WaypointType_t::Video, L"Video", L"Videos"},
    {odb::WaypointType_t::Annotation, L"Annotation", L"Annotations"},
    {odb::WaypointType_t::Geocache, L"Geocache", L"Geocaches"},
    {odb::WaypointType_t::UserWaypoint, L"Waypoint", L"Waypoints"},
}};

std::wstring Word(const wchar_t* key)
{
    return win::WResourceString_t(win::ResourceId_t(key, L"ADV"), __FILE__, __LINE__).Str();
}
} // namespace

std::wstring DatabaseSynopsis(const odb::Database_t& database, const odb::TrackId_t& trackId)
{
    std::wstring text;
    const auto track = database.trk_find(trackId);
    if (track != database.trk_end())
    {
        text = Word(L"Distance:") + L" " +
               mat::Units().DistanceConverter().AsString(track->second.Length(), true,
                                                         glo::Optional_t<int>());
        const glo::Optional_t<glo::TimeSpan_t>& elapsed = track->second.ElapsedTime();
        // The comma needs no check here, since the distance already stands before it.
        if (elapsed.IsKnown())
            text += L", " + Word(L"Duration:") + L" " + elapsed.Value().Str();
    }
    for (const CountedKind_t& kind : scCountedKinds)
    {
        const std::size_t count = database.WaypointsOfType(kind.mType).size();
        if (count == 0)
            continue;
        // The text is still empty only when the track was not found and no earlier kind was
        // counted. Without a track, 3 photos and 1 video thus give "3 Photos, 1 Video" with no
        // leading comma.
        if (!text.empty())
            text += L", ";
        // No grouping, whatever the global locale.
        text += std::to_wstring(count) + L" " + Word(count == 1 ? kind.mSingular : kind.mPlural);
    }
    return text;
}
} // namespace adv
