#pragma once
// Signed update packages made by the tests: an Ed25519 key pair, a zip archive holding a
// small script that writes the arguments it was started with to a marker file, and its
// manifest and signature; and the self-update's start of each test.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace upd::test
{
// Points the update client at 127.0.0.1 and the port, and forgets every earlier download:
// no recorded version or file, no download folder.
void PrepareSelfUpdate(std::uint16_t serverPort);

// An Ed25519 key pair made with OpenSSL.
class KeyPair_t
{
public:
    KeyPair_t();
    ~KeyPair_t();
    KeyPair_t(const KeyPair_t&) = delete;
    KeyPair_t& operator=(const KeyPair_t&) = delete;

    // The public key as PEM text.
    std::string PublicPem() const;
    // The 64-byte signature of the bytes.
    std::string Sign(const std::string& bytes) const;

private:
    void* mKey;
};

// The archive's entries: name in the archive and content. Written byte for byte with
// minizip, so names the zip writer would refuse (".." among them) can be made.
std::string ZipArchive(const std::filesystem::path& path,
                       const std::vector<std::pair<std::string, std::string>>& entries);

// The script that writes its arguments, one per line, to the marker file.
std::string MarkerScript(const std::filesystem::path& marker);

struct Manifest_t
{
    std::string mVersion = "2.6.0.0";
    std::string mFile = "Kelvane-2.6.zip";
    std::string mSize;
    std::string mSha256;
    std::string mExecutable = "Kelvane/bin/run.sh";
    std::string Text() const;
};

// The SHA-256 of the bytes in lower-case hexadecimal.
std::string Sha256(const std::string& bytes);

// A package in a folder: the archive (of the script at mExecutable), its manifest for the
// archive's size and digest, and the manifest's signature by the key.
struct Package_t
{
    std::string mArchive;
    Manifest_t mManifest;
    std::string mManifestText;
    std::string mSignature;

    Package_t(const KeyPair_t& key, const std::filesystem::path& folder,
              const std::filesystem::path& marker);
    // Signs the manifest again after a change.
    void Sign(const KeyPair_t& key);
};
} // namespace upd::test
