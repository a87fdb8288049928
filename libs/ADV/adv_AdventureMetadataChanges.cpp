// Changes of the adventure's metadata that its undo journal records: each keeps the metadata
// as it was in an adv::MetadataChanged_t, whose undo hands it back through Metadata.

#include "ADV/adv_Adventure.h"

#include "ADV/adv_Actions.h"
#include "ADV/adv_ActivityTypes.h"
#include "GLO/glo_NoCaseCompare.h"
#include "WIN/win_Encoding.h"

namespace adv
{
// The transaction is started before the push so that the action falls into it. With journaling off
// there is no recording journal and nothing is kept. During an undo the database records into the
// redo journal, so the inverse change lands there.
void Adventure_t::RecordMetadataChange(const AdventureMetadata_t& before, MetadataType_t kind)
{
    mDatabase.StartTransaction();
    if (jnl::Journal_t* journal = mDatabase.recording_journal())
        journal->push(MetadataChanged_t(mId, before, kind));
}

void Adventure_t::ChangeMetadata(const AdventureMetadata_t& changed, MetadataType_t kind)
{
    // The old state has to be copied before the assignment, as it is what the journal keeps.
    // Listeners are told last and already find the new values.
    const AdventureMetadata_t before = mMetadata;
    mMetadata = changed;
    RecordMetadataChange(before, kind);
    mBroadcaster.MetadataUpdated(*this, kind);
}

void Adventure_t::Description(const std::wstring& description)
{
    // Setting the same value again leaves no undo step and sends no update. The other setters here
    // follow the same rule.
    if (description == mMetadata.Description())
        return;
    AdventureMetadata_t changed = mMetadata;
    changed.Description(description);
    ChangeMetadata(changed, MetadataType_t::Description);
}

void Adventure_t::Title(const std::wstring& title)
{
    if (title == mMetadata.Title())
        return;
    AdventureMetadata_t changed = mMetadata;
    changed.Title(title);
    ChangeMetadata(changed, MetadataType_t::Title);
}

void Adventure_t::Type(const std::wstring& type)
{
    if (type == mMetadata.Type())
        return;
    AdventureMetadata_t changed = mMetadata;
    changed.Type(type);
    ChangeMetadata(changed, MetadataType_t::Type);
}

void Adventure_t::Tags(const std::vector<std::wstring>& tags)
{
    if (tags == mMetadata.Tags())
        return;
    AdventureMetadata_t changed = mMetadata;
    changed.Tags(tags);
    ChangeMetadata(changed, MetadataType_t::Tags);
}

void Adventure_t::Difficulty(std::uint32_t difficulty)
{
    if (difficulty == mMetadata.Difficulty())
        return;
    AdventureMetadata_t changed = mMetadata;
    changed.Difficulty(difficulty);
    ChangeMetadata(changed, MetadataType_t::Difficulty);
}

void Adventure_t::SetTypeForLocalizedString(const std::wstring& text)
{
    // Turns the user's wording back into the stored English type, ignoring case; the first match
    // wins. A text matching no known type is stored as typed, by the call after the loop.
    for (const wchar_t* type : gcActivityTypes)
        if (glo::NoCaseEqual(text, LocalizeType(type), win::SystemEncoding()))
        {
            Type(type);
            return;
        }
    Type(text);
}

void Adventure_t::Metadata(const AdventureMetadata_t& metadata, MetadataType_t kind)
{
    // Unlike the setters, this does not skip equal values. mMetadata is replaced before
    // MainTrackChanged runs, so that the new main track is the one it works with.
    const AdventureMetadata_t before = mMetadata;
    mMetadata = metadata;
    // An undo may give the main track back: its values follow it.
    if (!(mMetadata.MainTrackId() == before.MainTrackId()))
        MainTrackChanged(false);
    mBroadcaster.MetadataUpdated(*this, kind);
    RecordMetadataChange(before, kind);
}

void Adventure_t::CoverPhotoId(const glo::Optional_t<odb::WaypointId_t>& id)
{
    if (id.Equal(mMetadata.CoverPhotoId()))
        return;
    AdventureMetadata_t changed = mMetadata;
    changed.CoverPhotoId(id);
    ChangeMetadata(changed, MetadataType_t::CoverPhoto);
}
} // namespace adv
