// Undo and redo of the adventure's database: one journal played back while the database
// records the inverse changes into the other.

#include "ADV/adv_Adventure.h"

namespace adv
{
namespace
{
// Plays the journal back while the database records into the other one; the undo journal
// records again and the flag is clear afterwards, also when an action throws.
void PlayBack(odb::Database_t& database, jnl::Journal_t& from, jnl::Journal_t& into,
              jnl::Journal_t& undoJournal, bool& playingBack)
{
    struct Restore_t
    {
        odb::Database_t& database;
        jnl::Journal_t& undoJournal;
        bool& playingBack;
        ~Restore_t()
        {
            database.record_to(&undoJournal);
            playingBack = false;
        }
    } restore{database, undoJournal, playingBack};
    playingBack = true;
    database.record_to(&into);
    database.playback_from(from);
}
} // namespace

void Adventure_t::JournalingEnabled(bool enabled)
{
    mJournalingEnabled = enabled;
    mDatabase.record_to(enabled ? &mUndoJournal : nullptr);
}

void Adventure_t::Undo()
{
    if (!mUndoJournal.empty() && mJournalingEnabled)
        PlayBack(mDatabase, mUndoJournal, mRedoJournal, mUndoJournal, mPlayingBack);
}

void Adventure_t::Redo()
{
    if (!mRedoJournal.empty() && mJournalingEnabled)
        PlayBack(mDatabase, mRedoJournal, mUndoJournal, mUndoJournal, mPlayingBack);
}

bool Adventure_t::IsUndoEmpty() const
{
    return mUndoJournal.empty();
}

bool Adventure_t::IsRedoEmpty() const
{
    return mRedoJournal.empty();
}

void Adventure_t::ClearUndoJournal()
{
    mUndoJournal.clear();
}

void Adventure_t::ClearRedoJournal()
{
    if (!mPlayingBack)
        mRedoJournal.clear();
}
} // namespace adv
