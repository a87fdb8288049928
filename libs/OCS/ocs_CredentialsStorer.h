#pragma once
// The stored account: the user and display names in the user defaults, the secrets (the
// password and the token pair) in the keychain (win::SecretStore()) as one item, and the
// same three operations for the marine-community account (Tidewick), whose password is
// stored alone. No state of its own: every operation goes straight to the user defaults and
// the keychain. Keychain failures of every kind count as nothing stored. The layout of the
// stored secrets is in docs/connected-services.md. Main thread only.
#include "GLO/glo_AutoPtr.h"
#include "GLO/glo_Optional.h"
#include "OCS/ocs_Credentials.h"

#include <string>

namespace ocs
{
class CredentialsStorerIntf_t
{
public:
    virtual ~CredentialsStorerIntf_t() = default;
    // The user name (upper case), password, token pair and display name; unknown when the
    // user name, the display name or a readable keychain item is missing.
    virtual glo::Optional_t<Credentials_t> RetrieveStoredCredentials() = 0;
    // The user name and password only; unknown without a user name or keychain item.
    virtual glo::Optional_t<Credentials_t> RetrieveStoredTidewickCredentials() = 0;
    // Removes the keychain item and the user name entry; the display name entry stays.
    virtual void ClearStoredCredentials() = 0;
    virtual void ClearStoredTidewickCredentials() = 0;
    // Replaces the keychain item, then writes the user and display names. When the keychain
    // refuses the item, the application log says so (without the secrets) and the user name
    // entry is removed: no account is named without its secrets.
    virtual void StoreCredentials(const Credentials_t& credentials) = 0;
    // Replaces the keychain item of the password, then writes the user name; a refusal as
    // above.
    virtual void StoreTidewickCredentials(const Credentials_t& credentials) = 0;
};

class CredentialsStorer_t : public CredentialsStorerIntf_t
{
public:
    glo::Optional_t<Credentials_t> RetrieveStoredCredentials() override;
    glo::Optional_t<Credentials_t> RetrieveStoredTidewickCredentials() override;
    void ClearStoredCredentials() override;
    void ClearStoredTidewickCredentials() override;
    void StoreCredentials(const Credentials_t& credentials) override;
    void StoreTidewickCredentials(const Credentials_t& credentials) override;
};

glo::AutoPtr<CredentialsStorerIntf_t> CreateCredentialsStorer();

} // namespace ocs
