#include "GUI/gui_MessageBoxStyle.h"

#include "GLO/glo_Exception.h"
#include "WIN/win_ResourceId.h"
#include "WIN/win_ResourceString.h"

namespace gui
{
namespace
{
using B = Button_t;

ButtonLayout_t Layout(std::optional<Button_t> first, std::optional<Button_t> second,
                      std::optional<Button_t> third, int a1, int a2, int a3)
{
    return ButtonLayout_t{{first, second, third}, {a1, a2, a3}};
}

[[noreturn]] void Unsupported(std::uint16_t line)
{
    throw glo::OutOfRange_t(__FILE__, line, L"");
}
} // namespace

std::wstring ButtonTitle(Button_t button)
{
    static const wchar_t* const scKeys[] = {L"OK", L"Cancel", L"Yes", L"No"};
    return win::WResourceString_t(
               win::ResourceId_t(scKeys[static_cast<int>(button)], L"CRL_Common"), __FILE__,
               __LINE__)
        .Str();
}

ButtonLayout_t AskLayout(std::uint32_t style)
{
    switch (style & gcButtonSetMask)
    {
    case 0:
        return Layout(std::nullopt, std::nullopt, std::nullopt, 1, 0, 0);
    case 1:
        return Layout(std::nullopt, B::Cancel, std::nullopt, 1, 2, 0);
    case 3:
        return Layout(B::Yes, B::Cancel, B::No, 6, 2, 7);
    case 4:
        return Layout(B::Yes, B::No, std::nullopt, 6, 7, 0);
    default:
        Unsupported(__LINE__);
    }
}

ButtonLayout_t MessageBoxLayout(std::uint32_t style)
{
    const std::uint32_t set = style & gcButtonSetMask;
    const std::uint32_t defaultButton = style & gcDefaultButtonMask;
    switch (set)
    {
    case 0:
        return Layout(std::nullopt, std::nullopt, std::nullopt, 1, 0, 0);
    case 1:
        if (defaultButton == 0x000)
            return Layout(B::Ok, B::Cancel, std::nullopt, 1, 2, 0);
        if (defaultButton == 0x100)
            return Layout(B::Cancel, B::Ok, std::nullopt, 2, 1, 0);
        break;
    case 3:
        if (defaultButton == 0x000)
            return Layout(B::Yes, B::No, B::Cancel, 6, 7, 2);
        if (defaultButton == 0x100)
            return Layout(B::No, B::Yes, B::Cancel, 7, 6, 2);
        if (defaultButton == 0x200)
            return Layout(B::Cancel, B::Yes, B::No, 2, 6, 7);
        break;
    case 4:
        if (defaultButton == 0x000)
            return Layout(B::Yes, B::No, std::nullopt, 6, 7, 0);
        if (defaultButton == 0x100)
            return Layout(B::No, B::Yes, std::nullopt, 7, 6, 0);
        break;
    default:
        break;
    }
    Unsupported(__LINE__);
}
} // namespace gui
