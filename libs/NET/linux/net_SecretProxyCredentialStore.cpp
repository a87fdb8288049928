#include "NET/net_HttpConnection.h"

#include <libsecret/secret.h>

namespace net
{
namespace
{
// Items of the schema "org.freedesktop.Secret.Generic" with the attributes "server",
// "port" and "protocol" "http-proxy"; the user name is the "user" attribute.
class SecretStore_t : public ProxyCredentialStoreIntf_t
{
public:
    std::optional<ProxyCredentials_t> Find(const std::string& host, std::uint16_t port) override
    {
        if (host.empty())
            return std::nullopt;
        const std::string portText = std::to_string(port);
        GHashTable* attributes = g_hash_table_new(g_str_hash, g_str_equal);
        g_hash_table_insert(attributes, const_cast<char*>("server"),
                            const_cast<char*>(host.c_str()));
        g_hash_table_insert(attributes, const_cast<char*>("port"),
                            const_cast<char*>(portText.c_str()));
        g_hash_table_insert(attributes, const_cast<char*>("protocol"),
                            const_cast<char*>("http-proxy"));
        GError* error = nullptr;
        GList* items = secret_service_search_sync(
            nullptr, nullptr, attributes,
            static_cast<SecretSearchFlags>(SECRET_SEARCH_UNLOCK | SECRET_SEARCH_LOAD_SECRETS),
            nullptr, &error);
        g_hash_table_unref(attributes);
        std::optional<ProxyCredentials_t> found;
        if (error != nullptr)
            g_error_free(error);
        else if (items != nullptr)
        {
            auto* item = static_cast<SecretItem*>(items->data);
            GHashTable* itemAttributes = secret_item_get_attributes(item);
            const auto* user =
                static_cast<const char*>(g_hash_table_lookup(itemAttributes, "user"));
            SecretValue* secret = secret_item_get_secret(item);
            const char* password = secret != nullptr ? secret_value_get_text(secret) : nullptr;
            if (user != nullptr && *user != '\0' && password != nullptr)
                found = ProxyCredentials_t{user, password};
            if (secret != nullptr)
                secret_value_unref(secret);
            g_hash_table_unref(itemAttributes);
        }
        g_list_free_full(items, g_object_unref);
        return found;
    }
};
} // namespace

ProxyCredentialStoreIntf_t& SecretProxyCredentialStore()
{
    static SecretStore_t store;
    return store;
}
} // namespace net
