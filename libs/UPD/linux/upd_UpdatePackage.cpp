/*
 * Decides whether a package may be installed and turns an accepted one into a runnable file. The
 * checks form a chain: the public key vouches for the manifest, and the manifest's size and
 * SHA-256 vouch for the archive. UnpackUpdatePackage repeats none of this, so it must be given the
 * manifest that VerifyUpdatePackage returned for the same archive. Nothing is kept between calls,
 * and rejections leave through Refuse as InvalidUpdatePackage_t.
 */
#include "UPD/linux/upd_UpdatePackage.h"

#include "GLO/glo_String.h"
#include "WIN/win_FsPath.h"
#include "ZIP/zip_UnzipFile.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <system_error>

// POSIX leaves this declaration to the program; LaunchExecutable passes the environment on to the
// child.
extern char** environ;

namespace upd
{
namespace
{
constexpr char gcManifestHeader[] = "Kelvane-Update-Manifest: 1";
constexpr std::size_t gcDigestSize = 32;

[[noreturn]] void Refuse(const char* file, std::uint16_t line, const std::wstring& reason)
{
    throw InvalidUpdatePackage_t(file, line, reason);
}

bool IsDecimal(const std::string& text)
{
    // Twenty digits is the length of the largest 64-bit number, 18,446,744,073,709,551,615. A
    // larger number of the same length still passes, so a caller converting to 64 bits must handle
    // the overflow.
    return !text.empty() && text.size() <= 20 &&
           text.find_first_not_of("0123456789") == std::string::npos;
}

// Four decimal parts of at most 65,535 each, nothing else.
win::Version_t ParseVersion(const std::string& text)
{
    std::size_t parts = 0;
    std::size_t start = 0;
    // The comparison includes the end of the text so that a trailing dot counts: "1.2.3." yields
    // an empty fourth part, which is refused. After a last part that is not empty, start is one
    // past the size and the loop ends.
    while (start <= text.size())
    {
        const std::size_t end = std::min(text.find('.', start), text.size());
        const std::string part = text.substr(start, end - start);
        // The length is tested before the conversion, so std::stoul cannot overflow. "65535"
        // passes, while "65536" and "000001" do not.
        if (!IsDecimal(part) || part.size() > 5 || std::stoul(part) > 0xFFFF)
            Refuse(__FILE__, __LINE__, L"bad version");
        ++parts;
        start = end + 1;
    }
    if (parts != 4)
        Refuse(__FILE__, __LINE__, L"bad version");
    return win::Version_t(glo::FromUtf8(text));
}

// A relative path that stays below its folder whatever the folder is.
std::wstring ParseRelativePath(const std::string& text)
{
    // The explicit length of 2 keeps the zero character in the set. A zero inside the path would
    // end it early in system calls, which would then see another path than the one checked here.
    if (text.empty() || text.front() == '/' ||
        text.find_first_of(std::string("\\\0", 2)) != std::string::npos)
        Refuse(__FILE__, __LINE__, L"bad executable path");
    std::size_t start = 0;
    while (start <= text.size())
    {
        const std::size_t end = std::min(text.find('/', start), text.size());
        const std::string part = text.substr(start, end - start);
        // The empty part covers "bin//app" as well as a trailing slash as in "bin/"; "bin/../app"
        // fails although it would stay inside the folder.
        if (part.empty() || part == "." || part == "..")
            Refuse(__FILE__, __LINE__, L"bad executable path");
        start = end + 1;
    }
    return glo::FromUtf8(text);
}

std::wstring LastComponent(const std::wstring& path)
{
    const std::size_t slash = path.rfind(L'/');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

struct PkeyDeleter_t
{
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct MdContextDeleter_t
{
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using MdContext_t = std::unique_ptr<EVP_MD_CTX, MdContextDeleter_t>;

// Closes the descriptor on every way out, including a throw from Refuse. It is created after the
// test for a failed open, so it holds a valid descriptor.
struct Descriptor_t
{
    int mFd;
    ~Descriptor_t() { ::close(mFd); }
};

void VerifySignature(const std::string& manifest, const std::string& signature,
                     const std::string& publicKey)
{
    if (publicKey.empty())
        Refuse(__FILE__, __LINE__, L"no update key");
    // The BIO reads the caller's string in place and does not copy it, so publicKey has to outlive
    // it.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(
        BIO_new_mem_buf(publicKey.data(), static_cast<int>(publicKey.size())), &BIO_free);
    std::unique_ptr<EVP_PKEY, PkeyDeleter_t> key(
        bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    // The key type is fixed here, so a build given a key of another kind refuses every package
    // instead of verifying with another algorithm.
    if (!key || EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519)
        Refuse(__FILE__, __LINE__, L"update key is no Ed25519 public key");
    if (signature.size() != gcSignatureSize)
        Refuse(__FILE__, __LINE__, L"bad signature");
    MdContext_t context(EVP_MD_CTX_new());
    // Ed25519 does its own hashing, hence no digest is named and the whole manifest goes in with
    // one call. Just 1 means a valid signature; 0 and negative results are both refused.
    if (!context ||
        EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                         signature.size(), reinterpret_cast<const unsigned char*>(manifest.data()),
                         manifest.size()) != 1)
        Refuse(__FILE__, __LINE__, L"bad signature");
}

// The SHA-256 of the file in hexadecimal and its size, read through one descriptor.
std::pair<std::string, std::uint64_t> Digest(const std::wstring& path)
{
    // O_NOFOLLOW makes the open fail when the last component is a link.
    const int fd = ::open(glo::Utf8(path).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        Refuse(__FILE__, __LINE__, L"package missing");
    const Descriptor_t closer{fd};
    struct stat status
    {
    };
    // Asked of the open descriptor, so the answer is about the very file that is read below, even
    // if the path is replaced meanwhile.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        Refuse(__FILE__, __LINE__, L"package is no file");
    MdContext_t context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
        Refuse(__FILE__, __LINE__, L"no digest");
    std::array<unsigned char, 64 * 1024> buffer{};
    std::uint64_t size = 0;
    for (;;)
    {
        const ssize_t count = ::read(fd, buffer.data(), buffer.size());
        if (count < 0)
            Refuse(__FILE__, __LINE__, L"package unreadable");
        if (count == 0)
            break;
        // Counted from the bytes read and not taken from fstat, so size and digest describe the
        // same data.
        size += static_cast<std::uint64_t>(count);
        EVP_DigestUpdate(context.get(), buffer.data(), static_cast<std::size_t>(count));
    }
    std::array<unsigned char, gcDigestSize> digest{};
    unsigned int length = 0;
    EVP_DigestFinal_ex(context.get(), digest.data(), &length);
    std::string hex;
    for (unsigned int i = 0; i < length; ++i)
    {
        static constexpr char gcDigits[] = "0123456789abcdef";
        // High half first: the byte 0xAF becomes "af". The lower-case digits match the form Parse
        // demands, so the two texts can be compared directly.
        hex += gcDigits[digest[i] >> 4];
        hex += gcDigits[digest[i] & 0x0F];
    }
    return {hex, size};
}
} // namespace

InvalidUpdatePackage_t::InvalidUpdatePackage_t(const char* file, std::uint16_t line,
                                               const std::wstring& reason)
    : UpdateFailure_t(file, line)
{
    AppendToWhat(reason);
}

UpdateManifest_t UpdateManifest_t::Parse(const std::string& text)
{
    // The final newline is required because the loop below relies on it: with it, each search for
    // a line end succeeds and end is never npos.
    if (text.size() > gcMaxManifestSize || text.empty() || text.back() != '\n')
        Refuse(__FILE__, __LINE__, L"bad manifest");
    std::map<std::string, std::string> fields;
    std::size_t start = 0;
    bool header = true;
    while (start < text.size())
    {
        const std::size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (header)
        {
            if (line != gcManifestHeader)
                Refuse(__FILE__, __LINE__, L"bad manifest header");
            header = false;
            continue;
        }
        // Split at the first ": ", so a value may contain one itself: "File: a: b.zip" gives the
        // value "a: b.zip". An empty line has no colon and is refused, and emplace reports a
        // repeated key, which is refused too.
        const std::size_t colon = line.find(": ");
        if (colon == std::string::npos ||
            !fields.emplace(line.substr(0, colon), line.substr(colon + 2)).second)
            Refuse(__FILE__, __LINE__, L"bad manifest line");
    }
    static const std::array<const char*, 5> gcKeys = {"Version", "File", "Size", "SHA-256",
                                                      "Executable"};
    // The right count together with the presence of each key leaves no room for an unknown one.
    if (fields.size() != gcKeys.size())
        Refuse(__FILE__, __LINE__, L"bad manifest fields");
    for (const char* key : gcKeys)
        if (fields.count(key) == 0)
            Refuse(__FILE__, __LINE__, L"bad manifest fields");

    UpdateManifest_t manifest;
    manifest.mVersion = ParseVersion(fields["Version"]);
    manifest.mFileName = glo::FromUtf8(fields["File"]);
    // Without a slash the name is a single path component, like the name from the URL that
    // Download compares it with.
    if (manifest.mFileName.empty() || manifest.mFileName.find(L'/') != std::wstring::npos)
        Refuse(__FILE__, __LINE__, L"bad file name");
    if (!IsDecimal(fields["Size"]))
        Refuse(__FILE__, __LINE__, L"bad size");
    try
    {
        // IsDecimal lets twenty digits through, so 99999999999999999999 gets here and overflows;
        // the exception becomes an ordinary refusal.
        manifest.mSize = std::stoull(fields["Size"]);
    }
    catch (const std::out_of_range&)
    {
        Refuse(__FILE__, __LINE__, L"bad size");
    }
    manifest.mSha256 = fields["SHA-256"];
    // Upper-case digits are refused because they could not equal the text Digest produces.
    if (manifest.mSha256.size() != 2 * gcDigestSize ||
        manifest.mSha256.find_first_not_of("0123456789abcdef") != std::string::npos)
        Refuse(__FILE__, __LINE__, L"bad digest");
    manifest.mExecutable = ParseRelativePath(fields["Executable"]);
    return manifest;
}

std::wstring PackageFileName(const win::Version_t& version)
{
    return L"update-" + version.Str() + L".zip";
}

std::wstring ManifestPath(const std::wstring& packagePath)
{
    return packagePath + L".manifest";
}

std::wstring SignaturePath(const std::wstring& packagePath)
{
    return packagePath + L".manifest.sig";
}

std::string ReadSmallFile(const std::wstring& path, std::size_t cap)
{
    const int fd = ::open(glo::Utf8(path).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    // The message carries just the last component, which leaves the user's folders out of it.
    if (fd < 0)
        Refuse(__FILE__, __LINE__, L"missing " + LastComponent(path));
    const Descriptor_t closer{fd};
    std::string bytes;
    struct stat status
    {
    };
    // Rejects an oversized file before reading it; exactly cap bytes are still allowed.
    bool ok = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
              static_cast<std::uint64_t>(status.st_size) <= cap;
    std::array<char, 4096> buffer{};
    while (ok)
    {
        const ssize_t count = ::read(fd, buffer.data(), buffer.size());
        // The cap is tested again on the bytes read, since the file may grow after fstat. A count
        // below zero clears ok before the cast can turn it into a huge number.
        ok = count >= 0 && bytes.size() + static_cast<std::size_t>(count) <= cap;
        if (count <= 0)
            break;
        bytes.append(buffer.data(), static_cast<std::size_t>(count));
    }
    if (!ok)
        Refuse(__FILE__, __LINE__, L"unreadable " + LastComponent(path));
    return bytes;
}

UpdateManifest_t VerifyUpdatePackage(const std::wstring& packagePath, const std::string& manifest,
                                     const std::string& signature, const std::string& publicKey,
                                     const win::Version_t& expected, const win::Version_t& running)
{
    // The signature comes first, so Parse sees nothing but text that the key's holder signed.
    VerifySignature(manifest, signature, publicKey);
    const UpdateManifest_t parsed = UpdateManifest_t::Parse(manifest);
    const auto [sha256, size] = Digest(packagePath);
    if (size != parsed.mSize)
        Refuse(__FILE__, __LINE__, L"size differs from the manifest");
    if (sha256 != parsed.mSha256)
        Refuse(__FILE__, __LINE__, L"SHA-256 differs from the manifest");
    // Neither being less than the other means equal. The signed version has to be the offered one,
    // so an older signed package cannot stand in for it.
    if (parsed.mVersion.LessThan(expected) || expected.LessThan(parsed.mVersion))
        Refuse(__FILE__, __LINE__, L"version differs from the offered one");
    if (!running.LessThan(parsed.mVersion))
        Refuse(__FILE__, __LINE__, L"version is not newer than the running one");
    return parsed;
}

bool RemoveUnpackedFolders(const std::wstring& downloadFolder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    bool removed = true;
    for (const fs::directory_entry& entry :
         fs::directory_iterator(win::FsPath(downloadFolder), error))
    {
        if (!entry.path().filename().native().starts_with(glo::Utf8(gcUnpackedFolderPrefix)))
            continue;
        // A separate error for each entry: one folder that cannot be removed does not stop the
        // others, but the result stays false. A link with a matching name is removed itself, not
        // its target.
        std::error_code removeError;
        fs::remove_all(entry.path(), removeError);
        removed = removed && !removeError;
    }
    // A download folder that cannot be listed counts as a failure too, because what it holds is
    // unknown.
    return removed && !error;
}

std::wstring UnpackUpdatePackage(const std::wstring& packagePath, const UpdateManifest_t& manifest,
                                 const std::wstring& downloadFolder)
{
    std::string folderTemplate = glo::Utf8(downloadFolder);
    if (folderTemplate.empty() || folderTemplate.back() != '/')
        folderTemplate += '/';
    // mkdtemp overwrites the six X in place, so the string must be writable and afterwards holds
    // the real name. The prefix is what RemoveUnpackedFolders looks for.
    folderTemplate += glo::Utf8(gcUnpackedFolderPrefix) + "XXXXXX";
    // mkdtemp makes the folder with mode 0700.
    if (::mkdtemp(folderTemplate.data()) == nullptr)
        Refuse(__FILE__, __LINE__, L"no folder to unpack into");
    const std::wstring folder = glo::FromUtf8(folderTemplate);
    // The two limits bound what an archive may expand to. If this or a later step throws, the
    // folder stays behind, and the catch block in Install removes it.
    zip::UnzipFile_t(packagePath, gcMaxUnpackedBytes, gcMaxUnpackedEntries).Unzip(folder);
    const std::wstring executable = CheckedExecutable(folder, manifest.mExecutable);
    // chmod follows links, so it must come after CheckedExecutable has ruled them out.
    if (::chmod(glo::Utf8(executable).c_str(), 0700) != 0)
        Refuse(__FILE__, __LINE__, L"executable cannot be made runnable");
    return executable;
}

std::wstring CheckedExecutable(const std::wstring& folder, const std::wstring& relative)
{
    namespace fs = std::filesystem;
    std::error_code error;
    // The folder is resolved first because the download folder may itself be reached through a
    // link, which would make the comparison below fail for a proper package.
    const fs::path base = fs::canonical(win::FsPath(folder), error);
    if (error)
        Refuse(__FILE__, __LINE__, L"unpacked folder missing");
    const fs::path path = (base / win::FsPath(relative)).lexically_normal();
    // Any link on the way makes the resolved path differ from the written one.
    const fs::path resolved = fs::canonical(path, error);
    // The added slash matters: with the base "/u/ab", the path "/u/abc/app" would otherwise pass
    // as lying inside it.
    if (error || resolved != path || resolved.native().rfind(base.native() + "/", 0) != 0)
        Refuse(__FILE__, __LINE__, L"executable outside the package");
    if (!fs::is_regular_file(fs::symlink_status(resolved)))
        Refuse(__FILE__, __LINE__, L"executable is no file");
    return win::WidePath(resolved);
}

void LaunchExecutable(const std::wstring& executable, const std::vector<std::string>& arguments)
{
    const std::string path = glo::Utf8(executable);
    std::vector<std::string> words{path};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers are taken once words is complete, because growing the vector could move the
    // strings. The list ends with a null pointer, and its first entry is the path, as programs
    // expect.
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    // posix_spawn takes the path as it is, without a search through PATH, and returns an error
    // number instead of setting errno. The child is not waited for.
    if (::posix_spawn(&child, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        Refuse(__FILE__, __LINE__, L"executable cannot be started");
}
} // namespace upd
