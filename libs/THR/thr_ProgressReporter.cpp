/*
 * Turns progress calls into stacks on the proxy's side and back into calls on the reporter's side.
 * A proxy method pushes its arguments and sends them with an operation number;
 * ProgressReporterRef_t::Call pops them by that number and calls the reporter. The two sides must
 * agree on number, types and order, with pops in the reverse order of the pushes.
 */
#include "THR/thr_ProgressReporter.h"

#include "GLO/glo_Assert.h"

#include <memory>

namespace thr
{
ProgressReporter_t::ProgressReporter_t()
{
    // Registers with the port of the constructing thread, so the reporter has to be made on the
    // thread that will serve its calls.
    AddReference(std::make_unique<ProgressReporterRef_t>(*this));
}

void ProgressReporter_t::Pop(Stack_t&)
{
    glo::Assert_t(__FILE__, __LINE__);
}

void ProgressReporterProxy_t::Increment(const std::uint32_t& step)
{
    Stack_t stack;
    stack << step;
    Send(eIncrement, stack);
}

void ProgressReporterProxy_t::Phase(const std::uint8_t& phase, const std::uint32_t& total)
{
    Stack_t stack;
    stack << phase << total;
    Send(ePhase, stack);
}

void ProgressReporterProxy_t::Total(const std::uint32_t& total)
{
    Stack_t stack;
    stack << total;
    Send(eTotal, stack);
}

void ProgressReporterProxy_t::Completed(const std::uint32_t& completed)
{
    Stack_t stack;
    stack << completed;
    Send(eCompleted, stack);
}

void ProgressReporterProxy_t::Success()
{
    Stack_t stack;
    Send(eSuccess, stack);
}

void ProgressReporterProxy_t::Failure()
{
    Stack_t stack;
    Send(eFailure, stack);
}

std::uint32_t ProgressReporterProxy_t::GetTotal() const
{
    return Query(eGetTotal);
}

std::uint32_t ProgressReporterProxy_t::GetCompleted() const
{
    return Query(eGetCompleted);
}

// Shared by the getters: the stack goes out without arguments and has to come back with a single
// 32-bit count, or the assertion fails.
std::uint32_t ProgressReporterProxy_t::Query(Operation_t function) const
{
    Stack_t stack;
    CallSync(function, stack);
    std::uint32_t result = 0;
    stack >> result;
    glo::Assert(stack.Empty(), __FILE__, __LINE__);
    return result;
}

// RequireEmpty stands before the reporter is called in each operation, so a message with leftover
// arguments changes nothing.
void ProgressReporterRef_t::Call(const Function_t& function, Stack_t& stack)
{
    std::uint32_t count = 0;
    switch (function)
    {
    case ProgressReporterIntf_t::eCompleted:
        stack >> count;
        RequireEmpty(stack, __FILE__, __LINE__);
        mReporter.Completed(count);
        break;
    case ProgressReporterIntf_t::eFailure:
        RequireEmpty(stack, __FILE__, __LINE__);
        mReporter.Failure();
        break;
    case ProgressReporterIntf_t::eGetCompleted:
        RequireEmpty(stack, __FILE__, __LINE__);
        // Pushed after the check, so the result is the only thing on the stack when Call returns.
        stack << mReporter.GetCompleted();
        break;
    case ProgressReporterIntf_t::eGetTotal:
        RequireEmpty(stack, __FILE__, __LINE__);
        stack << mReporter.GetTotal();
        break;
    case ProgressReporterIntf_t::eIncrement:
        stack >> count;
        RequireEmpty(stack, __FILE__, __LINE__);
        mReporter.Increment(count);
        break;
    case ProgressReporterIntf_t::ePhase:
    {
        std::uint8_t phase = 0;
        // Phase(2, 50) was pushed as 2, then 50, so 50 comes off first into count and 2 into
        // phase.
        stack >> count >> phase;
        RequireEmpty(stack, __FILE__, __LINE__);
        mReporter.Phase(phase, count);
        break;
    }
    case ProgressReporterIntf_t::eSuccess:
        RequireEmpty(stack, __FILE__, __LINE__);
        mReporter.Success();
        break;
    case ProgressReporterIntf_t::eTotal:
        stack >> count;
        RequireEmpty(stack, __FILE__, __LINE__);
        mReporter.Total(count);
        break;
    default:
        // Numbers 0 to 2 do not get here from a message, as Dispatch has handled them.
        throw Exception_t(__FILE__, __LINE__);
    }
}
} // namespace thr
