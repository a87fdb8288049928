/*
 * Lends a database a temporary journal for recording. Each one restores the journal it found, so
 * nested ones must end in reverse order of creation.
 */
#include "JNL/jnl_UndoJournal.h"

#include "JNL/jnl_Action.h"
#include "JNL/jnl_Database.h"

namespace jnl
{
UndoJournal_t::UndoJournal_t(Database_t& database)
    : mDatabase(database), mPrevious(database.recording_journal())
{
    mDatabase.record_to(this);
}

UndoJournal_t::~UndoJournal_t()
{
    mDatabase.record_to(mPrevious);
    if (mPrevious != nullptr && !empty())
    {
        compress();
        mPrevious->copy(*this);
    }
}

void UndoJournal_t::rollback()
{
    if (empty() || back()->StartPlayback())
        return;
    // Recording is off during playback, so undoing adds nothing to the journal being emptied; the
    // saver turns it back on even after an exception.
    const Database_t::Saver_t saver(mDatabase, this);
    mDatabase.record_to(nullptr);
    mDatabase.playback_from(*this);
}
} // namespace jnl
