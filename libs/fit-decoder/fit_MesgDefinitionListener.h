#pragma once
// Receives each completed definition message; valid only during the call.

#include "fit-decoder/fit_MesgDefinition.h"

namespace fit
{
class MesgDefinitionListener
{
public:
    virtual ~MesgDefinitionListener() = default;
    virtual void OnMesgDefinition(MesgDefinition& mesgDef) = 0;
};
} // namespace fit
