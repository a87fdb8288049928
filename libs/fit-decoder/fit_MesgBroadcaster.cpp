#include "fit-decoder/fit_MesgBroadcaster.h"

#include "fit-decoder/fit_Decode.h"

#include <cstddef>

namespace fit
{
void MesgBroadcaster::AddListener(MesgDefinitionListener& listener)
{
    mMesgDefinitionListeners.push_back(&listener);
}

void MesgBroadcaster::AddListener(MesgListener& listener)
{
    mMesgListeners.push_back(&listener);
}

void MesgBroadcaster::AddListener(MesgWithEventListener& listener)
{
    mMesgWithEventBroadcaster.AddListener(listener);
}

void MesgBroadcaster::AddListener(BufferedRecordMesgListener& listener)
{
    mBufferedRecordMesgBroadcaster.AddListener(listener);
}

bool MesgBroadcaster::Run(std::istream& file)
{
    Decode decode;
    return decode.Read(file, *this, *this);
}

void MesgBroadcaster::OnMesg(Mesg& mesg)
{
    for (std::size_t i = 0; i < mMesgListeners.size(); ++i)
        mMesgListeners[i]->OnMesg(mesg);
    Dispatch(mesg, mMesgWithEventBroadcaster, mBufferedRecordMesgBroadcaster);
}

void MesgBroadcaster::OnMesgDefinition(MesgDefinition& mesgDef)
{
    for (std::size_t i = 0; i < mMesgDefinitionListeners.size(); ++i)
        mMesgDefinitionListeners[i]->OnMesgDefinition(mesgDef);
}
} // namespace fit
