/*
 * Feeds files, streams and texts block by block through one OpenSSL digest context and writes the
 * result as hexadecimal text. Each public function creates a Digest_t, calls Update for every
 * block and Finish once at the end. The block sizes affect only memory use and how often progress
 * is reported, not the digest. Input without a single byte is valid and gives the MD5 of empty
 * data.
 */
#include "WIN/win_MD5Sum.h"

#include "FIL/fil_File.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "THR/thr_CancelRequested.h"
#include "WIN/win_Encoding.h"
#include "WIN/win_Error.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace win
{
namespace
{
constexpr std::size_t gcFileBlock = 32768;
constexpr std::size_t gcStreamBlock = 1024;

const std::string gcLower = "abcdefghijklmnopqrstuvwxyz";
const std::string gcUpper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// One digest under way; each step throws win::Error_t with the caller's line on
// failure.
class Digest_t
{
public:
    explicit Digest_t(std::uint16_t line) : mContext(EVP_MD_CTX_new())
    {
        // The null test comes first, since the context is handed to OpenSSL only when it exists.
        // On a throw the already constructed mContext still frees it.
        if (mContext == nullptr || EVP_DigestInit_ex(mContext.get(), EVP_md5(), nullptr) != 1)
            throw Error_t(__FILE__, line);
    }

    void Update(const void* data, std::size_t n, std::uint16_t line)
    {
        if (EVP_DigestUpdate(mContext.get(), data, n) != 1)
            throw Error_t(__FILE__, line);
    }

    // Ends the digest: after EVP_DigestFinal_ex the context takes no further Update without a new
    // initialisation.
    std::string Finish(std::uint16_t line)
    {
        // Room for the largest digest OpenSSL knows; for MD5 size comes back as 16, which makes 32
        // digits.
        std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
        unsigned int size = 0;
        if (EVP_DigestFinal_ex(mContext.get(), digest.data(), &size) != 1)
            throw Error_t(__FILE__, line);
        static constexpr char gcDigits[] = "0123456789abcdef";
        std::string text;
        for (unsigned int i = 0; i < size; ++i)
        {
            // High half first, so that the byte 0x3F is written as "3f".
            text += gcDigits[digest[i] >> 4];
            text += gcDigits[digest[i] & 0xF];
        }
        return text;
    }

private:
    struct Free_t
    {
        void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
    };
    std::unique_ptr<EVP_MD_CTX, Free_t> mContext;
};

std::wstring Wide(const std::string& digits)
{
    // Widening character by character is enough, as the digits are plain ASCII.
    return {digits.begin(), digits.end()};
}
} // namespace

void BytesProcessedIntf_t::BytesProcessed(unsigned long long) {}

std::wstring CreateMD5Sum(const std::wstring& path)
{
    BytesProcessedIntf_t progress;
    return CreateMD5Sum(path, progress, thr::CancelRequestedFunctor_t(nullptr));
}

std::wstring CreateMD5Sum(const std::wstring& path, BytesProcessedIntf_t& progress,
                          const thr::CancelRequested_t& cancel)
{
    progress.BytesProcessed(0);
    Digest_t digest(__LINE__);
    fil::File_t file(path, fil::FileIntf_t::eRead, fil::FileIntf_t::eShareNone);
    std::vector<unsigned char> buffer(gcFileBlock);
    // A read of 0 bytes ends the loop, so an empty file reports only the initial 0 and never asks
    // for cancellation.
    while (const std::uint64_t n = file.Read(buffer.data(), buffer.size()))
    {
        digest.Update(buffer.data(), n, __LINE__);
        progress.BytesProcessed(n);
        if (cancel())
            throw glo::Terminate_t(__FILE__, __LINE__);
    }
    return Wide(digest.Finish(__LINE__));
}

std::wstring CreateMD5Sum(std::istream& stream)
{
    Digest_t digest(__LINE__);
    std::array<char, gcStreamBlock> buffer;
    // A short last block makes read() fail but is still counted by gcount(), so the count decides,
    // not the stream's state. The stream is left in a failed state at the end.
    while (stream.read(buffer.data(), buffer.size()), stream.gcount() > 0)
        digest.Update(buffer.data(), static_cast<std::size_t>(stream.gcount()), __LINE__);
    return Wide(digest.Finish(__LINE__));
}

std::string Rotate13AndCreateMD5Sum(const std::wstring& text)
{
    std::string bytes = glo::string(text, Utf8Encoding());
    for (char& byte : bytes)
    {
        // The bytes of non-ASCII characters in UTF-8 match neither alphabet and stay as they are.
        // 'z' has index 25, and (25 + 13) % 26 = 12 gives 'm'; 'N' has index 13 and gives 'a'.
        if (const auto lower = gcLower.find(byte); lower != std::string::npos)
            byte = gcLower[(lower + 13) % 26];
        else if (const auto upper = gcUpper.find(byte); upper != std::string::npos)
            byte = gcLower[(upper + 13) % 26];
    }
    Digest_t digest(__LINE__);
    // The last slice is cut to what is left: 2500 bytes go in as 1024, 1024 and 452.
    for (std::size_t at = 0; at < bytes.size(); at += gcStreamBlock)
        digest.Update(bytes.data() + at, std::min(gcStreamBlock, bytes.size() - at), __LINE__);
    return digest.Finish(__LINE__);
}
} // namespace win
