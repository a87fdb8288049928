#include "fit-decoder/fit_Unicode.h"

#include "fit-decoder/fit_Exception.h"

#include <cstddef>
#include <vector>

namespace fit
{
namespace
{
// Reasons of a StringConversionException; each drops the units named.
enum Reason : std::uint8_t
{
    gcBadCodePoint = 0,           // a surrogate or above U+10FFFF: its units
    gcBadSourceEncoding = 1,      // the current unit
    gcBadDestinationEncoding = 2, // the current code point
    gcBadUtf8Lead = 3,            // 0xC0, 0xC1, 0xF5-0xFF: that byte
    gcUtf8ContinuationFirst = 4,  // 0x80-0xBF where a sequence starts: that byte
    gcUtf8BadContinuation = 6,    // the sequence so far and that byte
    gcUtf8Overlong2 = 8,          // the sequence
    gcUtf8Overlong3 = 9,          // the sequence
    gcUtf8OutOfRange4 = 10,       // the sequence
    gcUtf8CutOff = 12,            // the rest of the source
    gcUtf16LoneLow = 14,          // that unit
    gcUtf16NoLow = 16,            // the high surrogate and the unit after it
    gcUtf16HighLast = 20,         // that unit
};

constexpr std::uint32_t gcMaxCodePoint = 0x10FFFF;

bool IsSurrogate(std::uint32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDFFF;
}
bool IsLowSurrogate(std::uint32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Decodes the code point at units[pos]; consumed receives the units it takes, also when a
// StringConversionException rejects them.
std::uint32_t DecodeUtf8(const std::vector<std::uint32_t>& units, std::size_t pos,
                         std::size_t& consumed)
{
    const std::uint32_t lead = units[pos] & 0xFF;
    consumed = 1;
    if (lead < 0x80)
        return lead;
    if (lead >= 0x80 && lead <= 0xBF)
        throw StringConversionException(gcUtf8ContinuationFirst);
    if (lead < 0xC2 || lead > 0xF4)
        throw StringConversionException(gcBadUtf8Lead);
    const std::size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    std::uint32_t codePoint = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i)
    {
        if (pos + i >= units.size())
        {
            consumed = units.size() - pos;
            throw StringConversionException(gcUtf8CutOff);
        }
        const std::uint32_t next = units[pos + i] & 0xFF;
        consumed = i + 1;
        if ((next & 0xC0) != 0x80)
            throw StringConversionException(gcUtf8BadContinuation);
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    if (length == 2 && codePoint < 0x80)
        throw StringConversionException(gcUtf8Overlong2);
    if (length == 3 && codePoint < 0x800)
        throw StringConversionException(gcUtf8Overlong3);
    if (length == 4 && (codePoint < 0x10000 || codePoint > gcMaxCodePoint))
        throw StringConversionException(gcUtf8OutOfRange4);
    return codePoint;
}

std::uint32_t DecodeUtf16(const std::vector<std::uint32_t>& units, std::size_t pos,
                          std::size_t& consumed)
{
    const std::uint32_t unit = units[pos] & 0xFFFF;
    consumed = 1;
    if (!IsSurrogate(unit))
        return unit;
    if (IsLowSurrogate(unit))
        throw StringConversionException(gcUtf16LoneLow);
    if (pos + 1 >= units.size())
        throw StringConversionException(gcUtf16HighLast);
    const std::uint32_t low = units[pos + 1] & 0xFFFF;
    consumed = 2;
    if (!IsLowSurrogate(low))
        throw StringConversionException(gcUtf16NoLow);
    return 0x10000 + (unit - 0xD800) * 0x400 + (low - 0xDC00);
}

std::uint32_t Decode(const std::vector<std::uint32_t>& units, std::size_t pos,
                     std::uint8_t encoding, std::size_t& consumed)
{
    consumed = 1;
    std::uint32_t codePoint = 0;
    switch (encoding)
    {
    case gcUtf8Encoding:
        codePoint = DecodeUtf8(units, pos, consumed);
        break;
    case gcUtf16Encoding:
        codePoint = DecodeUtf16(units, pos, consumed);
        break;
    case gcUtf32Encoding:
        codePoint = units[pos] & 0x1FFFFF;
        break;
    default:
        throw StringConversionException(gcBadSourceEncoding);
    }
    if (IsSurrogate(codePoint) || codePoint > gcMaxCodePoint)
        throw StringConversionException(gcBadCodePoint);
    return codePoint;
}

void Encode(std::uint32_t codePoint, std::uint8_t encoding, std::vector<std::uint32_t>& out)
{
    switch (encoding)
    {
    case gcUtf8Encoding:
        if (codePoint < 0x80)
            out.push_back(codePoint);
        else if (codePoint < 0x800)
            out.insert(out.end(), {0xC0 | (codePoint >> 6), 0x80 | (codePoint & 0x3F)});
        else if (codePoint <= 0xFFFF)
            out.insert(out.end(), {0xE0 | (codePoint >> 12), 0x80 | ((codePoint >> 6) & 0x3F),
                                   0x80 | (codePoint & 0x3F)});
        else
            out.insert(out.end(), {0xF0 | (codePoint >> 18), 0x80 | ((codePoint >> 12) & 0x3F),
                                   0x80 | ((codePoint >> 6) & 0x3F), 0x80 | (codePoint & 0x3F)});
        break;
    case gcUtf16Encoding:
        if (codePoint <= 0xFFFF)
            out.push_back(codePoint);
        else
            out.insert(out.end(),
                       {0xD800 + ((codePoint - 0x10000) >> 10), 0xDC00 + (codePoint & 0x3FF)});
        break;
    case gcUtf32Encoding:
        out.push_back(codePoint);
        break;
    default:
        throw StringConversionException(gcBadDestinationEncoding);
    }
}

template <typename Destination, typename Source>
std::uint8_t Convert(Destination& destination, std::uint8_t destinationEncoding,
                     const Source& source, std::uint8_t sourceEncoding)
{
    std::vector<std::uint32_t> units;
    units.reserve(source.size());
    for (const auto character : source)
        units.push_back(static_cast<std::make_unsigned_t<decltype(character)>>(character));
    std::vector<std::uint32_t> out;
    std::size_t pos = 0;
    while (pos < units.size())
    {
        std::size_t consumed = 1;
        try
        {
            Encode(Decode(units, pos, sourceEncoding, consumed), destinationEncoding, out);
        }
        catch (const StringConversionException&)
        {
            // The rejected units are dropped.
        }
        pos += consumed;
    }
    Destination result;
    result.reserve(out.size());
    for (const std::uint32_t unit : out)
        result.push_back(static_cast<typename Destination::value_type>(unit));
    destination = std::move(result);
    return 1;
}
} // namespace

std::uint8_t ConvertStringEncoding(std::string& destination, std::uint8_t destinationEncoding,
                                   const std::wstring& source, std::uint8_t sourceEncoding)
{
    return Convert(destination, destinationEncoding, source, sourceEncoding);
}

std::uint8_t ConvertStringEncoding(std::wstring& destination, std::uint8_t destinationEncoding,
                                   const std::string& source, std::uint8_t sourceEncoding)
{
    return Convert(destination, destinationEncoding, source, sourceEncoding);
}

std::string Unicode::Encode_BaseToUTF8(const std::wstring& text)
{
    std::string result;
    ConvertStringEncoding(result, gcUtf8Encoding, text, gcUtf16Encoding);
    return result;
}

std::wstring Unicode::Encode_UTF8ToBase(const std::string& text)
{
    std::wstring result;
    ConvertStringEncoding(result, gcUtf16Encoding, text, gcUtf8Encoding);
    return result;
}

std::string Unicode::Copy_StdToUTF8(const std::string& text)
{
    return text;
}

std::string Unicode::Copy_UTF8ToStd(const std::string& text)
{
    return text;
}
} // namespace fit
