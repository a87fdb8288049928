/*
 * Keeps the order of transactions across several databases as two lists of database pointers,
 * newest last. A listener on both journals of each database reports a completed transaction, and
 * RecordAction adds the database to the list that mRecordTarget names. After transactions in A and
 * then B the undo list is A, B; Undo takes B off and calls its Undo, and a transaction B records
 * meanwhile puts B on the redo list. Clearing a journal removes that database's entries from the
 * matching list.
 */
#include "JNL/jnl_Superjournal.h"

#include "WIN/win_DebugServer.h"

#include <algorithm>

namespace jnl
{
SuperjournalDbListener_t::SuperjournalDbListener_t(Superjournal_t& superjournal,
                                                   SuperjournalDbIntf_t* database,
                                                   Journal_t& undoJournal, Journal_t& redoJournal)
    : mSuperjournal(superjournal), mDatabase(database), mUndoJournal(undoJournal),
      mRedoJournal(redoJournal)
{
    mUndoJournal.AddPlaybackListener(this);
    mRedoJournal.AddPlaybackListener(this);
}

// The call does not say which of the two journals recorded. The superjournal chooses the list by
// mRecordTarget alone.
void SuperjournalDbListener_t::PlaybackTransactionRecorded()
{
    mSuperjournal.RecordAction(mDatabase);
}

void SuperjournalDbListener_t::JournalCleared(Journal_t* journal)
{
    if (journal == &mUndoJournal)
        mSuperjournal.ClearUndoActions(mDatabase);
    else if (journal == &mRedoJournal)
        mSuperjournal.ClearRedoActions(mDatabase);
}

void SuperjournalDbListener_t::StopListening()
{
    mUndoJournal.RemovePlaybackListener(this);
    mRedoJournal.RemovePlaybackListener(this);
}

void Superjournal_t::AddDb(SuperjournalDbIntf_t* db)
{
    if (mShuttingDown || mDatabases.contains(db))
        return;
    // Cleared before the listener is attached: the database starts with empty journals, matching
    // lists that hold no entry for it.
    db->ClearUndoJournal();
    db->ClearRedoJournal();
    mDatabases.insert(db);
    mListeners[db].Set(
        new SuperjournalDbListener_t(*this, db, db->UndoJournal(), db->RedoJournal()));
}

void Superjournal_t::RemoveDb(SuperjournalDbIntf_t* db)
{
    if (mShuttingDown)
        return;
    mDatabases.erase(db);
    if (const auto found = mListeners.find(db); found != mListeners.end())
    {
        // The journals hold plain pointers to the listener, so it must leave them before its
        // reference is dropped. This uses the database's journals, which must therefore still
        // exist when RemoveDb is called.
        found->second->StopListening();
        mListeners.erase(found);
    }
    ClearUndoActions(db);
    ClearRedoActions(db);
}

void Superjournal_t::ClearUndoActions(SuperjournalDbIntf_t* db)
{
    if (!mShuttingDown)
        std::erase(mUndoList, db);
}

void Superjournal_t::ClearRedoActions(SuperjournalDbIntf_t* db)
{
    if (!mShuttingDown)
        std::erase(mRedoList, db);
}

// The list must not be empty; Undo and Redo check that first. The entry is used up even when its
// database is no longer registered.
SuperjournalDbIntf_t* Superjournal_t::TakeLast(List_t& list, const wchar_t* warning)
{
    SuperjournalDbIntf_t* const db = list.back();
    list.pop_back();
    if (mDatabases.contains(db))
        return db;
    win::Log(warning);
    return nullptr;
}

void Superjournal_t::Undo()
{
    if (mShuttingDown || mUndoList.empty())
        return;
    // Must be set before the database undoes, since transactions completed during that call are
    // the ones to redo. Restore_t switches back to the undo list on every way out, including an
    // exception.
    mRecordTarget = &mRedoList;
    struct Restore_t
    {
        Superjournal_t& superjournal;
        ~Restore_t() { superjournal.mRecordTarget = &superjournal.mUndoList; }
    } restore{*this};
    if (SuperjournalDbIntf_t* const db =
            TakeLast(mUndoList, L"WARNING: failed to find DB for Undo()."))
        db->Undo();
}

// Leaves mRecordTarget at the undo list, so a transaction recorded while redoing can be undone
// again.
void Superjournal_t::Redo()
{
    if (mShuttingDown || mRedoList.empty())
        return;
    if (SuperjournalDbIntf_t* const db =
            TakeLast(mRedoList, L"WARNING: failed to find DB for Redo()."))
        db->Redo();
}

void Superjournal_t::ClearUndoJournal()
{
    if (mShuttingDown)
        return;
    // A copy, so that a database registering or leaving during the calls does not invalidate the
    // loop.
    const auto databases = mDatabases;
    for (SuperjournalDbIntf_t* db : databases)
        db->ClearUndoJournal();
    mUndoList.clear();
}

void Superjournal_t::ClearRedoJournal()
{
    if (mShuttingDown)
        return;
    const auto databases = mDatabases;
    for (SuperjournalDbIntf_t* db : databases)
        db->ClearRedoJournal();
    mRedoList.clear();
}

void Superjournal_t::RecordAction(SuperjournalDbIntf_t* db)
{
    if (!mShuttingDown)
        mRecordTarget->push_back(db);
}

void Superjournal_t::ShutDown()
{
    if (mShuttingDown)
        return;
    ClearUndoJournal();
    ClearRedoJournal();
    // Set last, because both clearing calls return at once when the flag is up.
    mShuttingDown = true;
}

Superjournal_t& Superjournal()
{
    static Superjournal_t superjournal;
    return superjournal;
}
} // namespace jnl
