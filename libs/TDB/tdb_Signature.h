#pragma once
// The signature bytes of a product file, which the product directory verifies, and the
// routine that computes them: SHA-1, unkeyed, over every byte of the file but its last
// gcSignatureRecordBytes, which hold the signature record itself. It tells a damaged or cut
// file from a whole one; anyone can compute it, so it is no proof of where a file came from.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace bin
{
class istream;
}

namespace tdb
{
inline constexpr std::size_t gcSignatureBytes = 20;
// A signature record: type byte, 16-bit length, the signature.
inline constexpr std::size_t gcSignatureRecordBytes = 3 + gcSignatureBytes;

using SignatureDigest_t = std::array<std::uint8_t, gcSignatureBytes>;

// The signature of the bytes.
SignatureDigest_t ComputeSignature(const unsigned char* bytes, std::size_t size);
// The signature of the next `count` bytes of an open descriptor, read in bounded pieces;
// false when they cannot all be read.
bool ComputeSignature(int fd, std::uint64_t count, SignatureDigest_t& digest);
// Whether the stored bytes are exactly the digest; takes the same time wherever they differ.
bool SignatureMatches(const std::vector<std::uint8_t>& stored, const SignatureDigest_t& digest);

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
