#include "GUI/gui_SmartAlert.h"

#include "THR/thr_Perform.h"

namespace gui
{
GUISmartAlert GUISmartAlert::alertWithMessageText(
    const std::wstring& message, const std::optional<std::wstring>& defaultButton,
    const std::optional<std::wstring>& alternateButton,
    const std::optional<std::wstring>& otherButton, const std::wstring& detail)
{
    GUISmartAlert alert;
    alert.mAlert.text = message;
    alert.mAlert.detail = detail;
    alert.mAlert.titles[0] = defaultButton;
    alert.mAlert.titles[1] = alternateButton;
    alert.mAlert.titles[2] = otherButton;
    return alert;
}

int GUISmartAlert::runModal() const
{
    int result = 0;
    thr::PerformBlockOnMainThread([&] { result = AlertPresenter().RunAlert(mAlert); }, true);
    return result;
}
} // namespace gui
