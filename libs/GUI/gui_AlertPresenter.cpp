/*
 * Hands out the installed presenter, or a shared Qt one when the unlocked pointer is null.
 */
#include "GUI/gui_AlertPresenter.h"

#include "GUI/gui_QtAlertPresenter.h"

namespace gui
{
namespace
{
AlertPresenterIntf_t* gPresenter = nullptr;
}

AlertPresenterIntf_t& AlertPresenter()
{
    // Built on the first call, even if another presenter is installed.
    static QtAlertPresenter_t qt;
    return gPresenter ? *gPresenter : qt;
}

AlertPresenterIntf_t* SetAlertPresenter(AlertPresenterIntf_t* presenter)
{
    AlertPresenterIntf_t* const previous = gPresenter;
    gPresenter = presenter;
    return previous;
}
} // namespace gui
