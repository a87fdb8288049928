#pragma once
// The signed update package of the application (docs/update-package.md): a zip archive, its
// manifest and the manifest's Ed25519 signature. Everything here is outside input: the
// package is verified whole before anything of it is unpacked, and unpacked only into a
// fresh private folder.

#include "UPD/upd_Exception.h"
#include "WIN/win_Version.h"

#include <cstdint>
#include <string>
#include <vector>

namespace upd
{
// The largest manifest and signature file read.
inline constexpr std::size_t gcMaxManifestSize = 64 * 1024;
inline constexpr std::size_t gcSignatureSize = 64;
// What a package may unpack to: an application's files, not an archive's worst.
inline constexpr std::uint64_t gcMaxUnpackedBytes = 1ULL << 30;
inline constexpr std::uint32_t gcMaxUnpackedEntries = 4096;
// The name of an unpacked package's folder begins with it.
inline constexpr wchar_t gcUnpackedFolderPrefix[] = L"unpacked-";

// A package that must not be installed; the reason says why.
class InvalidUpdatePackage_t : public UpdateFailure_t
{
public:
    InvalidUpdatePackage_t(const char* file, std::uint16_t line, const std::wstring& reason);
};

struct UpdateManifest_t
{
    win::Version_t mVersion;
    // The archive's published file name.
    std::wstring mFileName;
    std::uint64_t mSize = 0;
    // 64 lower-case hexadecimal digits.
    std::string mSha256;
    // Relative, "/"-separated, without ".", ".." or empty components.
    std::wstring mExecutable;

    // Throws InvalidUpdatePackage_t for a text that is not exactly the format.
    static UpdateManifest_t Parse(const std::string& text);
};

// The local names of a package of a version in the download folder.
std::wstring PackageFileName(const win::Version_t& version);
std::wstring ManifestPath(const std::wstring& packagePath);
std::wstring SignaturePath(const std::wstring& packagePath);

// The file's bytes; throws InvalidUpdatePackage_t when it is not a regular file or larger
// than the cap.
std::string ReadSmallFile(const std::wstring& path, std::size_t cap);

// Checks the signature with the PEM public key (Ed25519), then the archive against the
// manifest: byte size and SHA-256, the version equal to the expected one and newer than the
// running one. Throws InvalidUpdatePackage_t, an empty key included.
UpdateManifest_t VerifyUpdatePackage(const std::wstring& packagePath, const std::string& manifest,
                                     const std::string& signature, const std::string& publicKey,
                                     const win::Version_t& expected, const win::Version_t& running);

// Removes the unpacked folders of earlier packages from the folder; false when one stays.
bool RemoveUnpackedFolders(const std::wstring& downloadFolder);

// Unpacks the verified archive into a new mode-0700 folder of the download folder and gives
// the executable's path, made mode 0700. Throws InvalidUpdatePackage_t when the executable
// is no regular file inside that folder (a link, a folder, a path through a link), the zip
// exceptions for an archive that does not unpack or passes gcMaxUnpackedBytes or
// gcMaxUnpackedEntries.
std::wstring UnpackUpdatePackage(const std::wstring& packagePath, const UpdateManifest_t& manifest,
                                 const std::wstring& downloadFolder);

// The executable's path when it is a regular file inside the folder (no link on the way);
// throws InvalidUpdatePackage_t otherwise.
std::wstring CheckedExecutable(const std::wstring& folder, const std::wstring& relative);

// Starts the executable with posix_spawn (no shell), the given arguments following its own
// path. Throws InvalidUpdatePackage_t when it cannot be started.
void LaunchExecutable(const std::wstring& executable, const std::vector<std::string>& arguments);
} // namespace upd
