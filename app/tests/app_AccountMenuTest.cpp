// The account menu in the wizard window's menu bar, made as the program makes it.

#include "app_WizardFixture.h"

#include "OCS/linux/login/ocs_LoginManagerMenuController.h"
#include "WIN/linux/secret/win_Keychain.h"
#include "WIN/win_MemorySecretStore.h"
#include "WIN/win_SecretStore.h"

#include <QAction>
#include <QMenuBar>
#include <QPixmap>
#include <QRect>
#include <QStackedWidget>
#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <utility>

namespace
{
using app::test::Wizard;

TEST_F(Wizard, TheAccountMenuStandsInTheMenuBarAboveThePages)
{
    // The keychain in memory: an account in the machine's own keyring is never read.
    std::unique_ptr<win::SecretStoreIntf_t> keyring =
        win::InstallSecretStore(std::make_unique<win::MemorySecretStore_t>());
    const struct Restore_t
    {
        std::unique_ptr<win::SecretStoreIntf_t>& keyring;
        ~Restore_t() { win::InstallSecretStore(std::move(keyring)); }
    } restore{keyring};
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
