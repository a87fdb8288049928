#include "OCS/ocs_LoginGuiController.h"

#include "WIN/win_DebugServer.h"

#include <utility>

namespace ocs
{
namespace
{
LoginGuiControllerFactory_t gFactory = nullptr;

// Stands in for the window in a program that has none, so that a sign-in ends at once
// instead of waiting for a window that never reports.
class NoLoginWindow_t : public LoginGuiControllerIntf_t
{
public:
    explicit NoLoginWindow_t(LoginGuiControllerCallbackIntf_t& client) : mClient(client) {}

    void ShowAuthWindow() override { Decline(); }
    void CredentialsInvalid(const std::wstring&) override {}
    void ShowDisplayNameWindow() override {}
    void DisplayNameInvalid(const std::wstring&) override {}
    void ShowTidewickAuthWindow() override { Decline(); }
    void CloseWindow() override {}

private:
    void Decline()
    {
        win::Log(L"No login window is installed: the sign-in is cancelled.");
        mClient.UserCanceled();
    }

    LoginGuiControllerCallbackIntf_t& mClient;
};
} // namespace

LoginGuiControllerFactory_t SetLoginGuiControllerFactory(LoginGuiControllerFactory_t factory)
{
    return std::exchange(gFactory, factory);
}

glo::AutoPtr<LoginGuiControllerIntf_t>
CreateLoginGuiController(LoginGuiControllerCallbackIntf_t& client)
{
    if (gFactory != nullptr)
        return gFactory(client);
    return glo::AutoPtr<LoginGuiControllerIntf_t>(new NoLoginWindow_t(client));
}
} // namespace ocs
