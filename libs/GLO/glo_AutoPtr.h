#pragma once
// The single-owner pointer. Ownership leaves it only by reset, by moving it into an owning
// container (which leaves it empty) or by its destruction.

#include "GLO/glo_Assert.h"

#include <utility>

namespace glo
{
template <class T, class Predicate> class PointerSet_t;
template <class T> class PointerVector_t;

template <class T> class AutoPtr
{
public:
    explicit AutoPtr(T* p = nullptr) : mPtr(p) {}
    AutoPtr(AutoPtr&& other) noexcept : mPtr(std::exchange(other.mPtr, nullptr)) {}
    AutoPtr(const AutoPtr&) = delete;
    AutoPtr& operator=(const AutoPtr&) = delete;
    ~AutoPtr() { delete mPtr; }

    // Deletes the held object unless it is p itself.
    void reset(T* p = nullptr)
    {
        if (p != mPtr)
            delete mPtr;
        mPtr = p;
    }

    T* get() const { return mPtr; }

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
    template <class U> friend class PointerVector_t;
    template <class U, class Predicate> friend class PointerSet_t;

    T* Take() { return std::exchange(mPtr, nullptr); }

    T* mPtr;
};
} // namespace glo
