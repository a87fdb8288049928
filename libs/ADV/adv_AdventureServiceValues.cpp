// What the sharing service reports about an adventure, the collection's deleted mark, the
// files that go to a device with it, and questions about its content.

#include "ADV/adv_Adventure.h"

#include "ADV/adv_Actions.h"
#include "ADV/adv_PackageNames.h"
#include "ADV/adv_WaypointOrder.h"
#include "GLO/glo_NoCaseCompare.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_PathNames.h"
#include "WIN/win_VolumeEntry.h"

#include <algorithm>

namespace adv
{
namespace
{
template <class Value> bool Differ(const Value& a, const Value& b)
{
    return !(a == b);
}

template <class Value> bool Differ(const glo::Optional_t<Value>& a, const glo::Optional_t<Value>& b)
{
    return !a.Equal(b);
}

// Stores a changed value and tells whether it changed.
template <class Value> bool Store(Value& stored, const Value& value)
{
    if (!Differ(stored, value))
        return false;
    stored = value;
    return true;
}
} // namespace

void Adventure_t::AuthorDisplayName(const std::wstring& name)
{
    if (Store(mAuthorDisplayName, name))
        mBroadcaster.MetadataUpdated(*this, MetadataType_t::Author);
}

void Adventure_t::Comments(const std::vector<Comment_t>& comments)
{
    if (Store(mComments, comments))
        mBroadcaster.MetadataUpdated(*this, MetadataType_t::Comments);
}

void Adventure_t::OverallRating(const glo::Optional_t<float>& rating)
{
    if (Store(mOverallRating, rating))
        mBroadcaster.MetadataUpdated(*this, MetadataType_t::OverallRating);
}

void Adventure_t::RatingsCount(std::uint32_t count)
{
    if (Store(mRatingsCount, count))
        mBroadcaster.MetadataUpdated(*this, MetadataType_t::RatingsCount);
}

void Adventure_t::UserRating(const glo::Optional_t<float>& rating)
{
    if (Store(mUserRating, rating))
        mBroadcaster.MetadataUpdated(*this, MetadataType_t::UserRating);
}

void Adventure_t::PublishedState(PublishedState_t state)
{
    if (Store(mPublishedState, state))
        mBroadcaster.MetadataUpdated(*this, MetadataType_t::PublishedState);
}

void Adventure_t::ServerId(const std::string& serverId)
{
    const bool published = IsPublished();
    if (Store(mServerId, serverId))
        mBroadcaster.MetadataUpdated(*this, MetadataType_t::ServerId);
    if (IsPublished() != published)
        mBroadcaster.MetadataUpdated(*this, MetadataType_t::PublishedState);
}

void Adventure_t::ServerState(const glo::Optional_t<ServerState_t>& state)
{
    if (Store(mServerState, state))
        mBroadcaster.MetadataUpdated(*this, MetadataType_t::ServerState);
}

void Adventure_t::WebPreviewUrl(const std::wstring& url)
{
    if (Store(mWebPreviewUrl, url))
        mBroadcaster.MetadataUpdated(*this, MetadataType_t::WebPreviewUrl);
}

void Adventure_t::BrandedIconUrl(const std::wstring& url)
{
    if (Store(mBrandedIconUrl, url))
        mBroadcaster.MetadataUpdated(*this, MetadataType_t::BrandedLinks);
}

void Adventure_t::BrandedLinkUrl(const std::wstring& url)
{
    if (Store(mBrandedLinkUrl, url))
        mBroadcaster.MetadataUpdated(*this, MetadataType_t::BrandedLinks);
}

void Adventure_t::DeviceName(const std::wstring& name)
{
    if (Store(mDeviceName, name))
        mBroadcaster.MetadataUpdated(*this, MetadataType_t::DeviceName);
}

void Adventure_t::IsDeleted(bool deleted)
{
    if (deleted == mDeleted)
        return;
    mDeleted = deleted;
    mDatabase.StartTransaction();
    if (jnl::Journal_t* journal = mDatabase.recording_journal())
    {
        if (deleted)
            journal->push(DeletedAdventure_t(mId));
        else
            journal->push(AddedAdventure_t(mId));
    }
    mDatabase.transaction_complete();
}

void Adventure_t::DeviceUserDataFiles(const UserDataFiles_t& files)
{
    mDeviceUserDataFiles = files;
}

void Adventure_t::AddUserDataFilePath(const UserDataFile_t& file)
{
    mDeviceUserDataFiles.push_back(file);
}

bool Adventure_t::RemoveUserDataFilePath(const std::wstring& path)
{
    const std::wstring normalised = win::NormalizePath(path);
    const glo::WNoCaseEqualTo_t same;
    const auto found =
        std::find_if(mDeviceUserDataFiles.begin(), mDeviceUserDataFiles.end(),
                     [&](const UserDataFile_t& file) { return same(file.second, normalised); });
    if (found == mDeviceUserDataFiles.end())
        return false;
    mDeviceUserDataFiles.erase(found);
    return true;
}

std::uint32_t Adventure_t::OrderForWaypoint(const odb::WaypointId_t& id) const
{
    const auto& byId = mWaypointOrder->get<WaypointOrderByIdTag_t>();
    const auto found = byId.find(id);
    return found == byId.end() ? 0 : found->mOrder;
}

bool Adventure_t::IsComplete() const
{
    return !Title().empty() && !TitleIsDefault() && !Description().empty() && !Type().empty();
}

bool Adventure_t::HasPhotos() const
{
    for (auto entry = mDatabase.wpt_begin(); entry != mDatabase.wpt_end(); ++entry)
        if (entry->first.Type().IsGeotaggedPhoto())
            return true;
    return false;
}

bool Adventure_t::HasLargeTracks() const
{
    for (auto entry = mDatabase.trk_begin(); entry != mDatabase.trk_end(); ++entry)
        if (entry->second.size() > gcMaxSmallTrackPoints)
            return true;
    return false;
}

void Adventure_t::RemovePublishFolder()
{
    // A link in the publish folder's place goes itself; what it points to is never touched.
    if (win::DirectoryExists(mRootFolderPath))
        win::VolumeEntry_t(mRootFolderPath, gcPackagePublishFolder, false, win::Spelling_t::eExact)
            .RemoveWithContents();
}
} // namespace adv
