#pragma once
// Objects that carry their own reference count, held through glo::SmartPtr_t. An object
// deletes itself when its count drops to 0; a new object starts at 0, so wrap it in a
// SmartPtr_t at once. A copy starts at 0 again: counts are never copied.

#include <atomic>
#include <cstdint>

namespace glo
{
// For objects used on one thread at a time.
class RefCounter_t
{
public:
    RefCounter_t() = default;
    RefCounter_t(const RefCounter_t&) {}
    RefCounter_t& operator=(const RefCounter_t&) { return *this; }
    virtual ~RefCounter_t() = default;

    void AddRef() const { ++mCount; }
    void RemoveRef() const
    {
        if (--mCount == 0)
            delete this;
    }

private:
    mutable std::int32_t mCount = 0;
};

// For objects whose holders live on different threads: exactly one releasing thread deletes.
class ThreadSafeRefCounter_t
{
public:
    ThreadSafeRefCounter_t() = default;
    ThreadSafeRefCounter_t(const ThreadSafeRefCounter_t&) {}
    ThreadSafeRefCounter_t& operator=(const ThreadSafeRefCounter_t&) { return *this; }
    virtual ~ThreadSafeRefCounter_t() = default;

    void AddRef() const { mCount.fetch_add(1, std::memory_order_seq_cst); }
    void RemoveRef() const
    {
        if (mCount.fetch_sub(1, std::memory_order_seq_cst) == 1)
            delete this;
    }

private:
    mutable std::atomic<std::int32_t> mCount{0};
};
} // namespace glo
