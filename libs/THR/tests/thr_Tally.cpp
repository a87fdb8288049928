/*
 * Runs a counting worker on its own thread and carries calls between it and its owner. A proxy
 * packs the arguments on a Stack_t and sends them with an operation number; the matching reference
 * unpacks them in Call and invokes the real object. The owner starts the thread with its own
 * address on the stack, and the worker answers by registering itself through a proxy of that
 * owner. Pushes in a proxy and pops in the reference's Call must stay mirror images of each other.
 */
#include "thr_Tally.h"

#include "GLO/glo_Assert.h"
#include "THR/thr_ProgressReporterAdapter.h"
#include "THR/thr_RunLoop.h"
#include "THR/thr_Thread.h"

#include <memory>

namespace thr::test
{
// Returns just when all items are done; a cancel leaves by exception, with the progress made so
// far already reported. With zero items the cancel test is never polled.
std::uint32_t CountTo(std::uint32_t items, PhasedProgress_t<TallyPhase_t>& progress,
                      const CancelRequested_t& cancel)
{
    progress.Phase(TallyPhase_t::eCounting, items);
    for (std::uint32_t i = 0; i < items; ++i)
    {
        if (cancel())
            throw glo::Terminate_t(__FILE__, __LINE__);
        progress.Increment(1);
    }
    return items;
}

Tally_t::Tally_t()
{
    // The reference holds a plain C++ reference to this object and is the target for calls
    // arriving from proxies.
    AddReference(std::make_unique<TallyRef_t>(*this));
}

void Tally_t::InitWorker()
{
    // A second call keeps the registered worker instead of starting another thread.
    if (mWorker.Get() != nullptr)
        return;
    TallyWorker_t::StartThread(*this);
    // Other calls are served meanwhile, the registration among them.
    while (mWorker.Get() == nullptr)
        ProcessMessageWithInfiniteWait();
}

void Tally_t::Pop(Stack_t&)
{
    glo::Assert_t(__FILE__, __LINE__);
}

void TallyProxy_t::Cancelled()
{
    Stack_t stack;
    CallAsync(eCancelled, stack);
}

void TallyProxy_t::Counted(const std::uint32_t& sum)
{
    Stack_t stack;
    stack << sum;
    CallAsync(eCounted, stack);
}

// The synchronous call returns once the owner has handled it, which requires the owner's thread to
// be serving messages, as InitWorker does.
void TallyProxy_t::RegisterthrTallyWorker(glo::SmartPtr_t<TallyWorkerIntf_t>& worker)
{
    Stack_t stack;
    stack << worker;
    CallSync(eRegisterthrTallyWorker, stack);
}

void TallyRef_t::Call(const Function_t& function, Stack_t& stack)
{
    switch (function)
    {
    case TallyIntf_t::eCancelled:
        RequireEmpty(stack, __FILE__, __LINE__);
        mTally.Cancelled();
        break;
    case TallyIntf_t::eCounted:
    {
        std::uint32_t sum = 0;
        stack >> sum;
        RequireEmpty(stack, __FILE__, __LINE__);
        mTally.Counted(sum);
        break;
    }
    case TallyIntf_t::eRegisterthrTallyWorker:
    {
        // The pop fills an existing object, so an empty proxy has to be in place first.
        glo::SmartPtr_t<TallyWorkerIntf_t> worker(new TallyWorkerProxy_t);
        stack >> worker;
        RequireEmpty(stack, __FILE__, __LINE__);
        mTally.RegisterthrTallyWorker(worker);
        break;
    }
    default:
        throw Exception_t(__FILE__, __LINE__);
    }
}

TallyWorker_t::TallyWorker_t(const glo::SmartPtr_t<TallyIntf_t>& owner) : mOwner(owner)
{
    AddReference(std::make_unique<TallyWorkerRef_t>(*this));
}

void TallyWorker_t::StartThread(const TallyIntf_t& owner)
{
    Stack_t stack;
    stack << owner;
    thr::StartThread(&ThreadEntryPoint, stack);
}

void TallyWorker_t::ThreadEntryPoint(Stack_t& stack)
{
    // The thread gets its own proxy, filled from the address that StartThread pushed, and never
    // touches the owner directly.
    glo::SmartPtr_t<TallyIntf_t> owner(new TallyProxy_t);
    stack >> *owner;
    glo::SmartPtr_t<TallyWorker_t> worker(new TallyWorker_t(owner));
    glo::SmartPtr_t<TallyWorkerIntf_t> registered(worker);
    owner->RegisterthrTallyWorker(registered);
    // Until the owner lets go of its last proxy; the worker goes first, then the owner's proxy.
    worker->RunLoop();
}

void TallyWorker_t::Pop(Stack_t&)
{
    glo::Assert_t(__FILE__, __LINE__);
}

void TallyWorker_t::Count(const std::uint32_t& items,
                          const glo::SmartPtr_t<ProgressReporterIntf_t>& reporter)
{
    ProgressReporterAdapterProxy_t<TallyPhase_t> progress(reporter);
    try
    {
        // When CountTo throws, the addition does not happen, so a cancelled call adds nothing to
        // the total.
        mCounted += CountTo(items, progress, Functor());
    }
    catch (const glo::Terminate_t&)
    {
        mOwner->Cancelled();
        return;
    }
    // Sends the running total, not this call's share: Count(20) followed by Count(3) reports 20,
    // then 23.
    mOwner->Counted(mCounted);
}

void TallyWorkerProxy_t::Count(const std::uint32_t& items,
                               const glo::SmartPtr_t<ProgressReporterIntf_t>& reporter)
{
    Stack_t stack;
    stack << items << reporter;
    CallAsync(eCount, stack);
}

std::uint32_t TallyWorkerProxy_t::GetCounted() const
{
    Stack_t stack;
    CallSync(eGetCounted, stack);
    std::uint32_t counted = 0;
    stack >> counted;
    return counted;
}

void TallyWorkerRef_t::Call(const Function_t& function, Stack_t& stack)
{
    switch (function)
    {
    case TallyWorkerIntf_t::eCount:
    {
        glo::SmartPtr_t<ProgressReporterIntf_t> reporter(new ProgressReporterProxy_t);
        std::uint32_t items = 0;
        // Reverse of the push order in TallyWorkerProxy_t::Count.
        stack >> reporter >> items;
        RequireEmpty(stack, __FILE__, __LINE__);
        mWorker.Count(items, reporter);
        break;
    }
    case TallyWorkerIntf_t::eGetCounted:
        RequireEmpty(stack, __FILE__, __LINE__);
        // The result travels back on the stack that brought the call; GetCounted in the proxy pops
        // it there.
        stack << mWorker.GetCounted();
        break;
    default:
        throw Exception_t(__FILE__, __LINE__);
    }
}
} // namespace thr::test
