#pragma once
// A vector of owned pointers; reading it is that of the vector of pointers.

#include "GLO/glo_AutoPtr.h"
#include "GLO/glo_NonCopyable.h"

#include <concepts>
#include <vector>

namespace glo
{
// Elements may be null; they are skipped when deleting.
template <class T> class PointerVector_t : public std::vector<T*>, private NonCopyable_t
{
    using Base = std::vector<T*>;

public:
    PointerVector_t() = default;
    virtual ~PointerVector_t() { clear(); }

    // Takes the pointer out of the holder.
    void push_back(AutoPtr<T> item)
    {
        Base::push_back(item.get());
        item.Take();
    }

    // Appends a heap copy of a value of T or of a type derived from it.
    template <class U>
    requires std::derived_from<U, T>
    void push_back(const U& item) { push_back(AutoPtr<T>(new U(item))); }

    // Deletes the elements from first to last.
    void clear()
    {
        for (T* element : *this)
            delete element;
        Base::clear();
    }

    // Appends every element, in order, to target and leaves this vector empty.
    void move(PointerVector_t& target)
    {
        target.reserve(target.size() + this->size());
        target.Base::insert(target.end(), this->begin(), this->end());
        Base::clear();
    }
};
} // namespace glo
