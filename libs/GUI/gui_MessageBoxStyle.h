#pragma once
// The style-word tables of the question boxes.

#include <cstdint>
#include <optional>
#include <string>

namespace gui
{
inline constexpr std::uint32_t gcButtonSetMask = 0x00F;
inline constexpr std::uint32_t gcDefaultButtonMask = 0xF00;

// The localized button titles ("CRL_Common"; the key when untranslated).
enum class Button_t
{
    Ok,
    Cancel,
    Yes,
    No
};

// One box: the button in each slot (default, alternate, other; absent when the slot is
// empty; an absent default slot is the standard OK button) and the answer of each.
struct ButtonLayout_t
{
    std::optional<Button_t> buttons[3];
    int answers[3] = {0, 0, 0};
};

std::wstring ButtonTitle(Button_t button);

// The layout of gui::Ask: the default-button bits are not read. Throws glo::OutOfRange_t
// (empty reason) for an unsupported button set.
ButtonLayout_t AskLayout(std::uint32_t style);
// The layout of gui::MessageBox. Throws glo::OutOfRange_t (empty reason) for an unsupported
// button set, or an unsupported default-button field of sets 1, 3 and 4.
ButtonLayout_t MessageBoxLayout(std::uint32_t style);
} // namespace gui
