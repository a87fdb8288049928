#pragma once
// Keeps listeners of messages with an event; the messages it receives are not passed on.

#include "fit-decoder/fit_MesgWithEventListener.h"

#include <vector>

namespace fit
{
class MesgWithEventBroadcaster : public MesgWithEventListener
{
public:
    void AddListener(MesgWithEventListener& listener) { mListeners.push_back(&listener); }
    void OnMesg(MesgWithEvent& mesg) override;
    void Broadcast(MesgWithEvent& mesg);

private:
    std::vector<MesgWithEventListener*> mListeners;
};
} // namespace fit
