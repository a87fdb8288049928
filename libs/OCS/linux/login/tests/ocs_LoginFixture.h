#pragma once
// The login window and the account menu against the real login manager: the window installed
// as the application installs it, a loopback HTTPS server playing the token service and the
// adventure service, the keychain in memory, the usage database of the test tree and the main
// run loop driven by Qt. The window's modal session runs through a runner that shows the
// dialog and plays the user's part inside the session, as events would.
#include "AFX/afx_DontShowAgainMsgController.h"
#include "GLO/glo_String.h"
#include "GUI/gui_GUIUtilities.h"
#include "GUI/gui_MainRunLoopDriver.h"
#include "OCS/linux/login/ocs_LoginWindowBridge.h"
#include "OCS/linux/login/ocs_LoginWindowController.h"
#include "OCS/ocs_CredentialsStorer.h"
#include "OCS/ocs_LoginManager.h"
#include "OCS/tests/ocs_AdventureFactoryFixture.h"
#include "OCS/tests/ocs_LoginAnswers.h"
#include "OCS/tests/ocs_TestSupport.h"
#include "OCS/transaction.pb.h"
#include "USG/tests/usg_TestDatabase.h"
#include "USG/usg_AppUsageReportController.h"
#include "USG/usg_Settings.h"
#include "WIN/linux/secret/win_Keychain.h"
#include "WIN/win_MemorySecretStore.h"
#include "WIN/win_SecretStore.h"
#include "WIN/win_UserDefaults.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ocs::test
{
// Runs the window's session without a modal loop: shows the dialog and hands it to the
// test's action; the session ends when the action returns.
class SessionRunner_t : public afx::DialogRunnerIntf_t
{
public:
    void Run(QDialog& dialog) override
    {
        ++mRuns;
        dialog.show();
        if (mAction)
        {
            // An action that starts a second session gets none of its own.
            const std::function<void(QDialog&)> action = std::move(mAction);
            action(dialog);
        }
    }

    int mRuns = 0;
    // Played inside the next session.
    std::function<void(QDialog&)> mAction;
};

template <class T> T* Find(const QWidget* parent, const char* name)
{
    T* found = parent->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Serves Qt's event loop, and with it the main run loop, until done() holds (at most 20 s).
inline bool Await(const std::function<bool()>& done)
{
    return QTest::qWaitFor(done, 20000);
}

class LoginTest : public usg::test::UsageDatabaseTest
{
protected:
    LoginTest() : savedDurations(gui::AnimationDurations())
    {
        gui::AnimationDurations() = {0, 0, 0, 0, 0, 0, 0};
        previousKeychain = win::InstallSecretStore(std::make_unique<win::MemorySecretStore_t>());
        for (const wchar_t* key : {L"MyOrveltUserName", L"MyOrveltDisplayName"})
            win::RemoveUserDefault(key);
        previousWindow = SetLoginGuiControllerFactory(nullptr);
        InstallLoginWindow();
        previousRunner = afx::SetDialogRunner(&runner);
        usg::AppUsageReportController()->SetAllowAppAnalytics(true);
        usg::AppAnalyticsReg().Set(true);
        sEarlierWindows = LoginWindows();
    }
    ~LoginTest() override
    {
        manager.reset();
        afx::SetDialogRunner(previousRunner);
        SetLoginGuiControllerFactory(previousWindow);
        win::InstallSecretStore(std::move(previousKeychain));
        gui::AnimationDurations() = savedDurations;
    }

    // The manager on the server, started.
    LoginManager_t& Start(const std::vector<tst::HttpAnswer_t>& script)
    {
        manager.reset();
        server = std::make_unique<tst::HttpServer_t>(script, Certificates());
        const auto url = [&](const char* path) { return glo::FromUtf8(server->Url(path)); };
        manager = std::make_unique<LoginManager_t>(LoginManagerEndpoints_t{
            url("/auth"), url("/validate"), url("/adventures"), url("/search")});
        TrustTestAuthority(manager->TokenConnection());
        TrustTestAuthority(manager->DisplayNameConnection());
        manager->Attach(observer);
        manager->Start();
        return *manager;
    }

    // The login window of the test's manager, once it has been shown: not one that stood
    // before the test, as the process-wide manager's does after its test.
    static QDialog* Window()
    {
        for (QDialog* window : LoginWindows())
            if (std::find(sEarlierWindows.begin(), sEarlierWindows.end(), window) ==
                sEarlierWindows.end())
                return window;
        return nullptr;
    }
    static OCSLoginWindowController& Controller()
    {
        return dynamic_cast<OCSLoginWindow&>(*Window()).controller();
    }

    // Types into the sign-in view's fields and clicks Login.
    static void SignIn(QDialog& window, const QString& user = QStringLiteral("jane.doe"),
                       const QString& password = QStringLiteral("typed-pw-81"))
    {
        QTest::keyClicks(Find<QLineEdit>(&window, "mUsernameTextField"), user);
        QTest::keyClicks(Find<QLineEdit>(&window, "mPasswordTextField"), password);
        Find<QPushButton>(&window, "mLoginButton")->click();
    }

    static void StoreAccount(const std::wstring& displayName)
    {
        Credentials_t account;
        account.mUserName = L"JANE.DOE";
        account.mPassword = L"stored-pw-42";
        account.mTokenUserName = L"old-tu-42";
        account.mTokenPassword = L"old-tp-42";
        account.mDisplayName = displayName;
        CreateCredentialsStorer()->StoreCredentials(account);
    }
    static bool Stored()
    {
        return CreateCredentialsStorer()->RetrieveStoredCredentials().IsKnown();
    }

    static std::vector<QDialog*> LoginWindows()
    {
        std::vector<QDialog*> windows;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QLatin1String("OCSLoginWindow"))
                windows.push_back(static_cast<QDialog*>(widget));
        return windows;
    }

    // The login windows that stood when the test began.
    inline static std::vector<QDialog*> sEarlierWindows;
    gui::AnimationDurations_t savedDurations;
    gui::MainRunLoopDriver_t driver;
    std::unique_ptr<win::SecretStoreIntf_t> previousKeychain;
    LoginGuiControllerFactory_t previousWindow = nullptr;
    afx::DialogRunnerIntf_t* previousRunner = nullptr;
    SessionRunner_t runner;
    std::unique_ptr<tst::HttpServer_t> server;
    LoginObserver_t observer;
    std::unique_ptr<LoginManager_t> manager;
};
} // namespace ocs::test
