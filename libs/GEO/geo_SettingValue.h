#pragma once
// One value of the position-format settings, bound with its default. A stored entry that is
// not binary data of exactly the type's size (4 bytes for the enumerations, 8 for a double, 1
// for a bool), or whose value lies outside its valid range, is taken as missing: the default
// replaces it and is written at once.

#include "WIN/win_RegKey.h"
#include "WIN/win_RegValue.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>

namespace geo
{
namespace detail
{
// Removes the named entry unless it is binary data of exactly size bytes that valid accepts;
// gives the key back.
const win::RegKey_t& WithoutBadEntry(const win::RegKey_t& key, const std::wstring& name,
                                     std::size_t size,
                                     const std::function<bool(const std::uint8_t*)>& valid);

template <class T> bool InRange(const std::uint8_t* bytes, T first, T last)
{
    if constexpr (std::is_same_v<T, bool>)
        return bytes[0] <= 1;
    else
    {
        T value;
        std::memcpy(&value, bytes, sizeof value);
        return first <= value && value <= last;
    }
}
} // namespace detail

template <class T> class SettingValue_t : public win::RegValue_t<T>
{
    static_assert(sizeof(T) == 1 || sizeof(T) == 4 || sizeof(T) == 8);

public:
    // Any value of the right size is kept, not-a-number included.
    SettingValue_t(const win::RegKey_t& key, const std::wstring& name, const T& defaultValue)
        : win::RegValue_t<T>(detail::WithoutBadEntry(key, name, sizeof(T),
                                                     [](const std::uint8_t*) { return true; }),
                             name, defaultValue)
    {
    }
    // Values outside first to last are replaced; a bool's byte must be 0 or 1.
    SettingValue_t(const win::RegKey_t& key, const std::wstring& name, const T& defaultValue,
                   T first, T last)
        : win::RegValue_t<T>(detail::WithoutBadEntry(key, name, sizeof(T),
                                                     [first, last](const std::uint8_t* bytes) {
                                                         return detail::InRange(bytes, first, last);
                                                     }),
                             name, defaultValue)
    {
    }

    // Holds the value and writes it.
    void Write(const T& value)
    {
        this->Set(value);
        this->Flush();
    }
};
} // namespace geo
