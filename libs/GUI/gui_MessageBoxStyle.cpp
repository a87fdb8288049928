/*
 * Splits a style word into a button set and a default-button field, and from these picks which
 * button fills each slot and which number it answers; button titles come from string resources.
 */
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
    // Buttons and answers pair up by position. An empty slot answers 0, except the first, which
    // answers 1 when empty.
    return ButtonLayout_t{{first, second, third}, {a1, a2, a3}};
}

[[noreturn]] void Unsupported(std::uint16_t line)
{
    throw glo::OutOfRange_t(__FILE__, line, L"");
}
} // namespace

std::wstring ButtonTitle(Button_t button)
{
    // Indexed by the enumerator's value, so the order must follow Button_t: No is 3 and takes the
    // last key.
    static const wchar_t* const scKeys[] = {L"OK", L"Cancel", L"Yes", L"No"};
    return win::WResourceString_t(
               win::ResourceId_t(scKeys[static_cast<int>(button)], L"CRL_Common"), __FILE__,
               __LINE__)
        .Str();
}

ButtonLayout_t AskLayout(std::uint32_t style)
{
    // The answer belongs to the button, not to the slot: set 3 has Cancel in the second slot here
    // and still answers 2 for it.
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
    struct Row_t
    {
        std::uint32_t set;
        std::uint32_t defaultButton;
        ButtonLayout_t layout;
    };
    // The default button moves to the first slot and the others keep their order. Style 0x103 has
    // set 3 and field 0x100, which gives No, Yes, Cancel with 7, 6, 2.
    static const Row_t scRows[] = {
        {1, 0x000, Layout(B::Ok, B::Cancel, std::nullopt, 1, 2, 0)},
        {1, 0x100, Layout(B::Cancel, B::Ok, std::nullopt, 2, 1, 0)},
        {3, 0x000, Layout(B::Yes, B::No, B::Cancel, 6, 7, 2)},
        {3, 0x100, Layout(B::No, B::Yes, B::Cancel, 7, 6, 2)},
        {3, 0x200, Layout(B::Cancel, B::Yes, B::No, 2, 6, 7)},
        {4, 0x000, Layout(B::Yes, B::No, std::nullopt, 6, 7, 0)},
        {4, 0x100, Layout(B::No, B::Yes, std::nullopt, 7, 6, 0)},
    };
    const std::uint32_t set = style & gcButtonSetMask;
    // Set 0 has one button whatever the default-button field says.
    if (set == 0)
        return AskLayout(0);
    for (const Row_t& row : scRows)
        if (row.set == set && row.defaultButton == (style & gcDefaultButtonMask))
            return row.layout;
    // Reached when no row matches both fields, as for 0x201.
    Unsupported(__LINE__);
}
} // namespace gui
