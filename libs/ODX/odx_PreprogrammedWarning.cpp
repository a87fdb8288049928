/*
 * Builds the two warning texts from string resources, looking them up anew on each call.
 */
#include "ODX/odx_PreprogrammedWarning.h"

#include "WIN/win_ResourceString.h"

namespace odx
{
namespace
{
constexpr wchar_t gcMakerWebSite[] = L"www.orvelt.com";

// The English text serves as the resource's identifier, so rewording it also changes what is
// looked up.
std::wstring WarningText(const wchar_t* english)
{
    return win::WResourceString_t(win::ResourceId_t(english, L"ODX"), __FILE__, __LINE__).Str();
}
} // namespace

// The sentence is looked up in two pieces with the site name joined between them, which keeps the
// name outside the translatable text.
std::wstring PreprogrammedEraseText()
{
    return WarningText(L"You are about to erase map data that was\npre-programmed by "
                       L"Orvelt.\n\nIf your GPS uses data cards, we\nrecommend that you NOT "
                       L"continue, as the\npre-programmed data will be permanently lost.\n\nIf "
                       L"your GPS does not use data cards,\nyou may later retrieve "
                       L"pre-programmed data\nthat is erased by going to Orvelt's website "
                       L"at\n") +
           gcMakerWebSite + WarningText(L".\n\nDo you wish to continue?\n\n");
}

std::wstring PreprogrammedCautionText()
{
    return WarningText(L"CAUTION: The pre-programmed map data\nwill be PERMANENTLY lost.\n\nAre "
                       L"you sure you want to do this?");
}
} // namespace odx
