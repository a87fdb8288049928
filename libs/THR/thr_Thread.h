#pragma once
// Threads of the framework.

#include "THR/thr_Stack.h"

namespace thr
{
// Starts a detached thread that runs the function with the arguments. Whatever the function
// throws is logged; then the thread's local port is released and the thread ends.
void StartThread(void (*function)(Stack_t&), Stack_t& arguments);
} // namespace thr
