#pragma once
// A thread-owned object: created, called and destroyed on its owner thread, reached from
// other threads through proxies, and kept alive across threads by the proxies' retains.

#include "THR/thr_CancelRequested.h"
#include "THR/thr_ObjectId.h"

#include <cstdint>
#include <memory>

namespace thr
{
class LocalReference_t;

class Object_t
{
public:
    Object_t();
    // Unregisters the object's reference from the thread's local port.
    virtual ~Object_t();
    Object_t(const Object_t&) = delete;
    Object_t& operator=(const Object_t&) = delete;

    // Called after each cancel request.
    virtual void Canceled() const {}

    const ObjectId_t& Id() const { return mId; }
    // The cancellation test of this object's long operations.
    const CancelRequestedFunctor_t& Functor() const { return mFunctor; }
    // The number of proxies on other threads that hold the object.
    std::uint32_t RetainCount() const { return mRetainCount; }

    // Hands the reference to the calling thread's local port.
    void AddReference(std::unique_ptr<LocalReference_t> reference) const;
    // The id, then the calling thread's port name: how an object passes itself to another thread.
    void PushOnStack(Stack_t& stack) const;

    void RequestCancel() const;
    void Retain() const;
    // Releasing more often than retained throws Exception_t.
    void Release() const;
    // Serves the thread's pending messages once; true when a cancel came in meanwhile or no
    // proxy holds the object any more.
    bool CancelRequested() const;
    void ResetCancel() const;
    // Serves the thread's messages until no proxy holds the object.
    void RunLoop() const;

private:
    mutable CancelRequestedFunctor_t mFunctor;
    ObjectId_t mId;
    mutable bool mCancel = false;
    mutable std::uint32_t mRetainCount = 0;
};
} // namespace thr
