#include "UNT/MDB/tile/mdb_MapId.h"

#include <cstring>

std::uint32_t mdb_map_id_from_name(const char* name, std::uint8_t month, std::uint8_t day,
                                   std::uint8_t hour, std::uint8_t minute)
{
    const char* part = name ? std::strchr(name, ':') : nullptr;
    const bool colon = part != nullptr;
    if (colon)
    {
        ++part;
        if (*part == 'I')
            ++part;
    }
    else
        part = name;

    bool decimal = true;
    bool hexadecimal = true;
    for (const char* c = part; c && *c; ++c)
    {
        const auto u = static_cast<unsigned char>(*c);
        const bool digit = u >= '0' && u <= '9';
        const bool letter = (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
        decimal = decimal && digit;
        hexadecimal = hexadecimal && (digit || letter);
    }
    const bool empty = !part || *part == '\0';
    if ((empty && !colon) || !hexadecimal)
    {
        const std::int32_t value =
            ((month * 31 + day) * 24 + hour - 768) * 60 + static_cast<std::int32_t>(minute);
        return value == 0 ? 65535u : static_cast<std::uint32_t>(value) & 0xFFFF;
    }
    std::uint32_t number = 0;
    for (const char* c = part; *c; ++c)
    {
        const auto u = static_cast<unsigned char>(*c);
        const std::uint32_t digit = u <= '9' ? u - '0' : (u | 0x20) - 'a' + 10;
        number = decimal ? number * 10 + digit : number * 16 + digit;
    }
    return static_cast<std::uint32_t>(month & 3) << 18 | (number & 0x3FFFF);
}
