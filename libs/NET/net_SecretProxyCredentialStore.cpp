#include "NET/net_HttpConnection.h"

#include "WIN/linux/secret/win_Keychain.h"

#include <string>

namespace net
{
namespace
{
// Items of any application with the attributes "server", "port" and "protocol" "http-proxy";
// the user name is the attribute "user".
class KeychainProxyStore_t : public ProxyCredentialStoreIntf_t
{
public:
    std::optional<ProxyCredentials_t> Find(const std::string& host, std::uint16_t port) override
    {
        if (host.empty())
            return std::nullopt;
        std::optional<win::SecretItem_t> item = win::SecretStore().Search(
            {{"server", host}, {"port", std::to_string(port)}, {"protocol", "http-proxy"}});
        if (!item)
            return std::nullopt;
        std::optional<ProxyCredentials_t> found;
        const auto user = item->mAttributes.find("user");
        if (user != item->mAttributes.end() && !user->second.empty())
            found = ProxyCredentials_t{user->second, item->mSecret};
        win::WipeSecret(item->mSecret);
        return found;
    }
};
} // namespace

ProxyCredentialStoreIntf_t& SecretProxyCredentialStore()
{
    static KeychainProxyStore_t store;
    return store;
}
} // namespace net
