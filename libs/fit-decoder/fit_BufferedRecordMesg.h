#pragma once
// The running record: every field of the records merged so far.

#include "fit-decoder/fit_Mesg.h"

namespace fit
{
class BufferedRecordMesg : public Mesg
{
public:
    BufferedRecordMesg() : Mesg(Profile::Record) {}
};

class BufferedRecordMesgListener
{
public:
    virtual ~BufferedRecordMesgListener() = default;
    virtual void OnMesg(BufferedRecordMesg& mesg) = 0;
};
} // namespace fit
