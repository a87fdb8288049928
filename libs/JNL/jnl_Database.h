#pragma once
// The recording side of an editable database: the journal it records its changes into and
// the journal it is being played back from.

#include "JNL/jnl_Namespace.h"

namespace jnl
{
class Journal_t;

class Database_t
{
public:
    // Makes a journal the database's recording journal again when it goes.
    class Saver_t
    {
    public:
        Saver_t(Database_t& database, Journal_t* journal) : mDatabase(database), mJournal(journal)
        {
        }
        ~Saver_t() { mDatabase.record_to(mJournal); }
        Saver_t(const Saver_t&) = delete;
        Saver_t& operator=(const Saver_t&) = delete;

    private:
        Database_t& mDatabase;
        Journal_t* mJournal;
    };

    virtual ~Database_t() = default;

    // Null: records nothing.
    void record_to(Journal_t* journal) { mRecordingJournal = journal; }
    Journal_t* recording_journal() const { return mRecordingJournal; }
    Journal_t* playback_journal() const { return mPlaybackJournal; }
    // Plays the journal back as the playback journal.
    void playback_from(Journal_t& journal);

private:
    Journal_t* mRecordingJournal = nullptr;
    Journal_t* mPlaybackJournal = nullptr;
};
} // namespace jnl
