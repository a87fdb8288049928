// The adventure as observer of its own database: the values it derives from the database are
// kept current by these handlers, which then pass each notification on to the adventure's
// own observers.

#include "ADV/adv_Adventure.h"

namespace adv
{
void Adventure_t::transaction_complete(const odb::TableChanges_t& changes)
{
    // Every completed transaction counts as a change, also one that changed no table.
    CalculateDatabaseProperties();
    mDirty = true;
    mBroadcaster.DatabaseUpdated(*this);
    mBroadcaster.transaction_complete(changes);
}
} // namespace adv
