#pragma once
// A list of recorded actions, oldest first. One playback reverses the newest transaction.

#include "JNL/jnl_Namespace.h"

#include <set>
#include <vector>

namespace jnl
{
class Action_t;
class Journal_t;

class JournalPlaybackListener_t
{
public:
    virtual ~JournalPlaybackListener_t() = default;
    // A push completed a transaction at the end of the journal.
    virtual void PlaybackTransactionRecorded() = 0;
    virtual void JournalCleared(Journal_t* journal) = 0;
    virtual void StopListening() = 0;
};

class Journal_t
{
public:
    Journal_t() = default;
    Journal_t(const Journal_t&) = delete;
    Journal_t& operator=(const Journal_t&) = delete;
    // Deletes the actions, newest first, without Cleanup.
    virtual ~Journal_t();

    // Appends a clone of the action; tells the listeners when it completes a transaction.
    void push(const Action_t& action);
    bool HasCompleteTransaction() const;
    // Undoes and deletes actions from the newest back to the first start-of-transaction
    // marker, which is undone too. An action's exception goes on; that action is gone.
    void playback();
    // Merges the whole journal, which must begin with a start marker, into one transaction.
    void compress();
    // Cleans up and deletes every action, newest first, then tells the listeners.
    void clear();
    // Pushes clones of other's actions.
    void copy(const Journal_t& other);
    // Takes over other's actions, leaving other empty.
    void move(Journal_t& other);
    bool empty() const { return mActions.empty(); }
    const Action_t* back() const { return mActions.empty() ? nullptr : mActions.back(); }

    void AddPlaybackListener(JournalPlaybackListener_t* listener);
    void RemovePlaybackListener(JournalPlaybackListener_t* listener);

private:
    void Append(Action_t* action);

    std::vector<Action_t*> mActions;
    std::set<JournalPlaybackListener_t*> mListeners;
};
} // namespace jnl
