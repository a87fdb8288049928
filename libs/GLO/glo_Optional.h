#pragma once
// A value that is known or unknown, never a sentinel. Reading an unknown value halts the
// program: ask IsKnown() first. Copies are deep; a move hands a value on the heap over whole
// (its object, type and all), leaving the moved-from optional unknown, and copies a value
// kept in place.

#include "GLO/glo_Assert.h"

#include <memory>
#include <type_traits>

namespace glo
{
// Numbers and enumerations are kept in place; other value types on the heap, where an
// optional may also adopt an object. Other headers specialise this for small value types of
// their own.
template <class T>
struct OptionalStoresInternally : std::bool_constant<std::is_arithmetic_v<T> || std::is_enum_v<T>>
{
};

// The value (value-initialised) and the known flag. Making the value unknown clears the flag
// only; the stale value is never readable.
template <class T> class OptionalInternalStorageBase_t
{
public:
    bool IsKnown() const { return mKnown; }
    const T& Value() const
    {
        Assert(mKnown, __FILE__, __LINE__);
        return mValue;
    }
    void Value(const T& value)
    {
        mValue = value;
        mKnown = true;
    }
    void MakeUnknown() { mKnown = false; }

private:
    T mValue{};
    bool mKnown = false;
};

// An owned object on the heap; null means unknown.
template <class T> class OptionalHeapStorageBase_t
{
public:
    OptionalHeapStorageBase_t() = default;
    explicit OptionalHeapStorageBase_t(T* adopted) : mValue(adopted) {}
    OptionalHeapStorageBase_t(const OptionalHeapStorageBase_t& other)
        : mValue(other.mValue ? std::make_unique<T>(*other.mValue) : nullptr)
    {
    }
    OptionalHeapStorageBase_t& operator=(const OptionalHeapStorageBase_t&) = delete;
    OptionalHeapStorageBase_t(OptionalHeapStorageBase_t&&) noexcept = default;
    OptionalHeapStorageBase_t& operator=(OptionalHeapStorageBase_t&&) noexcept = default;

    bool IsKnown() const { return mValue != nullptr; }
    const T& Value() const
    {
        Assert(mValue != nullptr, __FILE__, __LINE__);
        return *mValue;
    }
    // Assigns to the held object when known, so an adopted object keeps its type.
    void Value(const T& value)
    {
        if (mValue)
            *mValue = value;
        else
            mValue = std::make_unique<T>(value);
    }
    void MakeUnknown() { mValue.reset(); }

private:
    std::unique_ptr<T> mValue;
};

template <class T>
using OptionalStorage_t =
    std::conditional_t<OptionalStoresInternally<T>::value, OptionalInternalStorageBase_t<T>,
                       OptionalHeapStorageBase_t<T>>;

template <class T> class Optional_t : public OptionalStorage_t<T>
{
    using Storage = OptionalStorage_t<T>;

public:
    using Storage::IsKnown;
    using Storage::MakeUnknown;
    using Storage::Value;

    Optional_t() = default;
    Optional_t(const T& value) { Value(value); }
    // Adopts a heap object; null gives an unknown value.
    explicit Optional_t(T* adopted) requires(!OptionalStoresInternally<T>::value) : Storage(adopted)
    {
    }
    Optional_t(const Optional_t& other) = default;
    Optional_t(Optional_t&& other) = default;

    void Assign(const Optional_t& other)
    {
        if (&other == this)
            return;
        if (other.IsKnown())
            Value(other.Value());
        else
            MakeUnknown();
    }
    Optional_t& operator=(const Optional_t& other)
    {
        Assign(other);
        return *this;
    }
    Optional_t& operator=(Optional_t&& other) = default;
    Optional_t& operator=(const T& value)
    {
        Value(value);
        return *this;
    }

    bool Equal(const Optional_t& other) const
    {
        if (IsKnown() != other.IsKnown())
            return false;
        return !IsKnown() || Value() == other.Value();
    }
    bool Equal(const T& value) const { return IsKnown() && Value() == value; }

    // An unknown value sorts before every known value; two unknown values are not ordered.
    bool LessThan(const Optional_t& other) const
    {
        if (!IsKnown() || !other.IsKnown())
            return !IsKnown() && other.IsKnown();
        return Value() < other.Value();
    }
    bool LessThan(const T& value) const { return !IsKnown() || Value() < value; }
    bool GreaterThan(const T& value) const { return IsKnown() && value < Value(); }
};
} // namespace glo
