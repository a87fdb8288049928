/*
 * Sends calls to another thread's port by name and, for a synchronous call, serves the caller's
 * run loop until ProcessMessage has stored the outcome in this object. A reply replaces the
 * caller's stack, while a vanished object or a failed operation becomes an exception thrown from
 * InvokeSync. RemoteReference_t puts the object id on top of a call and expects it on top of the
 * reply.
 */
#include "THR/thr_RemotePort.h"

#include "THR/thr_LocalPort.h"
#include "THR/thr_RunLoop.h"

#include <utility>

namespace thr
{
void RemotePort_t::InvokeAsync(Stack_t& stack) const
{
    SendMessage(stack, gcAsyncCall);
}

void RemotePort_t::InvokeSync(Stack_t& stack) const
{
    SendMessage(stack, gcSyncCall);
    stack.Clear();
    Stack_t* const outer = std::exchange(mPending, &stack);
    mReplyId = 0;
    // The run loop keeps what a served message throws to itself.
    while (mReplyId == 0)
        ProcessMessageWithInfiniteWait();
    mPending = outer;
    const std::uint32_t replyId = std::exchange(mReplyId, 0);
    if (replyId == gcNotRegistered)
        throw Exception_t(__FILE__, __LINE__, L"The called object no longer exists.");
    if (replyId == gcFailed)
        throw Exception_t(__FILE__, __LINE__, std::exchange(mFailure, std::wstring()));
}

void RemotePort_t::SendMessage(Stack_t& stack, std::uint32_t id) const
{
    if (!mReplyPort || mName.empty())
        throw Exception_t(__FILE__, __LINE__);
    mReplyPort->SendStack(id, stack, mName);
}

void RemotePort_t::Push(Stack_t& stack) const
{
    stack << mName;
}

void RemotePort_t::Pop(Stack_t& stack)
{
    stack >> mName;
    mReplyPort = std::make_unique<MessagePort_t>(this);
}

void RemotePort_t::ProcessMessage(Stack_t& stack, std::uint32_t id, const std::wstring&)
{
    if (mPending == nullptr)
        throw Exception_t(__FILE__, __LINE__);
    switch (id)
    {
    case gcReply:
        *mPending = std::move(stack);
        break;
    case gcNotRegistered:
        break;
    case gcFailed:
        // The text is only kept here: an exception thrown in this handler would end in the run
        // loop, so InvokeSync throws it to the caller instead.
        stack >> mFailure;
        break;
    default:
        throw Exception_t(__FILE__, __LINE__);
    }
    // Set last, since a nonzero id ends the wait in InvokeSync.
    mReplyId = id;
}

void RemoteReference_t::CallAsync(Stack_t& stack) const
{
    stack << mId;
    mPort.InvokeAsync(stack);
}

void RemoteReference_t::CallSync(Stack_t& stack) const
{
    stack << mId;
    mPort.InvokeSync(stack);
    // Popping the id leaves the function number on top for Proxy_t::CallSync to check.
    const ObjectId_t replied(stack);
    if (!(replied == mId))
        throw Exception_t(__FILE__, __LINE__);
}

void RemoteReference_t::Push(Stack_t& stack) const
{
    stack << mId;
    mPort.Push(stack);
}

void RemoteReference_t::Pop(Stack_t& stack)
{
    mPort.Pop(stack);
    stack >> mId;
}
} // namespace thr
