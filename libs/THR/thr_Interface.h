#pragma once
// The base of every interface callable across threads, and the stack form of shared
// pointers to such interfaces.

#include "GLO/glo_RefCounter.h"
#include "GLO/glo_SmartPtr.h"
#include "THR/thr_Stack.h"

#include <concepts>
#include <cstdint>

namespace thr
{
class Interface_t : public glo::ThreadSafeRefCounter_t
{
public:
    // Asks the object to stop its current operation.
    virtual void Cancel() = 0;
    // An object pushes its own address; a proxy pushes the address it holds.
    virtual void Push(Stack_t& stack) const = 0;
    // Only a proxy can be popped into.
    virtual void Pop(Stack_t& stack) = 0;
};

inline Stack_t& operator<<(Stack_t& stack, const Interface_t& value)
{
    value.Push(stack);
    return stack;
}

inline Stack_t& operator>>(Stack_t& stack, Interface_t& value)
{
    value.Pop(stack);
    return stack;
}
} // namespace thr

namespace glo
{
// The interface when not null, then a 1-byte flag: 1 when not null.
template <class I>
requires std::derived_from<I, thr::Interface_t> thr::Stack_t&
operator<<(thr::Stack_t& stack, const SmartPtr_t<I>& pointer)
{
    if (pointer.Get() != nullptr)
        stack << static_cast<const thr::Interface_t&>(*pointer);
    return stack << static_cast<std::uint8_t>(pointer.Get() != nullptr ? 1 : 0);
}

// With the flag 1 the interface is popped into the proxy the pointer already holds (the
// receiver prepares a fresh one); with 0 the pointer lets go of its object.
template <class I>
requires std::derived_from<I, thr::Interface_t> thr::Stack_t& operator>>(thr::Stack_t& stack,
                                                                         SmartPtr_t<I>& pointer)
{
    std::uint8_t present = 0;
    stack >> present;
    if (present == 1)
        stack >> static_cast<thr::Interface_t&>(*pointer);
    else
        pointer.Set(nullptr);
    return stack;
}
} // namespace glo
