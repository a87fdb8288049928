#include "ADV/adv_AdventureRecipe.h"

#include "ADV/adv_DatabaseScore.h"
#include "ADV/adv_Synopsis.h"
#include "ODB/settings/odb_Registry.h"

namespace adv
{
namespace
{
std::unique_ptr<odb::Database_t> NewDatabase()
{
    const odb::WaypointPreferences_t& preferences = odb::Registry().WaypointPreferences();
    return std::make_unique<odb::Database_t>(odb::Name_t(preferences.Name()),
                                             preferences.WptNameLength());
}

std::wstring DeviceNameFromTrack(const odb::Database_t& database, const odb::TrackId_t& id)
{
    const auto track = database.trk_find(id);
    if (track == database.trk_end() || !track->second.RecordingDevName().IsKnown())
        return std::wstring();
    return track->second.RecordingDevName().Value();
}
} // namespace

AdventureRecipe_t::AdventureRecipe_t()
    : AdventureRecipe_t(odb::TrackId_t(odb::Name_t(), odb::TrackType_t::UserTrack))
{
}

AdventureRecipe_t::AdventureRecipe_t(const odb::TrackId_t& id)
    : mDatabase(NewDatabase()), mMainTrackId(id)
{
}

AdventureRecipe_t::AdventureRecipe_t(const odb::Database_t& database, const odb::TrackId_t& id)
    : mDatabase(std::make_unique<odb::Database_t>(database)), mMainTrackId(id),
      mDeviceName(DeviceNameFromTrack(database, id))
{
}

AdventureRecipe_t::AdventureRecipe_t(const AdventureRecipe_t& other)
    : glo::RefCounter_t(other), mDatabase(std::make_unique<odb::Database_t>(*other.mDatabase)),
      mMainTrackId(other.mMainTrackId), mDeviceName(other.mDeviceName)
{
}

AdventureRecipe_t& AdventureRecipe_t::operator=(const AdventureRecipe_t& other)
{
    auto copy = std::make_unique<odb::Database_t>(*other.mDatabase);
    mDatabase = std::move(copy);
    mMainTrackId = other.mMainTrackId;
    mDeviceName = other.mDeviceName;
    return *this;
}

AdventureRecipe_t::~AdventureRecipe_t() = default;

void AdventureRecipe_t::MainTrackId(const odb::TrackId_t& id)
{
    mMainTrackId = id;
    mDeviceName = DeviceNameFromTrack(*mDatabase, id);
}

const std::wstring& AdventureRecipe_t::DeviceName() const
{
    if (!mDeviceName.IsKnown())
        mDeviceName = DeviceNameFromTrack(*mDatabase, mMainTrackId);
    return mDeviceName.Value();
}

std::uint32_t AdventureRecipe_t::Score() const
{
    return DatabaseScore(*mDatabase, mMainTrackId);
}

std::wstring AdventureRecipe_t::Synopsis() const
{
    return DatabaseSynopsis(*mDatabase, mMainTrackId);
}

bool operator<(const AdventureRecipe_t& a, const AdventureRecipe_t& b)
{
    const std::uint32_t scoreA = a.Score();
    const std::uint32_t scoreB = b.Score();
    if (scoreA != scoreB)
        return scoreA < scoreB;
    return a.MainTrackId().Name() < b.MainTrackId().Name();
}
} // namespace adv
