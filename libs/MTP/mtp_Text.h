#pragma once
// The PTP encodings of strings, u32 arrays and date-time texts.
//
// A PTP string is a u8 count N of UTF-16LE code units, the terminating NUL included (0 for
// the empty string), then the units. A surrogate pair is read as one character (a half
// without its partner as itself) and characters beyond the basic plane are written as
// pairs. Written strings hold at most 254 units, never half a pair. A date-time text is
// "YYYYMMDDThhmmss", optionally followed by tenths and "Z"; the library writes it with "Z",
// always in UTC.

#include "GLO/glo_Optional.h"
#include "GLO/glo_Time.h"
#include "MTP/mtp_Exception.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace mtp
{
// The most code units a written string holds, the terminator not counted.
constexpr std::uint32_t gcMaxMtpStringLength = 254;

// Appends the elements of the array (a u32 count, then the elements) that starts at data,
// of which available bytes are present; returns the bytes consumed. Throws mtp::Exception_t
// when the count needs more elements than the bytes hold.
template <class T>
requires std::is_same_v<T, std::uint32_t> std::size_t
ReadMtpArray(const std::uint8_t* data, std::size_t available, std::vector<T>& elements)
{
    std::uint32_t count = 0;
    if (available >= sizeof count)
        std::memcpy(&count, data, sizeof count);
    if (available < sizeof count || count > (available - sizeof count) / sizeof(T))
        throw Exception_t(__FILE__, __LINE__, L"Incorrect data size for type Array.");
    const std::size_t start = elements.size();
    elements.resize(start + count);
    if (count > 0)
        std::memcpy(elements.data() + start, data + sizeof count, count * sizeof(T));
    return sizeof count + count * sizeof(T);
}

// The bytes the string at data takes (2·N + 1); 0 when fewer than that are available.
std::size_t MtpStringSize(const std::uint8_t* data, std::size_t available);
// Appends the characters of the string at data (a last unit 0 is dropped) and returns the
// bytes consumed. Throws mtp::Exception_t when the string is cut short.
std::size_t ReadMtpString(const std::uint8_t* data, std::size_t available, std::wstring& text);
// The UTF-16 units a written string carries: at most 254, the last character cut off whole.
std::u16string MtpStringUnits(const std::wstring& text);
// The bytes WriteMtpString needs: 1 for the empty string, else 2 per unit + 3.
std::size_t CalcMtpStringSize(const std::wstring& text);
// Writes the string into a buffer of at least CalcMtpStringSize bytes; returns N.
std::uint8_t WriteMtpString(const std::wstring& text, std::uint8_t* buffer);

// "YYYYMMDDThhmmssZ".
std::wstring MtpDateString(const glo::Time_t& time);
// The written date and time taken as UTC; unknown for texts of 14 characters or fewer.
glo::Optional_t<glo::Time_t> TimeFromMtpDateString(const std::wstring& text);
} // namespace mtp
