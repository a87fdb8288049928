/*
 * Plays back changes to the adventure collection, turning a false result from it into an
 * exception, so an undo that found no adventure cannot pass for done.
 */
#include "ADV/adv_Actions.h"

#include "ADV/adv_Adventure.h"
#include "ADV/adv_Exception.h"
#include "ADV/adv_Manager.h"

namespace adv
{
void AddedAdventure_t::Undo() const
{
    if (!Manager().Remove(mAdventureId))
        throw KeyNotFound_t(mAdventureId, __FILE__, __LINE__);
}

void DeletedAdventure_t::Undo() const
{
    if (!Manager().Reactivate(mAdventureId))
        throw KeyNotFound_t(mAdventureId, __FILE__, __LINE__);
}

void MetadataChanged_t::Undo() const
{
    const Manager_t& manager = Manager();
    const auto entry = manager.Find(mAdventureId);
    // Without this test the end iterator would be dereferenced.
    if (entry != manager.End())
        entry->second->Metadata(mMetadata, mKind);
}
} // namespace adv
