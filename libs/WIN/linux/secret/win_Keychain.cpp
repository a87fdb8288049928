#include "WIN/linux/secret/win_Keychain.h"

#include "WIN/linux/secret/win_SecretServiceStore.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_MemorySecretStore.h"

#include <mutex>

namespace win
{
namespace
{
std::mutex& KeychainMutex()
{
    static std::mutex theMutex;
    return theMutex;
}

std::unique_ptr<SecretStoreIntf_t>& Installed()
{
    static std::unique_ptr<SecretStoreIntf_t> theStore;
    return theStore;
}

std::unique_ptr<SecretStoreIntf_t> MakeKeychain()
{
    if (SecretServiceAnswers())
        return std::make_unique<SecretServiceStore_t>();
    Log(L"No Secret Service answers on the session bus: passwords and tokens are kept in "
        L"memory for this session only.");
    return std::make_unique<MemorySecretStore_t>();
}
} // namespace

SecretStoreIntf_t& SecretStore()
{
    const std::lock_guard lock(KeychainMutex());
    std::unique_ptr<SecretStoreIntf_t>& store = Installed();
    if (!store)
        store = MakeKeychain();
    return *store;
}

std::unique_ptr<SecretStoreIntf_t> InstallSecretStore(std::unique_ptr<SecretStoreIntf_t> store)
{
    const std::lock_guard lock(KeychainMutex());
    std::swap(Installed(), store);
    return store;
}
} // namespace win
