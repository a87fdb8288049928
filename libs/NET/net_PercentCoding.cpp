#include "NET/net_PercentCoding.h"

#include <cctype>

namespace net
{
int HexValue(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return static_cast<int>(c - L'0');
    if (c >= L'a' && c <= L'f')
        return static_cast<int>(c - L'a') + 10;
    if (c >= L'A' && c <= L'F')
        return static_cast<int>(c - L'A') + 10;
    return -1;
}

std::string PercentEncode(const std::string& bytes, const std::function<bool(char)>& keep,
                          bool upperCase)
{
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string encoded;
    encoded.reserve(bytes.size());
    for (const char c : bytes)
    {
        if (keep(c))
        {
            encoded += c;
            continue;
        }
        const auto value = static_cast<unsigned char>(c);
        encoded += '%';
        encoded += digits[value >> 4];
        encoded += digits[value & 0xf];
    }
    return encoded;
}

bool PercentDecode(const std::string& text, std::string& decoded)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '%')
        {
            out += text[i];
            continue;
        }
        const int high =
            i + 2 < text.size() ? HexValue(static_cast<unsigned char>(text[i + 1])) : -1;
        const int low = high < 0 ? -1 : HexValue(static_cast<unsigned char>(text[i + 2]));
        if (low < 0)
            return false;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    decoded = std::move(out);
    return true;
}

bool IsValidUtf8(const std::string& bytes)
{
    std::size_t i = 0;
    while (i < bytes.size())
    {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        std::uint32_t value = 0;
        if (lead < 0x80)
            length = 1, value = lead;
        else if ((lead & 0xe0) == 0xc0)
            length = 2, value = lead & 0x1fU;
        else if ((lead & 0xf0) == 0xe0)
            length = 3, value = lead & 0x0fU;
        else if ((lead & 0xf8) == 0xf0)
            length = 4, value = lead & 0x07U;
        else
            return false;
        if (i + length > bytes.size())
            return false;
        for (std::size_t k = 1; k < length; ++k)
        {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xc0) != 0x80)
                return false;
            value = (value << 6) | (next & 0x3fU);
        }
        static constexpr std::uint32_t scMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (value < scMinimum[length] || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff))
            return false;
        i += length;
    }
    return true;
}

void DecodeData(const std::string& text, std::vector<std::uint8_t>& bytes)
{
    bytes.clear();
    const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (isSpace(text[i]))
            continue;
        if (text[i] != '%')
        {
            bytes.push_back(static_cast<std::uint8_t>(text[i]));
            continue;
        }
        unsigned value = 0;
        bool inNumber = true;
        for (int taken = 0; taken < 2 && i + 1 < text.size();)
        {
            ++i;
            if (isSpace(text[i]))
                continue;
            ++taken;
            const int digit = HexValue(static_cast<unsigned char>(text[i]));
            inNumber = inNumber && digit >= 0;
            if (inNumber)
                value = value * 16 + static_cast<unsigned>(digit);
        }
        bytes.push_back(static_cast<std::uint8_t>(value & 0xff));
    }
}
} // namespace net
