// The account menu on a menu bar, following the real login manager and its window.
#include "OCS/linux/login/ocs_LoginManagerMenuController.h"

#include "OCS/linux/login/tests/ocs_LoginFixture.h"

#include <QAction>
#include <QDesktopServices>
#include <QList>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QObject>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using ocs::LoginManager_t;
using ocs::OCSLoginManagerMenuController;
using ocs::test::Await;
using ocs::test::DisplayName;
using ocs::test::Tokens;

// The menu bar as titles, each menu as "<title>: <entry>, <entry>" ("-" a separator).
std::vector<std::string> Menus(const QMenuBar& bar)
{
    std::vector<std::string> menus;
    for (const QAction* item : bar.actions())
    {
        std::string text = item->text().toStdString();
        // A menu without entries adds only its bare title, so a plain test menu reads "M0".
        // Otherwise each entry follows in menu order with one space before it.
        if (const QMenu* menu = item->menu(); menu != nullptr && !menu->actions().isEmpty())
        {
            text += ":";
            for (const QAction* entry : menu->actions())
                text +=
                    " " + (entry->isSeparator() ? std::string("-") : entry->text().toStdString());
        }
        menus.push_back(text);
    }
    return menus;
}

// Searches only the menus now on the bar, by objectName, so an entry of a menu that is off the bar
// is not found. A miss is recorded as a failure under the name but does not stop the test, and
// null goes back to the caller.
QAction* Entry(const QMenuBar& bar, const char* name)
{
    QAction* found = nullptr;
    for (const QAction* item : bar.actions())
    {
        if (item->menu() != nullptr)
        {
            if (QAction* entry = item->menu()->findChild<QAction*>(QString::fromLatin1(name)))
                found = entry;
        }
    }
    EXPECT_NE(found, nullptr) << name;
    return found;
}

const std::string gcSignedOut = "Sign In: Sign In to myOrvelt™... Create a myOrvelt Account...";

// The title is the raw action text, so an ampersand in a display name has to be passed doubled.
std::string SignedIn(const std::string& title)
{
    return title + ": Switch User... Sign Out of myOrvelt™";
}

class AccountMenu : public ocs::test::LoginTest
{
protected:
    // Must stay declared before the bar, which is taken from it. The tests' controllers are locals
    // and so end before both, and before the manager held by the base class.
    QMainWindow window;
    QMenuBar& bar = *window.menuBar();
};

TEST_F(AccountMenu, StandsBeforeTheLastTwoMenusOrFirst)
{
    LoginManager_t& m = Start({});
    for (const int menus : {0, 1, 2, 5})
    {
        SCOPED_TRACE(menus);
        bar.clear();
        std::vector<std::string> expected;
        for (int i = 0; i < menus; ++i)
        {
            expected.push_back("M" + std::to_string(i));
            bar.addMenu(QString::fromStdString(expected.back()));
        }
        // With 0, 1 or 2 other menus the index is 0; with 5 it is 3, which gives M0, M1, M2, the
        // account menu, M3, M4.
        expected.insert(expected.begin() + std::max(0, menus - 2), gcSignedOut);
        // Made once the other menus stand and destroyed at the end of each round, so the check
        // after the loop sees the last round's bar without it.
        OCSLoginManagerMenuController controller(bar, &m);
        controller.applicationDidFinishLaunching();
        EXPECT_EQ(Menus(bar), expected);
    }
    // The menu leaves the bar with its controller.
    EXPECT_EQ(Menus(bar), (std::vector<std::string>{"M0", "M1", "M2", "M3", "M4"}));
}

// Signed in through the window, the menu bears the display name; "Sign Out" clears the
// stored account and brings "Sign In" back.
TEST_F(AccountMenu, FollowsASignInAndASignOut)
{
    LoginManager_t& m = Start({Tokens("tu-1", "tp-1"), DisplayName("Tom & Jerry")});
    OCSLoginManagerMenuController controller(bar, &m);
    controller.applicationDidFinishLaunching();
    EXPECT_EQ(Menus(bar), std::vector<std::string>{gcSignedOut});
    // Set before the trigger, because the whole session runs inside trigger(). The action serves
    // the event loop until the manager has both answers and closes the window.
    runner.mAction = [&](QDialog& dialog)
    {
        SignIn(dialog);
        ASSERT_TRUE(Await([&] { return !dialog.isVisible(); }));
    };
    Entry(bar, "mSignInItem")->trigger();
    EXPECT_EQ(observer.mEvents, std::vector<std::string>{"login JANE.DOE"});
    // Qt reads a single & in a menu title as a mnemonic mark, so the name's ampersand is doubled
    // to show as one.
    EXPECT_EQ(Menus(bar), std::vector<std::string>{SignedIn("Tom && Jerry")});
    EXPECT_TRUE(Stored());

    Entry(bar, "mSignOutItem")->trigger();
    EXPECT_FALSE(m.IsLoggedIn());
    EXPECT_FALSE(Stored());
    EXPECT_EQ(Menus(bar), std::vector<std::string>{gcSignedOut});
}

TEST_F(AccountMenu, ShowsAStoredAccountFromTheFirstUpdate)
{
    const struct
    {
        std::wstring stored;
        std::string title;
    } cases[] = {{L"Jane", "Jane"}, {L"", "myOrvelt™"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.title);
        StoreAccount(c.stored);
        LoginManager_t& m = Start({{}, DisplayName(glo::Utf8(c.stored))});
        OCSLoginManagerMenuController controller(bar, &m);
        controller.applicationDidFinishLaunching();
        // Checked before the event loop is served, so the title comes from the stored account and
        // not from the server's answer.
        EXPECT_EQ(Menus(bar), std::vector<std::string>{SignedIn(c.title)});
        // Lets the start-up requests finish before the next round replaces the manager.
        ASSERT_TRUE(Await([&] { return m.State() == LoginManager_t::eIdle; }));
    }
}

// "Switch User..." signs out and opens the window at once; cancelling it leaves "Sign In".
TEST_F(AccountMenu, SwitchesUserThroughTheWindow)
{
    StoreAccount(L"Jane");
    LoginManager_t& m = Start({{}, DisplayName("Jane")});
    ASSERT_TRUE(Await([&] { return m.State() == LoginManager_t::eIdle; }));
    OCSLoginManagerMenuController controller(bar, &m);
    controller.applicationDidFinishLaunching();
    std::vector<std::string> shown;
    runner.mAction = [&](QDialog& dialog)
    {
        // Read inside the session: the sign-out has already reached the menu bar when the window
        // opens.
        shown = Menus(bar);
        dialog.close();
    };
    Entry(bar, "mSwitchUserItem")->trigger();
    EXPECT_EQ(runner.mRuns, 1);
    EXPECT_EQ(shown, std::vector<std::string>{gcSignedOut});
    EXPECT_EQ(observer.mEvents, (std::vector<std::string>{"logout", "cancel"}));
    EXPECT_EQ(Menus(bar), std::vector<std::string>{gcSignedOut});
    EXPECT_FALSE(Stored());
}

class MenuPageCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> mUrls;
public slots:
    // setUrlHandler() calls this slot by its name "open", so it must stay a slot of a Q_OBJECT
    // class and keep its name and QUrl parameter.
    void open(const QUrl& url) { mUrls.append(url); }
};

// "Create a myOrvelt Account..." opens the home page of the settings; the marine community
// panel, when the application has one, follows a separator in both menus.
TEST_F(AccountMenu, OpensTheAccountPageAndTheMarineCommunityPanel)
{
    LoginManager_t& m = Start({});
    MenuPageCatcher pages;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &pages, "open");
    int panels = 0;
    {
        OCSLoginManagerMenuController controller(bar, &m, [&] { ++panels; });
        controller.applicationDidFinishLaunching();
        EXPECT_EQ(Menus(bar), std::vector<std::string>{gcSignedOut + " - Tidewick"});
        Entry(bar, "mCreateAccountItem")->trigger();
        Entry(bar, "mTidewickItem")->trigger();
        QStringList entries;
        // While signed out, this menu is not on the bar, so its entries are read through the
        // controller.
        for (const QAction* entry : controller.isSignedInMenuItem()->actions())
            entries << (entry->isSeparator() ? QStringLiteral("-") : entry->text());
        EXPECT_EQ(entries,
                  (QStringList{"Switch User...", "Sign Out of myOrvelt™", "-", "Tidewick"}));
    }
    // The handler is global to the process and points at a local object, so it is removed before
    // that object goes.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    EXPECT_EQ(pages.mUrls, QList<QUrl>{QUrl("https://my.orvelt.example/")});
    EXPECT_EQ(panels, 1);
}
} // namespace

#include "ocs_LoginManagerMenuControllerTest.moc"
