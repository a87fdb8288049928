#pragma once
// The progress reporter family: progress of a worker's operation sent, call by call, to a
// reporter object on the thread that watches it. Operations from 4 in alphabetical order.

#include "THR/thr_Interface.h"
#include "THR/thr_LocalReference.h"
#include "THR/thr_Object.h"
#include "THR/thr_Proxy.h"

#include <cstdint>
#include <string>

namespace thr
{
class ProgressReporterIntf_t : public Interface_t
{
public:
    enum Operation_t : Function_t
    {
        eCompleted = 4,
        eFailure,
        eGetCompleted,
        eGetTotal,
        eIncrement,
        ePhase,
        eSuccess,
        eTotal
    };

    virtual void Increment(const std::uint32_t& step) = 0;
    // Phases travel as one byte.
    virtual void Phase(const std::uint8_t& phase, const std::uint32_t& total) = 0;
    virtual void Total(const std::uint32_t& total) = 0;
    virtual std::uint32_t GetTotal() const = 0;
    virtual void Completed(const std::uint32_t& completed) = 0;
    virtual std::uint32_t GetCompleted() const = 0;
    virtual void Success() = 0;
    virtual void Failure() = 0;
};

// The object; its reports do nothing until a subclass gives them a meaning.
class ProgressReporter_t : public ProgressReporterIntf_t, public Object_t
{
public:
    ProgressReporter_t();

    void Cancel() override { RequestCancel(); }
    void Push(Stack_t& stack) const override { PushOnStack(stack); }
    // An object is never popped into.
    void Pop(Stack_t& stack) override;

    void Increment(const std::uint32_t&) override {}
    void Phase(const std::uint8_t&, const std::uint32_t&) override {}
    void Total(const std::uint32_t&) override {}
    void Completed(const std::uint32_t&) override {}
    void Success() override {}
    void Failure() override {}
};

class ProgressReporterProxy_t : public ProgressReporterIntf_t, public Proxy_t
{
public:
    void Cancel() override { RequestCancel(); }
    void Push(Stack_t& stack) const override { PushOnStack(stack); }
    void Pop(Stack_t& stack) override { PopOffStack(stack); }

    void Increment(const std::uint32_t& step) override;
    void Phase(const std::uint8_t& phase, const std::uint32_t& total) override;
    void Total(const std::uint32_t& total) override;
    // Ask the reporter's thread and wait for the answer.
    std::uint32_t GetTotal() const override;
    void Completed(const std::uint32_t& completed) override;
    std::uint32_t GetCompleted() const override;
    void Success() override;
    void Failure() override;

private:
    void Send(Operation_t function, Stack_t& stack) const { CallAsync(function, stack); }
    std::uint32_t Query(Operation_t function) const;
};

class ProgressReporterRef_t : public LocalReference_t
{
public:
    explicit ProgressReporterRef_t(ProgressReporter_t& reporter)
        : LocalReference_t(reporter), mReporter(reporter)
    {
    }

    void Call(const Function_t& function, Stack_t& stack) override;
    std::string Name() const override { return "thr::ProgressReporterRef_t"; }

private:
    ProgressReporter_t& mReporter;
};

// Ignores every report and cancel; both queries answer 0.
class DummyProgressReporter_t : public ProgressReporter_t
{
public:
    void Cancel() override {}
    std::uint32_t GetTotal() const override { return 0; }
    std::uint32_t GetCompleted() const override { return 0; }
};
} // namespace thr
