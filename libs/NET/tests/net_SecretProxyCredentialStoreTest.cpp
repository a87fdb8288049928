#include "NET/net_HttpConnection.h"

#include "WIN/linux/secret/win_Keychain.h"
#include "WIN/win_MemorySecretStore.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// The proxy passwords come from the process-wide keychain, here one in memory.
class SecretProxyCredentialStore : public ::testing::Test
{
protected:
    SecretProxyCredentialStore()
    {
        auto memory = std::make_unique<win::MemorySecretStore_t>();
        keychain = memory.get();
        previous = win::InstallSecretStore(std::move(memory));
    }
    ~SecretProxyCredentialStore() override { win::InstallSecretStore(std::move(previous)); }

    win::MemorySecretStore_t* keychain;
    std::unique_ptr<win::SecretStoreIntf_t> previous;
};

TEST_F(SecretProxyCredentialStore, FindsTheProxyItemByServerPortAndProtocol)
{
    keychain->Add(
        {{"server", "proxy.test"}, {"port", "3128"}, {"protocol", "https"}, {"user", "a"}},
        "not-this");
    keychain->Add(
        {{"server", "proxy.test"}, {"port", "3128"}, {"protocol", "http-proxy"}, {"user", "bob"}},
        "pass");
    keychain->Add({{"server", "proxy.test"}, {"port", "8080"}, {"protocol", "http-proxy"}},
                  "no user");

    const auto found = net::SecretProxyCredentialStore().Find("proxy.test", 3128);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->mUserName, "bob");
    EXPECT_EQ(found->mPassword, "pass");
    // An item without a user name, another port, another host, no host: nothing.
    EXPECT_FALSE(net::SecretProxyCredentialStore().Find("proxy.test", 8080));
    EXPECT_FALSE(net::SecretProxyCredentialStore().Find("proxy.test", 1080));
    EXPECT_FALSE(net::SecretProxyCredentialStore().Find("other.test", 3128));
    EXPECT_FALSE(net::SecretProxyCredentialStore().Find("", 3128));
}
} // namespace
