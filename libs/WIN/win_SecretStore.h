#pragma once
// The keychain layer: the secrets of the user's accounts (passwords, service tokens), each in
// an item found by its attributes. The process-wide keychain is win::SecretStore()
// (WIN/linux/secret/win_Keychain.h): the desktop's Secret Service, or memory for the session
// where none answers. Secrets are UTF-8 text. Never pass one to a log, an exception text or a
// setting.

#include <map>
#include <optional>
#include <string>

namespace win
{
// Attribute names and values of a keychain item, UTF-8.
using SecretAttributes_t = std::map<std::string, std::string>;

struct SecretItem_t
{
    SecretAttributes_t mAttributes;
    std::string mSecret;
};

class SecretStoreIntf_t
{
public:
    virtual ~SecretStoreIntf_t();

    // The program's own items, one per service and account. Store replaces the secret of an
    // item that exists; false when the keychain refused it (locked, access denied, gone).
    virtual bool Store(const std::string& service, const std::string& account,
                       const std::string& secret) = 0;
    // Unknown when there is no such item and when the keychain cannot be read, alike.
    virtual std::optional<std::string> Lookup(const std::string& service,
                                              const std::string& account) = 0;
    // True when an item was removed.
    virtual bool Clear(const std::string& service, const std::string& account) = 0;

    // The first item of any application whose attributes include all of these (a proxy
    // password kept by the desktop's network settings); unknown when none is found.
    virtual std::optional<SecretItem_t> Search(const SecretAttributes_t& attributes) = 0;
};

// Overwrites the text with zeros, in a way the compiler keeps, and empties it.
void WipeSecret(std::string& secret);
void WipeSecret(std::wstring& secret);
} // namespace win
