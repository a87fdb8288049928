#pragma once
// Receives messages that carry an event.

#include "fit-decoder/fit_MesgWithEvent.h"

namespace fit
{
class MesgWithEventListener
{
public:
    virtual ~MesgWithEventListener() = default;
    virtual void OnMesg(MesgWithEvent& mesg) = 0;
};
} // namespace fit
