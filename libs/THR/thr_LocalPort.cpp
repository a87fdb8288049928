/*
 * Receives the calls that other threads send to this thread's objects and answers the synchronous
 * ones. ProcessMessage picks InvokeAsync or InvokeSync, which pop the object id, look up its
 * reference and let it run the call. A call may serve the run loop or destroy its own object, so
 * mDepth counts nested messages and deletions wait until the outermost one ends.
 */
#include "THR/thr_LocalPort.h"

#include <utility>

namespace thr
{
namespace
{
thread_local LocalPort_t* gLocalPort = nullptr;
} // namespace

// Messages reach this handler only from the thread's own run loop, so none can arrive while the
// constructor is still running.
LocalPort_t::LocalPort_t() : mPort(this) {}

LocalPort_t::~LocalPort_t() = default;

LocalPort_t& LocalPort_t::GetLocalPort()
{
    if (gLocalPort == nullptr)
        gLocalPort = new LocalPort_t;
    return *gLocalPort;
}

void LocalPort_t::ReleaseLocalPort()
{
    // Cleared first, so an object registered from here on gets a new port with a new name, even
    // while the old one still finishes its message.
    LocalPort_t* port = std::exchange(gLocalPort, nullptr);
    if (port == nullptr)
        return;
    if (port->mDepth > 0)
        port->mReleased = true;
    else
        delete port;
}

void LocalPort_t::AddReference(std::unique_ptr<LocalReference_t> reference)
{
    LocalPort_t& port = GetLocalPort();
    const ObjectId_t id = reference->ObjectId();
    port.mReferences[id] = std::move(reference);
}

void LocalPort_t::RemoveReference(const ObjectId_t& id)
{
    if (gLocalPort == nullptr)
        return;
    LocalPort_t& port = *gLocalPort;
    const auto found = port.mReferences.find(id);
    if (found == port.mReferences.end())
        return;
    // The reference may be the one whose call is running, so it is kept in mRetired instead of
    // being destroyed under that call.
    if (port.mDepth > 0)
        port.mRetired.push_back(std::move(found->second));
    port.mReferences.erase(found);
    if (port.mReferences.empty())
        ReleaseLocalPort();
}

LocalReference_t* LocalPort_t::GetReference(Stack_t& stack) const
{
    const ObjectId_t id(stack);
    const auto found = mReferences.find(id);
    return found == mReferences.end() ? nullptr : found->second.get();
}

void LocalPort_t::Push(Stack_t& stack) const
{
    stack << mPort.Name();
}

void LocalPort_t::ProcessMessage(Stack_t& stack, std::uint32_t id, const std::wstring& sender)
{
    struct Depth_t
    {
        LocalPort_t& port;
        explicit Depth_t(LocalPort_t& p) : port(p) { ++port.mDepth; }
        ~Depth_t()
        {
            if (--port.mDepth > 0)
                return;
            port.mRetired.clear();
            if (port.mReleased)
                delete &port;
        }
    } depth(*this);

    switch (id)
    {
    case gcAsyncCall:
        InvokeAsync(stack);
        break;
    case gcSyncCall:
        InvokeSync(stack, sender);
        break;
    default:
        throw Exception_t(__FILE__, __LINE__);
    }
}

void LocalPort_t::InvokeAsync(Stack_t& stack) const
{
    if (LocalReference_t* reference = GetReference(stack))
        reference->CallAsync(stack);
}

void LocalPort_t::InvokeSync(Stack_t& stack, const std::wstring& replyName) const
{
    LocalReference_t* reference = GetReference(stack);
    if (reference == nullptr)
    {
        stack.Clear();
        mPort.SendStack(gcNotRegistered, stack, replyName);
        return;
    }
    // Copied now, because the id belongs to the object, which may be gone when the call returns.
    const ObjectId_t id = reference->ObjectId();
    try
    {
        reference->CallSync(stack);
    }
    catch (const glo::Exception_t& e)
    {
        Stack_t failure;
        failure << e.Reason();
        mPort.SendStack(gcFailed, failure, replyName);
        throw;
    }
    catch (...)
    {
        Stack_t failure;
        failure << std::wstring();
        mPort.SendStack(gcFailed, failure, replyName);
        throw;
    }
    // The reply reads from the top down: port name, object id, function number, results.
    stack << id;
    mPort.SendStack(gcReply, stack, replyName);
}
} // namespace thr
