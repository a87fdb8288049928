/*
 * Holds at most one route 0 entry, which must name a stored route when it is written. Insert fills
 * the empty slot and update replaces what is there; both throw before the table is touched when
 * the slot or the route does not fit. Erase and clear both empty the slot and do nothing when it
 * is empty already, but only erase records an undo step.
 */
#include "ODB/database/odb_Database.h"
#include "ODB/database/odb_UndoActions.h"

namespace odb
{
const Route0_t* Database_t::rt0_insert(const Route0_t& entry)
{
    if (!mRoute0.empty())
        throw KeyExists_t(mRoute0.front().RouteId(), __FILE__, __LINE__);
    if (mRoutes.find(entry.RouteId()) == mRoutes.end())
        throw KeyNotFound_t(entry.RouteId().String(), __FILE__, __LINE__);
    Commit(
        {eRoute0Table}, [&] { mRoute0.push_back(entry); }, [&] { Record(Rt0Insert_t(*this)); },
        [&] { mBroadcaster.rt0_insert(entry); });
    return &mRoute0.front();
}

const Route0_t* Database_t::rt0_update(const Route0_t& entry)
{
    if (mRoute0.empty())
        throw KeyNotFound_t(entry.RouteId().String(), __FILE__, __LINE__);
    // As for an insert: the device transfer sends the route route 0 names.
    if (mRoutes.find(entry.RouteId()) == mRoutes.end())
        throw KeyNotFound_t(entry.RouteId().String(), __FILE__, __LINE__);
    // Built before the commit, because the old entry is gone once the change has run.
    const Rt0Update_t undo(*this, mRoute0.front());
    Commit(
        {eRoute0Table}, [&] { mRoute0.front() = entry; }, [&] { Record(undo); },
        [&] { mBroadcaster.rt0_update(entry); });
    return &mRoute0.front();
}

void Database_t::rt0_erase()
{
    if (mRoute0.empty())
        return;
    const Rt0Erase_t undo(*this, mRoute0.front());
    Commit(
        {eRoute0Table}, [&] { mRoute0.clear(); }, [&] { Record(undo); },
        [&] { mBroadcaster.rt0_erase(); });
}

void Database_t::rt0_clear()
{
    if (mRoute0.empty())
        return;
    Commit(
        {eRoute0Table}, [&] { mRoute0.clear(); }, [&] { mBroadcaster.rt0_clear(); });
}

// Meant to run after a route has left mRoutes: an entry whose route is gone is dropped through
// rt0_clear, so no undo step is recorded for it.
void Database_t::ValidateRoute0()
{
    if (!mRoute0.empty() && mRoutes.find(mRoute0.front().RouteId()) == mRoutes.end())
        rt0_clear();
}
} // namespace odb
