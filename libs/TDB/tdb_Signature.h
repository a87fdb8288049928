#pragma once
// The signature bytes of a product file, which the product directory verifies.

#include <cstdint>
#include <vector>

namespace bin
{
class istream;
}

namespace tdb
{
class Signature_t
{
public:
    virtual ~Signature_t() = default;
    // Replaces the bytes by the whole body of one signature record ('T'); does nothing on a
    // stream that has already failed. Throws BadProductInstallation_t for a record of
    // another type ("Invalid signature record type") or one cut short ("Error reading
    // record").
    virtual void Read(bin::istream& in);
    const std::vector<std::uint8_t>& Bytes() const { return mBytes; }

private:
    std::vector<std::uint8_t> mBytes;
};
} // namespace tdb
