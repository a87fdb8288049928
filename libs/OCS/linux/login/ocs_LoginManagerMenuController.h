#pragma once
// The account menu of the main window's menu bar. While nobody is signed in it is the menu
// "Sign In" ("mIsSignedOutMenuItem": "Sign In to myOrvelt™...", "Create a myOrvelt
// Account..."); while a user is, a menu titled by the display name, or "myOrvelt™" when that
// is unknown ("mIsSignedInMenuItem": "Switch User...", "Sign Out of myOrvelt™"). Both end with
// the common entries: a separator and "Tidewick" when the application has a marine community
// panel, none otherwise. The menu stands before the last two menus of the bar (at 0 when the
// bar has fewer), and follows the login manager: every sign-in, sign-out and cancelled
// sign-in rebuilds it.
//
// The application makes the controller on its main window's menu bar and calls
// applicationDidFinishLaunching() once the window shows. Main thread only.
#include "OCS/linux/login/ocs_LoginManagerObserverBridge.h"

#include "GLO/glo_AutoPtr.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <string>

class QMenu;
class QMenuBar;

namespace ocs
{
class LoginManager_t;

class OCSLoginManagerMenuController : public OCSLoginManagerObserverProtocol
{
public:
    // The menu bar is not owned; the menu leaves it with the controller. The login manager is
    // ocs::LoginManager() unless given (not owned, outlives the controller).
    // showTidewickPanel, when given, is the action of the "Tidewick" entry.
    explicit OCSLoginManagerMenuController(QMenuBar& mainMenu, LoginManager_t* manager = nullptr,
                                           std::function<void()> showTidewickPanel = {});
    ~OCSLoginManagerMenuController() override;
    OCSLoginManagerMenuController(const OCSLoginManagerMenuController&) = delete;
    OCSLoginManagerMenuController& operator=(const OCSLoginManagerMenuController&) = delete;

    // Shows the menu and starts following the login manager (making it, when it is the
    // process-wide one asked for the first time: it checks a stored account then).
    void applicationDidFinishLaunching();

    void signInClicked();
    void signOutClicked();
    void switchUserClicked();
    // Opens the account service's home page (the setting AccountHomePageURL).
    void createAccountClicked();

    void didLogin(const std::wstring* userName) override;
    void didCancelLogin() override;
    void didLogout() override;

    QMenu* isSignedInMenuItem() const { return mIsSignedInMenuItem.get(); }

    // Where the account menu goes: the menu bar's item count less 2, at least 0.
    int loginMenuIndex() const;
    void updateMenu();

private:
    LoginManager_t& manager() const;
    void addCommonMenuItems(QMenu& menu);

    QPointer<QMenuBar> mMainMenu;
    LoginManager_t* mManager;
    std::function<void()> mShowTidewickPanel;
    glo::AutoPtr<LoginManagerObserverBridge_t> mLoginManagerBridge;
    std::unique_ptr<QMenu> mIsSignedInMenuItem;
    std::unique_ptr<QMenu> mIsSignedOutMenuItem;
    bool mAttached = false;
};
} // namespace ocs
