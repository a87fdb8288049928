/*
 * Wipes a secret in place: the zeros must be written before clear() sets the size they cover to
 * zero.
 */
#include "WIN/win_SecretStore.h"

#include <string.h>

namespace win
{
SecretStoreIntf_t::~SecretStoreIntf_t() = default;

void WipeSecret(std::string& secret)
{
    explicit_bzero(secret.data(), secret.size());
    secret.clear();
}

void WipeSecret(std::wstring& secret)
{
    explicit_bzero(secret.data(), secret.size() * sizeof(wchar_t));
    secret.clear();
}
} // namespace win
