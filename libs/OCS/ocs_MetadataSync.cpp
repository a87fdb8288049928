#include "OCS/ocs_MetadataSync.h"

#include "ADV/adv_Adventure.h"
#include "GLO/glo_String.h"
#include "OCS/adventure.pb.h"
#include "OCS/ocs_Envelope.h"
#include "OCS/ocs_ServerTime.h"
#include "WIN/win_DebugServer.h"

#include <string>
#include <vector>

namespace ocs
{
namespace
{
namespace pa = VIZ::Proto::Adventures;

// Turns the adventure's undo journaling off, and back to what it was when it goes.
class JournalingPaused_t
{
public:
    explicit JournalingPaused_t(adv::Adventure_t& adventure)
        : mAdventure(adventure), mWasEnabled(adventure.JournalingEnabled())
    {
        mAdventure.JournalingEnabled(false);
    }
    ~JournalingPaused_t() { mAdventure.JournalingEnabled(mWasEnabled); }
    JournalingPaused_t(const JournalingPaused_t&) = delete;
    JournalingPaused_t& operator=(const JournalingPaused_t&) = delete;

private:
    adv::Adventure_t& mAdventure;
    const bool mWasEnabled;
};

adv::ServerState_t SyncedState(pa::State state)
{
    switch (state)
    {
    case pa::ARCHIVED:
        return adv::ServerState_t::Archived;
    case pa::DRAFT:
        return adv::ServerState_t::Draft;
    default:
        return adv::ServerState_t::Active;
    }
}

void SyncEditable(const pa::MMetadata& editable, adv::Adventure_t& adventure)
{
    if (editable.has_name())
        adventure.Title(WideText(editable.name()));
    if (editable.has_description())
        adventure.Description(WideText(editable.description()));
    if (editable.has_owner())
        adventure.AuthorId(WideText(editable.owner()));
    if (editable.has_activity_type())
        adventure.Type(WideText(editable.activity_type()));
    // An empty list on the service leaves the local tags.
    if (editable.tags_size() > 0)
    {
        std::vector<std::wstring> tags;
        for (const std::string& tag : editable.tags())
            tags.push_back(WideText(tag));
        adventure.Tags(tags);
    }
    if (editable.has_difficulty())
        adventure.Difficulty(editable.difficulty());
    if (editable.has_state())
        adventure.ServerState(SyncedState(editable.state()));
    if (editable.has_device_name())
        adventure.DeviceName(WideText(editable.device_name()));
    if (editable.has_cover_art())
        adventure.CoverArtImageName(WideText(editable.cover_art()));
}
} // namespace

void SyncAdventureWithMetadata(const pa::Metadata& metadata, adv::Adventure_t& adventure)
{
    win::DebugServer_t& log = win::DebugServer();
    if (log.Enabled())
        log.PrintStr(("Enter SyncAdventureWithMetadata: " + adventure.Id() + " \n").c_str());
    const JournalingPaused_t paused(adventure);
    if (metadata.has_unique_id())
        adventure.ServerId(metadata.unique_id());
    if (metadata.has_web_preview_url())
        adventure.WebPreviewUrl(WideText(metadata.web_preview_url()));
    if (metadata.has_baseurl())
        adventure.BaseUrl(WideText(metadata.baseurl()));
    if (metadata.has_create_timestamp())
    {
        const glo::Optional_t<glo::Time_t> posted = GloTime(metadata.create_timestamp());
        if (posted.IsKnown())
            adventure.DatePosted(posted);
    }
    if (metadata.has_rating())
        adventure.OverallRating(glo::Optional_t<float>(metadata.rating()));
    if (metadata.has_rating_count())
        adventure.RatingsCount(metadata.rating_count());
    if (metadata.has_download_count())
        adventure.DownloadCount(metadata.download_count());
    if (metadata.has_display_name())
        adventure.AuthorDisplayName(WideText(metadata.display_name()));
    if (metadata.has_mod_metadata())
        SyncEditable(metadata.mod_metadata(), adventure);
    adventure.Dirty(true);
}
} // namespace ocs
