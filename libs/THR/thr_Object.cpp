/*
 * Keeps an object alive and cancellable through messages served on its own thread. Retains and
 * releases arrive as calls that change mRetainCount, and a long operation notices a cancel by
 * serving messages through CancelRequested. The counters have no lock, so they rely on being used
 * on the owner thread.
 */
#include "THR/thr_Object.h"

#include "THR/thr_LocalPort.h"
#include "THR/thr_LocalReference.h"
#include "THR/thr_RunLoop.h"

namespace thr
{
Object_t::Object_t() : mFunctor(this) {}

Object_t::~Object_t()
{
    try
    {
        LocalPort_t::RemoveReference(mId);
    }
    catch (...)
    {
    }
}

void Object_t::AddReference(std::unique_ptr<LocalReference_t> reference) const
{
    LocalPort_t::AddReference(std::move(reference));
}

void Object_t::PushOnStack(Stack_t& stack) const
{
    stack << mId;
    LocalPort_t::GetLocalPort().Push(stack);
}

void Object_t::RequestCancel() const
{
    mCancel = true;
    Canceled();
}

void Object_t::Retain() const
{
    ++mRetainCount;
}

void Object_t::Release() const
{
    // Without this test 0 would wrap to 4294967295 and RunLoop would go on.
    if (mRetainCount == 0)
        throw Exception_t(__FILE__, __LINE__);
    --mRetainCount;
}

bool Object_t::CancelRequested() const
{
    // Cleared before the messages are served, so only a cancel among them counts, not an earlier
    // one.
    mCancel = false;
    ProcessMessageWithNoWait();
    return mCancel || mRetainCount == 0;
}

void Object_t::ResetCancel() const
{
    mFunctor.Clear();
}

// Waits before it tests, because the count is still 0 until the first retain is served.
void Object_t::RunLoop() const
{
    // The run loop logs and drops whatever a message throws.
    do
        ProcessMessageWithInfiniteWait();
    while (mRetainCount != 0);
}
} // namespace thr
