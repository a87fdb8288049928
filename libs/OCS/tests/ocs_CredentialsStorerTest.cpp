/*
 * Runs the credentials storer against a secret store held in memory and checks both what it
 * returns and the exact text it leaves behind. An account is split: the names go to the user
 * defaults, while the secrets go to a keychain item found by service and user name. The tests
 * write either side directly as well as through the storer, so reading is checked apart from
 * writing. The myOrvelt account packs three secrets into one item; the Tidewick account keeps a
 * bare password. The installed secret store and the user defaults are shared by the whole process,
 * so the fixture resets the stored names and puts the former store back.
 */
#include "OCS/ocs_CredentialsStorer.h"

#include "GLO/glo_String.h"
#include "OCS/tests/ocs_TestSupport.h"
#include "WIN/linux/secret/win_Keychain.h"
#include "WIN/linux/win_LinuxRegistryStore.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_MemorySecretStore.h"
#include "WIN/win_UserDefaults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
using ocs::Credentials_t;

// A keychain in memory for each test, and no stored account in the user defaults.
class CredentialsStorer : public ::testing::Test
{
protected:
    CredentialsStorer() : storer(ocs::CreateCredentialsStorer())
    {
        auto memory = std::make_unique<win::MemorySecretStore_t>();
        // Taken before the move below, since the store's ownership passes to the installer. The
        // pointer stays usable as long as this store is installed or held by a test.
        keychain = memory.get();
        // Installing hands back the store that was active until now; it is kept so that the
        // destructor can put it back for whatever runs next.
        previous = win::InstallSecretStore(std::move(memory));
        for (const wchar_t* key :
             {L"MyOrveltUserName", L"MyOrveltDisplayName", L"TidewickUserName"})
            win::RemoveUserDefault(key);
    }
    ~CredentialsStorer() override { win::InstallSecretStore(std::move(previous)); }

    // Builds an account whose display name is the fixed "Skipper". Tests that fill the user
    // defaults by hand must therefore store the same display name for ExpectAccount to match.
    static Credentials_t Account(const std::wstring& userName, const std::wstring& password,
                                 const std::wstring& tokenUserName,
                                 const std::wstring& tokenPassword)
    {
        Credentials_t credentials;
        credentials.mUserName = userName;
        credentials.mPassword = password;
        credentials.mTokenUserName = tokenUserName;
        credentials.mTokenPassword = tokenPassword;
        credentials.mDisplayName = L"Skipper";
        return credentials;
    }

    glo::AutoPtr<ocs::CredentialsStorerIntf_t> storer;
    win::MemorySecretStore_t* keychain;
    std::unique_ptr<win::SecretStoreIntf_t> previous;
};

// Compares field by field and also requires the two spare fields to come back empty. A failed
// ASSERT_TRUE leaves only this helper, which keeps Value() from being read on an unknown result;
// the calling test goes on.
void ExpectAccount(const glo::Optional_t<Credentials_t>& found, const Credentials_t& expected)
{
    ASSERT_TRUE(found.IsKnown());
    EXPECT_EQ(found.Value().mUserName, expected.mUserName);
    EXPECT_EQ(found.Value().mPassword, expected.mPassword);
    EXPECT_EQ(found.Value().mTokenUserName, expected.mTokenUserName);
    EXPECT_EQ(found.Value().mTokenPassword, expected.mTokenPassword);
    EXPECT_EQ(found.Value().mDisplayName, expected.mDisplayName);
    EXPECT_EQ(found.Value().mSpare1, L"");
    EXPECT_EQ(found.Value().mSpare2, L"");
}

TEST_F(CredentialsStorer, PacksTheSecretsByTheirLengthInCharactersAndReadsThemBack)
{
    const struct
    {
        std::wstring password, tokenUserName, tokenPassword;
        // The expected item: for each of the three fields its length, a colon and its characters,
        // with nothing between fields. "4:1:2:1:92:0:" reads as length 4 and "1:2:", then length 1
        // and "9", then length 2 and "0:". The reader counts characters instead of searching for a
        // separator, so digits and colons in a password do no harm.
        std::string packed;
    } cases[] = {
        {L"abc", L"x", L"", "3:abc1:x0:"},
        {L"", L"", L"", "0:0:0:"},
        // Lengths of any width: the two-digit form could not carry these.
        {L"pw", std::wstring(150, L't'), std::wstring(1200, L'k'),
         "2:pw150:" + std::string(150, 't') + "1200:" + std::string(1200, 'k')},
        // Characters, not bytes: a character outside the basic plane is one.
        {L"p\u00e4ss\U0001D11E", L"\u20ac", L"",
         "5:p\xc3\xa4ss\xf0\x9d\x84\x9e"
         "1:\xe2\x82\xac"
         "0:"},
        // Digits and colons inside a field do not confuse the reader.
        {L"1:2:", L"9", L"0:", "4:1:2:1:92:0:"},
    };
    for (const auto& c : cases)
    {
        const Credentials_t account =
            Account(L"ANNA", c.password, c.tokenUserName, c.tokenPassword);
        storer->StoreCredentials(account);
        // The raw item is compared as well as the round trip: a writer and a reader that changed
        // the format together would still agree with each other, but not with items stored
        // earlier.
        EXPECT_EQ(keychain->Lookup("MyOrvelt", "ANNA"), c.packed);
        ExpectAccount(storer->RetrieveStoredCredentials(), account);
    }
    // A field ends at its first NUL, as its UTF-8 form does.
    storer->StoreCredentials(Account(L"ANNA", std::wstring(L"ab\0cd", 5), L"x", L""));
    // The password has five characters with a NUL as the third, so the length written is 2 and the
    // rest is dropped.
    EXPECT_EQ(keychain->Lookup("MyOrvelt", "ANNA"), "2:ab1:x0:");
}

TEST_F(CredentialsStorer, UsesTheUpperCasedUserNameForTheKeychainItem)
{
    // A name held in lower case is looked up, and returned, in upper case.
    win::SetUserDefaultString(L"MyOrveltUserName", L"stra\u00dfe");
    win::SetUserDefaultString(L"MyOrveltDisplayName", L"Skipper");
    // The sharp s becomes two letters, so the six characters of the stored name give the seven of
    // "STRASSE". Upper-casing one character at a time could not find this item.
    keychain->Store("MyOrvelt", "STRASSE", "2:pw1:u1:p");
    ExpectAccount(storer->RetrieveStoredCredentials(), Account(L"STRASSE", L"pw", L"u", L"p"));

    // Stored in lower case, cleared by the same upper-cased name.
    storer->StoreCredentials(Account(L"j\u00fcrgen", L"pw", L"u", L"p"));
    // The user defaults keep the name as it was given; upper-casing happens when the keychain item
    // is addressed and when the name is returned.
    EXPECT_EQ(win::UserDefaultString(L"MyOrveltUserName"), L"j\u00fcrgen");
    EXPECT_EQ(keychain->Lookup("MyOrvelt", "J\xc3\x9cRGEN"), "2:pw1:u1:p");
    ExpectAccount(storer->RetrieveStoredCredentials(), Account(L"J\u00dcRGEN", L"pw", L"u", L"p"));
    storer->ClearStoredCredentials();
    EXPECT_EQ(keychain->Lookup("MyOrvelt", "J\xc3\x9cRGEN"), std::nullopt);
    // Clearing works on the name now in the user defaults. The item of the earlier name is no
    // longer referred to and must stay.
    EXPECT_EQ(keychain->Lookup("MyOrvelt", "STRASSE"), "2:pw1:u1:p");
}

TEST_F(CredentialsStorer, ASecondStoreReplacesTheSecrets)
{
    storer->StoreCredentials(Account(L"ANNA", L"old-pw", L"old-user", L"old-token"));
    // Every field but the user name differs from the first account, so a value left over from it
    // would show up in the comparison.
    Credentials_t renewed = Account(L"ANNA", L"new-pw", L"new-user", L"new-token");
    renewed.mDisplayName = L"Captain";
    storer->StoreCredentials(renewed);
    ExpectAccount(storer->RetrieveStoredCredentials(), renewed);
}

TEST_F(CredentialsStorer, ClearingRemovesTheItemAndTheUserNameButKeepsTheDisplayName)
{
    storer->StoreCredentials(Account(L"ANNA", L"pw", L"u", L"p"));
    storer->ClearStoredCredentials();
    EXPECT_EQ(keychain->Lookup("MyOrvelt", "ANNA"), std::nullopt);
    EXPECT_EQ(win::UserDefaultString(L"MyOrveltUserName"), std::nullopt);
    // The display name alone does not make an account: without the user name the next retrieval is
    // unknown.
    EXPECT_EQ(win::UserDefaultString(L"MyOrveltDisplayName"), L"Skipper");
    EXPECT_FALSE(storer->RetrieveStoredCredentials().IsKnown());

    // Without a stored user name clearing touches nothing, the keychain included.
    keychain->Store("MyOrvelt", "ANNA", "2:pw1:u1:p");
    storer->ClearStoredCredentials();
    EXPECT_EQ(keychain->Lookup("MyOrvelt", "ANNA"), "2:pw1:u1:p");
}

TEST_F(CredentialsStorer, NothingUsableStoredIsUnknown)
{
    // The parts are added one at a time. An item alone is not enough, nor is an item with a user
    // name; the account is known once the display name is there too, and unknown again when the
    // item goes.
    keychain->Store("MyOrvelt", "ANNA", "2:pw1:u1:p");
    EXPECT_FALSE(storer->RetrieveStoredCredentials().IsKnown());
    win::SetUserDefaultString(L"MyOrveltUserName", L"ANNA");
    EXPECT_FALSE(storer->RetrieveStoredCredentials().IsKnown());
    win::SetUserDefaultString(L"MyOrveltDisplayName", L"Skipper");
    EXPECT_TRUE(storer->RetrieveStoredCredentials().IsKnown());
    keychain->Clear("MyOrvelt", "ANNA");
    EXPECT_FALSE(storer->RetrieveStoredCredentials().IsKnown());
    // Clearing without an item still removes the user name.
    storer->ClearStoredCredentials();
    EXPECT_EQ(win::UserDefaultString(L"MyOrveltUserName"), std::nullopt);
}

TEST_F(CredentialsStorer, ADamagedItemIsUnknownAndLogsTheUserNameOnly)
{
    win::SetUserDefaultString(L"MyOrveltUserName", L"ANNA");
    win::SetUserDefaultString(L"MyOrveltDisplayName", L"Skipper");
    // In "4:zq7" the length asks for four characters where three are left. The run of nines is a
    // length too large for a 64-bit integer, so it must be refused rather than wrapped to a small
    // number.
    const std::string damaged[] = {
        "05zq7",         // the two-digit form
        "4:zq7",         // a field past the end
        "3zq71:x0:",     // no colon
        ":zq71:x0:",     // no length
        "-3:zq71:x0:",   // no length
        "3:zq71:x0",     // the third field's colon missing
        "3:zq71:x",      // the third field missing
        "3:zq71:x0:zq7", // something after the third field
        "99999999999999999999999:zq7",
        "3:zq\xff"
        "1:x0:", // not UTF-8
    };
    for (const std::string& data : damaged)
    {
        // The log grows across cases and tests. Its size before the call lets the checks below
        // look only at what this retrieval added.
        const std::string before = ocs::test::DebugLog();
        keychain->Store("MyOrvelt", "ANNA", data);
        EXPECT_FALSE(storer->RetrieveStoredCredentials().IsKnown()) << data;
        const std::string added = ocs::test::DebugLog().substr(before.size());
        EXPECT_NE(added.find("Failed to parse myOrvelt password for user: ANNA\n"),
                  std::string::npos)
            << data;
        // The piece "zq7" stands for the password in the damaged items, so finding it would mean
        // that the item's data had been logged.
        EXPECT_EQ(added.find("zq7"), std::string::npos) << data;
    }
}

TEST_F(CredentialsStorer, TheMarineCommunityPasswordIsStoredAloneUnderTheNameAsGiven)
{
    Credentials_t account = Account(L"deck\u00e4", L"p\u00e4ss:word", L"token", L"token");
    storer->StoreTidewickCredentials(account);
    EXPECT_EQ(win::UserDefaultString(L"TidewickUserName"), L"deck\u00e4");
    // The item is the UTF-8 password itself, without lengths, so its colon needs no special
    // treatment. The name is neither upper-cased nor shared with the myOrvelt service.
    EXPECT_EQ(keychain->Lookup("Tidewick", "deck\xc3\xa4"), "p\xc3\xa4ss:word");
    EXPECT_EQ(keychain->Lookup("MyOrvelt", "DECK\xc3\x84"), std::nullopt);

    const glo::Optional_t<Credentials_t> found = storer->RetrieveStoredTidewickCredentials();
    ASSERT_TRUE(found.IsKnown());
    EXPECT_EQ(found.Value().mUserName, L"deck\u00e4");
    EXPECT_EQ(found.Value().mPassword, L"p\u00e4ss:word");
    // The account handed in had tokens and a display name. They come back empty because this kind
    // of account stores just the name and the password.
    EXPECT_EQ(found.Value().mTokenUserName, L"");
    EXPECT_EQ(found.Value().mDisplayName, L"");

    // Data that is not UTF-8 gives an empty password.
    keychain->Store("Tidewick", "deck\xc3\xa4", "\xff");
    EXPECT_EQ(storer->RetrieveStoredTidewickCredentials().Value().mPassword, L"");

    storer->ClearStoredTidewickCredentials();
    EXPECT_EQ(keychain->Lookup("Tidewick", "deck\xc3\xa4"), std::nullopt);
    EXPECT_EQ(win::UserDefaultString(L"TidewickUserName"), std::nullopt);
    EXPECT_FALSE(storer->RetrieveStoredTidewickCredentials().IsKnown());
}

// A keychain that keeps nothing (locked, access refused) but reads what it holds.
class RefusingKeychain_t : public win::MemorySecretStore_t
{
public:
    // Overrides writing alone; lookup and clearing are inherited. The false result is how the
    // storer learns that the secret was not kept.
    bool Store(const std::string&, const std::string&, const std::string&) override
    {
        return false;
    }
};

// A refused store is logged without the secret and leaves the user defaults naming no
// account: neither the new one, which has no secret, nor the one remembered before.
TEST_F(CredentialsStorer, ARefusedStoreIsLoggedAndNamesNoAccount)
{
    storer->StoreCredentials(Account(L"ANNA", L"pw", L"u", L"p"));
    storer->StoreTidewickCredentials(Account(L"anna", L"tw", L"", L""));
    auto refusing = std::make_unique<RefusingKeychain_t>();
    refusing->Store("MyOrvelt", "ANNA", "2:pw1:u1:p");
    // The fixture's store comes back here and is held locally, which keeps the keychain pointer
    // valid until it is installed again at the end.
    std::unique_ptr<win::SecretStoreIntf_t> memory = win::InstallSecretStore(std::move(refusing));
    const std::string before = ocs::test::DebugLog();

    storer->StoreCredentials(Account(L"BEN", L"pw-8d2j5", L"tu-3k9w1", L"tp-6m4c7"));
    storer->StoreTidewickCredentials(Account(L"ben", L"tw-2v7n4", L"", L""));
    // Both names were set by the successful stores above, so this shows that a refused store
    // removes the old name as well as leaving out the new one.
    EXPECT_EQ(win::UserDefaultString(L"MyOrveltUserName"), std::nullopt);
    EXPECT_EQ(win::UserDefaultString(L"TidewickUserName"), std::nullopt);
    EXPECT_FALSE(storer->RetrieveStoredCredentials().IsKnown());
    EXPECT_FALSE(storer->RetrieveStoredTidewickCredentials().IsKnown());
    const std::string added = ocs::test::DebugLog().substr(before.size());
    EXPECT_NE(added.find("The keychain refused to keep the myOrvelt account BEN"),
              std::string::npos);
    EXPECT_NE(added.find("The keychain refused to keep the Tidewick account ben"),
              std::string::npos);
    for (const char* secret : {"pw-8d2j5", "tu-3k9w1", "tp-6m4c7", "tw-2v7n4"})
        EXPECT_EQ(added.find(secret), std::string::npos) << secret;
    win::InstallSecretStore(std::move(memory));
}

TEST_F(CredentialsStorer, NoSecretReachesTheLogOrTheSettingsFile)
{
    const Credentials_t account = Account(L"ANNA", L"pw-9f3k2", L"tu-7h2m1", L"tp-4q8z6");
    storer->StoreCredentials(account);
    storer->RetrieveStoredCredentials();
    storer->StoreTidewickCredentials(Account(L"anna", L"tw-5r1x3", L"", L""));
    storer->RetrieveStoredTidewickCredentials();
    // The length says nine but the text has eight characters, so this retrieval takes the failure
    // path, whose log message is then searched for the secret too.
    keychain->Store("MyOrvelt", "ANNA", "9:pw-9f3k2");
    storer->RetrieveStoredCredentials();
    // The user defaults have to be written out before the settings file is read below.
    ASSERT_TRUE(win::LinuxRegistryStore().Synchronize());

    std::ifstream file(win::FsPath(win::SettingsFilePath()), std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string settings((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
    // Shows that the file was read and holds the account's name; on an empty text the searches for
    // secrets would pass without proving anything.
    EXPECT_NE(settings.find("MyOrveltUserName"), std::string::npos);
    for (const std::string& text : {ocs::test::DebugLog(), settings})
        for (const char* secret : {"pw-9f3k2", "tu-7h2m1", "tp-4q8z6", "tw-5r1x3"})
            EXPECT_EQ(text.find(secret), std::string::npos) << secret;
}
} // namespace
