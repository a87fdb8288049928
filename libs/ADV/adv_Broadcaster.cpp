/*
 * Sends an adventure's own notices through the inherited Notify, which hands its callback each
 * observer as a plain odb::Observer_t, so both methods have to narrow the type before they can
 * call it.
 */
#include "ADV/adv_Broadcaster.h"

#include "ADV/adv_Adventure.h"
#include "ADV/adv_Observer.h"

namespace adv
{
void Broadcaster_t::DatabaseUpdated(const Adventure_t& adventure)
{
    if (adventure.IsDeleted())
        return;
    Notify(
        [&](odb::Observer_t& observer)
        {
            // The cast gives null for an observer that follows the database alone.
            if (auto* adventureObserver = dynamic_cast<Observer_t*>(&observer))
                adventureObserver->DatabaseUpdated(adventure);
        });
}

void Broadcaster_t::MetadataUpdated(const Adventure_t& adventure, MetadataType_t kind)
{
    if (adventure.IsDeleted())
        return;
    Notify(
        [&](odb::Observer_t& observer)
        {
            if (auto* adventureObserver = dynamic_cast<Observer_t*>(&observer))
                adventureObserver->MetadataUpdated(adventure, kind);
        });
}
} // namespace adv
