/*
 * Turns an operation into a message by putting its number on top of its arguments, and pairs the
 * retain sent when an address is popped with a release sent on destruction.
 */
#include "THR/thr_Proxy.h"

namespace thr
{
Proxy_t::~Proxy_t()
{
    if (!mReference.RemotePort().IsOpen())
        return;
    try
    {
        Stack_t stack;
        CallAsync(gcRelease, stack);
    }
    catch (...)
    {
        // The object's thread has ended: nothing is left to release.
    }
}

void Proxy_t::CallAsync(const Function_t& function, Stack_t& stack) const
{
    stack << function;
    mReference.CallAsync(stack);
}

void Proxy_t::CallSync(const Function_t& function, Stack_t& stack) const
{
    stack << function;
    mReference.CallSync(stack);
    // mReference has already taken the object id off the reply, so the function number is now on
    // top with the results beneath it.
    Function_t replied = 0;
    stack >> replied;
    if (replied != function)
        throw Exception_t(__FILE__, __LINE__);
}

void Proxy_t::RequestCancel() const
{
    Stack_t stack;
    CallAsync(gcRequestCancel, stack);
}

void Proxy_t::PushOnStack(Stack_t& stack) const
{
    mReference.Push(stack);
}

void Proxy_t::PopOffStack(Stack_t& stack)
{
    mReference.Pop(stack);
    Stack_t retain;
    CallAsync(gcRetain, retain);
}
} // namespace thr
