#include "THR/thr_Thread.h"

#include "THR/thr_LocalPort.h"

#include <cstdio>
#include <thread>

namespace thr
{
namespace
{
using Entry_t = void (*)(Stack_t&);

void Run(Stack_t stack)
{
    try
    {
        Entry_t function = nullptr;
        stack >> function;
        function(stack);
    }
    catch (const glo::Exception_t& e)
    {
        std::fprintf(stderr, "Exception thrown at %s, %d; caught at %s, %d\n", e.File().c_str(),
                     static_cast<int>(e.Line()), __FILE__, __LINE__);
    }
    catch (...)
    {
        std::fprintf(stderr, "Unknown exception caught at %s, %d\n", __FILE__, __LINE__);
    }
    LocalPort_t::ReleaseLocalPort();
}
} // namespace

void StartThread(void (*function)(Stack_t&), Stack_t& arguments)
{
    arguments << function;
    std::thread(Run, arguments).detach();
}
} // namespace thr
