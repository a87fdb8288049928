#include "DSK/dsk_Signature.h"

#include <algorithm>
#include <cstring>

namespace dsk
{
bool IsDemoSignature(const std::uint8_t* decoded)
{
    return std::memcmp(decoded, Signature_t::mcDemoSignature, Signature_t::mcSize) == 0;
}

bool IsImageSignature(const std::uint8_t* decoded)
{
    return IsDemoSignature(decoded) ||
           std::memcmp(decoded, Signature_t::mcRegularSignature, Signature_t::mcSize) == 0;
}

Signature_t::Signature_t(const std::uint8_t* bytes)
{
    std::copy(bytes, bytes + mcSize, mBytes.begin());
}

bool Signature_t::IsValid() const
{
    return IsImageSignature(mBytes.data());
}

std::uint8_t Signature_t::Key() const
{
    return IsValid() ? 0 : static_cast<std::uint8_t>(mBytes[0] ^ 'D');
}

bool Signature_t::IsEncrypted() const
{
    if (IsValid())
        return false;
    std::array<std::uint8_t, mcSize> decoded;
    const std::uint8_t key = Key();
    for (std::size_t i = 0; i < mcSize; ++i)
        decoded[i] = static_cast<std::uint8_t>(mBytes[i] ^ key);
    return IsImageSignature(decoded.data());
}
} // namespace dsk
