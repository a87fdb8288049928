/*
 * Answers questions about adventures by reading their metadata, their databases and the collection
 * behind Manager(). TrimOldTracks is the one function here that changes a database. The functions
 * that need the main track look it up by id and compare the result with trk_end() before using it,
 * since an adventure may name a track that its database does not hold.
 */
#include "ADV/adv_AdventureUtilities.h"

#include "ADV/adv_Adventure.h"
#include "ADV/adv_DisplayStrings.h"
#include "ADV/adv_Manager.h"
#include "ADV/adv_SignedInUser.h"
#include "GLO/glo_String.h"
#include "ODB/database/odb_Database.h"
#include "ODB/tracks/odb_Track.h"
#include "ODB/waypoints/odb_WaypointType.h"
#include "USG/usg_Separator.h"
#include "XIF/xif_Geotagging.h"
#include "XIF/xif_Image.h"

#include <cstddef>
#include <locale>
#include <sstream>

namespace adv
{
namespace
{
// The text with every separator of the usage fields replaced by "/".
std::wstring UsageFieldText(std::wstring text)
{
    const std::wstring separator = usg::gcSeparator;
    // The search resumes one character on, just past the "/" that was written, so replaced text is
    // not scanned again and the loop ends.
    for (std::size_t at = text.find(separator); at != std::wstring::npos;
         at = text.find(separator, at + 1))
        text.replace(at, separator.size(), L"/");
    return text;
}
} // namespace

std::wstring DateString(const Adventure_t& adventure)
{
    // The date shown is the start time of the main track, not the adventure's DatePosted. Without
    // the main track the text is empty.
    const odb::Database_t& database = adventure.Database();
    const auto mainTrack = database.trk_find(adventure.MainTrackId());
    if (mainTrack == database.trk_end())
        return std::wstring();
    return DatePostedString(mainTrack->second.StartTime());
}

bool IsAdventureOwnerLoggedIn(const Adventure_t& adventure)
{
    const glo::Optional_t<std::wstring> user = SignedInUserName();
    // Whether a user is known is tested first, so with nobody signed in the answer is false even
    // when the author id is empty.
    return user.IsKnown() && user.Value() == adventure.AuthorId();
}

std::wstring UsageHistoryInfoField(const Adventure_t& adventure)
{
    unsigned int photos = 0;
    unsigned int videos = 0;
    unsigned int annotations = 0;
    const odb::Database_t& database = adventure.Database();
    for (auto entry = database.wpt_begin(); entry != database.wpt_end(); ++entry)
    {
        // The type is part of the waypoint's key. The tests form one chain, so a waypoint adds to
        // at most one count, and other types add to none.
        const odb::WaypointType_t& type = entry->first.Type();
        if (type.IsGeotaggedPhoto())
            ++photos;
        else if (type.IsVideo())
            ++videos;
        else if (type.IsAnnotation())
            ++annotations;
    }
    const glo::Optional_t<float>& rating = adventure.OverallRating();
    std::wostringstream line;
    // The classic locale keeps the application's global locale out of the line: 1234 photos stay
    // "1234" without grouping, and a rating of 4.5 keeps its point.
    line.imbue(std::locale::classic());
    line << photos << usg::gcSeparator << videos << usg::gcSeparator << annotations
         << usg::gcSeparator << (rating.IsKnown() ? rating.Value() : 0.0f) << usg::gcSeparator
         << adventure.Difficulty() << usg::gcSeparator
         << UsageFieldText(glo::FromUtf8(adventure.Id())) << usg::gcSeparator
         << UsageFieldText(adventure.Type());
    return line.str();
}

void AdventureCounts(long long& unpublished, long long& published)
{
    unpublished = 0;
    published = 0;
    const Manager_t& manager = Manager();
    for (auto entry = manager.Begin(); entry != manager.End(); ++entry)
    {
        const Adventure_t& adventure = *entry->second;
        if (adventure.IsDeleted() || !adventure.IsComplete())
            continue;
        // The conditional yields the chosen counter itself, not a copy, so the increment reaches
        // the caller's variable.
        ++(adventure.IsPublished() ? published : unpublished);
    }
}

void TrimOldTracks(odb::Database_t& database, const glo::Time_t& before)
{
    for (auto entry = database.trk_begin(); entry != database.trk_end();)
    {
        // The key and the end time are copied and the iterator moves on before the erase, because
        // the erase removes the element that all three came from.
        const odb::TrackId_t key = entry->first;
        const glo::Optional_t<glo::Time_t> end = entry->second.EndTime();
        ++entry;
        // The comparison is strict: a track that ends exactly at the given time stays.
        if (!end.IsKnown() || end.Value() < before)
            database.trk_erase(key);
    }
}

void GetPhotoPosition(const std::wstring& photoPath, const Adventure_t& adventure,
                      glo::Optional_t<geo::Position_t>& position, glo::Optional_t<double>& altitude)
{
    // The photo is opened before the main track is looked up, so a photo that cannot be opened
    // raises its exception even when there is no main track.
    const xif::Image_t photo(photoPath);
    const odb::Database_t& database = adventure.Database();
    const auto mainTrack = database.trk_find(adventure.MainTrackId());
    if (mainTrack == database.trk_end())
        return;
    const xif::PhotoPosition_t found =
        xif::GetPhotoPosition(photo, mainTrack->second, glo::Optional_t<glo::Time_t>());
    // Both outputs are written only after the lookup has returned, so an exception from it leaves
    // them as they were.
    position = found.first;
    altitude = found.second;
}
} // namespace adv
