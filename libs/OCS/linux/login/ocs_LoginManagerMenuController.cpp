#include "OCS/linux/login/ocs_LoginManagerMenuController.h"

#include "GLO/glo_Optional.h"
#include "OCS/linux/login/ocs_WebPage.h"
#include "OCS/ocs_LoginManager.h"
#include "OCS/ocs_Registry.h"
#include "WIN/win_ResourceString.h"

#include <QAction>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QString>

#include <algorithm>
#include <utility>

namespace ocs
{
namespace
{
QString MenuText(const wchar_t* text)
{
    return QString::fromStdWString(
        win::WResourceString_t(win::ResourceId_t(text, L"OCS"), __FILE__, __LINE__).Str());
}

QAction* AddItem(QMenu& menu, const wchar_t* title, const char* name)
{
    QAction* item = menu.addAction(MenuText(title));
    item->setObjectName(QString::fromLatin1(name));
    return item;
}

// A menu title shows "&" as a shortcut mark unless doubled.
QString MenuTitle(const std::wstring& text)
{
    return QString::fromStdWString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}
} // namespace

OCSLoginManagerMenuController::OCSLoginManagerMenuController(
    QMenuBar& mainMenu, LoginManager_t* manager, std::function<void()> showTidewickPanel)
    : mMainMenu(&mainMenu), mManager(manager), mShowTidewickPanel(std::move(showTidewickPanel)),
      mLoginManagerBridge(new LoginManagerObserverBridge_t(*this)),
      mIsSignedInMenuItem(std::make_unique<QMenu>()),
      mIsSignedOutMenuItem(std::make_unique<QMenu>())
{
    QMenu& signedIn = *mIsSignedInMenuItem;
    signedIn.setObjectName(QStringLiteral("mIsSignedInMenuItem"));
    QObject::connect(AddItem(signedIn, L"Switch User...", "mSwitchUserItem"), &QAction::triggered,
                     &signedIn, [this] { switchUserClicked(); });
    QObject::connect(AddItem(signedIn, L"Sign Out of myOrvelt\u2122", "mSignOutItem"),
                     &QAction::triggered, &signedIn, [this] { signOutClicked(); });
    addCommonMenuItems(signedIn);

    QMenu& signedOut = *mIsSignedOutMenuItem;
    signedOut.setObjectName(QStringLiteral("mIsSignedOutMenuItem"));
    signedOut.setTitle(MenuText(L"Sign In"));
    QObject::connect(AddItem(signedOut, L"Sign In to myOrvelt\u2122...", "mSignInItem"),
                     &QAction::triggered, &signedOut, [this] { signInClicked(); });
    QObject::connect(AddItem(signedOut, L"Create a myOrvelt Account...", "mCreateAccountItem"),
                     &QAction::triggered, &signedOut, [this] { createAccountClicked(); });
    addCommonMenuItems(signedOut);
}

OCSLoginManagerMenuController::~OCSLoginManagerMenuController()
{
    if (mAttached)
        manager().Detach(*mLoginManagerBridge);
    // The menus' items leave the menu bar as the menus go.
}

void OCSLoginManagerMenuController::addCommonMenuItems(QMenu& menu)
{
    if (!mShowTidewickPanel)
        return;
    menu.addSeparator();
    QAction* item = menu.addAction(QStringLiteral("Tidewick"));
    item->setObjectName(QStringLiteral("mTidewickItem"));
    QObject::connect(item, &QAction::triggered, &menu, [this] { mShowTidewickPanel(); });
}

LoginManager_t& OCSLoginManagerMenuController::manager() const
{
    return mManager != nullptr ? *mManager : LoginManager();
}

void OCSLoginManagerMenuController::applicationDidFinishLaunching()
{
    updateMenu();
    if (!mAttached)
    {
        manager().Attach(*mLoginManagerBridge);
        mAttached = true;
    }
}

void OCSLoginManagerMenuController::signInClicked()
{
    manager().Login();
}

void OCSLoginManagerMenuController::signOutClicked()
{
    manager().Logout();
}

void OCSLoginManagerMenuController::switchUserClicked()
{
    manager().Logout();
    manager().Login();
}

void OCSLoginManagerMenuController::createAccountClicked()
{
    OpenWebPage(Registry().AccountHomePageURL());
}

void OCSLoginManagerMenuController::didLogin(const std::wstring*)
{
    updateMenu();
}

// A cancelled sign-in may have forgotten a signed-in user (a cancel while the display name of
// a stored account was being fetched): the menu shows what the manager knows now.
void OCSLoginManagerMenuController::didCancelLogin()
{
    updateMenu();
}

void OCSLoginManagerMenuController::didLogout()
{
    updateMenu();
}

int OCSLoginManagerMenuController::loginMenuIndex() const
{
    return std::max(0, static_cast<int>(mMainMenu->actions().size()) - 2);
}

void OCSLoginManagerMenuController::updateMenu()
{
    if (!mMainMenu)
        return;
    const LoginManager_t& login = manager();
    QMenu* chosen = mIsSignedOutMenuItem.get();
    if (login.IsLoggedIn())
    {
        chosen = mIsSignedInMenuItem.get();
        const glo::Optional_t<std::wstring> name = login.DisplayName();
        const bool named = name.IsKnown() && !name.Value().empty();
        chosen->setTitle(named ? MenuTitle(name.Value()) : MenuText(L"myOrvelt\u2122"));
    }
    for (QMenu* item : {mIsSignedInMenuItem.get(), mIsSignedOutMenuItem.get()})
        mMainMenu->removeAction(item->menuAction());
    const QList<QAction*> items = mMainMenu->actions();
    const int index = loginMenuIndex();
    mMainMenu->insertMenu(index < items.size() ? items[index] : nullptr, chosen);
}
} // namespace ocs
