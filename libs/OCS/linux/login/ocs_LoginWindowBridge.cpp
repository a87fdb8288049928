#include "OCS/linux/login/ocs_LoginWindowBridge.h"

#include "GLO/glo_AutoPtr.h"

namespace ocs
{
namespace
{
glo::AutoPtr<LoginGuiControllerIntf_t> MakeLoginWindow(LoginGuiControllerCallbackIntf_t& client)
{
    return glo::AutoPtr<LoginGuiControllerIntf_t>(new LoginGuiController_t(client));
}
} // namespace

LoginGuiController_t::LoginGuiController_t(LoginGuiControllerCallbackIntf_t& client)
    : mController(client)
{
}

void LoginGuiController_t::ShowAuthWindow()
{
    mController.showAuthWindow();
}

void LoginGuiController_t::CredentialsInvalid(const std::wstring& message)
{
    mController.displayErrorMessage(message);
}

void LoginGuiController_t::ShowDisplayNameWindow()
{
    mController.showDisplayNameWindow();
}

void LoginGuiController_t::DisplayNameInvalid(const std::wstring& message)
{
    mController.displayErrorMessage(message);
}

void LoginGuiController_t::ShowTidewickAuthWindow()
{
    mController.showTidewickAuthWindow();
}

void LoginGuiController_t::CloseWindow()
{
    mController.close();
}

void InstallLoginWindow()
{
    SetLoginGuiControllerFactory(&MakeLoginWindow);
}
} // namespace ocs
