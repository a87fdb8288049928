#pragma once
// The keychain on the desktop's Secret Service (GNOME Keyring, KWallet), through libsecret.
// The program's items belong to the schema gcSecretSchemaName with the string attributes
// "service" and "account" and go into the default collection. Every call waits for the
// service's answer; the service may ask the user to unlock the keyring first. A failed call
// writes a line to the debug log (the service's error, never a secret).

#include "WIN/win_SecretStore.h"

namespace win
{
inline constexpr char gcSecretSchemaName[] = "com.orvelt.Kelvane.Credentials";

class SecretServiceStore_t : public SecretStoreIntf_t
{
public:
    bool Store(const std::string& service, const std::string& account,
               const std::string& secret) override;
    std::optional<std::string> Lookup(const std::string& service,
                                      const std::string& account) override;
    bool Clear(const std::string& service, const std::string& account) override;
    // Items of every schema; the first one found, unlocked when it must be.
    std::optional<SecretItem_t> Search(const SecretAttributes_t& attributes) override;
};

// True when a session bus is there to be reached without starting one (the variable
// DBUS_SESSION_BUS_ADDRESS, or the socket $XDG_RUNTIME_DIR/bus) and a Secret Service owns its
// name on it or can be started by it.
bool SecretServiceAnswers();
} // namespace win
