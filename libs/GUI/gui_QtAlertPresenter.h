#pragma once
// The presenter on Qt Widgets: a QMessageBox run modally; the timed box ends itself with a
// QTimer. Without a QApplication it throws glo::OutOfRange_t with a reason.

#include "GUI/gui_AlertPresenter.h"

namespace gui
{
class QtAlertPresenter_t : public AlertPresenterIntf_t
{
public:
    int RunAlert(const AlertContent_t& content) override;
    int RunTimed(const AlertContent_t& content, double timeout) override;
};
} // namespace gui
