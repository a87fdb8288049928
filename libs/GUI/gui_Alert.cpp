/*
 * Turns question and notice calls into alert boxes and maps the pressed button back to the
 * caller's numbering. The style-word forms first get a layout, which pairs up to three button
 * slots with the answers they stand for. Ask and Tell then go through GUISmartAlert, whereas
 * MessageBox hands its content to the presenter itself because it needs the time-out.
 */
#include "GUI/gui_Alert.h"

#include "GLO/glo_Exception.h"
#include "GUI/gui_AlertPresenter.h"
#include "GUI/gui_MessageBoxStyle.h"
#include "GUI/gui_SmartAlert.h"
#include "THR/thr_Perform.h"

namespace gui
{
namespace
{
std::optional<std::wstring> Title(const ButtonLayout_t& layout, int slot)
{
    if (!layout.buttons[slot])
        return std::nullopt;
    return ButtonTitle(*layout.buttons[slot]);
}

// An absent title, unlike an empty string, tells the alert to leave the button out or, in the
// first slot, to use the standard OK.
std::optional<std::wstring> Title(const std::wstring& title)
{
    if (title.empty())
        return std::nullopt;
    return title;
}
} // namespace

int Ask(const std::wstring& text)
{
    return Ask(text, 1);
}

int Ask(const std::wstring& text, std::uint32_t style)
{
    const ButtonLayout_t layout = AskLayout(style);
    const GUISmartAlert alert = GUISmartAlert::alertWithMessageText(
        text, Title(layout, 0), Title(layout, 1), Title(layout, 2), L"");
    switch (alert.runModal())
    {
    // The alert reports 1, 0 and -1 for slots 0, 1 and 2. With style 3, pressing Cancel gives 0,
    // so answers[1] is returned, which is 2.
    case 1:
        return layout.answers[0];
    case 0:
        return layout.answers[1];
    case -1:
        // Only the Yes, Cancel, No set fills the third slot, so its answer is always No.
        return 7;
    default:
        throw glo::OutOfRange_t(__FILE__, __LINE__, L"");
    }
}

int Ask(const std::wstring& text, const std::wstring& detail, const std::wstring& title1,
        const std::wstring& title2, const std::wstring& title3)
{
    const GUISmartAlert alert = GUISmartAlert::alertWithMessageText(
        text, Title(title1), Title(title2), Title(title3), detail);
    switch (alert.runModal())
    {
    case 1:
        return 0;
    case 0:
        return 1;
    case -1:
        return 2;
    default:
        throw glo::OutOfRange_t(__FILE__, __LINE__, L"");
    }
}

int Tell(const std::wstring& text)
{
    return Ask(text, 0);
}

int MessageBox(void*, const std::wstring& text, const std::wstring& caption, std::uint32_t style,
               double timeout)
{
    const ButtonLayout_t layout = MessageBoxLayout(style);
    AlertContent_t content;
    content.caption = caption;
    content.text = text;
    for (int slot = 0; slot < 3; ++slot)
        content.titles[slot] = Title(layout, slot);
    int response = 0;
    // The block writes to a local of this call by reference, so the call must not return before
    // the block has run.
    thr::PerformBlockOnMainThread([&] { response = AlertPresenter().RunTimed(content, timeout); },
                                  true);
    switch (response)
    {
    // 3 means a time-out or a box closed without a button, and it counts as the default slot.
    case 0:
    case 3:
        return layout.answers[0];
    case 1:
    case 2:
        // Here the response is also the slot number. A slot without a button has no answer to give
        // and ends in the throw below.
        if (layout.buttons[response])
            return layout.answers[response];
        break;
    default:
        break;
    }
    throw glo::OutOfRange_t(__FILE__, __LINE__, L"");
}
} // namespace gui
