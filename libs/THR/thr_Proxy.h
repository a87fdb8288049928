#pragma once
// The calling side of an object on another thread. Each interface family derives one whose
// operations push their arguments and call with the operation's number. A proxy is used on
// the thread that popped it.

#include "THR/thr_RemotePort.h"

namespace thr
{
class Proxy_t
{
public:
    Proxy_t() = default;
    // Releases the object, if this proxy was ever popped; never throws.
    virtual ~Proxy_t();
    Proxy_t(const Proxy_t&) = delete;
    Proxy_t& operator=(const Proxy_t&) = delete;

    // Pushes the number and sends; the caller does not wait.
    void CallAsync(const Function_t& function, Stack_t& stack) const;
    // Pushes the number, sends and waits for the reply; the results are then on the stack.
    // Throws Exception_t when the object is gone or the operation failed.
    void CallSync(const Function_t& function, Stack_t& stack) const;
    void RequestCancel() const;

    void PushOnStack(Stack_t& stack) const;
    // Pops the object's address into this proxy and retains the object.
    void PopOffStack(Stack_t& stack);

private:
    RemoteReference_t mReference;
};
} // namespace thr
