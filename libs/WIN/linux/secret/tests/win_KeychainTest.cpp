#include "WIN/linux/secret/win_Keychain.h"
#include "WIN/win_FsPath.h"

#include "TST/tst_FreshProcess.h"
#include "WIN/linux/secret/win_SecretServiceStore.h"
#include "WIN/tests/win_TestTree.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_Registry.h"

#include <gtest/gtest.h>
#include <libsecret/secret.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace
{
namespace fs = std::filesystem;

std::string Contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

constexpr char gcMemoryLine[] = "No Secret Service answers on the session bus";

TEST(KeychainTest, WithoutASessionBusKeepsSecretsInMemoryAndWritesThemNowhere)
{
    tst::InFreshProcess(
        []
        {
            const fs::path root = win::test::TestTree().Root();
            unsetenv("DBUS_SESSION_BUS_ADDRESS");
            fs::create_directories(root / "runtime");
            setenv("XDG_RUNTIME_DIR", (root / "runtime").c_str(), 1);
            win::Registry().mShowDebug.Set(true);
            win::Registry().mShowDebug.Flush();

            const std::string secret = "s3cret-value-\xc3\xa4";
            EXPECT_TRUE(win::SecretStore().Store("Service", "account", secret));
            EXPECT_EQ(win::SecretStore().Lookup("Service", "account"), secret);
            EXPECT_TRUE(win::SecretStore().Store("Service", "other", secret));
            EXPECT_TRUE(win::SecretStore().Clear("Service", "account"));
            EXPECT_EQ(win::SecretStore().Lookup("Service", "account"), std::nullopt);
            EXPECT_EQ(win::SecretStore().Lookup("Service", "other"), secret);

            const fs::path log = win::FsPath(win::DebugServer().Path());
            EXPECT_EQ(Count(Contents(log), gcMemoryLine), 1U);
            // Nothing of the secret, and no file but the log and the settings (which the
            // log's switch wrote), anywhere in home, data, cache, config or runtime folders.
            std::set<fs::path> files;
            for (const auto& entry : fs::recursive_directory_iterator(root))
                if (entry.is_regular_file())
                {
                    files.insert(entry.path());
                    EXPECT_EQ(Contents(entry.path()).find("s3cret"), std::string::npos)
                        << entry.path();
                }
            files.erase(log);
            for (const fs::path& file : files)
                EXPECT_EQ(file.extension(), ".plist") << file;
        });
}

// The private session of tests/win_SecretSession.sh: a fresh keyring, unlocked.
class SecretServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (getenv("KELVANE_PRIVATE_SECRET_SERVICE") == nullptr)
            GTEST_SKIP() << "runs in the private keyring session of win_SecretSession.sh only";
        if (!win::SecretServiceAnswers())
            GTEST_SKIP() << "no Secret Service answers in the private session";
    }
};

// What the keyring itself holds for the program's item, read past the keychain layer.
std::optional<std::string> InKeyring(const char* service, const char* account)
{
    static const SecretSchema scSchema = {win::gcSecretSchemaName,
                                          SECRET_SCHEMA_NONE,
                                          {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                           {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                           {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                          0,
                                          nullptr,
                                          nullptr,
                                          nullptr,
                                          nullptr,
                                          nullptr,
                                          nullptr,
                                          nullptr};
    gchar* found = secret_password_lookup_sync(&scSchema, nullptr, nullptr, "service", service,
                                               "account", account, nullptr);
    if (found == nullptr)
        return std::nullopt;
    std::string secret = found;
    secret_password_free(found);
    return secret;
}

TEST_F(SecretServiceTest, StoresLooksUpReplacesAndClearsTheProgramsItems)
{
    win::SecretStoreIntf_t& keychain = win::SecretStore();
    const std::string account = "J\xc3\x9cRGEN";
    const std::string secret = "5:p\xc3\xa4ss!9:token-user3:t\xf0\x9d\x84\x9en";

    EXPECT_TRUE(keychain.Store("MyOrvelt", account, secret));
    EXPECT_TRUE(keychain.Store("Tidewick", account, "marine"));
    EXPECT_EQ(InKeyring("MyOrvelt", account.c_str()), secret);
    EXPECT_EQ(keychain.Lookup("MyOrvelt", account), secret);

    EXPECT_TRUE(keychain.Store("MyOrvelt", account, "replaced"));
    EXPECT_EQ(keychain.Lookup("MyOrvelt", account), "replaced");
    EXPECT_EQ(keychain.Lookup("Tidewick", account), "marine");

    EXPECT_TRUE(keychain.Clear("MyOrvelt", account));
    EXPECT_FALSE(keychain.Clear("MyOrvelt", account));
    EXPECT_EQ(keychain.Lookup("MyOrvelt", account), std::nullopt);
    EXPECT_EQ(InKeyring("MyOrvelt", account.c_str()), std::nullopt);
    EXPECT_EQ(keychain.Lookup("Tidewick", account), "marine");
    EXPECT_TRUE(keychain.Clear("Tidewick", account));
}

TEST_F(SecretServiceTest, SearchFindsAProxyPasswordThatAnotherApplicationStored)
{
    static const SecretSchema scNetwork = {"org.example.Network",
                                           SECRET_SCHEMA_DONT_MATCH_NAME,
                                           {{"server", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                            {"port", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                            {"protocol", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                            {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                           0,
                                           nullptr,
                                           nullptr,
                                           nullptr,
                                           nullptr,
                                           nullptr,
                                           nullptr,
                                           nullptr};
    ASSERT_TRUE(secret_password_store_sync(
        &scNetwork, SECRET_COLLECTION_DEFAULT, "proxy", "proxy-pass", nullptr, nullptr, "server",
        "proxy.test", "port", "3128", "protocol", "http-proxy", "user", "proxy-user", nullptr));

    const auto found = win::SecretStore().Search(
        {{"server", "proxy.test"}, {"port", "3128"}, {"protocol", "http-proxy"}});
    ASSERT_TRUE(found);
    EXPECT_EQ(found->mSecret, "proxy-pass");
    EXPECT_EQ(found->mAttributes.at("user"), "proxy-user");
    EXPECT_EQ(win::SecretStore().Search({{"server", "proxy.test"}, {"port", "8080"}}),
              std::nullopt);
}
} // namespace
