#pragma once
// A double-ended queue of owned pointers, consumed from the front. A popped pointer belongs
// to the caller.

#include "GLO/glo_NonCopyable.h"

#include <deque>

namespace glo
{
template <class T> class PointerQueue_t : public std::deque<T*>, private NonCopyable_t
{
    using Base = std::deque<T*>;

public:
    PointerQueue_t() = default;
    virtual ~PointerQueue_t() { clear(); }

    void clear()
    {
        while (!this->empty())
        {
            delete this->front();
            this->pop_front();
        }
    }
};
} // namespace glo
