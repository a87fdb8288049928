// The adventure library's owner check asking the process's login manager through the hook.
#include "OCS/ocs_SignedInUser.h"

#include "ADV/adv_Adventure.h"
#include "ADV/adv_AdventureUtilities.h"
#include "OCS/ocs_CredentialsStorer.h"
#include "OCS/ocs_LoginManager.h"
#include "TST/tst_FreshProcess.h"
#include "WIN/linux/secret/win_Keychain.h"
#include "WIN/win_MemorySecretStore.h"
#include "WIN/win_SecretStore.h"
#include "WIN/win_UserDefaults.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
TEST(SignedInUser, OwnerCheckFollowsTheLoginManager)
{
    // The hook, the secret store and the login manager belong to the whole process, so a separate
    // one keeps them from other tests.
    tst::InFreshProcess(
        []
        {
            // Installed before anything is stored, so that the account goes into memory and not
            // into the user's keychain.
            win::InstallSecretStore(std::make_unique<win::MemorySecretStore_t>());
            // Names left in the user defaults could otherwise influence who counts as signed in.
            for (const wchar_t* key : {L"MyOrveltUserName", L"MyOrveltDisplayName"})
                win::RemoveUserDefault(key);
            ocs::Credentials_t account;
            account.mUserName = L"JANE.DOE";
            account.mPassword = L"stored-pw-42";
            account.mTokenUserName = L"tu-42";
            account.mTokenPassword = L"tp-42";
            ocs::CreateCredentialsStorer()->StoreCredentials(account);

            adv::Adventure_t mine("a", L"/nonexistent/a.adb");
            // Differs from the stored user name only in case and must still match.
            mine.AuthorId(L"jane.doe");
            adv::Adventure_t theirs("b", L"/nonexistent/b.adb");
            theirs.AuthorId(L"john.doe");
            // The account is already stored, but without the hook the adventure library knows of
            // no signed-in user.
            EXPECT_FALSE(adv::IsAdventureOwnerLoggedIn(mine));

            ocs::InstallSignedInUserHook();
            // A stored account counts as signed in from the start.
            EXPECT_TRUE(adv::IsAdventureOwnerLoggedIn(mine));
            EXPECT_FALSE(adv::IsAdventureOwnerLoggedIn(theirs));
            ocs::LoginManager().Logout();
            // The hook asks anew on each check, so the logout takes effect at once.
            EXPECT_FALSE(adv::IsAdventureOwnerLoggedIn(mine));
        });
}
} // namespace
