#pragma once
// An ordered set of owned pointers, ordered by their pointees.

#include "GLO/glo_AutoPtr.h"
#include "GLO/glo_NonCopyable.h"
#include "GLO/glo_PointerPredicates.h"

#include <set>
#include <utility>

namespace glo
{
template <class T, class Predicate = PointerLessThanPredicate_t<const T*>>
class PointerSet_t : public std::set<T*, Predicate>, private NonCopyable_t
{
    using Base = std::set<T*, Predicate>;

public:
    using iterator = typename Base::iterator;

    PointerSet_t() = default;
    virtual ~PointerSet_t() { clear(); }

    // Takes the pointer out of the holder. When an equal element is present, the new object
    // is deleted and the set is unchanged. Returns the element with that key and whether the
    // insertion took place.
    std::pair<iterator, bool> insert(AutoPtr<T>& item)
    {
        AutoPtr<T> taken(item.Take());
        const std::pair<iterator, bool> result = Base::insert(taken.get());
        if (result.second)
            taken.Take();
        return result;
    }

    // Hands the element to out (deleting out's previous object) and removes it; returns the
    // position after it.
    iterator erase(iterator position, AutoPtr<T>& out)
    {
        out.reset(*position);
        return Base::erase(position);
    }

    void clear()
    {
        for (T* element : *this)
            delete element;
        Base::clear();
    }
};
} // namespace glo
