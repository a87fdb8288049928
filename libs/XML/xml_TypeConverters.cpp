#include "XML/xml_TypeConverters.h"

#include "GLO/glo_Base64.h"
#include "GLO/glo_CharClass.h"
#include "GLO/glo_Exception.h"
#include "WIN/win_Encoding.h"
#include "XML/xml_Exception.h"

#include <charconv>
#include <concepts>
#include <iomanip>
#include <limits>
#include <locale>
#include <sstream>

namespace xml
{
namespace
{
// One number from the start of the text as formatted extraction reads it; 0 when there is none.
template <typename T> T ReadNumber(const XercesString_t& text)
{
    std::wistringstream stream(XercesToWide(text));
    stream.imbue(std::locale::classic());
    T value = 0;
    stream >> value;
    return stream.fail() ? T(0) : value;
}

// Decimal digits after a "-" for a negative value, as the classic locale formats them; the
// buffer holds those of any whole number.
template <std::integral T> XercesString_t WriteNumber(T value)
{
    char digits[std::numeric_limits<T>::digits10 + 3];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
    return XercesString_t(digits, end.ptr);
}

XercesString_t WriteFixed(double value, int decimals)
{
    std::wostringstream stream;
    stream.imbue(std::locale::classic());
    stream << std::fixed << std::setprecision(decimals) << value;
    return WideToXerces(stream.str());
}

[[noreturn]] void ThrowBadText(const char* file, std::uint16_t line, const wchar_t* type,
                               const std::wstring& text)
{
    throw Exception_t(file, line, std::wstring(L"Bad ") + type + L" text: " + text);
}

// The text from start up to the separator; throws when the separator is missing.
std::wstring Field(const std::wstring& text, std::size_t& start, wchar_t separator)
{
    const std::size_t end = text.find(separator, start);
    if (end == std::wstring::npos)
        ThrowBadText(__FILE__, __LINE__, L"dateTime", text);
    std::wstring field = text.substr(start, end - start);
    start = end + 1;
    return field;
}

} // namespace

void stringConverter_t::TextToData(const XercesString_t& text, Data_t& value)
{
    value = XercesToWide(text);
}

XercesString_t stringConverter_t::DataToText(const Data_t& value)
{
    return WideToXerces(value);
}

void booleanConverter_t::TextToData(const XercesString_t& text, Data_t& value)
{
    value = text == WideToXerces(L"true") || text == WideToXerces(L"1");
}

XercesString_t booleanConverter_t::DataToText(const Data_t& value)
{
    return WideToXerces(value ? L"true" : L"false");
}

void byteConverter_t::TextToData(const XercesString_t& text, Data_t& value)
{
    value = static_cast<Data_t>(ReadNumber<std::int16_t>(text));
}

XercesString_t byteConverter_t::DataToText(const Data_t& value)
{
    return WriteNumber<std::int16_t>(value);
}

void unsignedByteConverter_t::TextToData(const XercesString_t& text, Data_t& value)
{
    value = static_cast<Data_t>(ReadNumber<std::uint16_t>(text));
}

XercesString_t unsignedByteConverter_t::DataToText(const Data_t& value)
{
    return WriteNumber<std::uint16_t>(value);
}

void unsignedShortConverter_t::TextToData(const XercesString_t& text, Data_t& value)
{
    value = ReadNumber<std::uint16_t>(text);
}

XercesString_t unsignedShortConverter_t::DataToText(const Data_t& value)
{
    return WriteNumber(value);
}

void unsignedIntConverter_t::TextToData(const XercesString_t& text, Data_t& value)
{
    value = ReadNumber<std::uint32_t>(text);
}

XercesString_t unsignedIntConverter_t::DataToText(const Data_t& value)
{
    return WriteNumber(value);
}

void positiveIntegerConverter_t::CheckData(Data_t& value)
{
    if (value == 0)
        throw glo::OutOfRange_t(__FILE__, __LINE__, L"");
}

void decimalConverter_t::TextToData(const XercesString_t& text, Data_t& value)
{
    value = ReadNumber<double>(text);
}

XercesString_t decimalConverter_t::DataToText(const Data_t& value)
{
    return WriteFixed(value, 7);
}

void floatConverter_t::TextToData(const XercesString_t& text, Data_t& value)
{
    value = ReadNumber<float>(text);
}

XercesString_t floatConverter_t::DataToText(const Data_t& value)
{
    return WriteFixed(value, 7);
}

std::uint16_t dateTimeConverter_t::GetNumber(const std::wstring& field)
{
    if (field.empty() || field.size() > 5 ||
        field.find_first_not_of(L"0123456789") != std::wstring::npos)
        ThrowBadText(__FILE__, __LINE__, L"number", field);
    const unsigned long number = std::stoul(field);
    if (number > 0xFFFF)
        ThrowBadText(__FILE__, __LINE__, L"number", field);
    return static_cast<std::uint16_t>(number);
}

void dateTimeConverter_t::TextToData(const XercesString_t& xercesText, Data_t& value)
{
    const std::wstring text = XercesToWide(xercesText);
    std::size_t start = 0;
    const std::uint16_t year = GetNumber(Field(text, start, L'-'));
    const std::uint16_t month = GetNumber(Field(text, start, L'-'));
    const std::uint16_t day = GetNumber(Field(text, start, L'T'));
    const std::uint16_t hour = GetNumber(Field(text, start, L':'));
    const std::uint16_t minute = GetNumber(Field(text, start, L':'));
    const std::size_t zone = text.find_first_of(L"Z+-", start);
    const std::wstring seconds =
        text.substr(start, zone == std::wstring::npos ? std::wstring::npos : zone - start);
    const std::uint16_t second = GetNumber(seconds.substr(0, seconds.find(L'.')));
    long offset = 0;
    if (zone != std::wstring::npos && text[zone] != L'Z')
    {
        start = zone + 1;
        const std::uint16_t hours = GetNumber(Field(text, start, L':'));
        const std::uint16_t minutes = GetNumber(text.substr(start));
        offset = (hours * 60L + minutes) * 60L;
        if (text[zone] == L'-')
            offset = -offset;
    }
    else if (zone != std::wstring::npos && zone + 1 != text.size())
        ThrowBadText(__FILE__, __LINE__, L"dateTime", text);
    value = glo::Time_t(year, month, day, hour, minute, second);
    try
    {
        value -= glo::TimeSpan_t(static_cast<double>(offset));
    }
    catch (const glo::OutOfRange_t&)
    {
        // Before 1970 (or after the last second): clamped like the form without offset.
        value = glo::Time_t(offset > 0 ? 0L : std::numeric_limits<long>::max());
    }
}

XercesString_t dateTimeConverter_t::DataToText(const Data_t& value)
{
    return WideToXerces(value.StrUtc());
}

std::uint16_t durationConverter_t::GetNumber(const std::wstring& field)
{
    return dateTimeConverter_t::GetNumber(field);
}

double durationConverter_t::GetDecimalNumber(const std::wstring& field)
{
    std::wistringstream stream(field);
    stream.imbue(std::locale::classic());
    double number = 0.0;
    stream >> std::noskipws >> number;
    if (field.empty() || field[0] == L'-' || field[0] == L'+' || stream.fail() ||
        stream.peek() != WEOF)
        ThrowBadText(__FILE__, __LINE__, L"number", field);
    return number;
}

void durationConverter_t::TextToData(const XercesString_t& xercesText, Data_t& value)
{
    const std::wstring text = XercesToWide(xercesText);
    std::size_t start = text.find(L'P');
    if (start == std::wstring::npos || start > 1 || (start == 1 && text[0] != L'-'))
        ThrowBadText(__FILE__, __LINE__, L"duration", text);
    ++start;
    const std::size_t time = text.find(L'T', start);
    const std::size_t dateEnd = time == std::wstring::npos ? text.size() : time;
    // Text from start up to the designator before end; nothing when it is not there.
    const auto take = [&](wchar_t designator, std::size_t end) -> std::wstring
    {
        const std::size_t found = text.find(designator, start);
        if (found == std::wstring::npos || found >= end)
            return std::wstring();
        std::wstring field = text.substr(start, found - start);
        start = found + 1;
        return field;
    };
    take(L'Y', dateEnd);
    take(L'M', dateEnd);
    const std::wstring days = take(L'D', dateEnd);
    double seconds = days.empty() ? 0.0
                                  : GetNumber(days) * glo::TimeSpan_t::mcHoursPerDay *
                                        glo::TimeSpan_t::mcMinutesPerHour *
                                        glo::TimeSpan_t::mcSecondsPerMinute;
    if (time != std::wstring::npos)
    {
        start = time + 1;
        const std::wstring hours = take(L'H', text.size());
        const std::wstring minutes = take(L'M', text.size());
        const std::wstring secs = take(L'S', text.size());
        if (!hours.empty())
            seconds += GetNumber(hours) * glo::TimeSpan_t::mcMinutesPerHour *
                       glo::TimeSpan_t::mcSecondsPerMinute;
        if (!minutes.empty())
            seconds += GetNumber(minutes) * glo::TimeSpan_t::mcSecondsPerMinute;
        if (!secs.empty())
            seconds += GetDecimalNumber(secs);
    }
    value = glo::TimeSpan_t(text[0] == L'-' ? -seconds : seconds);
}

XercesString_t durationConverter_t::DataToText(const Data_t& value)
{
    const double seconds = value.Seconds();
    std::wstring text = seconds < 0 ? L"-PT" : L"PT";
    text += XercesToWide(WriteFixed(seconds < 0 ? -seconds : seconds, 3));
    return WideToXerces(text + L"S");
}

void hexBinaryConverter_t::TextToData(const XercesString_t& xercesText, Data_t& value)
{
    const std::wstring text = XercesToWide(xercesText);
    value.clear();
    for (std::size_t at = 0; at < text.size(); at += 2)
    {
        std::wistringstream stream(text.substr(at, 2));
        stream.imbue(std::locale::classic());
        std::uint16_t number = 0;
        stream >> std::hex >> number;
        value.push_back(static_cast<std::uint8_t>(stream.fail() ? 0 : number & 0xFF));
    }
}

XercesString_t hexBinaryConverter_t::DataToText(const Data_t& value)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::wstring text;
    text.reserve(value.size() * 2);
    for (const std::uint8_t byte : value)
    {
        text += static_cast<wchar_t>(digits[byte >> 4]);
        text += static_cast<wchar_t>(digits[byte & 0x0F]);
    }
    return WideToXerces(text);
}

void base64BinaryConverter_t::TextToData(const XercesString_t& xercesText, Data_t& value)
{
    const std::wstring text = XercesToWide(xercesText);
    value.clear();
    // White space may stand anywhere; the symbols come in full groups of four, padded only
    // at the end. A character outside the alphabet fails after the groups before it.
    std::string symbols;
    for (const wchar_t c : text)
    {
        if (glo::IsWhitespace(c, win::Utf8Encoding()))
            continue;
        symbols += c < 0x80 ? static_cast<char>(c) : '\x80';
    }
    const std::size_t pad = symbols.find('=');
    if (!glo::Base64DecodeRaw(symbols, value) || symbols.size() % 4 != 0 ||
        (pad != std::string::npos && symbols.find_first_not_of('=', pad) != std::string::npos))
        ThrowBadText(__FILE__, __LINE__, L"base64Binary", text);
}

XercesString_t base64BinaryConverter_t::DataToText(const Data_t& value)
{
    std::string encoded;
    glo::Base64EncodeRaw(value, encoded, true);
    // Lines end in a carriage return and a line feed.
    std::wstring text;
    for (const char c : encoded)
        text += c == '\n' ? std::wstring(L"\r\n") : std::wstring(1, static_cast<wchar_t>(c));
    return WideToXerces(text);
}
} // namespace xml
