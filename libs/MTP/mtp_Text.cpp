#include "MTP/mtp_Text.h"

#include "GLO/glo_String.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace mtp
{
namespace
{
// The leading decimal digits of the field, 0 when there are none.
int FieldValue(const std::wstring& text, std::size_t at, std::size_t width)
{
    int value = 0;
    for (std::size_t i = at; i < at + width && text[i] >= L'0' && text[i] <= L'9'; ++i)
        value = value * 10 + (text[i] - L'0');
    return value;
}
} // namespace

std::size_t MtpStringSize(const std::uint8_t* data, std::size_t available)
{
    if (available == 0)
        return 0;
    const std::size_t size = 1 + 2 * std::size_t(data[0]);
    return size <= available ? size : 0;
}

std::size_t ReadMtpString(const std::uint8_t* data, std::size_t available, std::wstring& text)
{
    const std::size_t size = MtpStringSize(data, available);
    if (size == 0)
        throw Exception_t(__FILE__, __LINE__, L"Incorrect data size for type String.");
    std::size_t units = data[0];
    if (units > 0 && data[2 * units - 1] == 0 && data[2 * units] == 0)
        --units;
    const auto unit = [data](std::size_t i)
    { return static_cast<char32_t>(data[1 + 2 * i] | (data[2 + 2 * i] << 8)); };
    for (std::size_t i = 0; i < units; ++i)
    {
        const char32_t first = unit(i);
        // A pair of surrogates is one character; a half without its partner stays as it is.
        if (glo::IsHighSurrogate(first) && i + 1 < units && glo::IsLowSurrogate(unit(i + 1)))
        {
            text.push_back(static_cast<wchar_t>(glo::CombineSurrogates(first, unit(i + 1))));
            ++i;
        }
        else
            text.push_back(static_cast<wchar_t>(first));
    }
    return size;
}

std::u16string MtpStringUnits(const std::wstring& text)
{
    std::u16string units;
    for (const wchar_t c : text)
    {
        const auto code = static_cast<char32_t>(c);
        const std::size_t needed = code > 0xFFFF ? 2 : 1;
        if (units.size() + needed > gcMaxMtpStringLength)
            break;
        if (code > 0xFFFF)
        {
            units.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        }
        else
            units.push_back(static_cast<char16_t>(code));
    }
    return units;
}

std::size_t CalcMtpStringSize(const std::wstring& text)
{
    if (text.empty())
        return 1;
    return 2 * MtpStringUnits(text).size() + 3;
}

std::uint8_t WriteMtpString(const std::wstring& text, std::uint8_t* buffer)
{
    if (text.empty())
    {
        buffer[0] = 0;
        return 1;
    }
    const std::u16string units = MtpStringUnits(text);
    buffer[0] = static_cast<std::uint8_t>(units.size() + 1);
    for (std::size_t i = 0; i <= units.size(); ++i)
    {
        const std::uint16_t unit = i < units.size() ? units[i] : 0;
        buffer[1 + 2 * i] = static_cast<std::uint8_t>(unit & 0xFF);
        buffer[2 + 2 * i] = static_cast<std::uint8_t>(unit >> 8);
    }
    return buffer[0];
}

std::wstring MtpDateString(const glo::Time_t& time)
{
    const std::tm utc = time.Utc();
    wchar_t text[32];
    std::swprintf(text, sizeof text / sizeof text[0], L"%04d%02d%02dT%02d%02d%02dZ",
                  utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min,
                  utc.tm_sec);
    return text;
}

glo::Optional_t<glo::Time_t> TimeFromMtpDateString(const std::wstring& text)
{
    if (text.size() <= 14)
        return {};
    std::tm fields{};
    fields.tm_year = FieldValue(text, 0, 4) - 1900;
    fields.tm_mon = FieldValue(text, 4, 2) - 1;
    fields.tm_mday = FieldValue(text, 6, 2);
    fields.tm_hour = FieldValue(text, 9, 2);
    fields.tm_min = FieldValue(text, 11, 2);
    fields.tm_sec = FieldValue(text, 13, 2);
    return glo::Time_t(fields);
}
} // namespace mtp
