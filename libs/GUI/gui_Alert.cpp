#include "GUI/gui_Alert.h"

#include "GLO/glo_Exception.h"
#include "GUI/gui_AlertPresenter.h"
#include "GUI/gui_MessageBoxStyle.h"
#include "THR/thr_Perform.h"

namespace gui
{
namespace
{
AlertContent_t Content(const std::wstring& text, const ButtonLayout_t& layout)
{
    AlertContent_t content;
    content.text = text;
    for (int slot = 0; slot < 3; ++slot)
        if (layout.buttons[slot])
            content.titles[slot] = ButtonTitle(*layout.buttons[slot]);
    return content;
}

// Runs the work on the main thread and waits for it there.
template <typename Work_t> int OnMainThread(Work_t work)
{
    int result = 0;
    thr::PerformBlockOnMainThread([&] { result = work(); }, true);
    return result;
}

int RunAlert(const AlertContent_t& content)
{
    return OnMainThread([&] { return AlertPresenter().RunAlert(content); });
}
} // namespace

int Ask(const std::wstring& text)
{
    return Ask(text, 1);
}

int Ask(const std::wstring& text, std::uint32_t style)
{
    const ButtonLayout_t layout = AskLayout(style);
    switch (RunAlert(Content(text, layout)))
    {
    case 1:
        return layout.answers[0];
    case 0:
        return layout.answers[1];
    case -1:
        return 7;
    default:
        throw glo::OutOfRange_t(__FILE__, __LINE__, L"");
    }
}

int Ask(const std::wstring& text, const std::wstring& detail, const std::wstring& title1,
        const std::wstring& title2, const std::wstring& title3)
{
    AlertContent_t content;
    content.text = text;
    content.detail = detail;
    const std::wstring* titles[] = {&title1, &title2, &title3};
    for (int slot = 0; slot < 3; ++slot)
        if (!titles[slot]->empty())
            content.titles[slot] = *titles[slot];
    switch (RunAlert(content))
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
    AlertContent_t content = Content(text, layout);
    content.caption = caption;
    const int response = OnMainThread([&] { return AlertPresenter().RunTimed(content, timeout); });
    switch (response)
    {
    case 0:
    case 3:
        return layout.answers[0];
    case 1:
    case 2:
        if (layout.buttons[response])
            return layout.answers[response];
        break;
    default:
        break;
    }
    throw glo::OutOfRange_t(__FILE__, __LINE__, L"");
}
} // namespace gui
