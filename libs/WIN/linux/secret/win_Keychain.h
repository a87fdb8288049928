#pragma once
// The process-wide keychain, chosen at its first use: the Secret Service when one answers on
// the session bus (win::SecretServiceAnswers), else a keychain in memory that keeps the
// secrets for this session only and never writes them to a file; the log says so once.

#include "WIN/win_SecretStore.h"

#include <memory>

namespace win
{
// Any thread may use it. Do not keep the reference past an InstallSecretStore.
SecretStoreIntf_t& SecretStore();

// Makes the store the process-wide keychain (the tests install a win::MemorySecretStore_t)
// and hands back the one it replaces, null when none had been made. Call it while no other
// thread uses the keychain.
std::unique_ptr<SecretStoreIntf_t> InstallSecretStore(std::unique_ptr<SecretStoreIntf_t> store);
} // namespace win
