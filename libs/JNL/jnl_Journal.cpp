/*
 * Keeps recorded actions as owned raw pointers, newest at the back. Both push and move go through
 * Append, which tells the listeners when a new end marker closes a transaction. Playback and clear
 * take actions off the back one by one, each removed from the list before its own code runs.
 */
#include "JNL/jnl_Journal.h"

#include "GLO/glo_Assert.h"
#include "JNL/jnl_Action.h"

#include <memory>

namespace jnl
{
Journal_t::~Journal_t()
{
    while (!mActions.empty())
    {
        delete mActions.back();
        mActions.pop_back();
    }
}

void Journal_t::Append(Action_t* action)
{
    // Holds the action until the vector has it, so a failing push_back does not leak it.
    std::unique_ptr<Action_t> owned(action);
    mActions.push_back(action);
    owned.release();
    if (HasCompleteTransaction())
    {
        // The loop runs over a copy, so a listener may remove itself while it is being told.
        const auto listeners = mListeners;
        for (JournalPlaybackListener_t* listener : listeners)
            listener->PlaybackTransactionRecorded();
    }
}

void Journal_t::push(const Action_t& action)
{
    Append(action.Clone());
}

// Walks back from a newest end marker: a start marker found first means complete, another end
// marker means not. Start, change, end gives true; a further end marker gives false.
bool Journal_t::HasCompleteTransaction() const
{
    if (mActions.empty() || !mActions.back()->StartPlayback())
        return false;
    for (auto it = mActions.rbegin() + 1; it != mActions.rend(); ++it)
    {
        if ((*it)->StopPlayback())
            return true;
        if ((*it)->StartPlayback())
            return false;
    }
    return false;
}

void Journal_t::playback()
{
    while (!mActions.empty())
    {
        const std::unique_ptr<Action_t> action(mActions.back());
        mActions.pop_back();
        action->Undo();
        if (action->StopPlayback())
            return;
    }
}

// Keeps the first start marker and deletes the later ones, leaving the end markers. With S for
// start and E for end, S a E S b E becomes S a E b E, which one playback undoes back to S.
void Journal_t::compress()
{
    if (mActions.empty())
        return;
    glo::Assert(mActions.front()->StopPlayback(), __FILE__, __LINE__);
    std::vector<Action_t*> kept{mActions.front()};
    for (auto it = mActions.begin() + 1; it != mActions.end(); ++it)
    {
        if ((*it)->StopPlayback())
            delete *it;
        else
            kept.push_back(*it);
    }
    mActions.swap(kept);
}

void Journal_t::clear()
{
    while (!mActions.empty())
    {
        const std::unique_ptr<Action_t> action(mActions.back());
        mActions.pop_back();
        action->Cleanup();
    }
    const auto listeners = mListeners;
    for (JournalPlaybackListener_t* listener : listeners)
        listener->JournalCleared(this);
}

void Journal_t::copy(const Journal_t& other)
{
    for (const Action_t* action : other.mActions)
        push(*action);
}

void Journal_t::move(Journal_t& other)
{
    std::vector<Action_t*> taken;
    // Empties other before the first listener is told about a moved transaction.
    taken.swap(other.mActions);
    mActions.reserve(mActions.size() + taken.size());
    for (Action_t* action : taken)
        Append(action);
}

void Journal_t::AddPlaybackListener(JournalPlaybackListener_t* listener)
{
    mListeners.insert(listener);
}

void Journal_t::RemovePlaybackListener(JournalPlaybackListener_t* listener)
{
    mListeners.erase(listener);
}
} // namespace jnl
