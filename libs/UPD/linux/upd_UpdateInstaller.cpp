/*
 * Takes an update from the server's offer to a started executable in three separate calls: query,
 * download, install. Download and Install may lie in different runs and are linked by the recorded
 * settings: Download writes version, path and complete flag, Install gets the path from its
 * caller, and Unpack reads the version back. The package is therefore verified twice, once before
 * it gets its final name and once just before unpacking. Failures travel as exceptions, and the
 * catch blocks remove files before passing them on.
 */
#include "UPD/linux/upd_UpdateInstaller.h"

#include "UPD/UPDPC2/updpc2_Types.h"
#include "UPD/upd_Exception.h"
#include "UPD/upd_ServerSession.h"

#include "GLO/glo_String.h"
#include "NET/net_BinaryHttpFile.h"
#include "NET/net_PercentCoding.h"
#include "NET/net_ServerSession.h"
#include "NET/net_Utilities.h"
#include "THR/thr_CancelRequested.h"
#include "THR/thr_PhasedProgress.h"
#include "WIN/win_AppMetaData.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_PathContainment.h"

#include <sys/stat.h>

#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <optional>
#include <thread>

namespace upd
{
namespace
{
// Offers state sizes in units of this many bytes, so they are exact to less than one unit.
constexpr std::uint64_t gcInstallerBytesPerKilobyte = 1024;
// The archive may pass the offered size by this much.
constexpr std::uint64_t gcOfferedSizeSlack = 1024;
// A fetch that brings nothing for this long fails.
constexpr std::chrono::seconds gcFetchSilence{60};

// Where a package is fetched from: an http or https server and the published file name.
struct PackageAddress_t
{
    std::wstring mHost;
    std::uint16_t mPort = 0;
    // The URL's last path component, percent-decoded.
    std::wstring mFileName;
};

PackageAddress_t PackageAddressOf(const std::wstring& url)
{
    std::wstring scheme;
    std::wstring host;
    std::uint16_t port = 0;
    std::wstring path;
    std::wstring file;
    std::wstring query;
    std::string name;
    if (!net::CrackUrl(url, scheme, host, port, path, file, query) ||
        !net::PercentDecode(glo::Utf8(file), name))
        throw InvalidUpdatePackage_t(__FILE__, __LINE__, L"bad package address");
    // Lower-casing lets "HTTPS" pass the comparison below. A port of 0 from CrackUrl becomes 443
    // for https and 80 for http, and a file part "pkg%2D1.zip" yields the name "pkg-1.zip".
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    if ((scheme != L"http" && scheme != L"https") || host.empty())
        throw InvalidUpdatePackage_t(__FILE__, __LINE__, L"bad package address");
    const std::uint16_t standardPort = scheme == L"https" ? 443 : 80;
    return {host, port != 0 ? port : standardPort, glo::FromUtf8(name)};
}

// Makes the download folder (mode 0700) when missing; a link in its place is refused.
void MakeUpdateDownloadFolder(const std::wstring& folder)
{
    namespace fs = std::filesystem;
    fs::path path = win::FsPath(folder);
    // A trailing slash has to go first: with it the link test would look through a link at the
    // folder behind it.
    if (!path.has_filename())
        path = path.parent_path();
    std::error_code error;
    if (fs::is_symlink(path, error))
        throw InvalidUpdatePackage_t(__FILE__, __LINE__, L"download folder is a link");
    fs::create_directories(path, error);
    // The type is read again without following links after the creation, and the chmod narrows a
    // folder that already existed with wider rights.
    if (error || !fs::is_directory(fs::symlink_status(path)) || ::chmod(path.c_str(), 0700) != 0)
        throw InvalidUpdatePackage_t(__FILE__, __LINE__, L"no download folder");
}

// GETs the URL into the file, at most maxBytes of it; anything but a 200 answer fails, and
// so do a silence of gcFetchSilence and a cancel.
void FetchPackageFile(net::HttpConnection_t& connection, const std::wstring& url,
                      const std::wstring& path, std::uint64_t maxBytes,
                      net::DownloadProgress_t* progress, const thr::CancelRequested_t& cancel)
{
    net::Limits_t limits = connection.Limits();
    // A shorter silence already set on the connection is kept. The limits stay on the connection
    // after the call, so each fetch sets its own size limit before it sends.
    limits.mSilence = std::min<std::chrono::milliseconds>(limits.mSilence, gcFetchSilence);
    limits.mMaxDownload = maxBytes;
    connection.Limits(limits);
    net::BinaryHttpFile_t file(connection, url);
    file.SendRequest(cancel, {});
    file.ReadFile(path, progress, cancel, {});
    // The status is looked at after the body has been written, so the text of an error answer may
    // lie at the path when this throws; the catch block in Download removes it.
    unsigned long status = 0;
    if (!file.QueryInfoStatusCode(status) || status != 200)
        throw InvalidUpdatePackage_t(__FILE__, __LINE__,
                                     L"download answered " + std::to_wstring(status));
}

std::uint64_t ReceivedFileSize(const std::wstring& path)
{
    // A missing or unreadable file counts as 0 bytes, which fails the size check in Download for
    // an offer of 1 KB or more.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(win::FsPath(path), error);
    return error ? 0 : size;
}

void RemovePackageFile(const std::wstring& path)
{
    // The error is dropped because this runs during cleanup, also for files that were never
    // fetched; a throw here would hide the failure being handled.
    std::error_code error;
    std::filesystem::remove(win::FsPath(path), error);
}

void RemoveKeptPackage(const std::wstring& packagePath)
{
    RemovePackageFile(packagePath);
    RemovePackageFile(ManifestPath(packagePath));
    RemovePackageFile(SignaturePath(packagePath));
}
} // namespace

UpdateInstaller_t::UpdateInstaller_t(UpdateInstallerEnvironment_t environment)
    : mEnvironment(std::move(environment))
{
}

std::unique_ptr<Update_t>
UpdateInstaller_t::NewestApplicationUpdate(const std::vector<std::wstring>& partNumbers,
                                           const thr::CancelRequested_t& cancel) const
{
    const win::AppMetaData_t& metaData = win::AppMetaData();
    const win::Version_t& running = metaData.Version();
    updpc2::Version_t version;
    version.VersionMajor = running.Major();
    version.VersionMinor = running.Minor();
    version.BuildMajor = running.Build();
    version.BuildMinor = running.Revision();
    version.BuildType = updpc2::BuildType_t(metaData.BuildType());
    xml::Vector_t<updpc2::Request_t> requests;
    // Every part number is sent with the version of the running application, so the server
    // compares them all with the same build.
    for (const std::wstring& partNumber : partNumbers)
        requests.emplace_back(updpc2::PartNumber_t(partNumber), version, UnsignedShort_t(0));
    ServerSession_t session;
    const updpc2::Responses_t answer =
        session.PostUpdateRequestsNoProgress(updpc2::Requests_t(requests, {}, {}), cancel);
    if (answer.Response.size() != partNumbers.size())
        throw InvalidResponse_t(__FILE__, __LINE__,
                                partNumbers.empty() ? std::wstring() : partNumbers.front(),
                                std::string(), std::string());
    // The outer loop runs over the part numbers, so their order decides and not the order of the
    // answer. Asked for A and B, with files for B alone, A's response is skipped and B's update
    // returned.
    for (const std::wstring& partNumber : partNumbers)
        for (const updpc2::Response_t& response : answer.Response)
        {
            if (response.RequestedPartNumber.Value() != partNumber)
                continue;
            auto update = std::make_unique<Update_t>(response, partNumber);
            if (update->Updates().TotalSize() != 0)
                return update;
            // The first response to a part number settles it; the search goes on with the next
            // part number.
            break;
        }
    return nullptr;
}

std::wstring UpdateInstaller_t::Download(const Update_t& update,
                                         thr::PhasedProgress_t<net::Phase_t>* progress,
                                         const thr::CancelRequested_t& cancel) const
{
    // Cleared before anything can fail, so an aborted download is not taken for a finished one.
    SetUpdateDownloadComplete(false);
    if (update.Updates().Files().empty())
        throw InvalidUpdatePackage_t(__FILE__, __LINE__, L"no file offered");
    const UpdateFile_t& file = update.Updates().Files().front();
    // Without a key nothing could be verified: nothing is fetched.
    if (mEnvironment.mPublicKey.empty())
        throw InvalidUpdatePackage_t(__FILE__, __LINE__, L"no update key");
    const std::wstring url = file.Location();
    const PackageAddress_t address = PackageAddressOf(url);
    const std::wstring folder = DownloadFolder();
    MakeUpdateDownloadFolder(folder);

    // The names are joined without a separator, so the download folder's path must end in one. The
    // ".download" names keep unverified files apart from the kept ones.
    const std::wstring package = folder + PackageFileName(file.Version());
    const std::wstring temporary = package + L".download";
    // What this download has put into the folder: the archive, manifest and signature.
    std::vector<std::wstring> received{temporary, ManifestPath(temporary),
                                       SignaturePath(temporary)};
    try
    {
        const win::AppMetaData_t& metaData = win::AppMetaData();
        net::ServerSession_t session(metaData.ProductName(), metaData.FormattedVersion(),
                                     address.mHost, address.mPort);
        // Widened before multiplying: an offer of 5,000,000 KB is 5,120,000,000 bytes, more than
        // 32 bits hold.
        const std::uint64_t expected = std::uint64_t{file.Size()} * gcInstallerBytesPerKilobyte;
        // The two small files come first, so a package without manifest or signature fails before
        // the large transfer. ManifestPath and SignaturePath just append a suffix and so serve
        // URLs as well as paths.
        FetchPackageFile(session.Connection(), ManifestPath(url), received[1], gcMaxManifestSize,
                         nullptr, cancel);
        FetchPackageFile(session.Connection(), SignaturePath(url), received[2], gcSignatureSize,
                         nullptr, cancel);
        FetchPackageFile(session.Connection(), url, received[0], expected + gcOfferedSizeSlack,
                         progress, cancel);

        const std::uint64_t size = ReceivedFileSize(received[0]);
        // The larger value is the minuend because the sizes are unsigned and would wrap. An offer
        // of 10 KB, 10,240 bytes, accepts archives of 9,217 to 11,263 bytes.
        if ((size > expected ? size - expected : expected - size) >= gcInstallerBytesPerKilobyte)
            throw InvalidUpdatePackage_t(__FILE__, __LINE__, L"size differs from the offer");
        const UpdateManifest_t manifest = VerifyUpdatePackage(
            received[0], ReadSmallFile(received[1], gcMaxManifestSize),
            ReadSmallFile(received[2], gcSignatureSize), mEnvironment.mPublicKey, file.Version(),
            win::AppMetaData().Version());
        // The signed name must match the one in the URL, so a correctly signed manifest published
        // for another file is refused.
        if (manifest.mFileName != address.mFileName)
            throw InvalidUpdatePackage_t(__FILE__, __LINE__, L"file name differs");
        // The archive last: a kept archive always has its manifest and signature beside it.
        const std::vector<std::wstring> kept{package, ManifestPath(package),
                                             SignaturePath(package)};
        for (const std::size_t i : {1, 2, 0})
        {
            // This overload throws on failure. Each entry of received follows its file to the new
            // name, so the catch block finds every file whether or not it was already renamed.
            std::filesystem::rename(win::FsPath(received[i]), win::FsPath(kept[i]));
            received[i] = kept[i];
        }
    }
    catch (...)
    {
        for (const std::wstring& path : received)
            RemovePackageFile(path);
        throw;
    }
    // The flag is written last: once it reads true, the version and path beside it belong to this
    // package.
    SetUpdateVersion(file.Version().Str());
    SetUpdateDownloadFilename(package);
    SetUpdateDownloadComplete(true);
    return package;
}

InstallOutcome_t UpdateInstaller_t::Install(const std::wstring& packagePath,
                                            const std::vector<std::string>& arguments) const
{
    // Being inside the folder is not enough: the parent must be the download folder itself, so a
    // path within an unpacked subfolder is refused too.
    const std::wstring folder = DownloadFolder();
    // A recorded path is trusted only inside the download folder, and only there is
    // anything removed.
    if (packagePath.empty() || !win::LiesStrictlyInside(folder, packagePath) ||
        win::FsPath(packagePath).parent_path() != win::FsPath(folder).parent_path())
    {
        ClearUpdateDownload();
        throw InvalidUpdatePackage_t(__FILE__, __LINE__, L"package outside the download folder");
    }
    if (!RemoveUnpackedFolders(folder))
    {
        // The package is given up as well, so a folder that cannot be removed does not lead to the
        // same attempt in every run.
        RemoveKeptPackage(packagePath);
        ClearUpdateDownload();
        return InstallOutcome_t::eEarlierFoldersStay;
    }
    std::wstring executable;
    try
    {
        executable = Unpack(packagePath, folder);
        std::this_thread::sleep_for(mEnvironment.mUnpackWait);
    }
    catch (...)
    {
        // A half-filled folder carries the same name prefix as a complete one, so this removes it
        // without knowing its name.
        RemoveUnpackedFolders(folder);
        RemoveKeptPackage(packagePath);
        ClearUpdateDownload();
        throw;
    }
    // Done before the start, so the new process finds neither the package nor a record of it.
    RemoveKeptPackage(packagePath);
    ClearUpdateDownload();
    try
    {
        mEnvironment.mLaunch(executable, arguments);
    }
    catch (...)
    {
        // Nothing runs from the unpacked folder: it goes as well.
        RemoveUnpackedFolders(folder);
        throw;
    }
    return InstallOutcome_t::eStarted;
}

std::wstring UpdateInstaller_t::Unpack(const std::wstring& packagePath,
                                       const std::wstring& folder) const
{
    const std::optional<std::wstring> recorded = UpdateVersion();
    if (!recorded)
        throw InvalidUpdatePackage_t(__FILE__, __LINE__, L"no version recorded");
    const win::Version_t expected(*recorded);
    // The name must be the one Download forms from the recorded version; a path and a version from
    // different downloads do not pass.
    if (win::WidePath(win::FsPath(packagePath).filename()) != PackageFileName(expected))
        throw InvalidUpdatePackage_t(__FILE__, __LINE__, L"package name differs");
    // The files may have changed on disk since the download, and the running application may
    // meanwhile have reached this version, which the check refuses. The manifest's own file name
    // is not compared, because the kept archive was renamed.
    const UpdateManifest_t manifest = VerifyUpdatePackage(
        packagePath, ReadSmallFile(ManifestPath(packagePath), gcMaxManifestSize),
        ReadSmallFile(SignaturePath(packagePath), gcSignatureSize), mEnvironment.mPublicKey,
        expected, win::AppMetaData().Version());
    return UnpackUpdatePackage(packagePath, manifest, folder);
}
} // namespace upd
