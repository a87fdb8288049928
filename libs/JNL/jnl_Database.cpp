/*
 * Plays a journal back while the database names it as its playback journal, and restores the
 * earlier pointer even if an undo throws.
 */
#include "JNL/jnl_Database.h"

#include "JNL/jnl_Journal.h"

namespace jnl
{
namespace
{
class PlaybackSaver_t
{
public:
    // mPrevious is read before the slot is overwritten, so a nested playback returns to the outer
    // journal.
    PlaybackSaver_t(Journal_t*& slot, Journal_t* journal) : mSlot(slot), mPrevious(slot)
    {
        mSlot = journal;
    }
    ~PlaybackSaver_t() { mSlot = mPrevious; }
    PlaybackSaver_t(const PlaybackSaver_t&) = delete;
    PlaybackSaver_t& operator=(const PlaybackSaver_t&) = delete;

private:
    Journal_t*& mSlot;
    Journal_t* mPrevious;
};
} // namespace

void Database_t::playback_from(Journal_t& journal)
{
    const PlaybackSaver_t saver(mPlaybackJournal, &journal);
    journal.playback();
}
} // namespace jnl
