#pragma once
// The login window as the login manager sees it: what the manager asks of the window and
// what the window reports back. The window itself belongs to the interface layer, which
// installs its factory at start-up (SetLoginGuiControllerFactory); code of this library
// reaches the window only through these two interfaces. Main thread only.
#include "GLO/glo_AutoPtr.h"
#include "OCS/ocs_Credentials.h"

#include <string>

namespace ocs
{
// What a login window reports. Each report may come from inside a call of the window's
// interface (a modal window keeps the run loop turning) or later from the run loop.
class LoginGuiControllerCallbackIntf_t
{
public:
    virtual ~LoginGuiControllerCallbackIntf_t() = default;
    // The user name and password as entered, and the "Remember Me" check box.
    virtual void LoginCredentialsEntered(const LoginCredentials_t& credentials, bool remember) = 0;
    virtual void DisplayNameEntered(const std::wstring& displayName) = 0;
    virtual void UserCanceled() = 0;
};

// What the login manager needs of a login window.
class LoginGuiControllerIntf_t
{
public:
    virtual ~LoginGuiControllerIntf_t() = default;
    // Shows the sign-in view, modally; may return only when the window has closed.
    virtual void ShowAuthWindow() = 0;
    // Shows the message at the sign-in view; the fields keep what the user typed.
    virtual void CredentialsInvalid(const std::wstring& message) = 0;
    // Switches the open window to the display-name view.
    virtual void ShowDisplayNameWindow() = 0;
    virtual void DisplayNameInvalid(const std::wstring& message) = 0;
    // The sign-in view dressed for the marine-community service; the manager never asks it.
    virtual void ShowTidewickAuthWindow() = 0;
    virtual void CloseWindow() = 0;
};

using LoginGuiControllerFactory_t =
    glo::AutoPtr<LoginGuiControllerIntf_t> (*)(LoginGuiControllerCallbackIntf_t& client);

// Installs the factory of the login window; returns the one it replaces (null for none). A
// manager already made keeps the window it has.
LoginGuiControllerFactory_t SetLoginGuiControllerFactory(LoginGuiControllerFactory_t factory);

// A window reporting to the client, which outlives it. Without an installed factory, a window
// that writes a line to the application log and reports UserCanceled() whenever it is shown.
glo::AutoPtr<LoginGuiControllerIntf_t>
CreateLoginGuiController(LoginGuiControllerCallbackIntf_t& client);
} // namespace ocs
