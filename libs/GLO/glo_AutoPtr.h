#pragma once
// The single-owner pointer. Ownership leaves it only by reset, by handing it to an owning
// holder (a container, a document holder: Take leaves it empty) or by its destruction.
// Delete_t frees the object (delete, unless the object's library frees its own).

#include "GLO/glo_Assert.h"

#include <memory>
#include <utility>

namespace glo
{
template <class T, class Delete_t = std::default_delete<T>> class AutoPtr
{
public:
    explicit AutoPtr(T* p = nullptr) : mPtr(p) {}
    AutoPtr(AutoPtr&& other) noexcept : mPtr(std::exchange(other.mPtr, nullptr)) {}
    AutoPtr(const AutoPtr&) = delete;
    AutoPtr& operator=(const AutoPtr&) = delete;
    ~AutoPtr() { Free(mPtr); }

    // Frees the held object unless it is p itself.
    void reset(T* p = nullptr)
    {
        if (p != mPtr)
            Free(mPtr);
        mPtr = p;
    }

    // For owning holders only: the object, which the caller now owns; this is left empty.
    T* Take() { return std::exchange(mPtr, nullptr); }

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
    static void Free(T* p)
    {
        if (p != nullptr)
            Delete_t()(p);
    }

    T* mPtr;
};
} // namespace glo
