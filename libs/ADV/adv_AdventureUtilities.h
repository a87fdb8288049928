#pragma once
// Small questions about adventures for the rest of the application: whether the signed-in
// user wrote an adventure, its line in the usage history, how many complete adventures the
// collection holds, which old tracks to drop, and where a photo was taken.

#include "GEO/geo_Position.h"
#include "GLO/glo_Optional.h"
#include "GLO/glo_Time.h"

#include <string>

namespace odb
{
class Database_t;
}

namespace adv
{
class Adventure_t;

// The signed-in user (adv::SignedInUserName) is the adventure's author: the same user name,
// letter case included. A local convenience for the interface (see adv_SignedInUser.h): it
// grants no right.
bool IsAdventureOwnerLoggedIn(const Adventure_t& adventure);

// "photos|videos|annotations|rating|difficulty|id|type" joined by usg::gcSeparator: the counts
// of the database's photo, video and annotation waypoints, the overall rating (0 when unknown,
// written as a float in the "C" locale's default form), the difficulty, the id and the
// activity type. A separator inside the id or the type becomes "/", so that the fields keep
// their places.
std::wstring UsageHistoryInfoField(const Adventure_t& adventure);

// The complete adventures of the collection (adv::Manager()) that are not marked deleted:
// those with a server id in published, the others in unpublished. Both start at 0.
void AdventureCounts(long long& unpublished, long long& published);

// Erases, through the database (recorded and notified as any erase), every track whose end
// time is before the time, and every track without an end time.
void TrimOldTracks(odb::Database_t& database, const glo::Time_t& before);

// Opens the photo (xif::Image_t; its xif exceptions pass on). When the adventure's database
// holds its main track, both outputs become the photo's own GPS values, each missing one
// taken from the main track at the capture time, so either may become unknown; without the
// main track they are left as they are.
void GetPhotoPosition(const std::wstring& photoPath, const Adventure_t& adventure,
                      glo::Optional_t<geo::Position_t>& position,
                      glo::Optional_t<double>& altitude);
} // namespace adv
