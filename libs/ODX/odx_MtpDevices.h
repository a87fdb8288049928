#pragma once
// The device objects of MTP storages, one per storage, each owning the storage's file
// interface (odx::MtpXfer_t):
// - OrveltMtpDevice_t: the internal storage of one of the maker's devices with a readable
//   description file; it behaves as a described volume;
// - InvalidOrveltMtpDevice_t: such a storage whose description file is rejected (software
//   update only);
// - MtpRemovableMedia_t: every other storage, handled as a plain memory card.
// All three keep their drive's device key, which pairs the storages of one device. Copies
// own a copy of the file interface with its known objects.

#include "GLO/glo_AutoPtr.h"
#include "GLO/glo_Optional.h"
#include "MTP/mtp_Object.h"
#include "ODX/odx_InvalidXmlDevice.h"
#include "ODX/odx_OrveltXmlDevice.h"
#include "ODX/odx_RemovableMedia.h"

#include <cstdint>
#include <string>

namespace odx
{
class MtpXfer_t;

// What the three kinds share: the device key and the storage's file interface (owned by
// the device's base).
class MtpStorageDevice_t
{
public:
    const std::wstring& DeviceKey() const { return mDeviceKey; }
    // The device key, "/" and the storage id.
    std::wstring UniqueId() const;
    const mtp::Object_t& StorageObject() const;

protected:
    MtpStorageDevice_t() = default;
    ~MtpStorageDevice_t() = default;
    MtpStorageDevice_t(const MtpStorageDevice_t&) = delete;
    MtpStorageDevice_t& operator=(const MtpStorageDevice_t&) = delete;

    // Notes the file interface that the device's base owns.
    void NoteXfer(const MtpXfer_t& xfer);
    const MtpXfer_t& MtpXfer() const;

private:
    std::wstring mDeviceKey;
    const MtpXfer_t* mMtpXfer = nullptr;
};

class OrveltMtpDevice_t : public OrveltXmlDevice_t, public MtpStorageDevice_t
{
public:
    // Takes over the file interface and the description.
    OrveltMtpDevice_t(glo::AutoPtr<MtpXfer_t>& xfer,
                      glo::AutoPtr<OrveltDeviceFileIntf_t>& description,
                      const OrveltDeviceFileFactoryIntf_t& factory);
    // Reads the description again from the mirror; an unusable one throws
    // odx::InvalidOrveltDeviceFile_t.
    OrveltMtpDevice_t(const OrveltMtpDevice_t& other, const OrveltDeviceFileFactoryIntf_t& factory);
    ~OrveltMtpDevice_t() override;

    // The description's display name, else its model description (no unit id).
    std::wstring DisplayName() const override;
    // Sends the geotagged photos the device lacks or has in an older version.
    void SendGeotaggedPhotos(odb::Database_t& database, Cancel_t& cancel, XferProgress_t& progress,
                             MessageBox_t& messageBox) override;
    // The unit id and the volume prefix as they were at construction.
    win::UniqueDeviceId_t UniqueDeviceId() const override;
    // The mirror path of the description file.
    std::wstring XmlFilePath() const override;
    // True: the device marks files itself.
    bool EnsureFileIsMarkedUnread(const std::wstring& path) const override;
    // False: MTP storages are not offered.
    bool TakesCustomPoiFile() const override;

private:
    glo::Optional_t<std::uint32_t> mUnitId;
    glo::Optional_t<std::wstring> mVolumePrefix;
    glo::Optional_t<std::wstring> mSecondIdentifier;
};

class InvalidOrveltMtpDevice_t : public InvalidXmlDevice_t, public MtpStorageDevice_t
{
public:
    // Named with the drive's product name; takes over the file interface.
    InvalidOrveltMtpDevice_t(const std::wstring& driveName, const std::wstring& partNumber,
                             glo::AutoPtr<MtpXfer_t>& xfer);
    InvalidOrveltMtpDevice_t(const InvalidOrveltMtpDevice_t& other);
    ~InvalidOrveltMtpDevice_t() override;

    // Removes the description file from the device.
    void RemoveOrveltDeviceFile() const;

private:
    std::wstring mDriveName;
};

class MtpRemovableMedia_t : public RemovableMedia_t, public MtpStorageDevice_t
{
public:
    // Takes over the file interface; reads the card id from the storage, or writes one.
    MtpRemovableMedia_t(const std::wstring& driveName, const std::wstring& displayName,
                        bool firstStorage, glo::AutoPtr<MtpXfer_t>& xfer);
    MtpRemovableMedia_t(const MtpRemovableMedia_t& other);
    ~MtpRemovableMedia_t() override;

    using RemovableMedia_t::ReceiveDatabase;
    // Received into the storage's mirror folder and read there.
    void ReceiveDatabase(ofi::Database_t& database, const XferTypes_t& types, Cancel_t& cancel,
                         XferProgress_t& progress, MessageBox_t& messageBox,
                         const std::wstring& path) override;
    // Nothing: MTP storages give no fitness history.
    void ReceiveFitnessDatabase(odb::Database_t& database, const XferTypes_t& types,
                                Cancel_t& cancel, XferProgress_t& progress,
                                MessageBox_t& messageBox) override;
    // False: MTP storages are not offered.
    bool TakesCustomPoiFile() const override;
    // Empty: the files go through the storage's file interface, not onto its mirror folder.
    std::wstring MountedVolumeRoot() const override;

protected:
    // A card's set without linked photos (18), user-data synchronisation (21) and fitness
    // history (22).
    void InitCapabilities() override;

private:
    std::wstring mDriveName;
    bool mFirstStorage;
};
} // namespace odx
