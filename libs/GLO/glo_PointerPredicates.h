#pragma once
// Orders pointers by their pointees.

#include "GLO/glo_Assert.h"

namespace glo
{
// P is a pointer type, possibly to const. A null pointer halts the program.
template <class P> struct PointerLessThanPredicate_t
{
    bool operator()(P a, P b) const
    {
        Assert(a != nullptr && b != nullptr, __FILE__, __LINE__);
        return *a < *b;
    }
};
} // namespace glo
