/*
 * Counts the live guards and creates or destroys the library wrapper under one lock, so that
 * starting and stopping cannot overlap. The wrapper can outlast a count of zero, in which case the
 * next guard finds it and starts nothing.
 */
#include "XML/xml_Lib.h"

#include "XML/xml_ParserLibWrapper.h"

#include "WIN/win_CriticalSection.h"

namespace xml
{
namespace
{
// Guards the count and the wrapper. The memory manager's own section may be taken inside
// it, never the other way round.
win::CriticalSection_t& ReferenceCountCriticalSection()
{
    static win::CriticalSection_t sCriticalSection;
    return sCriticalSection;
}
} // namespace

std::uint32_t Lib_t::mInstanceCount = 0;

Lib_t::Lib_t()
{
    AddReference();
}

Lib_t::Lib_t(const Lib_t&)
{
    AddReference();
}

Lib_t::~Lib_t()
{
    const win::SmartCriticalSection_t lock(ReferenceCountCriticalSection());
    --mInstanceCount;
    glo::AutoPtr<ParserLibWrapper_t>& wrapper = ParserLibWrapper();
    // The peak belongs to the wrapper: at 8,000,000 bytes it stays up, at 12,000,000 it is
    // destroyed, and the next one counts from zero.
    if (mInstanceCount == 0 && wrapper.get() && wrapper->PeakBytes() > gcTerminatePeakBytes)
        wrapper.reset();
}

void Lib_t::AddReference()
{
    const win::SmartCriticalSection_t lock(ReferenceCountCriticalSection());
    glo::AutoPtr<ParserLibWrapper_t>& wrapper = ParserLibWrapper();
    if (mInstanceCount == 0 && !wrapper.get())
        wrapper.reset(new ParserLibWrapper_t);
    // Counted last: if the wrapper's constructor throws, the count stays at zero, and no
    // destructor runs to lower it.
    ++mInstanceCount;
}

glo::AutoPtr<ParserLibWrapper_t>& Lib_t::ParserLibWrapper()
{
    static glo::AutoPtr<ParserLibWrapper_t> sParserLibWrapper;
    return sParserLibWrapper;
}

std::uint32_t Lib_t::InstanceCount()
{
    const win::SmartCriticalSection_t lock(ReferenceCountCriticalSection());
    return mInstanceCount;
}
} // namespace xml
