#include "ODX/odx_WholeRead.h"

#include "JNL/jnl_UndoJournal.h"
#include "ODB/database/odb_Database.h"

namespace odx
{
void ReadWhole(odb::Database_t& database, const std::function<void()>& read)
{
    jnl::UndoJournal_t journal(database);
    try
    {
        read();
    }
    catch (...)
    {
        // A reader below may have completed transactions of its own (one per file): all of
        // them are played back, not only the open one.
        const jnl::Database_t::Saver_t restore(database, &journal);
        database.record_to(nullptr);
        while (!journal.empty())
            database.playback_from(journal);
        throw;
    }
}
} // namespace odx
