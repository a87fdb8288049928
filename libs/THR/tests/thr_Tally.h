#pragma once
// The model of a worker family: an owner on the main thread (Tally) starts a worker thread
// (TallyWorker) that counts with phased progress, answers a query and can be cancelled.
// Each family: interface, object, proxy, reference; operations from 4 in alphabetical
// order, the owner's registration of its worker last.

#include "THR/thr_CancelRequested.h"
#include "THR/thr_Interface.h"
#include "THR/thr_LocalReference.h"
#include "THR/thr_Object.h"
#include "THR/thr_PhasedProgress.h"
#include "THR/thr_ProgressReporter.h"
#include "THR/thr_Proxy.h"

#include <cstdint>
#include <optional>
#include <string>

namespace thr::test
{
enum class TallyPhase_t
{
    eIdle,
    eCounting
};

// The long operation: counts `items` steps, polling `cancel` before each; a cancel ends it
// with glo::Terminate_t.
std::uint32_t CountTo(std::uint32_t items, PhasedProgress_t<TallyPhase_t>& progress,
                      const CancelRequested_t& cancel);

class TallyWorkerIntf_t;

class TallyIntf_t : public Interface_t
{
public:
    enum Operation_t : Function_t
    {
        eCancelled = 4,
        eCounted,
        eRegisterthrTallyWorker
    };

    virtual void Cancelled() = 0;
    virtual void Counted(const std::uint32_t& sum) = 0;
    // Synchronous: the worker waits until its owner holds it.
    virtual void RegisterthrTallyWorker(glo::SmartPtr_t<TallyWorkerIntf_t>& worker) = 0;
};

class TallyWorkerIntf_t : public Interface_t
{
public:
    enum Operation_t : Function_t
    {
        eCount = 4,
        eGetCounted
    };

    // Answered by the owner's Counted or Cancelled.
    virtual void Count(const std::uint32_t& items,
                       const glo::SmartPtr_t<ProgressReporterIntf_t>& reporter) = 0;
    // Synchronous: what the finished calls of Count have counted.
    virtual std::uint32_t GetCounted() const = 0;
};

// The owner, on the main thread.
class Tally_t : public TallyIntf_t, public Object_t
{
public:
    Tally_t();

    // Starts the worker thread once and waits for its registration.
    void InitWorker();
    glo::SmartPtr_t<TallyWorkerIntf_t>& Worker() { return mWorker; }

    std::optional<std::uint32_t> Sum() const { return mSum; }
    bool WasCancelled() const { return mCancelled; }

    void Cancel() override { RequestCancel(); }
    void Push(Stack_t& stack) const override { PushOnStack(stack); }
    void Pop(Stack_t& stack) override;

    void Cancelled() override { mCancelled = true; }
    void Counted(const std::uint32_t& sum) override { mSum = sum; }
    void RegisterthrTallyWorker(glo::SmartPtr_t<TallyWorkerIntf_t>& worker) override
    {
        mWorker = worker;
    }

private:
    glo::SmartPtr_t<TallyWorkerIntf_t> mWorker;
    std::optional<std::uint32_t> mSum;
    bool mCancelled = false;
};

class TallyProxy_t : public TallyIntf_t, public Proxy_t
{
public:
    void Cancel() override { RequestCancel(); }
    void Push(Stack_t& stack) const override { PushOnStack(stack); }
    void Pop(Stack_t& stack) override { PopOffStack(stack); }

    void Cancelled() override;
    void Counted(const std::uint32_t& sum) override;
    void RegisterthrTallyWorker(glo::SmartPtr_t<TallyWorkerIntf_t>& worker) override;
};

class TallyRef_t : public LocalReference_t
{
public:
    explicit TallyRef_t(Tally_t& tally) : LocalReference_t(tally), mTally(tally) {}

    void Call(const Function_t& function, Stack_t& stack) override;
    std::string Name() const override { return "thr::test::TallyRef_t"; }

private:
    Tally_t& mTally;
};

// The worker, on its own thread, holding a proxy of its owner.
class TallyWorker_t : public TallyWorkerIntf_t, public Object_t
{
public:
    explicit TallyWorker_t(const glo::SmartPtr_t<TallyIntf_t>& owner);

    static void StartThread(const TallyIntf_t& owner);
    static void ThreadEntryPoint(Stack_t& stack);

    void Cancel() override { RequestCancel(); }
    void Push(Stack_t& stack) const override { PushOnStack(stack); }
    void Pop(Stack_t& stack) override;

    void Count(const std::uint32_t& items,
               const glo::SmartPtr_t<ProgressReporterIntf_t>& reporter) override;
    std::uint32_t GetCounted() const override { return mCounted; }

private:
    glo::SmartPtr_t<TallyIntf_t> mOwner;
    std::uint32_t mCounted = 0;
};

class TallyWorkerProxy_t : public TallyWorkerIntf_t, public Proxy_t
{
public:
    void Cancel() override { RequestCancel(); }
    void Push(Stack_t& stack) const override { PushOnStack(stack); }
    void Pop(Stack_t& stack) override { PopOffStack(stack); }

    void Count(const std::uint32_t& items,
               const glo::SmartPtr_t<ProgressReporterIntf_t>& reporter) override;
    std::uint32_t GetCounted() const override;
};

class TallyWorkerRef_t : public LocalReference_t
{
public:
    explicit TallyWorkerRef_t(TallyWorker_t& worker) : LocalReference_t(worker), mWorker(worker) {}

    void Call(const Function_t& function, Stack_t& stack) override;
    std::string Name() const override { return "thr::test::TallyWorkerRef_t"; }

private:
    TallyWorker_t& mWorker;
};
} // namespace thr::test
