#pragma once
// Typed settings on a key. Scalars are stored as little-endian binary data of a fixed size
// per type (bool and unsigned char 1 byte, unsigned short 2, int, unsigned int, long, float
// and enumerations 4, double and glo::TimeSpan_t 8); wide text as a text entry.

#include "GLO/glo_Optional.h"
#include "GLO/glo_TimeSpan.h"
#include "WIN/win_Mutex.h"
#include "WIN/win_RegException.h"
#include "WIN/win_RegKey.h"
#include "WIN/win_RegistryUtils.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

namespace win
{
namespace detail
{
static_assert(std::endian::native == std::endian::little, "settings are stored little-endian");

// The stored form of a scalar setting: gcSize bytes, Encode and Decode.
template <class T> struct RegCodec_t;

template <class T, class Stored> struct RegIntegerCodec_t
{
    static constexpr std::size_t gcSize = sizeof(Stored);
    static std::array<std::uint8_t, gcSize> Encode(const T& value)
    {
        std::array<std::uint8_t, gcSize> bytes;
        const auto stored = static_cast<Stored>(value);
        std::memcpy(bytes.data(), &stored, gcSize);
        return bytes;
    }
    static T Decode(const std::array<std::uint8_t, gcSize>& bytes)
    {
        Stored stored;
        std::memcpy(&stored, bytes.data(), gcSize);
        return static_cast<T>(stored);
    }
};

template <> struct RegCodec_t<bool>
{
    static constexpr std::size_t gcSize = 1;
    static std::array<std::uint8_t, 1> Encode(bool value)
    {
        return {static_cast<std::uint8_t>(value ? 1 : 0)};
    }
    static bool Decode(const std::array<std::uint8_t, 1>& bytes) { return bytes[0] != 0; }
};
template <> struct RegCodec_t<unsigned char> : RegIntegerCodec_t<unsigned char, std::uint8_t>
{
};
template <> struct RegCodec_t<unsigned short> : RegIntegerCodec_t<unsigned short, std::uint16_t>
{
};
template <> struct RegCodec_t<int> : RegIntegerCodec_t<int, std::int32_t>
{
};
template <> struct RegCodec_t<unsigned int> : RegIntegerCodec_t<unsigned int, std::uint32_t>
{
};
// 4 bytes as the settings have always had; values beyond 32 bits are cut.
template <> struct RegCodec_t<long> : RegIntegerCodec_t<long, std::int32_t>
{
};
template <> struct RegCodec_t<float> : RegIntegerCodec_t<float, float>
{
};
template <> struct RegCodec_t<double> : RegIntegerCodec_t<double, double>
{
};

template <> struct RegCodec_t<glo::TimeSpan_t>
{
    static constexpr std::size_t gcSize = 8;
    static std::array<std::uint8_t, 8> Encode(const glo::TimeSpan_t& value)
    {
        return RegCodec_t<double>::Encode(value.Seconds());
    }
    static glo::TimeSpan_t Decode(const std::array<std::uint8_t, 8>& bytes)
    {
        return glo::TimeSpan_t(RegCodec_t<double>::Decode(bytes));
    }
};

template <class T>
requires std::is_enum_v<T>
struct RegCodec_t<T> : RegIntegerCodec_t<T, std::int32_t>
{
};
} // namespace detail

// A setting read from the store; unknown until a value is read. Reads never fail: an entry
// of the wrong kind leaves the value unknown.
//
// Threads: the value held is guarded by a lock of its own, so one value object may be shared
// between threads (win::Registry(), the workspace settings and mat::Units() are): any thread
// may read, refresh, set, flush and reset it, and Get returns a copy. A value another thread
// changes between two calls (IsKnown, then Get) is seen changed by the second.
template <class T> class ConstRegValue_t
{
public:
    ConstRegValue_t(const RegKey_t& key, const std::wstring& name) : mKey(key), mName(name)
    {
        try
        {
            Refresh();
        }
        catch (const RegException_t&)
        {
        }
    }
    virtual ~ConstRegValue_t() = default;

    // Reads the stored entry again; a missing entry keeps the value. Throws win::RegError_t
    // when a scalar's entry is not binary data. Stored data shorter than the type fills the
    // low bytes; longer data leaves the value as it was.
    void Refresh() const
    {
        const SmartMutex_t lock(mLock);
        if (!mKey.ValueExists(mName))
            return;
        if constexpr (std::is_same_v<T, std::wstring>)
        {
            std::wstring text;
            RegistryUtils::GetRegistryValue(mKey.Hive(), mKey.Path(), mName, text);
            mValue = text;
        }
        else
        {
            using Codec = detail::RegCodec_t<T>;
            std::array<std::uint8_t, Codec::gcSize> bytes{};
            const long stored = mKey.GetBinaryValue(mName, bytes.data(), Codec::gcSize);
            if (stored > 0 && static_cast<unsigned long>(stored) <= Codec::gcSize)
                mValue = Codec::Decode(bytes);
        }
    }

    // Throws win::RegException_t (named "\" and the value name) when the value is unknown.
    T Get() const
    {
        const SmartMutex_t lock(mLock);
        if (!mValue.IsKnown())
            throw RegException_t(__FILE__, __LINE__, L"\\" + mName);
        return mValue.Value();
    }
    bool IsKnown() const
    {
        const SmartMutex_t lock(mLock);
        return mValue.IsKnown();
    }

    const RegKey_t& Key() const { return mKey; }
    const std::wstring& Name() const { return mName; }

protected:
    RegKey_t mKey;
    std::wstring mName;
    // Guards mValue.
    mutable Mutex_t mLock;
    mutable glo::Optional_t<T> mValue;
};

// A setting that can be changed: Set, then Flush to store it. A missing or unreadable entry
// is replaced by the default when there is one.
template <class T> class RegValue_t : public ConstRegValue_t<T>
{
    using Base = ConstRegValue_t<T>;

public:
    // Throws win::RegError_t when the entry is unreadable and there is no default.
    RegValue_t(const RegKey_t& key, const std::wstring& name,
               const glo::Optional_t<T>& defaultValue = {})
        : Base(key, name), mDefault(defaultValue)
    {
        try
        {
            Base::Refresh();
            if (!Base::mValue.IsKnown() && mDefault.IsKnown())
            {
                Base::mValue = mDefault;
                Flush();
            }
        }
        catch (const RegException_t&)
        {
            if (!mDefault.IsKnown())
                throw;
            Base::mValue = mDefault;
            Flush();
        }
    }

    void Set(const T& value)
    {
        const SmartMutex_t lock(Base::mLock);
        Base::mValue = value;
    }
    const glo::Optional_t<T>& Default() const { return mDefault; }

    // Stores a known value; an unknown one leaves the entry as it is.
    void Flush() const
    {
        const SmartMutex_t lock(Base::mLock);
        if (!Base::mValue.IsKnown())
            return;
        if constexpr (std::is_same_v<T, std::wstring>)
            RegistryUtils::SetRegistryValue(Base::mKey.Hive(), Base::mKey.Path(), Base::mName,
                                            Base::mValue.Value());
        else
        {
            const auto bytes = detail::RegCodec_t<T>::Encode(Base::mValue.Value());
            Base::mKey.SetBinaryValue(Base::mName, bytes.data(), bytes.size());
        }
    }

    // The default when there is one; otherwise the value becomes unknown and the entry goes.
    void SetToDefault()
    {
        const SmartMutex_t lock(Base::mLock);
        if (mDefault.IsKnown())
        {
            Base::mValue = mDefault;
            Flush();
            return;
        }
        Base::mValue.MakeUnknown();
        Base::mKey.Delete(Base::mName);
    }

private:
    glo::Optional_t<T> mDefault;
};
} // namespace win
