#include "fit-decoder/fit_MesgWithEventBroadcaster.h"

#include <cstddef>

namespace fit
{
void MesgWithEventBroadcaster::OnMesg(MesgWithEvent&) {}

void MesgWithEventBroadcaster::Broadcast(MesgWithEvent& mesg)
{
    for (std::size_t i = 0; i < mListeners.size(); ++i)
        mListeners[i]->OnMesg(mesg);
}

} // namespace fit
