#pragma once
// The service's view of a published adventure copied into the local adventure.
namespace adv
{
class Adventure_t;
}

namespace VIZ::Proto::Adventures
{
class Metadata;
}

namespace ocs
{
// Applies each field the record holds (server id, web preview and base addresses, date
// posted, ratings, download count, author display name; from the editable metadata title,
// description, owner, activity type, tags when there are any, difficulty, state, device name
// and cover art) and leaves the others. No undo action is recorded: journaling is off while
// the values go in and is as it was afterwards, also when a setter throws (what was applied
// before stays). The adventure is left dirty.
void SyncAdventureWithMetadata(const VIZ::Proto::Adventures::Metadata& metadata,
                               adv::Adventure_t& adventure);
} // namespace ocs
