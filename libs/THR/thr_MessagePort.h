#pragma once
// Named message ports between the threads of the process. A local port is served by the
// run loop of the thread that made it; a send copies one stack into one message for the
// port of a given name, one way.

#include "THR/thr_Stack.h"

#include <cstdint>
#include <memory>
#include <string>

namespace thr
{
class MessageHandlerIntf_t
{
public:
    virtual ~MessageHandlerIntf_t() = default;
    // Runs on the port's thread with the message's stack (the sender's port name already
    // popped), the message id and that name.
    virtual void ProcessMessage(Stack_t& stack, std::uint32_t id, const std::wstring& sender) = 0;
};

class MessagePort_t
{
public:
    // A local port on the calling thread, under a name of its own. Without a handler its
    // messages are logged and dropped.
    explicit MessagePort_t(MessageHandlerIntf_t* handler);
    // A sending port to the local port of that name; throws Exception_t when there is no
    // such port or its thread has ended.
    explicit MessagePort_t(const std::wstring& name);
    // A local port stops taking messages; those still queued for it are dropped.
    ~MessagePort_t();
    MessagePort_t(const MessagePort_t&) = delete;
    MessagePort_t& operator=(const MessagePort_t&) = delete;

    const std::wstring& Name() const { return mName; }

    // Pushes this port's name (the reply address) and sends the stack as a message with
    // the given id. When the destination's queue stays full for 0.1 s, the calling thread
    // serves its own run loop for 0.1 s and sends again, for as long as it takes. Throws
    // Exception_t when the destination is gone.
    void SendStack(std::uint32_t id, Stack_t& stack, const std::wstring& name) const;

    struct Entry_t;

private:
    std::shared_ptr<Entry_t> mEntry;
    std::wstring mName;
    bool mLocal;
};
} // namespace thr
