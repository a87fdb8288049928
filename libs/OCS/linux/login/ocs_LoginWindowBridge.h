#pragma once
// The login window on Qt Widgets as the login manager drives it: ocs::LoginGuiController_t
// passes each operation of ocs::LoginGuiControllerIntf_t to its OCSLoginWindowController.
// InstallLoginWindow() makes ocs::CreateLoginGuiController give it; the application installs
// it at start-up, before anything asks for the login manager (which keeps the window it was
// made with).
#include "OCS/linux/login/ocs_LoginWindowController.h"
#include "OCS/ocs_LoginGuiController.h"

#include <string>

namespace ocs
{
class LoginGuiController_t : public LoginGuiControllerIntf_t
{
public:
    explicit LoginGuiController_t(LoginGuiControllerCallbackIntf_t& client);

    void ShowAuthWindow() override;
    void CredentialsInvalid(const std::wstring& message) override;
    void ShowDisplayNameWindow() override;
    void DisplayNameInvalid(const std::wstring& message) override;
    void ShowTidewickAuthWindow() override;
    void CloseWindow() override;

private:
    OCSLoginWindowController mController;
};

void InstallLoginWindow();
} // namespace ocs
