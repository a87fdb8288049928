/*
 * Makes complete signed packages for the tests: OpenSSL supplies keys, signatures and digests, and
 * the archives come from minizip or the project's zip writer. Package_t runs the chain in its one
 * working order: script, archive, size and digest, manifest text, signature. Each step depends on
 * the bytes of the one before, so a change to one needs the later ones redone.
 */
#include "UPD/tests/upd_PackageFixture.h"

#include "UPD/linux/upd_AutoUpdateSettings.h"

#include "NET/net_Registry.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_RegKey.h"
#include "ZIP/zip_ZipFile.h"

#include <minizip/zip.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace upd::test
{
namespace
{
EVP_PKEY* Key(void* key)
{
    return static_cast<EVP_PKEY*>(key);
}

std::string ReadAll(const std::filesystem::path& path)
{
    // A file that cannot be opened gives an empty string, just as an empty file does.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}
} // namespace

void PrepareSelfUpdate(std::uint16_t serverPort)
{
    // On the tests' update server (see upd_TestSupport.cpp).
    win::OrveltLocalMachineKey().SetBinaryValue(L"UpdateServerPort", &serverPort,
                                                sizeof(serverPort));
    // The network settings are read once per process.
    net::Registry().ServerPort().Refresh();
    win::SettingsKey().Delete(L"UpdateVersion");
    ClearUpdateDownload();
    // A folder that does not exist is no error for remove_all, so the first test may call this
    // too.
    std::filesystem::remove_all(win::FsPath(DownloadFolder()));
}

KeyPair_t::KeyPair_t() : mKey(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"))
{
    if (mKey == nullptr)
        throw std::runtime_error("no Ed25519 key");
}

KeyPair_t::~KeyPair_t()
{
    // The key has this one owner, as copying is deleted, so it is freed once.
    EVP_PKEY_free(Key(mKey));
}

std::string KeyPair_t::PublicPem() const
{
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PUBKEY(bio, Key(mKey));
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    // The data pointer leads into the BIO's own buffer, so the text is copied before the BIO is
    // freed.
    std::string pem(data, static_cast<std::size_t>(size));
    BIO_free(bio);
    return pem;
}

std::string KeyPair_t::Sign(const std::string& bytes) const
{
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    std::string signature(64, '\0');
    std::size_t size = signature.size();
    // Ed25519 does its own hashing: no digest is named, and the message is signed in a single
    // call.
    EVP_DigestSignInit(context, nullptr, nullptr, nullptr, Key(mKey));
    EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &size,
                   reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    EVP_MD_CTX_free(context);
    return signature;
}

std::string ZipArchive(const std::filesystem::path& path,
                       const std::vector<std::pair<std::string, std::string>>& entries)
{
    zipFile file = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    for (const auto& [name, content] : entries)
    {
        zip_fileinfo info{};
        zipOpenNewFileInZip(file, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                            Z_DEFAULT_COMPRESSION);
        zipWriteInFileInZip(file, content.data(), static_cast<unsigned>(content.size()));
        zipCloseFileInZip(file);
    }
    // Closing writes the zip's central directory; read any earlier, the file would not be a whole
    // archive.
    zipClose(file, nullptr);
    return ReadAll(path);
}

std::string MarkerScript(const std::filesystem::path& marker)
{
    // printf repeats its format for each argument, so "a" and "b" give two lines. The path stands
    // in single quotes and must not contain one.
    return "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + marker.string() + "'\n";
}

std::string Manifest_t::Text() const
{
    return "Kelvane-Update-Manifest: 1\nVersion: " + mVersion + "\nFile: " + mFile +
           "\nSize: " + mSize + "\nSHA-256: " + mSha256 + "\nExecutable: " + mExecutable + "\n";
}

std::string Sha256(const std::string& bytes)
{
    unsigned char digest[32];
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr);
    std::string hex;
    for (unsigned int i = 0; i < size; ++i)
    {
        static const char digits[] = "0123456789abcdef";
        // High half first: the byte 0xAF gives 10 and 15, hence "af".
        hex += digits[digest[i] >> 4];
        hex += digits[digest[i] & 15];
    }
    return hex;
}

Package_t::Package_t(const KeyPair_t& key, const std::filesystem::path& folder,
                     const std::filesystem::path& marker)
{
    // Made with the project's own zip writer, as a release would be.
    const std::filesystem::path script = folder / "run.sh";
    // The temporary stream closes at the end of this statement, so the script is on disk before it
    // is zipped.
    std::ofstream(script, std::ios::binary) << MarkerScript(marker);
    const std::filesystem::path archive = folder / "package.zip";
    zip::ZipFile_t writer(win::WidePath(archive));
    writer.OverwriteIfFound(true);
    // The folder and the script's name together give Kelvane/bin/run.sh, the manifest's default
    // executable.
    writer.AddFile(win::WidePath(script), L"Kelvane/bin");
    writer.Zip();
    mArchive = ReadAll(archive);
    mManifest.mSize = std::to_string(mArchive.size());
    mManifest.mSha256 = Sha256(mArchive);
    Sign(key);
}

void Package_t::Sign(const KeyPair_t& key)
{
    // The text is kept exactly as signed. Later changes to mManifest reach neither text nor
    // signature until this is called again.
    mManifestText = mManifest.Text();
    mSignature = key.Sign(mManifestText);
}
} // namespace upd::test
