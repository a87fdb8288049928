// The login window as the login manager drives it, against the loopback server.
#include "OCS/linux/login/ocs_LoginWindowController.h"

#include "GUI/gui_PopUpWindowController.h"
#include "GUI/gui_ViewAdditions.h"
#include "OCS/linux/login/ocs_WebPage.h"
#include "OCS/linux/login/tests/ocs_LoginFixture.h"
#include "WIN/tests/win_TestResources.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace
{
using namespace std::chrono_literals;
using ocs::LoginManager_t;
using ocs::test::Await;
using ocs::test::DisplayName;
using ocs::test::Find;
using ocs::test::Tokens;

class LoginWindow : public ocs::test::LoginTest
{
};

QPushButton* LoginButton(QDialog& window)
{
    return Find<QPushButton>(&window, "mLoginButton");
}

// Saves the window for a look at it, where KELVANE_SCREENSHOTS names a folder; with its
// pop-ups, the screen around it.
void Screenshot(QWidget& window, const char* name, bool withPopUps = false)
{
    const char* folder = std::getenv("KELVANE_SCREENSHOTS");
    if (folder == nullptr)
        return;
    const QString file = QString::fromUtf8(folder) + QLatin1Char('/') + QLatin1String(name);
    if (!withPopUps)
    {
        // grab() renders the window's own widgets only. A pop-up is a window of its own and would
        // be missing, which is why the other branch copies the screen.
        window.grab().save(file);
        return;
    }
    // Leaves 20 pixels at the left, top and right and 120 below, where the callout hangs from the
    // Login button. A frame of 400 x 300 at (100, 100) gives an area of 440 x 440 at (80, 80).
    const QRect around = window.frameGeometry().adjusted(-20, -20, 20, 120);
    QGuiApplication::primaryScreen()
        ->grabWindow(0, around.x(), around.y(), around.width(), around.height())
        .save(file);
}

TEST_F(LoginWindow, LoginIsEnabledExactlyWhenTheViewsFieldsHoldText)
{
    // The script is used in order: the token request gets the first answer, the display-name
    // request the second, which makes the manager ask for a name instead of finishing.
    LoginManager_t& m = Start({Tokens("tu-1", "tp-1"), DisplayName("")});
    // The checks stand inside the action, and a failed ASSERT there leaves only the action. This
    // flag, set on its last line, shows that it ran to the end.
    bool played = false;
    runner.mAction = [&](QDialog& window)
    {
        ocs::OCSLoginWindowController& controller = Controller();
        auto* user = Find<QLineEdit>(&window, "mUsernameTextField");
        auto* password = Find<QLineEdit>(&window, "mPasswordTextField");
        EXPECT_EQ(password->echoMode(), QLineEdit::Password);
        EXPECT_EQ(controller.currentSubview(), Find<QWidget>(&window, "mLoginView"));
        EXPECT_FALSE(LoginButton(window)->isEnabled());
        // Every keystroke counts, in either field.
        QTest::keyClicks(user, QStringLiteral("j"));
        EXPECT_FALSE(LoginButton(window)->isEnabled());
        QTest::keyClicks(password, QStringLiteral("p"));
        EXPECT_TRUE(LoginButton(window)->isEnabled());
        EXPECT_TRUE(controller.isFormComplete());
        // Removes the single "j", so the user name is empty again while the password still holds
        // "p": one filled field is not enough, whichever it is. The password gets the same
        // treatment below.
        QTest::keyClick(user, Qt::Key_Backspace);
        EXPECT_FALSE(LoginButton(window)->isEnabled());
        QTest::keyClicks(user, QStringLiteral("jane.doe"));
        EXPECT_TRUE(LoginButton(window)->isEnabled());
        QTest::keyClick(password, Qt::Key_Backspace);
        EXPECT_FALSE(LoginButton(window)->isEnabled());
        QTest::keyClicks(password, QStringLiteral("typed-pw-81"));
        Screenshot(window, "ocs-login-sign-in.png");
        LoginButton(window)->click();
        // Holds for certain here, because no event is served between the click and this check, so
        // no answer of the server can have ended the waiting yet.
        EXPECT_TRUE(controller.isWaiting());

        // An account without a display name: the display-name view, with its fields empty.
        ASSERT_TRUE(Await([&] { return m.State() == LoginManager_t::eAwaitingInput; }));
        EXPECT_EQ(controller.currentSubview(), Find<QWidget>(&window, "mDisplayNameView"));
        EXPECT_TRUE(password->text().isEmpty());
        EXPECT_FALSE(controller.isWaiting());
        auto* name = Find<QLineEdit>(&window, "mDisplayNameTextField");
        EXPECT_FALSE(LoginButton(window)->isEnabled());
        QTest::keyClicks(name, QStringLiteral("J"));
        EXPECT_TRUE(LoginButton(window)->isEnabled());
        QTest::keyClick(name, Qt::Key_Backspace);
        EXPECT_FALSE(LoginButton(window)->isEnabled());
        QTest::keyClicks(name, QStringLiteral("Jane the Hiker"));
        Screenshot(window, "ocs-login-display-name.png");
        EXPECT_TRUE(LoginButton(window)->isEnabled());
        // Leaves the sign-in from the second view, so the manager is not left waiting for a name
        // when the action returns and the session ends.
        Find<QPushButton>(&window, "mCancelButton")->click();
        played = true;
    };
    m.Login();
    EXPECT_TRUE(played);
    EXPECT_EQ(runner.mRuns, 1);
}

// The window changes by the height difference of the views and keeps its vertical centre,
// in the session that is open: the display-name view asked for from the network report
// starts no second one. A long prompt makes the display-name view the taller. In each view
// the window has a fixed size, so that window managers offer no maximise.
TEST_F(LoginWindow, ChangesViewsAroundItsVerticalCentreInOneSession)
{
    // Each prompt table holds one line: the English text as key, a tab, the translation. Both
    // rounds run in German; the round without a translation shows the English prompt.
    const struct
    {
        const char* what;
        std::string prompts;
    } cases[] = {
        {"English", ""},
        {"a long prompt",
         "Choose a display name for yourself.\tWählen Sie einen Anzeigenamen für sich. Er "
         "erscheint bei allen Abenteuern, die Sie veröffentlichen, und bei Ihren Bewertungen. "
         "Sie können ihn später nicht mehr ändern, wählen Sie ihn also mit Bedacht: Er muss "
         "eindeutig sein, darf keine E-Mail-Adresse und keine Telefonnummer enthalten und "
         "sollte niemanden beleidigen. Namen, die gegen die Nutzungsbedingungen verstoßen, "
         "werden ohne Rückfrage entfernt.\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const win::test::TestResources_t resources("de_DE.UTF-8");
        // Written before Login(), because the window is made on its first show and needs the
        // translation by then.
        resources.Write("strings/de/OCS.txt", c.prompts);
        LoginManager_t& m = Start({Tokens("tu-1", "tp-1"), DisplayName("")});
        // The runner serves both rounds, so its count starts again at 0; otherwise the check for
        // one session would see 2 in the second round.
        runner.mRuns = 0;
        runner.mAction = [&](QDialog& window)
        {
            ocs::OCSLoginWindowController& controller = Controller();
            // Window geometry and view height are both taken before the sign-in, since the change
            // of view resizes the window.
            const QRect before = window.geometry();
            // Equal minimum and maximum sizes are what fixes the window's size. Both have to
            // follow when the view changes, or the window could not take its new height; the same
            // pair is checked again after the change.
            EXPECT_EQ(window.minimumSize(), before.size());
            EXPECT_EQ(window.maximumSize(), before.size());
            EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
            const int loginHeight = Find<QWidget>(&window, "mLoginView")->height();
            SignIn(window);
            ASSERT_TRUE(Await([&] { return m.State() == LoginManager_t::eAwaitingInput; }));
            auto* view = Find<QWidget>(&window, "mDisplayNameView");
            ASSERT_EQ(controller.currentSubview(), view);
            const QRect after = window.geometry();
            // Only the view may account for the change: if the sign-in view were 200 high and the
            // other 150, the window would have to lose exactly 50.
            EXPECT_EQ(after.height() - before.height(), view->height() - loginHeight);
            EXPECT_EQ(after.width(), before.width());
            EXPECT_EQ(window.minimumSize(), after.size());
            EXPECT_EQ(window.maximumSize(), after.size());
            // One pixel of play is allowed because an odd height difference cannot be split
            // evenly: 51 pixels leave 25 on one side and 26 on the other.
            EXPECT_LE(std::abs(after.center().y() - before.center().y()), 1);
            // Checks both directions in one line: without the long prompt the window must shrink,
            // with it the window must not.
            EXPECT_EQ(c.prompts.empty(), after.height() < before.height());
            // The prompt shows whole.
            auto* prompt = Find<QLabel>(&window, "mDisplayNameLabel");
            // A label that wraps needs more height the narrower it is, so its height is compared
            // with what its text needs at its present width.
            EXPECT_GE(prompt->height(), prompt->heightForWidth(prompt->width()));
            if (!c.prompts.empty())
                Screenshot(window, "ocs-login-display-name-long.png");
            // Closing counts as a cancel and ends the sign-in, so the next round can replace the
            // manager.
            window.close();
        };
        m.Login();
        EXPECT_EQ(runner.mRuns, 1);
    }
}

// A wrong password: the message in the callout at the Login button, the fields as typed; the
// next Login click closes the callout, and with the right password the user is signed in.
TEST_F(LoginWindow, ShowsAWrongPasswordAtTheLoginButtonUntilTheNextClick)
{
    // The first token request is refused with 401. The second Login click uses up the other two
    // answers, tokens and display name.
    LoginManager_t& m = Start({{401, {}, ""}, Tokens("tu-1", "tp-1"), DisplayName("Jane")});
    // Kept beyond the session for the check at the end. That works because closing only hides the
    // window, and its fields live on with it.
    QLineEdit* password = nullptr;
    runner.mAction = [&](QDialog& window)
    {
        ocs::OCSLoginWindowController& controller = Controller();
        // Switched off so that the successful sign-in further down must leave nothing in the
        // credential store.
        Find<QCheckBox>(&window, "mCheckboxLabel")->setChecked(false);
        SignIn(window, QStringLiteral("jane.doe"), QStringLiteral("wrong-pw"));
        ASSERT_TRUE(Await([&] { return controller.popupCntrl() != nullptr; }));
        const gui::GUIPopUpWindowController& popup = *controller.popupCntrl();
        const QRectF button = gui::screenRect(LoginButton(window));
        // The callout points at the middle of the button, 4 pixels above its lower edge, in screen
        // coordinates. A button from x 300 to 380 with its bottom at 530 gives (340, 526).
        EXPECT_EQ(popup.calloutPoint(), QPointF(button.center().x(), button.bottom() - 4));
        EXPECT_TRUE(popup.isWindowLoaded());
        auto* text = Find<QLabel>(const_cast<gui::GUIPopUpWindowController&>(popup).documentView(),
                                  "mPopupErrorTextField");
        EXPECT_EQ(text->text(), QStringLiteral("The username or password you entered is "
                                               "incorrect."));
        // The message shows whole.
        EXPECT_GE(text->height(), text->heightForWidth(text->width()));
        EXPECT_FALSE(controller.isWaiting());
        EXPECT_EQ(Find<QLineEdit>(&window, "mUsernameTextField")->text(), "jane.doe");
        password = Find<QLineEdit>(&window, "mPasswordTextField");
        EXPECT_EQ(password->text(), QStringLiteral("wrong-pw"));
        Screenshot(window, "ocs-login-wrong-password.png", true);

        // Selects the wrong password so that typing replaces it. The field keeps its text after an
        // error, and without this the new password would be added to the old one.
        QTest::keyClick(password, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(password, QStringLiteral("typed-pw-81"));
        LoginButton(window)->click();
        // Checked directly after the click, with no event served in between: the click itself
        // closes the callout and clears the error, not the server's answer.
        EXPECT_EQ(controller.popupCntrl(), nullptr);
        EXPECT_TRUE(controller.error().isEmpty());
        ASSERT_TRUE(Await([&] { return !window.isVisible(); }));
    };
    m.Login();
    // The refused password is reported as "logout" and the second try as "login", with the user
    // name in capitals although it was typed in small letters.
    EXPECT_EQ(observer.mEvents, (std::vector<std::string>{"logout", "login JANE.DOE"}));
    EXPECT_TRUE(m.IsLoggedIn());
    // Remember Me was off; the closed window holds no password.
    EXPECT_FALSE(Stored());
    ASSERT_NE(password, nullptr);
    EXPECT_TRUE(password->text().isEmpty());
    // Request 0 carried the wrong password, so request 1 is the one that must carry the new
    // password, and nothing of the text it replaced.
    EXPECT_EQ(ocs::test::BasicAuthorization("jane.doe", "typed-pw-81"),
              server->Requests().at(1).Header("Authorization"));
    EXPECT_EQ(ocs::test::DebugLog().find("typed-pw-81"), std::string::npos);
}

// The callout of an error stays through clicks outside the window, on "Remember Me" and in
// the ID field; a new show and a change of view close it, as the next Login click does.
TEST_F(LoginWindow, TheErrorCalloutClosesOnANewShowOrAChangeOfViewOnly)
{
    // Two refusals, one for each wrongPassword() below. Each makes one token request, and the test
    // never gets as far as a display name.
    LoginManager_t& m = Start({{401, {}, ""}, {401, {}, ""}});
    runner.mAction = [&](QDialog& window)
    {
        ocs::OCSLoginWindowController& controller = Controller();
        const auto callout = [&] { return controller.popupCntrl() != nullptr; };
        // SignIn() types without clearing the fields first. The second call still sends the same
        // text, because the showAuthWindow() before it has emptied them.
        const auto wrongPassword = [&]
        {
            SignIn(window, QStringLiteral("jane.doe"), QStringLiteral("wrong-pw"));
            return Await(callout);
        };
        ASSERT_TRUE(wrongPassword());
        QWidget outside;
        // Puts the other window to the right of the login window with a gap of 40 pixels, so the
        // click on it falls outside the dialog.
        outside.setGeometry(window.geometry().translated(window.width() + 40, 0));
        outside.show();
        QTest::mouseClick(&outside, Qt::LeftButton);
        outside.activateWindow();
        QTest::mouseClick(Find<QCheckBox>(&window, "mCheckboxLabel"), Qt::LeftButton);
        auto* user = Find<QLineEdit>(&window, "mUsernameTextField");
        QTest::mouseClick(user, Qt::LeftButton);
        QTest::keyClicks(user, QStringLiteral("x"));
        // Serves events for a moment, so that a callout closing late, through a queued event,
        // would be noticed too.
        QTest::qWait(50);
        EXPECT_TRUE(callout());
        EXPECT_FALSE(controller.error().isEmpty());

        // Called while the session is open, so it only resets the view and returns at once. The
        // count of one run at the end confirms that no second session began.
        controller.showAuthWindow();
        EXPECT_FALSE(callout());
        EXPECT_TRUE(controller.error().isEmpty());

        ASSERT_TRUE(wrongPassword());
        controller.showDisplayNameWindow();
        EXPECT_FALSE(callout());
        EXPECT_TRUE(controller.error().isEmpty());
        Find<QPushButton>(&window, "mCancelButton")->click();
    };
    m.Login();
    EXPECT_EQ(runner.mRuns, 1);
    // The two clicks on Login made two requests; the changes of view sent nothing.
    EXPECT_EQ(server->Requests().size(), 2u);
}

// However the user closes the window, the manager hears a cancel and signs in again after.
TEST_F(LoginWindow, ClosingTheWindowCancelsTheSignIn)
{
    // The cases cover both ways of closing, both views and a request still on its way. Each names
    // the state the manager must have reached before the window is closed, so the close comes at
    // the intended moment.
    const struct
    {
        const char* what;
        std::vector<tst::HttpAnswer_t> script;
        // Signs in first: a token request under way, or the display-name view.
        bool signIn;
        LoginManager_t::State_t state;
        std::function<void(QDialog&)> close;
    } cases[] = {
        {"close button, sign-in view",
         {},
         false,
         LoginManager_t::eAwaitingInput,
         [](QDialog& window) { window.close(); }},
        {"Escape, sign-in view",
         {},
         false,
         LoginManager_t::eAwaitingInput,
         [](QDialog& window) { QTest::keyClick(&window, Qt::Key_Escape); }},
        {"close button, display-name view",
         {Tokens("tu-1", "tp-1"), DisplayName("")},
         true,
         LoginManager_t::eAwaitingInput,
         [](QDialog& window) { window.close(); }},
        {"close button, tokens under way",
         {{200, {}, Tokens("tu-1", "tp-1").mBody, {}, 600ms}},
         true,
         LoginManager_t::eFetchingTokens,
         [](QDialog& window) { window.close(); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The observer and the runner outlive the rounds, so events and count start afresh for the
        // exact comparisons below.
        observer.mEvents.clear();
        runner.mRuns = 0;
        LoginManager_t& m = Start(c.script);
        QLineEdit* password = nullptr;
        runner.mAction = [&](QDialog& window)
        {
            password = Find<QLineEdit>(&window, "mPasswordTextField");
            if (c.signIn)
                SignIn(window);
            ASSERT_TRUE(Await([&] { return m.State() == c.state; }));
            // Fills the display-name field in every case, even when its view is not the one shown.
            // Otherwise the check that closing empties it would prove nothing.
            QTest::keyClicks(Find<QLineEdit>(&window, "mDisplayNameTextField"),
                             QStringLiteral("Jane"));
            c.close(window);
            EXPECT_FALSE(window.isVisible());
        };
        m.Login();
        // Serves events until the manager has settled, which matters most when a token request was
        // under way at the close.
        ASSERT_TRUE(
            Await([&] { return m.State() == LoginManager_t::eIdle && !observer.mEvents.empty(); }));
        // Exactly one cancel: the close passes through several functions of the dialog, yet it
        // must be reported once, and without a "logout" or "login".
        EXPECT_EQ(observer.mEvents, std::vector<std::string>{"cancel"});
        EXPECT_FALSE(m.IsLoggedIn());
        ASSERT_NE(password, nullptr);
        EXPECT_TRUE(password->text().isEmpty());
        // The window is hidden by now but still exists, so Window() finds it among the top-level
        // widgets.
        EXPECT_TRUE(Find<QLineEdit>(Window(), "mDisplayNameTextField")->text().isEmpty());

        // Signing in works again, in a session of its own.
        bool shown = false;
        // The runner hands out an action for one session only, so the second Login() needs a new
        // one. It cancels without signing in and so needs no further answer from the server.
        runner.mAction = [&](QDialog& window)
        {
            shown = window.isVisible();
            EXPECT_EQ(Controller().currentSubview(), Find<QWidget>(&window, "mLoginView"));
            Find<QPushButton>(&window, "mCancelButton")->click();
        };
        m.Login();
        EXPECT_TRUE(shown);
        EXPECT_EQ(runner.mRuns, 2);
        EXPECT_EQ(m.State(), LoginManager_t::eIdle);
    }
}

// Without a runner the window runs Qt's own modal loop, in which the token and display-name
// answers arrive; the manager's success ends it.
TEST_F(LoginWindow, SignsInInsideTheModalLoop)
{
    afx::SetDialogRunner(nullptr);
    LoginManager_t& m = Start({Tokens("tu-1", "tp-1"), DisplayName("Jane")});
    // Queued before Login(), because that call returns only when the window has closed. The timer
    // fires once the modal loop serves events, and by then the window exists.
    QTimer::singleShot(0, [] { SignIn(*Window()); });
    // Should the sign-in hang, the window closes after a while.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { Window()->close(); });
    watchdog.start(20000);
    m.Login();
    // A single-shot timer turns inactive when it fires, so an active one proves that the sign-in
    // closed the window and not the watchdog.
    EXPECT_TRUE(watchdog.isActive());
    EXPECT_TRUE(m.IsLoggedIn());
    EXPECT_EQ(observer.mEvents, std::vector<std::string>{"login JANE.DOE"});
    EXPECT_TRUE(Window()->isHidden());
    // Remember Me is on at first.
    EXPECT_TRUE(Stored());
}

class PageCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> mUrls;
public slots:
    // Found by name through Qt's meta-object system, hence Q_OBJECT and the moc file included at
    // the end. It records the addresses in the order they were opened, and no browser starts.
    void open(const QUrl& url) { mUrls.append(url); }
};

// A client of the marine-community variant: what the window reports goes to the credential
// store's marine-community forms.
class TidewickClient_t : public ocs::LoginGuiControllerCallbackIntf_t
{
public:
    // The check box's state is ignored: this client stores the account either way. It also has to
    // close the window itself, because a Login click only reports and leaves the window open and
    // waiting.
    void LoginCredentialsEntered(const ocs::LoginCredentials_t& entered, bool) override
    {
        ocs::Credentials_t account;
        account.mUserName = entered.mUserName;
        account.mPassword = entered.mPassword;
        ocs::CreateCredentialsStorer()->StoreTidewickCredentials(account);
        mWindow->CloseWindow();
    }
    void DisplayNameEntered(const std::wstring&) override {}
    void UserCanceled() override { mWindow->CloseWindow(); }

    // Not owned. The bridge needs its client when it is made, so this pointer can be set only
    // afterwards, and must be set before the first show.
    ocs::LoginGuiControllerIntf_t* mWindow = nullptr;
};

// The variant's placeholder is the translation cut before its colon, ASCII or full-width; its
// links open the service's pages.
TEST_F(LoginWindow, DressesTheSignInViewForTheMarineCommunityService)
{
    const struct
    {
        const char* language;
        std::string table;
        QString placeholder;
    } cases[] = {
        {"en_US.UTF-8", "", QStringLiteral("Account Email Address")},
        {"de_DE.UTF-8", "Account Email Address:\tE-Mail-Adresse des Kontos:\n",
         QStringLiteral("E-Mail-Adresse des Kontos")},
        {"ja_JP.UTF-8", "Account Email Address:\tアカウントのメールアドレス：\n",
         QStringLiteral("アカウントのメールアドレス")},
    };
    PageCatcher pages;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &pages, "open");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.language);
        const win::test::TestResources_t resources(c.language);
        // The folder is named by the first two letters of the locale: "de_DE.UTF-8" leads to
        // "strings/de/OCS.txt".
        const std::string language(c.language, 2);
        resources.Write("strings/" + language + "/OCS.txt", c.table);
        TidewickClient_t client;
        ocs::LoginGuiController_t bridge(client);
        client.mWindow = &bridge;
        pages.mUrls.clear();
        runner.mAction = [&](QDialog& window)
        {
            EXPECT_EQ(window.windowTitle(), QStringLiteral("Tidewick"));
            EXPECT_TRUE(Find<QLabel>(&window, "mUsernameLabel")->isHidden());
            EXPECT_FALSE(Find<QLabel>(&window, "mTidewickImageView")->isHidden());
            auto* user = Find<QLineEdit>(&window, "mUsernameTextField");
            EXPECT_EQ(user->placeholderText(), c.placeholder);
            // The links open their pages without reporting to the client, so the window stays open
            // for the sign-in that follows.
            Find<QPushButton>(&window, "mCreateAccountButton")->click();
            Find<QPushButton>(&window, "mForgotPasswordButton")->click();
            SignIn(window, QStringLiteral("skipper@example.org"), QStringLiteral("sea-pw-3"));
        };
        bridge.ShowTidewickAuthWindow();
        // The order is that of the clicks: first the page for a new account, then the one for a
        // lost password.
        EXPECT_EQ(pages.mUrls, (QList<QUrl>{QUrl("https://tidewick.orvelt.example/register.php"),
                                            QUrl("https://tidewick.orvelt.example/lostPwd.php")}));
        const glo::Optional_t<ocs::Credentials_t> stored =
            ocs::CreateCredentialsStorer()->RetrieveStoredTidewickCredentials();
        ASSERT_TRUE(stored.IsKnown());
        EXPECT_EQ(stored.Value().mUserName, L"skipper@example.org");
        EXPECT_EQ(stored.Value().mPassword, L"sea-pw-3");
        // Removed so that the next language cannot pass with the account stored in this round.
        ocs::CreateCredentialsStorer()->ClearStoredTidewickCredentials();

        // The account service's variant again: its own title, label and pages.
        runner.mAction = [&](QDialog& window)
        {
            EXPECT_EQ(window.windowTitle(), QStringLiteral("myOrvelt™"));
            EXPECT_FALSE(Find<QLabel>(&window, "mUsernameLabel")->isHidden());
            EXPECT_TRUE(Find<QLabel>(&window, "mTidewickImageView")->isHidden());
            EXPECT_EQ(Find<QLineEdit>(&window, "mUsernameTextField")->placeholderText(),
                      QStringLiteral("Username or email"));
            Find<QPushButton>(&window, "mCreateAccountButton")->click();
            Find<QPushButton>(&window, "mForgotPasswordButton")->click();
            window.close();
        };
        pages.mUrls.clear();
        bridge.ShowAuthWindow();
        // Both links lead to the same page here, so two equal entries show that each of them
        // opened it.
        EXPECT_EQ(pages.mUrls, (QList<QUrl>{QUrl("https://my.orvelt.example/"),
                                            QUrl("https://my.orvelt.example/")}));
    }
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}
TEST_F(LoginWindow, OpensOnlyHttpsPagesInTheBrowser)
{
    PageCatcher pages;
    // All three schemes are caught, so that an address opened against the rule would be counted
    // here instead of reaching the desktop.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &pages, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &pages, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &pages, "open");
    // One address passes. The others fail for their scheme (http, file), for a user name and
    // password before the host, for a missing host, or because there is no address at all.
    const struct
    {
        const wchar_t* url;
        bool opened;
    } cases[] = {
        {L"https://my.orvelt.example/start?x=1", true},
        {L"http://my.orvelt.example/", false},
        {L"file:///etc/passwd", false},
        {L"https://user:pw@my.orvelt.example/", false},
        {L"https://", false},
        {L"", false},
    };
    for (const auto& c : cases)
    {
        pages.mUrls.clear();
        EXPECT_EQ(ocs::OpenWebPage(c.url), c.opened) << glo::Utf8(c.url);
        // Checked besides the return value: a refused address must not reach a handler, and an
        // accepted one must reach it once.
        EXPECT_EQ(pages.mUrls.size(), c.opened ? 1 : 0) << glo::Utf8(c.url);
    }
    for (const char* scheme : {"https", "http", "file"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    // The refusal is logged, but the user name and password of the fourth address must not appear
    // in the log.
    EXPECT_EQ(ocs::test::DebugLog().find("user:pw"), std::string::npos);
}

// The process-wide manager, made after the window was installed as the application does,
// signs in through it; it outlives the application object, and the program still ends
// cleanly.
TEST_F(LoginWindow, TheProcessWideManagerShowsTheInstalledWindow)
{
    // Closes the window before anything is typed, so no sign-in is sent from it; this manager is
    // not connected to the test's server.
    runner.mAction = [](QDialog& window) { window.close(); };
    ocs::LoginManager().Login();
    EXPECT_EQ(runner.mRuns, 1);
    // The manager lives on after the test, so it must be left idle. Its window lives on too, which
    // is why the fixture notes the windows that stand when a test begins.
    EXPECT_EQ(ocs::LoginManager().State(), LoginManager_t::eIdle);
}
} // namespace

#include "ocs_LoginWindowTest.moc"
