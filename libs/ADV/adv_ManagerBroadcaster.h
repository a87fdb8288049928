#pragma once
// The observers of the adventure collection. Its collection notices go to the attached
// observers that are collection observers (adv::ManagerObserver_t), checked at run time, the
// others skipped; the adventure notices it inherits reach adventure observers.

#include "ADV/adv_Broadcaster.h"

#include <string>

namespace adv
{
class ManagerBroadcaster_t : public Broadcaster_t
{
public:
    // An observer's exception ends the notification and passes on; observers attached or
    // detached during one join or leave when it ends.
    void AdventureAdded(const Adventure_t& adventure);
    void AdventureDeleted(const std::string& adventureId);
    void ClearAdventureCollection();
};
} // namespace adv
