#pragma once
// What a question box shows, and the presenter that shows it. The Qt presenter is the
// default; tests install their own to see the boxes without showing them.

#include <optional>
#include <string>

namespace gui
{
struct AlertContent_t
{
    std::wstring caption;
    std::wstring text;
    std::wstring detail;
    // Default, alternate and other slot; an absent default title gives the standard OK
    // button, an absent alternate or other title leaves that button out.
    std::optional<std::wstring> titles[3];
};

class AlertPresenterIntf_t
{
public:
    virtual ~AlertPresenterIntf_t() = default;
    // Runs the alert modally on the calling (main) thread: 1 default, 0 alternate, -1
    // other button.
    virtual int RunAlert(const AlertContent_t& content) = 0;
    // Runs the timed box on the calling (main) thread: 0 default, 1 alternate, 2 other
    // button, 3 when the time-out (seconds; none when not above 0) elapsed or the box was
    // closed without a button.
    virtual int RunTimed(const AlertContent_t& content, double timeout) = 0;
};

// The presenter in use; never null.
AlertPresenterIntf_t& AlertPresenter();
// Installs a presenter (null restores the Qt presenter); returns the one it replaces, or
// null when that was the Qt presenter. Not locked: install before asking.
AlertPresenterIntf_t* SetAlertPresenter(AlertPresenterIntf_t* presenter);
} // namespace gui
