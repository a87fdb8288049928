#pragma once
// An ordered set of pointers it does not own: erasing and destruction delete nothing.

#include "GLO/glo_PointerPredicates.h"

#include <set>

namespace glo
{
template <class T, class Predicate = PointerLessThanPredicate_t<const T*>>
class ReferenceSet_t : public std::set<T*, Predicate>
{
public:
    virtual ~ReferenceSet_t() = default;
};
} // namespace glo
