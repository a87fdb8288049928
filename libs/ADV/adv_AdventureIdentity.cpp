// Whether two adventure objects stand for the same adventure, the unpublished copy, whether an
// adventure can be played, and the progress of a transfer to or from the sharing service.

#include "ADV/adv_Adventure.h"

#include "ADV/adv_BundlePaths.h"
#include "ADV/adv_DisplayStrings.h"
#include "WIN/win_Guid.h"

namespace adv
{
bool Adventure_t::Equals(const Adventure_t& other) const
{
    if (!mServerId.empty() && !other.mServerId.empty())
        return mServerId == other.mServerId;
    return mId == other.mId;
}

std::wstring Adventure_t::CoverArtImageUrl() const
{
    return adv::CoverArtImageUrl(mBaseUrl, mCoverArtImageName);
}

void Adventure_t::ServerTransferProgress(const glo::Optional_t<TransferProgress_t>& progress)
{
    mServerTransferProgress = progress;
    mBroadcaster.MetadataUpdated(*this, MetadataType_t::TransferProgress);
}

bool Adventure_t::CanPlay() const
{
    if (mPublishedState == PublishedState_t::Unusable || !IsComplete())
        return false;
    const auto mainTrack = mDatabase.trk_find(MainTrackId());
    return mainTrack != mDatabase.trk_end() && mainTrack->second.size() >= 2;
}

void Adventure_t::Duplicate()
{
    mId = win::CreateGUID();
    Title(Title() + L"1");
    ServerId(std::string());
    ServerState(glo::Optional_t<ServerState_t>());
    PublishedState(PublishedState_t::Created);
    InitializeBundlePaths();
    mDirty = true;
}
} // namespace adv
