#include "fit-decoder/fit_BufferedRecordMesgBroadcaster.h"

#include <cstddef>

namespace fit
{
void BufferedRecordMesgBroadcaster::OnMesg(RecordMesg& mesg)
{
    mBufferedRecordMesg.SetFields(mesg);
    for (std::size_t i = 0; i < mListeners.size(); ++i)
        mListeners[i]->OnMesg(mBufferedRecordMesg);
}

} // namespace fit
