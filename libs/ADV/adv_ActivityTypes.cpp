/*
 * Decides by one linear search of the type table whether a text is an activity type, and lets that
 * answer choose between the localised or typed result and the fallback.
 */
#include "ADV/adv_ActivityTypes.h"

#include "WIN/win_ResourceId.h"
#include "WIN/win_ResourceString.h"

#include <algorithm>

namespace adv
{
namespace
{
// Hands back a reference, to the argument itself for a known type, so the result must not outlive
// the string passed in.
const std::wstring& PictureStem(const std::wstring& type)
{
    static const std::wstring fallback = L"Default";
    return IsKnownActivityType(type) ? type : fallback;
}
} // namespace

bool IsKnownActivityType(const std::wstring& type)
{
    return std::find(gcActivityTypes.begin(), gcActivityTypes.end(), type) != gcActivityTypes.end();
}

std::wstring LocalizeType(const std::wstring& type)
{
    if (!IsKnownActivityType(type))
        return type;
    return win::WResourceString_t(win::ResourceId_t(type, L"ADV"), __FILE__, __LINE__).Str();
}

std::wstring ActivityTypeImageName(const std::wstring& type)
{
    return L"Adv Activity " + PictureStem(type) + L".png";
}

std::wstring ActivityTypeSmallImageName(const std::wstring& type)
{
    return L"Adv Activity " + PictureStem(type) + L" Template";
}
} // namespace adv
