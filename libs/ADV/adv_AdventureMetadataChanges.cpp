// Changes of the adventure's metadata that its undo journal records: each keeps the metadata
// as it was in an adv::MetadataChanged_t, whose undo hands it back through Metadata.

#include "ADV/adv_Adventure.h"

#include "ADV/adv_Actions.h"

namespace adv
{
void Adventure_t::RecordMetadataChange(const AdventureMetadata_t& before, MetadataType_t kind)
{
    mDatabase.StartTransaction();
    if (jnl::Journal_t* journal = mDatabase.recording_journal())
        journal->push(MetadataChanged_t(mId, before, kind));
}

void Adventure_t::Metadata(const AdventureMetadata_t& metadata, MetadataType_t kind)
{
    const AdventureMetadata_t before = mMetadata;
    mMetadata = metadata;
    mBroadcaster.MetadataUpdated(*this, kind);
    RecordMetadataChange(before, kind);
}

void Adventure_t::CoverPhotoId(const glo::Optional_t<odb::WaypointId_t>& id)
{
    if (id.Equal(mMetadata.CoverPhotoId()))
        return;
    const AdventureMetadata_t before = mMetadata;
    mMetadata.CoverPhotoId(id);
    RecordMetadataChange(before, MetadataType_t::CoverPhoto);
    mBroadcaster.MetadataUpdated(*this, MetadataType_t::CoverPhoto);
}
} // namespace adv
