#include "ADV/adv_AdventureId.h"

#include "GLO/glo_Exception.h"

#include <algorithm>
#include <cstdio>

namespace adv
{
namespace
{
bool IsIdCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

// The id as it may stand in a message and a log line: an overlong one is cut after the
// longest valid length.
std::wstring Shown(const std::string& id)
{
    std::wstring shown;
    for (const char c : id.substr(0, gcMaxAdventureIdBytes))
    {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f && c != '\\')
        {
            shown += static_cast<wchar_t>(byte);
            continue;
        }
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
        shown.append(escaped, escaped + 4);
    }
    return id.size() > gcMaxAdventureIdBytes ? shown + L"..." : shown;
}
} // namespace

bool IsValidAdventureId(const std::string& id)
{
    return !id.empty() && id.size() <= gcMaxAdventureIdBytes && id != "." && id != ".." &&
           std::all_of(id.begin(), id.end(), IsIdCharacter);
}

void CheckAdventureId(const std::string& id, const char* file, std::uint16_t line)
{
    if (!IsValidAdventureId(id))
        throw glo::InvalidInput_t(L"Invalid adventure id \"" + Shown(id) + L"\"", file, line);
}
} // namespace adv
