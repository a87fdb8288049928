/*
 * Presents a mounted volume with a description file as a device. The constructor reads the
 * description and builds the transfer and location helpers on it; later calls ask the description
 * where files belong and go through the transfer object to reach them.
 */
#include "ODX/odx_OrveltMassStorage.h"

#include "GLO/glo_TimeSpan.h"
#include "ODB/database/odb_Database.h"
#include "ODX/odx_DeviceXfer.h"
#include "ODX/odx_Identifiers.h"
#include "ODX/odx_ProxyOrveltMassStorageFinder.h"
#include "ODX/odx_XmlDeviceLocations.h"
#include "SNR/snr_SonarTracks.h"
#include "THR/thr_PhasedProgress.h"
#include "THR/thr_TransferPhase.h"
#include "WIN/win_PathContainment.h"

namespace odx
{
OrveltMassStorage_t::OrveltMassStorage_t(const std::wstring& root,
                                         const std::wstring& descriptionPath,
                                         const OrveltDeviceFileFactoryIntf_t& factory)
    : mDescriptionPath(descriptionPath)
{
    // The order matters: the locations object is built from both the description and the transfer
    // object, so these two must exist first.
    mDescription.Set(factory.GetDeviceFile(descriptionPath).Take());
    GetDeviceModelType();
    mXfer.reset(new DeviceXfer_t(root, DisplayName()));
    mLocations.reset(new XmlDeviceLocations_t(Description(), *mXfer));
    mUnitId = ReceiveUnitId();
    mVolumePrefix = VolumePrefix();
}

OrveltMassStorage_t::~OrveltMassStorage_t()
{
    mVolumePrefix.MakeUnknown();
    mSecondIdentifier.MakeUnknown();
}

std::wstring OrveltMassStorage_t::DisplayName() const
{
    return DescribedName();
}

win::UniqueDeviceId_t OrveltMassStorage_t::UniqueDeviceId() const
{
    return win::UniqueDeviceId_t{mUnitId, mVolumePrefix, mSecondIdentifier};
}

std::wstring OrveltMassStorage_t::XmlFilePath() const
{
    return mDescriptionPath;
}

// Returns true at once if an unread file is already reported. Otherwise it dates the device's GPX
// file earlier than the sent file, and returns false if the sent file is missing or the date
// cannot be set.
bool OrveltMassStorage_t::EnsureFileIsMarkedUnread(const std::wstring& path) const
{
    if (HasUnreadFile())
        return true;
    const std::wstring sent = Xfer().RelativePath(path);
    if (!Xfer().FileExists(sent))
        return false;
    glo::Time_t time = Xfer().ModificationDate(sent);
    time -= glo::TimeSpan_t(1.0);
    const std::vector<std::wstring> received = Description().LocationForXfer(
        gcGPSData, gcGPX, L"Orvelt", L"Temp", XferDirection_t::eFromDevice);
    // With no location, or no file there, nothing needs an older date, so the answer is true. Only
    // the first location is considered.
    if (received.empty())
        return true;
    // The trip through the absolute path gives the location the same RelativePath form as the sent
    // file's.
    const std::wstring location = Xfer().RelativePath(Xfer().AbsolutePath(received.front()));
    if (!Xfer().FileExists(location))
        return true;
    return Xfer().ModificationDate(location, time);
}

std::wstring OrveltMassStorage_t::MountedVolumeRoot() const
{
    const std::wstring root = VolumePrefix();
    const std::wstring& kept = ProxyDevicePath();
    // Empty when the proxy device path is set and lies inside the volume; an empty proxy path
    // skips that test and gives the root.
    return !kept.empty() && win::LiesInside(kept, root) ? std::wstring() : root;
}
void OrveltMassStorage_t::ReceiveSonarRecording(odb::Database_t& database, Cancel_t& cancel,
                                                XferProgress_t& progress, MessageBox_t&,
                                                const std::wstring& path)
{
    progress.Phase(thr::TransferPhase_t::eFileCopy, 100);
    progress.Completed(20);
    // Relative or absolute input ends as one absolute path, used both to open the recording and to
    // name it to the import. An exception from either leaves the complete phase unreported.
    const std::wstring absolute = Xfer().AbsolutePath(Xfer().RelativePath(path));
    snr::AddTrackFromSonar(database, Xfer().OpenFileForReading(absolute, progress, cancel),
                           absolute);
    progress.Phase(thr::TransferPhase_t::eComplete, 0);
}
} // namespace odx
