#pragma once
// The identity of a thread-owned object: a GUID text, ordered byte-wise.

#include "THR/thr_Stack.h"

#include <string>

namespace thr
{
// The number of an operation of a cross-thread call.
using Function_t = std::uint32_t;

// The framework's own operations; an interface numbers its own from 4.
enum FrameworkFunction_t : Function_t
{
    gcRequestCancel = 0,
    gcRelease = 1,
    gcRetain = 2
};

class ObjectId_t
{
public:
    // A fresh GUID text (36 ASCII characters).
    ObjectId_t();
    explicit ObjectId_t(Stack_t& stack);

    const std::string& Text() const { return mText; }

    void Push(Stack_t& stack) const;
    void Pop(Stack_t& stack);

    // Byte-wise over the common length; a proper prefix is the lesser.
    friend bool operator<(const ObjectId_t& a, const ObjectId_t& b) { return a.mText < b.mText; }
    friend bool operator==(const ObjectId_t& a, const ObjectId_t& b) { return a.mText == b.mText; }

private:
    std::string mText;
};

inline Stack_t& operator<<(Stack_t& stack, const ObjectId_t& id)
{
    id.Push(stack);
    return stack;
}

inline Stack_t& operator>>(Stack_t& stack, ObjectId_t& id)
{
    id.Pop(stack);
    return stack;
}
} // namespace thr
