/*
 * Gives the tests a small database whose edits can be undone, redone and made to fail. A change
 * first records an action holding the cell's old value, framed by a begin and an end marker. Undo
 * and redo play one journal back while recording into the other, and because the played actions
 * change cells through the same setter, the reverse transaction builds itself.
 */
#pragma once
// A database of numbered integer cells that records its changes and its transactions.

#include "JNL/jnl_Action.h"
#include "JNL/jnl_Database.h"
#include "JNL/jnl_Journal.h"
#include "JNL/jnl_Superjournal.h"

#include <map>
#include <stdexcept>

namespace jnl_test
{
class TestDatabase_t;

// Puts a cell back to its old value; a failing one throws instead.
class SetAction_t : public jnl::Action_t
{
public:
    SetAction_t(TestDatabase_t& db, int cell, int old, bool fails = false)
        : mDb(db), mCell(cell), mOld(old), mFails(fails)
    {
    }
    void Undo() const override;
    jnl::Action_t* Clone() const override { return new SetAction_t(*this); }

private:
    // A reference, so an action must not outlive its database.
    TestDatabase_t& mDb;
    int mCell;
    int mOld;
    bool mFails;
};

// Frames a transaction. The end marker starts playback and the begin marker stops it, as playback
// runs from the newest entry backwards.
class MarkerAction_t : public jnl::Action_t
{
public:
    explicit MarkerAction_t(bool start) : mStart(start) {}
    void Undo() const override {}
    bool StopPlayback() const override { return mStart; }
    bool StartPlayback() const override { return !mStart; }
    jnl::Action_t* Clone() const override { return new MarkerAction_t(*this); }

private:
    bool mStart;
};

class TestDatabase_t : public jnl::Database_t, public jnl::SuperjournalDbIntf_t
{
public:
    std::map<int, int> cells;
    jnl::Journal_t undo;
    jnl::Journal_t redo;

    TestDatabase_t() { record_to(&undo); }

    void Begin() { Record(MarkerAction_t(true)); }
    void Commit() { Record(MarkerAction_t(false)); }
    void Set(int cell, int value)
    {
        // The old value has to be recorded before the assignment. A cell not used before is
        // created as 0, so undoing its first change gives 0.
        Record(SetAction_t(*this, cell, cells[cell]));
        cells[cell] = value;
    }
    // A change whose undo fails.
    void SetFragile(int cell, int value)
    {
        Record(SetAction_t(*this, cell, cells[cell], true));
        cells[cell] = value;
    }
    void Edit(int cell, int value)
    {
        Begin();
        Set(cell, value);
        Commit();
    }

    // The reversing changes are recorded as one transaction.
    void Undo() override { Swap(redo, undo); }
    void Redo() override { Swap(undo, redo); }
    void ClearUndoJournal() override { undo.clear(); }
    void ClearRedoJournal() override { redo.clear(); }
    jnl::Journal_t& UndoJournal() override { return undo; }
    jnl::Journal_t& RedoJournal() override { return redo; }

private:
    void Record(const jnl::Action_t& action)
    {
        // Without a recording journal the change still happens but cannot be undone.
        if (recording_journal() != nullptr)
            recording_journal()->push(action);
    }
    // After cell 1 went from 0 to 5, Undo plays "set 0" from the undo journal, and Set records
    // "set 5" in the redo journal for Redo to play.
    void Swap(jnl::Journal_t& into, jnl::Journal_t& from)
    {
        const Saver_t saver(*this, &undo);
        record_to(&into);
        Begin();
        playback_from(from);
        Commit();
    }
};

inline void SetAction_t::Undo() const
{
    if (mFails)
        throw std::runtime_error("undo failed");
    // Goes through Set so that the reversal is recorded too.
    mDb.Set(mCell, mOld);
}
} // namespace jnl_test
