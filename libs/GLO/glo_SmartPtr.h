#pragma once
// The shared pointer over objects that count their own references (glo_RefCounter.h).
// One holder is used by one thread at a time. A move hands the reference over and leaves the
// moved-from holder empty.

#include "GLO/glo_Assert.h"

#include <concepts>

namespace glo
{
template <class T> class SmartPtr_t
{
public:
    explicit SmartPtr_t(T* p = nullptr) : mPtr(p) { Init(); }
    SmartPtr_t(const SmartPtr_t& other) : mPtr(other.mPtr) { Init(); }
    SmartPtr_t(SmartPtr_t&& other) noexcept : mPtr(other.mPtr) { other.mPtr = nullptr; }
    // Shares an object of a convertible pointer type (a SmartPtr_t<const T> from a SmartPtr_t<T>).
    template <class U>
    requires std::convertible_to<U*, T*> SmartPtr_t(const SmartPtr_t<U>& other) : mPtr(other.Get())
    {
        Init();
    }
    virtual ~SmartPtr_t()
    {
        if (mPtr != nullptr)
            mPtr->RemoveRef();
    }

    SmartPtr_t& operator=(const SmartPtr_t& other)
    {
        Set(other.mPtr);
        return *this;
    }
    // The old object loses its reference; the other's passes to this holder.
    SmartPtr_t& operator=(SmartPtr_t&& other) noexcept
    {
        if (&other == this)
            return *this;
        T* const old = mPtr;
        mPtr = other.mPtr;
        other.mPtr = nullptr;
        if (old != nullptr)
            old->RemoveRef();
        return *this;
    }

    void Init()
    {
        if (mPtr != nullptr)
            mPtr->AddRef();
    }

    // The old object loses its reference before the new one gains one; setting the pointer
    // already held changes nothing.
    void Set(T* p)
    {
        if (p == mPtr)
            return;
        if (mPtr != nullptr)
            mPtr->RemoveRef();
        mPtr = p;
        Init();
    }

    T* Get() const { return mPtr; }

    // Dereferencing an empty holder halts the program.
    T* operator->() const
    {
        Assert(mPtr != nullptr, __FILE__, __LINE__);
        return mPtr;
    }
    T& operator*() const
    {
        Assert(mPtr != nullptr, __FILE__, __LINE__);
        return *mPtr;
    }

private:
    T* mPtr;
};
} // namespace glo
