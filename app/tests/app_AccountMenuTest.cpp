// The account menu in the wizard window's menu bar, made as the program makes it.

#include "app_WizardFixture.h"

#include "OCS/linux/login/ocs_LoginManagerMenuController.h"

#include <QAction>
#include <QMenuBar>
#include <QPixmap>
#include <QRect>
#include <QStackedWidget>
#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
using app::test::Wizard;

TEST_F(Wizard, TheAccountMenuStandsInTheMenuBarAboveThePages)
{
    ocs::OCSLoginManagerMenuController accountMenu(*Controller().Widgets().mMenuBar);
    accountMenu.applicationDidFinishLaunching();
    Serve();
    auto* bar = Find<QMenuBar>("mMenuBar");
    ASSERT_EQ(bar->actions().size(), 1);
    EXPECT_EQ(bar->actions()[0]->text(), QStringLiteral("Sign In"));
    EXPECT_FALSE(bar->actionGeometry(bar->actions()[0]).isEmpty());
    EXPECT_LE(bar->geometry().bottom(), Find<QStackedWidget>("mPages")->geometry().top());
    if (const char* folder = std::getenv("KELVANE_SCREENSHOTS"))
        Controller().Window().grab().save(QString::fromUtf8(folder) + "/app-account-menu.png");
}
} // namespace
