#pragma once
// The self-update without its windows: asks the update server for a newer build of the
// running application, downloads the offered signed package into the download folder and
// installs it (docs/update-package.md). Nothing here knows of threads or of the interface:
// each step runs on the caller's thread, polls the cancel test and throws when it fails, and
// a failed step leaves no part of a package behind.

#include "UPD/linux/upd_AutoUpdateSettings.h"
#include "UPD/linux/upd_UpdatePackage.h"
#include "UPD/upd_Update.h"

#include "NET/net_Phase.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace thr
{
class CancelRequested_t;
template <typename T> class PhasedProgress_t;
} // namespace thr

namespace upd
{
// What the installer takes from its surroundings; tests replace it.
struct UpdateInstallerEnvironment_t
{
    // The PEM public key (Ed25519) packages are verified with; empty: nothing is fetched or
    // installed.
    std::string mPublicKey = BuildUpdatePublicKey();
    // The pause after unpacking, before the executable is started.
    std::chrono::milliseconds mUnpackWait{1000};
    // Starts the unpacked executable with the arguments; throws when it cannot.
    std::function<void(const std::wstring& executable, const std::vector<std::string>& arguments)>
        mLaunch = LaunchExecutable;
};

// How an installation that threw nothing ended.
enum class InstallOutcome_t
{
    // The new executable runs: the application should quit.
    eStarted,
    // The unpacked folders of an earlier package could not be removed: nothing was unpacked.
    eEarlierFoldersStay,
};

class UpdateInstaller_t
{
public:
    explicit UpdateInstaller_t(UpdateInstallerEnvironment_t environment = {});

    // The update the server offers for the first of the part numbers (in order) whose
    // answer holds files, null when none does. Throws upd::InvalidResponse_t when the answer
    // does not hold one Response per part number, and the session's exceptions.
    std::unique_ptr<Update_t> NewestApplicationUpdate(const std::vector<std::wstring>& partNumbers,
                                                      const thr::CancelRequested_t& cancel) const;

    // Downloads the update's first file with its manifest and signature into the download
    // folder, verifies them and keeps them as update-<version>.zip (with .manifest and
    // .manifest.sig), recording "UpdateVersion", "UpdateDownloadFilename" and
    // "UpdateDownloadComplete". Returns the kept archive's path. The progress (may be null)
    // follows the archive's download. Throws InvalidUpdatePackage_t for an offer or a
    // package that must not be installed, glo::Terminate_t when cancelled and the HTTP
    // client's exceptions; whatever was received is removed then.
    std::wstring Download(const Update_t& update, thr::PhasedProgress_t<net::Phase_t>* progress,
                          const thr::CancelRequested_t& cancel) const;

    // Installs the package kept at the path: verifies it again, unpacks it into a fresh
    // folder of the download folder and starts its executable with the arguments. The
    // archive, its manifest and signature are removed and the recorded download cleared
    // whatever the outcome; only a path outside the download folder is left untouched.
    // Throws InvalidUpdatePackage_t (and the zip exceptions) when nothing was started; no
    // unpacked folder stays then.
    InstallOutcome_t Install(const std::wstring& packagePath,
                             const std::vector<std::string>& arguments) const;

private:
    // Verifies the kept package against "UpdateVersion" and unpacks it; the executable's
    // path.
    std::wstring Unpack(const std::wstring& packagePath, const std::wstring& folder) const;

    UpdateInstallerEnvironment_t mEnvironment;
};
} // namespace upd
