#pragma once
// The observers of one adventure. As an odb::Broadcaster_t it passes database notifications on
// to every attached observer; the adventure's own notices go to those attached observers that
// are adventure observers (adv::Observer_t), checked at run time, the others skipped.

#include "ADV/adv_MetadataType.h"
#include "ODB/database/odb_Broadcaster.h"

namespace adv
{
class Adventure_t;

class Broadcaster_t : public odb::Broadcaster_t
{
public:
    // Neither sends anything while notifications are off or the adventure is marked deleted.
    // An observer's exception ends the notification and passes on; observers attached or
    // detached during one join or leave when it ends.
    void DatabaseUpdated(const Adventure_t& adventure);
    void MetadataUpdated(const Adventure_t& adventure, MetadataType_t kind);
};
} // namespace adv
