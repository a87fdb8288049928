/*
 * Builds and copies the device objects over MTP storages and sends geotagged photos to the
 * described ones. A constructor notes the file interface while its argument still holds it, hands
 * ownership to the base and then builds the locations over it. The copies repeat these steps with
 * a file interface of their own. What is read from the storage, such as the unit id, comes after
 * these steps because it needs the interface.
 */
#include "ODX/odx_MtpDevices.h"

#include "FIL/fil_File.h"
#include "GLO/glo_Assert.h"
#include "ODB/database/odb_Database.h"
#include "ODX/odx_Drives.h"
#include "ODX/odx_Identifiers.h"
#include "ODX/odx_MtpXfer.h"
#include "ODX/odx_RemovableMediaLocations.h"
#include "ODX/odx_XmlDeviceLocations.h"
#include "THR/thr_PhasedProgress.h"
#include "THR/thr_TransferPhase.h"
#include "WIN/win_FileTimes.h"
#include "WIN/win_WPath.h"

#include <initializer_list>

namespace odx
{
// The key is copied but the interface is just pointed at, so the device's base has to own it for
// as long as the device lives.
void MtpStorageDevice_t::NoteXfer(const MtpXfer_t& xfer)
{
    mDeviceKey = xfer.DeviceKey();
    mMtpXfer = &xfer;
}

const MtpXfer_t& MtpStorageDevice_t::MtpXfer() const
{
    // Catches a use before NoteXfer, for instance by a constructor that changes the order of its
    // steps.
    glo::Assert(mMtpXfer != nullptr, __FILE__, __LINE__);
    return *mMtpXfer;
}

std::wstring MtpStorageDevice_t::UniqueId() const
{
    // Has the same form as the manager's map keys, so the two can be compared.
    return mDeviceKey + L"/" + MtpXfer().StorageObject().keyText;
}

const mtp::Object_t& MtpStorageDevice_t::StorageObject() const
{
    return MtpXfer().StorageObject();
}

OrveltMtpDevice_t::OrveltMtpDevice_t(glo::AutoPtr<MtpXfer_t>& xfer,
                                     glo::AutoPtr<OrveltDeviceFileIntf_t>& description,
                                     const OrveltDeviceFileFactoryIntf_t&)
{
    // Take empties the argument, so the interface is noted first. The locations are built from the
    // description and the interface, so both must be in place before them.
    NoteXfer(*xfer);
    mXfer.reset(xfer.Take());
    mDescription.Set(description.Take());
    mLocations.reset(new XmlDeviceLocations_t(Description(), *mXfer));
    GetDeviceModelType();
    mUnitId = ReceiveUnitId();
    mVolumePrefix = MtpXfer().VolumePrefix();
}

// The storage base starts empty and is not copied: its pointer must name this object's own
// interface, since the source may be destroyed earlier.
OrveltMtpDevice_t::OrveltMtpDevice_t(const OrveltMtpDevice_t& other,
                                     const OrveltDeviceFileFactoryIntf_t& factory)
    : OrveltXmlDevice_t(other), MtpStorageDevice_t()
{
    glo::AutoPtr<MtpXfer_t> xfer(new MtpXfer_t(other.MtpXfer()));
    NoteXfer(*xfer);
    mXfer.reset(xfer.Take());
    mDescription.Set(
        factory.GetDeviceFile(MtpXfer().AbsolutePath(MtpXfer().OrveltDeviceXmlPath())).Take());
    mLocations.reset(new XmlDeviceLocations_t(Description(), *mXfer));
    mUnitId = ReceiveUnitId();
    mVolumePrefix = VolumePrefix();
}

OrveltMtpDevice_t::~OrveltMtpDevice_t()
{
    // The locations were built over the interface and therefore go before it.
    mLocations.reset();
    mXfer.reset();
}

std::wstring OrveltMtpDevice_t::DisplayName() const
{
    return DescribedName();
}

void OrveltMtpDevice_t::SendGeotaggedPhotos(odb::Database_t& database, Cancel_t& cancel,
                                            XferProgress_t& progress, MessageBox_t&)
{
    progress.Phase(thr::TransferPhase_t::eFileCopy, 0);
    for (auto entry = database.wpt_begin(); entry != database.wpt_end(); ++entry)
    {
        const odb::Waypoint_t& waypoint = entry->second;
        if (entry->first.Type().Value() != odb::WaypointType_t::GeotaggedPhoto ||
            !waypoint.HasPhoto())
            continue;
        const std::wstring& photo = waypoint.PhotoPath();
        const std::wstring name = win::WPath_t(photo).Base();
        // The look-up uses the location for reading from the device and the send below the one for
        // writing, as the two can differ.
        const std::wstring onDevice = Xfer().RelativePath(LocationForXfer(
            gcGeotaggedPhotos, gcJPG, L"Orvelt", name, XferDirection_t::eFromDevice));
        // Equal dates count as up to date: a local photo of time 1000 is skipped if the device has
        // 1000 and sent if it has 900. A date the device does not give reads as time 0, so such a
        // photo normally goes again.
        if (Xfer().FileExists(onDevice, cancel) &&
            !(Xfer().ModificationDate(onDevice) < win::FileModificationDate(photo)))
            continue;
        const std::wstring destination = Xfer().RelativePath(
            LocationForXfer(gcGeotaggedPhotos, gcJPG, L"Orvelt", name, XferDirection_t::eToDevice));
        fil::File_t source(photo, fil::File_t::eRead, fil::File_t::eShareRead);
        // The progress counts the bytes of one photo and starts from zero for the next.
        progress.Completed(0);
        progress.Total(static_cast<std::uint32_t>(source.Size()));
        Xfer().SendFile(source, destination, progress, cancel);
    }
    progress.Phase(thr::TransferPhase_t::eComplete, 0);
}

win::UniqueDeviceId_t OrveltMtpDevice_t::UniqueDeviceId() const
{
    return win::UniqueDeviceId_t{mUnitId, mVolumePrefix, mSecondIdentifier};
}

std::wstring OrveltMtpDevice_t::XmlFilePath() const
{
    return MtpXfer().AbsolutePath(MtpXfer().OrveltDeviceXmlPath());
}

bool OrveltMtpDevice_t::EnsureFileIsMarkedUnread(const std::wstring&) const
{
    return true;
}

bool OrveltMtpDevice_t::TakesCustomPoiFile() const
{
    return false;
}

// The base takes its name from xfer, which works because bases are initialised before the body
// empties it.
InvalidOrveltMtpDevice_t::InvalidOrveltMtpDevice_t(const std::wstring& driveName,
                                                   const std::wstring& partNumber,
                                                   glo::AutoPtr<MtpXfer_t>& xfer)
    : InvalidXmlDevice_t(xfer->DisplayName(), partNumber), mDriveName(driveName)
{
    NoteXfer(*xfer);
    mXfer.reset(xfer.Take());
    // With no usable description to name the folders, the locations are those of a plain card.
    mLocations.reset(new RemovableMediaLocations_t(*mXfer));
}

InvalidOrveltMtpDevice_t::InvalidOrveltMtpDevice_t(const InvalidOrveltMtpDevice_t& other)
    : InvalidXmlDevice_t(other), MtpStorageDevice_t(), mDriveName(other.mDriveName)
{
    glo::AutoPtr<MtpXfer_t> xfer(new MtpXfer_t(other.MtpXfer()));
    NoteXfer(*xfer);
    mXfer.reset(xfer.Take());
    mLocations.reset(new RemovableMediaLocations_t(*mXfer));
}

InvalidOrveltMtpDevice_t::~InvalidOrveltMtpDevice_t()
{
    mLocations.reset();
    mXfer.reset();
}

void InvalidOrveltMtpDevice_t::RemoveOrveltDeviceFile() const
{
    // Goes through the file interface, so the file leaves the device as well as the mirror.
    MtpXfer().RemoveFile(gcOrveltDeviceXmlRelativePath);
}

MtpRemovableMedia_t::MtpRemovableMedia_t(const std::wstring& driveName,
                                         const std::wstring& displayName, bool firstStorage,
                                         glo::AutoPtr<MtpXfer_t>& xfer)
    : RemovableMedia_t(displayName), mDriveName(driveName), mFirstStorage(firstStorage)
{
    // Called here because the base's constructor cannot reach this override: while it runs, the
    // object is not yet of this class.
    InitCapabilities();
    NoteXfer(*xfer);
    mXfer.reset(xfer.Take());
    mLocations.reset(new RemovableMediaLocations_t(*mXfer));
    // Stands last because the card id is read or written through the interface set up above.
    InitUnitId(MtpXfer().VolumePrefix());
}

MtpRemovableMedia_t::MtpRemovableMedia_t(const MtpRemovableMedia_t& other)
    : RemovableMedia_t(other), MtpStorageDevice_t(), mDriveName(other.mDriveName),
      mFirstStorage(other.mFirstStorage)
{
    // The set-up of capabilities and card id is not repeated; both are left to the base's copy.
    // Locations that this copy may have brought along are dropped before the interface is
    // replaced.
    glo::AutoPtr<MtpXfer_t> xfer(new MtpXfer_t(other.MtpXfer()));
    NoteXfer(*xfer);
    mLocations.reset();
    mXfer.reset(xfer.Take());
    mLocations.reset(new RemovableMediaLocations_t(*mXfer));
}

MtpRemovableMedia_t::~MtpRemovableMedia_t() = default;

void MtpRemovableMedia_t::ReceiveDatabase(ofi::Database_t& database, const XferTypes_t& types,
                                          Cancel_t& cancel, XferProgress_t& progress,
                                          MessageBox_t& messageBox, const std::wstring& path)
{
    RemovableMedia_t::ReceiveDatabase(database, types, cancel, progress, messageBox, path,
                                      GetFileXferIntf().AbsolutePath(path));
}

void MtpRemovableMedia_t::ReceiveFitnessDatabase(odb::Database_t&, const XferTypes_t&, Cancel_t&,
                                                 XferProgress_t&, MessageBox_t&)
{
}

bool MtpRemovableMedia_t::TakesCustomPoiFile() const
{
    return false;
}

std::wstring MtpRemovableMedia_t::MountedVolumeRoot() const
{
    return std::wstring();
}

void MtpRemovableMedia_t::InitCapabilities()
{
    // Clearing first makes the list below the whole set, so a value missing from it is absent even
    // if it was inserted before.
    mCapabilities.clear();
    for (const int value :
         {0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 19, 20, 27, 38, 65, 66})
        mCapabilities.insert(static_cast<Capability_t>(value));
}
} // namespace odx
