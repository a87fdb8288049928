/*
 * Passes a function and its arguments to a detached thread on one stack, the function pointer on
 * top.
 */
#include "THR/thr_Thread.h"

#include "GLO/glo_ReportError.h"
#include "THR/thr_LocalPort.h"

#include <thread>

namespace thr
{
namespace
{
using ThreadEntry_t = void (*)(Stack_t&);

void Run(Stack_t stack)
{
    try
    {
        ThreadEntry_t function = nullptr;
        stack >> function;
        function(stack);
    }
    catch (...)
    {
        glo::ReportCaughtException(__FILE__, __LINE__);
    }
    LocalPort_t::ReleaseLocalPort();
}
} // namespace

void StartThread(void (*function)(Stack_t&), Stack_t& arguments)
{
    arguments << function;
    // std::thread copies the stack, so the caller's may die before the new thread reads it.
    std::thread(Run, arguments).detach();
}
} // namespace thr
