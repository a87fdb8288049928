#pragma once
// Receives each completed data message; the message is valid only during the call.

#include "fit-decoder/fit_Mesg.h"

namespace fit
{
class MesgListener
{
public:
    virtual ~MesgListener() = default;
    virtual void OnMesg(Mesg& mesg) = 0;
};
} // namespace fit
