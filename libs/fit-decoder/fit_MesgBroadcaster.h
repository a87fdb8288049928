#pragma once
// Runs the decoder over a stream and hands each message to the generic listeners, then to
// the listeners of its kind.

#include "fit-decoder/fit_BufferedRecordMesgBroadcaster.h"
#include "fit-decoder/fit_MesgDefinitionListener.h"
#include "fit-decoder/fit_MesgListener.h"
#include "fit-decoder/fit_MesgListeners.h"
#include "fit-decoder/fit_MesgWithEventBroadcaster.h"

#include <istream>
#include <vector>

namespace fit
{
class MesgBroadcaster : public MesgListener,
                        public MesgDefinitionListener,
                        private TypedMesgListeners
{
public:
    using TypedMesgListeners::AddListener;
    void AddListener(MesgDefinitionListener& listener);
    void AddListener(MesgListener& listener);
    void AddListener(MesgWithEventListener& listener);
    void AddListener(BufferedRecordMesgListener& listener);

    // Decodes the whole stream; throws RuntimeException from the decoder.
    bool Run(std::istream& file);
    void OnMesg(Mesg& mesg) override;
    void OnMesgDefinition(MesgDefinition& mesgDef) override;

private:
    MesgWithEventBroadcaster mMesgWithEventBroadcaster;
    BufferedRecordMesgBroadcaster mBufferedRecordMesgBroadcaster;
    std::vector<MesgDefinitionListener*> mMesgDefinitionListeners;
    std::vector<MesgListener*> mMesgListeners;
};
} // namespace fit
