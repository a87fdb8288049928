#pragma once
// Records that carry extra typed values by numeric key. Copying a record clones its
// extensions: two records never share one. A move hands them over.

#include "GLO/glo_RefCounter.h"
#include "GLO/glo_SmartPtr.h"

#include <cstdint>
#include <map>

namespace glo
{
class Extension_t : public RefCounter_t
{
public:
    virtual SmartPtr_t<Extension_t> Clone() const = 0;
};

template <class V> class ValueExtension_t : public Extension_t
{
public:
    explicit ValueExtension_t(const V& value) : mValue(value) {}

    SmartPtr_t<Extension_t> Clone() const override
    {
        return SmartPtr_t<Extension_t>(new ValueExtension_t(*this));
    }

    const V& Value() const { return mValue; }
    void Value(const V& value) { mValue = value; }

private:
    V mValue;
};

class Extensible_t
{
public:
    Extensible_t() = default;
    Extensible_t(const Extensible_t& other) { CloneFrom(other); }
    Extensible_t& operator=(const Extensible_t& other)
    {
        if (&other != this)
            CloneFrom(other);
        return *this;
    }
    Extensible_t(Extensible_t&&) noexcept = default;
    Extensible_t& operator=(Extensible_t&&) noexcept = default;
    virtual ~Extensible_t() = default;

    // Stores the extension under the key, replacing any other.
    void SetExtension(std::uint32_t key, const SmartPtr_t<Extension_t>& extension)
    {
        mExtensions[key] = extension;
    }

    // The extension under the key when there is one of type E; otherwise empty.
    template <class E> SmartPtr_t<const E> GetExtension(std::uint32_t key) const
    {
        const auto found = mExtensions.find(key);
        if (found == mExtensions.end())
            return SmartPtr_t<const E>();
        return SmartPtr_t<const E>(dynamic_cast<const E*>(found->second.Get()));
    }

private:
    void CloneFrom(const Extensible_t& other)
    {
        mExtensions.clear();
        for (const auto& [key, extension] : other.mExtensions)
            mExtensions.emplace(key, extension->Clone());
    }

    std::map<std::uint32_t, SmartPtr_t<Extension_t>> mExtensions;
};
} // namespace glo
