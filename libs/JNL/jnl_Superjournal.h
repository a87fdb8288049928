#pragma once
// The process-wide record of which database each transaction happened in, so that one
// Undo or Redo acts on the right database among several.

#include "GLO/glo_RefCounter.h"
#include "GLO/glo_SmartPtr.h"
#include "JNL/jnl_Journal.h"

#include <map>
#include <set>
#include <vector>

namespace jnl
{
class Superjournal_t;

// What a database offers to the superjournal.
class SuperjournalDbIntf_t
{
public:
    virtual ~SuperjournalDbIntf_t() = default;
    virtual void Undo() = 0;
    virtual void Redo() = 0;
    virtual void ClearUndoJournal() = 0;
    virtual void ClearRedoJournal() = 0;
    virtual Journal_t& UndoJournal() = 0;
    virtual Journal_t& RedoJournal() = 0;
};

// Reports the transactions and clearings of one database's journals to a superjournal.
class SuperjournalDbListener_t : public glo::RefCounter_t, public JournalPlaybackListener_t
{
public:
    SuperjournalDbListener_t(Superjournal_t& superjournal, SuperjournalDbIntf_t* database,
                             Journal_t& undoJournal, Journal_t& redoJournal);

    void PlaybackTransactionRecorded() override;
    void JournalCleared(Journal_t* journal) override;
    void StopListening() override;

private:
    Superjournal_t& mSuperjournal;
    SuperjournalDbIntf_t* mDatabase;
    Journal_t& mUndoJournal;
    Journal_t& mRedoJournal;
};

// After ShutDown every member does nothing.
//
// Threads: main thread only, as are the journals and databases it records; it takes no
// lock.
class Superjournal_t
{
public:
    Superjournal_t() = default;
    Superjournal_t(const Superjournal_t&) = delete;
    Superjournal_t& operator=(const Superjournal_t&) = delete;

    // Clears the database's journals when it was not registered yet.
    void AddDb(SuperjournalDbIntf_t* db);
    void RemoveDb(SuperjournalDbIntf_t* db);
    void ClearUndoActions(SuperjournalDbIntf_t* db);
    void ClearRedoActions(SuperjournalDbIntf_t* db);
    void Undo();
    void Redo();
    bool IsUndoEmpty() const { return mUndoList.empty(); }
    bool IsRedoEmpty() const { return mRedoList.empty(); }
    void ClearUndoJournal();
    void ClearRedoJournal();
    void RecordAction(SuperjournalDbIntf_t* db);
    void ShutDown();
    bool IsShuttingDown() const { return mShuttingDown; }

private:
    using List_t = std::vector<SuperjournalDbIntf_t*>;

    // Takes the newest entry off the list; its database, or null with the warning logged
    // when it is no longer registered.
    SuperjournalDbIntf_t* TakeLast(List_t& list, const wchar_t* warning);

    std::map<SuperjournalDbIntf_t*, glo::SmartPtr_t<SuperjournalDbListener_t>> mListeners;
    std::set<SuperjournalDbIntf_t*> mDatabases;
    List_t mUndoList;
    List_t mRedoList;
    List_t* mRecordTarget = &mUndoList;
    bool mShuttingDown = false;
};

// The process's superjournal, made on first use; main thread only.
Superjournal_t& Superjournal();
} // namespace jnl
