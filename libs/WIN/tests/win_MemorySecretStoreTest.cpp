/*
 * Checks a store of secrets held in memory, used both by service and account and by free attribute
 * sets. The two uses share the same items: what Store puts in, Search finds by its account and
 * service attributes. Each test makes its own store, so nothing carries over.
 */
#include "WIN/win_MemorySecretStore.h"

#include <gtest/gtest.h>

namespace
{
using win::MemorySecretStore_t;
using win::SecretAttributes_t;

TEST(MemorySecretStore, StoresReplacesAndClearsOneItemPerServiceAndAccount)
{
    MemorySecretStore_t store;
    EXPECT_TRUE(store.Store("MyOrvelt", "ANNA", "first"));
    EXPECT_TRUE(store.Store("MyOrvelt", "BERT", "other"));
    EXPECT_TRUE(store.Store("Tidewick", "ANNA", "marine"));
    // The same pair again replaces the secret. Nothing older lies beneath it, so one Clear empties
    // the entry and the next returns false.
    EXPECT_TRUE(store.Store("MyOrvelt", "ANNA", "second"));

    EXPECT_EQ(store.Lookup("MyOrvelt", "ANNA"), "second");
    EXPECT_EQ(store.Lookup("MyOrvelt", "BERT"), "other");
    EXPECT_EQ(store.Lookup("Tidewick", "ANNA"), "marine");
    EXPECT_EQ(store.Lookup("MyOrvelt", "anna"), std::nullopt);

    EXPECT_TRUE(store.Clear("MyOrvelt", "ANNA"));
    EXPECT_FALSE(store.Clear("MyOrvelt", "ANNA"));
    EXPECT_EQ(store.Lookup("MyOrvelt", "ANNA"), std::nullopt);
    EXPECT_EQ(store.Lookup("MyOrvelt", "BERT"), "other");
}

TEST(MemorySecretStore, SearchFindsTheFirstItemHoldingEveryAttributeAsked)
{
    MemorySecretStore_t store;
    const SecretAttributes_t https = {
        {"server", "proxy.test"}, {"port", "8080"}, {"protocol", "https"}, {"user", "u1"}};
    const SecretAttributes_t proxy = {
        {"server", "proxy.test"}, {"port", "8080"}, {"protocol", "http-proxy"}, {"user", "u2"}};
    store.Add(https, "p1");
    store.Add(proxy, "p2");
    store.Add({{"server", "proxy.test"}, {"port", "8080"}, {"protocol", "http-proxy"}}, "p3");
    // Adding under an equal attribute set must make p2b the answer instead of p2.
    store.Add(proxy, "p2b");

    // An item may hold more than was asked. The p3 item fits exactly, but proxy, with its extra
    // user, comes first and is returned.
    const auto found =
        store.Search({{"server", "proxy.test"}, {"port", "8080"}, {"protocol", "http-proxy"}});
    ASSERT_TRUE(found);
    EXPECT_EQ(found->mAttributes, proxy);
    EXPECT_EQ(found->mSecret, "p2b");
    EXPECT_EQ(store.Search({{"server", "proxy.test"}, {"port", "3128"}}), std::nullopt);
    EXPECT_EQ(store.Search({{"user", "u1"}})->mSecret, "p1");

    // The program's own items are found by their two attributes.
    store.Store("MyOrvelt", "ANNA", "secret");
    EXPECT_EQ(store.Search({{"service", "MyOrvelt"}})->mAttributes,
              (SecretAttributes_t{{"account", "ANNA"}, {"service", "MyOrvelt"}}));
}
} // namespace
