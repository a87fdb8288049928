#pragma once
// One question for one answer, asked from any thread: the box is built and run on the main
// thread by the alert presenter while the caller waits.

#include "GUI/gui_AlertPresenter.h"

#include <optional>
#include <string>

namespace gui
{
class GUISmartAlert
{
public:
    // Absent titles leave their button out (an absent default title: the standard OK
    // button). The detail is plain text, never a format.
    static GUISmartAlert alertWithMessageText(const std::wstring& message,
                                              const std::optional<std::wstring>& defaultButton,
                                              const std::optional<std::wstring>& alternateButton,
                                              const std::optional<std::wstring>& otherButton,
                                              const std::wstring& detail);

    // Shows the alert modally on the main thread: 1 default, 0 alternate, -1 other button.
    int runModal() const;

    const AlertContent_t& alert() const { return mAlert; }
    void setAlert(const AlertContent_t& alert) { mAlert = alert; }

private:
    AlertContent_t mAlert;
};
} // namespace gui
