#pragma once
// Merges each record into a running record and hands that on.

#include "fit-decoder/fit_BufferedRecordMesg.h"
#include "fit-decoder/fit_MesgListeners.h"

#include <vector>

namespace fit
{
class BufferedRecordMesgBroadcaster : public RecordMesgListener
{
public:
    void AddListener(BufferedRecordMesgListener& listener) { mListeners.push_back(&listener); }
    void OnMesg(RecordMesg& mesg) override;

private:
    BufferedRecordMesg mBufferedRecordMesg;
    std::vector<BufferedRecordMesgListener*> mListeners;
};
} // namespace fit
