#pragma once
// The sending end towards another thread's local port, with a reply port of its own on the
// thread that popped it, and the address of one object behind such a port.

#include "THR/thr_MessagePort.h"
#include "THR/thr_ObjectId.h"

#include <memory>
#include <string>

namespace thr
{
class RemotePort_t : public MessageHandlerIntf_t
{
public:
    RemotePort_t() = default;
    RemotePort_t(const RemotePort_t&) = delete;
    RemotePort_t& operator=(const RemotePort_t&) = delete;

    // True once popped: only then can it send.
    bool IsOpen() const { return mReplyPort != nullptr; }

    void InvokeAsync(Stack_t& stack) const;
    // Sends the call and serves the calling thread's run loop until the reply has come; the
    // stack then holds the reply. A call for an object that no longer exists, or whose
    // operation failed, throws Exception_t.
    void InvokeSync(Stack_t& stack) const;
    // Throws Exception_t when never popped or without a name.
    void SendMessage(Stack_t& stack, std::uint32_t id) const;

    void Push(Stack_t& stack) const;
    // Pops the name and makes the reply port on the calling thread.
    void Pop(Stack_t& stack);

    void ProcessMessage(Stack_t& stack, std::uint32_t id, const std::wstring& sender) override;

private:
    std::wstring mName;
    std::unique_ptr<MessagePort_t> mReplyPort;
    mutable Stack_t* mPending = nullptr;
    mutable std::uint32_t mReplyId = 0;
    mutable std::wstring mFailure;
};

class RemoteReference_t
{
public:
    const ObjectId_t& ObjectId() const { return mId; }
    const RemotePort_t& RemotePort() const { return mPort; }

    // Pushes the id, then sends.
    void CallAsync(Stack_t& stack) const;
    // Pushes the id, sends, waits for the reply and checks that it names this object.
    void CallSync(Stack_t& stack) const;

    // The id, then the port name; popped the other way round.
    void Push(Stack_t& stack) const;
    void Pop(Stack_t& stack);

private:
    ObjectId_t mId;
    RemotePort_t mPort;
};
} // namespace thr
