/*
 * Runs one call on one object. The function number is popped first; Dispatch handles the
 * framework's 0 to 2 itself and hands the rest to the derived Call. CallAsync and CallSync differ
 * in how a failure is noted and in whether the number is pushed back.
 */
#include "THR/thr_LocalReference.h"

#include "GLO/glo_Blackbox.h"
#include "THR/thr_Object.h"
#include "WIN/win_Thread.h"

#include <exception>

namespace thr
{
const ObjectId_t& LocalReference_t::ObjectId() const
{
    return mObject.Id();
}

void LocalReference_t::CallAsync(Stack_t& stack)
{
    mObject.ResetCancel();
    Function_t function = 0;
    stack >> function;
    if (win::IsMainThread())
        glo::Blackbox().Snapshot("Calling function " + std::to_string(function) + " on object " +
                                 Name() + "\n");
    Dispatch(function, stack, true);
}

void LocalReference_t::CallSync(Stack_t& stack)
{
    mObject.ResetCancel();
    Function_t function = 0;
    stack >> function;
    Dispatch(function, stack, false);
    // Reached only when the call did not throw; the number ends up above any result.
    stack << function;
}

void LocalReference_t::RequireEmpty(const Stack_t& stack, const char* file, std::uint16_t line)
{
    if (!stack.Empty())
        throw Exception_t(file, line);
}

void LocalReference_t::Dispatch(Function_t function, Stack_t& stack, bool noteFailure)
{
    try
    {
        switch (function)
        {
        case gcRequestCancel:
            mObject.RequestCancel();
            break;
        case gcRelease:
            mObject.Release();
            break;
        case gcRetain:
            mObject.Retain();
            break;
        default:
            Call(function, stack);
            break;
        }
    }
    catch (const glo::Exception_t& e)
    {
        // An asynchronous caller gets no reply, so its failure is noted here; a synchronous one is
        // sent the reason by InvokeSync.
        if (noteFailure)
            glo::Blackbox().Add("Error generated at: " + e.File() + " : " +
                                std::to_string(e.Line()) + " while processing THR function.\n");
        throw;
    }
    catch (const std::exception& e)
    {
        // As a glo::Exception_t it reaches the handler in InvokeSync that sends a reason, not the
        // one for unknown exceptions.
        throw glo::Exception_t(__FILE__, __LINE__, std::string(e.what()), std::string(), false);
    }
}
} // namespace thr
