/*
 * Computes SHA-1 digests with OpenSSL, from memory or from a file descriptor, and compares them
 * with the bytes taken from a signature record. Each computation starts a fresh context, feeds it
 * the data and finishes it once; the context is freed on every way out, exceptions included.
 */
#include "TDB/tdb_Signature.h"

#include "TDB/tdb_Record.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <unistd.h>

#include <cerrno>
#include <memory>

namespace tdb
{
namespace
{
using DigestContext_t = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

constexpr std::size_t scSignatureReadPiece = 64 * 1024;

DigestContext_t NewSignatureContext()
{
    DigestContext_t context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha1(), nullptr) != 1)
        throw std::bad_alloc();
    return context;
}

SignatureDigest_t FinishSignature(EVP_MD_CTX* context)
{
    SignatureDigest_t digest{};
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(context, digest.data(), &size) != 1 || size != digest.size())
        throw std::bad_alloc();
    return digest;
}
} // namespace

SignatureDigest_t ComputeSignature(const unsigned char* bytes, std::size_t size)
{
    const DigestContext_t context = NewSignatureContext();
    EVP_DigestUpdate(context.get(), bytes, size);
    return FinishSignature(context.get());
}

bool ComputeSignature(int fd, std::uint64_t count, SignatureDigest_t& digest)
{
    const DigestContext_t context = NewSignatureContext();
    std::vector<unsigned char> piece(scSignatureReadPiece);
    while (count > 0)
    {
        // A count of 100000 is read as 65536 and then 34464 bytes if both reads are filled; a
        // short read just leaves more for the next turn.
        const std::size_t want = count < piece.size() ? std::size_t(count) : piece.size();
        const ssize_t got = ::read(fd, piece.data(), want);
        if (got < 0 && errno == EINTR)
            continue;
        // 0 means the file ended with bytes still due; digest is then left as the caller passed
        // it.
        if (got <= 0)
            return false;
        EVP_DigestUpdate(context.get(), piece.data(), std::size_t(got));
        count -= std::uint64_t(got);
    }
    digest = FinishSignature(context.get());
    return true;
}

bool SignatureMatches(const std::vector<std::uint8_t>& stored, const SignatureDigest_t& digest)
{
    // The size test comes first because CRYPTO_memcmp reads 20 bytes from both sides.
    return stored.size() == digest.size() &&
           CRYPTO_memcmp(stored.data(), digest.data(), digest.size()) == 0;
}

void Signature_t::Read(bin::istream& in)
{
    if (in.fail())
        return;
    mBytes.clear();
    bin::oldrecord_t record('\0');
    ReadRecord(in, record);
    if (record.Type() != 'T')
        ThrowBadProduct(__FILE__, __LINE__, L"Invalid signature record type");
    // A body of any length is kept here; SignatureMatches rejects all but 20 bytes.
    mBytes.assign(record.Buffer().begin(), record.Buffer().end());
}
} // namespace tdb
