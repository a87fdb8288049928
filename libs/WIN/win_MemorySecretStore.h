#pragma once
// The keychain in memory: what the program keeps for the session when no Secret Service
// answers, and the keychain the tests install. Nothing is ever written to a file. Any thread
// may use it.

#include "WIN/win_SecretStore.h"

#include <list>
#include <mutex>

namespace win
{
class MemorySecretStore_t : public SecretStoreIntf_t
{
public:
    MemorySecretStore_t() = default;
    // Wipes every secret.
    ~MemorySecretStore_t() override;
    MemorySecretStore_t(const MemorySecretStore_t&) = delete;
    MemorySecretStore_t& operator=(const MemorySecretStore_t&) = delete;

    // The program's items have exactly the attributes "service" and "account".
    bool Store(const std::string& service, const std::string& account,
               const std::string& secret) override;
    std::optional<std::string> Lookup(const std::string& service,
                                      const std::string& account) override;
    bool Clear(const std::string& service, const std::string& account) override;
    // The items in the order they were first stored.
    std::optional<SecretItem_t> Search(const SecretAttributes_t& attributes) override;

    // An item as another application would have stored it (the tests' proxy passwords);
    // replaces the secret of an item of exactly these attributes.
    void Add(const SecretAttributes_t& attributes, const std::string& secret);

private:
    std::list<SecretItem_t>::iterator Find(const SecretAttributes_t& attributes);

    std::mutex mMutex;
    // A list, so that no secret is ever moved and left behind unwiped.
    std::list<SecretItem_t> mItems;
};
} // namespace win
