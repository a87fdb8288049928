#pragma once
// A plain memory card: a mounted removable volume without a description file, with a fixed
// folder layout under the maker folder. The card keeps its own id in "Id.txt" at its root,
// written the first time the card is seen.

#include "GLO/glo_AutoPtr.h"
#include "GLO/glo_Optional.h"
#include "GLO/glo_SmartPtr.h"
#include "ODX/odx_Device.h"
#include "ODX/odx_OrveltDeviceFileIntf.h"
#include "ODX/odx_XferDirection.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fil
{
class File_t;
}

namespace odx
{
extern const std::wstring gcCardIdFileRelativePath;

class RemovableMedia_t : public Device_t
{
public:
    // The name is outside input (a volume's label, a storage's description): it is shown as
    // win::NameForMessage writes it, so that a control in it never gives it a line of its own.
    RemovableMedia_t(std::wstring volumePath, const std::wstring& displayName);
    // The volume path must be known. The parent description is not copied and the card is
    // not touched.
    RemovableMedia_t(const RemovableMedia_t& other);
    RemovableMedia_t& operator=(const RemovableMedia_t&) = delete;
    ~RemovableMedia_t() override;

    std::wstring DisplayName() const override;
    const Capabilities_t& Capabilities() const override;
    // The map images below "Orvelt", then those below "Map" (sub-folders included), absolute,
    // in the order found.
    std::vector<std::wstring> MapLocations() override;
    std::vector<std::wstring> BaseMapLocations() override;
    // The free space for a map image, counting the image already there.
    std::uint64_t ReceiveMapSpace() override;

    // Map images (odx_RemovableMediaMaps.cpp). With capability 5 every image is a file of its
    // own in the map folder; without it one image at one place, which a new one replaces.
    // Capability 6 adds the named-trails databases of the maps' families.
    //
    // With capability 0 or 1, once odx::IsOkToOverwriteMapSet allows replacing the image at
    // the standard path.
    bool SupportsMapXfer(MessageBox_t& messageBox) override;
    // Builds the image through the map image builder (odx::CreateMapImage) for the free space
    // at its place. Without capability 5 the user is asked before factory-programmed maps are
    // replaced; No ends with glo::ExitThread_t.
    void BuildMapImage(const odb::Database_t& database, Cancel_t& cancel, XferProgress_t& progress,
                       MessageBox_t& messageBox, win::SmartTempFile_t& image) override;
    // Copies the built image to its place; with capability 5 under the name given, made
    // unique ("Trip.img", "Trip 2.img", ...). An image larger than the free space is told
    // (odx::ExcessText) and ends with glo::ExitThread_t.
    void SendMapImage(const win::SmartTempFile_t& image, const odb::Database_t& database,
                      const std::wstring& name, Cancel_t& cancel, XferProgress_t& progress,
                      MessageBox_t& messageBox) override;
    // The named-trails databases into "Orvelt/SQL", named by their part numbers.
    void SendAdditionalFiles(const std::set<std::uint32_t>& ids, Cancel_t& cancel,
                             XferProgress_t& progress, MessageBox_t& messageBox) override;
    // With capability 6, the named-trails databases of the products' families.
    void AdditionalFilesInfo(const std::set<std::uint32_t>& ids,
                             std::multimap<Capability_t, std::wstring>& files,
                             std::uint64_t& totalSize) override;
    // Replaces the database's content with the maps of the image at its place; a damaged
    // image leaves it without maps, no image leaves it empty.
    void ReceiveSupplementalMaps(odb::Database_t& database, Cancel_t& cancel,
                                 XferProgress_t& progress, MessageBox_t& messageBox) override;
    // The absolute path of the image to write or read: the standard path, or with a parent
    // description the place it gives for "SupplementalMaps" ("NMaps" with capability 5),
    // odx::CommunicationsError_t when it gives none. Sending prefers the image format of the
    // first map's product.
    std::wstring LocationForMapXfer(const odb::Database_t& maps, XferDirection_t direction) const;
    // 3 and 4.
    std::vector<std::uint32_t> SupportedJnxFileFormats() const override;
    bool SupportsFileIntf() const override;
    DeviceXferIntf_t& GetFileXferIntf() override;
    FileLocationIntf_t& GetFileLocationIntf() override;
    // No unit id; the volume path and the card id.
    win::UniqueDeviceId_t UniqueDeviceId() const override;
    // With capability 27, on a volume whose root is known and mounted for writing.
    bool TakesCustomPoiFile() const override;
    // The files below CustomPoiFolderPath() (sub-folders included), or its default "poi.opf";
    // nothing while the root is unknown.
    std::vector<std::wstring> CustomPoiLocations() override;
    // The volume path (empty while it is unknown).
    std::wstring MountedVolumeRoot() const override;

    // User data (odx_RemovableMediaUserData.cpp): waypoints, routes and tracks as the ADM
    // image and the GPX file of the card. Failures are told to the user (a communication
    // error of a card still mounted only logged when receiving) and end with
    // glo::ExitThread_t; a cancellation returns quietly.
    //
    // Writes both files when the types hold user data.
    void SendDatabase(const odb::Database_t& database, const XferTypes_t& types, Cancel_t& cancel,
                      XferProgress_t& progress, MessageBox_t& messageBox) override;
    // The library's data to the path given, a ".gpx" or ".adm" file.
    void SendDatabase(const ofi::Database_t& database, const XferTypes_t& types, Cancel_t& cancel,
                      XferProgress_t& progress, MessageBox_t& messageBox,
                      const std::wstring& path) override;
    // Reads the newer of the two files (the GPX file when their times are equal).
    void ReceiveDatabase(odb::Database_t& database, const XferTypes_t& types, Cancel_t& cancel,
                         XferProgress_t& progress, MessageBox_t& messageBox) override;
    // The file at the path given, when it exists, into the library.
    void ReceiveDatabase(ofi::Database_t& database, const XferTypes_t& types, Cancel_t& cancel,
                         XferProgress_t& progress, MessageBox_t& messageBox,
                         const std::wstring& path) override;
    // Saved locations ("Orvelt/Locations/Locations.fit") as waypoints, the activities of
    // "Orvelt/Activities" as tracks; a cancellation between files keeps what was read.
    void ReceiveFitnessDatabase(odb::Database_t& database, const XferTypes_t& types,
                                Cancel_t& cancel, XferProgress_t& progress,
                                MessageBox_t& messageBox) override;
    // One fitness file at its absolute path, opened through the file interface
    // (OpenFileForReading: no link, regular files only, fetched first where the storage needs
    // it). A file that gives nothing throws UnreadFitFileError (odx_UserDataTransfer.h).
    void ReceiveFitLocation(XferProgress_t& progress, const std::wstring& path,
                            odb::Database_t& database, Cancel_t& cancel) const;
    void ReceiveFitActivities(XferProgress_t& progress, const std::wstring& path,
                              odb::Database_t& database, Cancel_t& cancel) const;
    // One file, by the extension of the absolute path (".gpx" or ".adm").
    void SendDatabaseFile(const odb::Database_t& database, const XferTypes_t& types,
                          Cancel_t& cancel, XferProgress_t& progress, MessageBox_t& messageBox,
                          const std::wstring& path) const;
    void ReceiveDatabaseFile(odb::Database_t& database, const XferTypes_t& types, Cancel_t& cancel,
                             XferProgress_t& progress, MessageBox_t& messageBox,
                             const std::wstring& path) const;

    // Photos (odx_RemovableMediaPhotos.cpp). A photo is sent as a copy carrying the
    // waypoint's values in its EXIF data; the user's photo is not changed.
    //
    // The photo of the first waypoint, when it is a geotagged photo, to the destination.
    void SendGeotaggedPhoto(odb::Database_t& database, Cancel_t& cancel, XferProgress_t& progress,
                            MessageBox_t& messageBox, const std::wstring& destination) override;
    // Every geotagged photo into "Orvelt/JPEG", named by its base name (the later of two
    // with one name wins).
    void SendGeotaggedPhotos(odb::Database_t& database, Cancel_t& cancel, XferProgress_t& progress,
                             MessageBox_t& messageBox) override;
    // The JPEG links into "Orvelt/JPEG", the links then pointing there; other links, web
    // links among them, stay.
    void SendLinkedPhotos(odb::Database_t& database, Cancel_t& cancel, XferProgress_t& progress,
                          MessageBox_t& messageBox) override;
    void ReceiveLinkedPhotos(odb::Database_t& database, Cancel_t& cancel, XferProgress_t& progress,
                             MessageBox_t& messageBox) override;
    // The photo at the source into the local folder, as a photo waypoint.
    void ReceiveGeotaggedPhoto(odb::Database_t& database, Cancel_t& cancel,
                               XferProgress_t& progress, MessageBox_t& messageBox,
                               const std::wstring& source,
                               const std::wstring& localFolder) override;

    // Overlays (odx_RemovableMediaOverlays.cpp): the first KML or JNX overlay of the database to
    // the device path, a device file into the local folder as an overlay.
    void SendKmlOverlay(odb::Database_t& database, Cancel_t& cancel, XferProgress_t& progress,
                        MessageBox_t& messageBox, const std::wstring& path) override;
    void SendJnxOverlay(odb::Database_t& database, Cancel_t& cancel, XferProgress_t& progress,
                        MessageBox_t& messageBox, const std::wstring& path) override;
    void ReceiveKmlOverlay(odb::Database_t& database, Cancel_t& cancel, XferProgress_t& progress,
                           MessageBox_t& messageBox, const std::wstring& path,
                           const std::wstring& folder) override;
    void ReceiveJnxOverlay(odb::Database_t& database, Cancel_t& cancel, XferProgress_t& progress,
                           MessageBox_t& messageBox, const std::wstring& path,
                           const std::wstring& folder) override;

    // Imports the recording at the path, read in place on the volume, as one sonar track
    // (the transaction is the caller's); the path must lie on the volume. The file is opened
    // through the file interface (OpenFileForReading): a link on the way or at the end,
    // anything but a regular file and a missing file throw CommunicationsError_t naming it.
    void ReceiveSonarRecording(odb::Database_t& database, Cancel_t& cancel,
                               XferProgress_t& progress, MessageBox_t& messageBox,
                               const std::wstring& path) override;

    // The adventure's metadata document to the device path (odx::SendAdvFile).
    void SendAdventure(const adv::Adventure_t& adventure, const std::wstring& path,
                       Cancel_t& cancel, XferProgress_t& progress,
                       MessageBox_t& messageBox) override;

    // The destination is made relative to the volume.
    virtual void SendFile(fil::File_t& source, const std::wstring& destination,
                          XferProgress_t& progress, Cancel_t& cancel);

    // The volume path, or empty text while it is unknown.
    std::wstring VolumePrefix() const;
    // The absolute path of folder/name.extension.
    std::wstring LocationForXfer(const std::wstring& extension, const std::wstring& folder,
                                 const std::wstring& name) const;
    // The files folder/**/*.extension, absolute, in the order found; when there is none, the
    // default location unless the default name is empty.
    std::vector<std::wstring> LocationsForXfer(const std::wstring& extension,
                                               const std::wstring& folder,
                                               const std::wstring& defaultName) const;
    std::wstring AdmPath() const;
    std::wstring GpxPath() const;
    std::wstring FitActivitiesPath() const;
    std::wstring FitLocationsPath() const;
    std::wstring StandardMapFilePath() const;
    std::uint64_t BytesAvailable(const std::wstring& path) const;
    // The description of the device the volume belongs to decides capabilities 5, 6 and 18;
    // an empty pointer changes nothing.
    void ParentDeviceFile(glo::SmartPtr_t<const OrveltDeviceFileIntf_t> description);

    // The hidden-volume marker.
    void SendHideFile();
    void RemoveHideFile();
    bool IsHidden() const;

protected:
    // The worker of the library form of ReceiveDatabase, reading through the temporary path.
    void ReceiveDatabase(ofi::Database_t& database, const XferTypes_t& types, Cancel_t& cancel,
                         XferProgress_t& progress, MessageBox_t& messageBox,
                         const std::wstring& path, const std::wstring& temporaryPath) const;

    // For derived kinds: the capabilities only; the derived constructor installs the file
    // interface and the locations and then calls InitUnitId.
    explicit RemovableMedia_t(const std::wstring& displayName);

    virtual void InitCapabilities();
    // Reads the card id, or writes a new one when the file is missing or empty; failures
    // leave the card id unknown.
    void InitUnitId(const std::wstring& volumePath);
    const DeviceXferIntf_t& Xfer() const;

    glo::Optional_t<std::uint32_t> mUnitId;
    glo::Optional_t<std::wstring> mVolumePath;
    glo::Optional_t<std::wstring> mCardId;
    std::wstring mDisplayName;
    glo::AutoPtr<DeviceXferIntf_t> mXfer;
    glo::AutoPtr<FileLocationIntf_t> mLocations;
    glo::SmartPtr_t<const OrveltDeviceFileIntf_t> mParentDescription;
    Capabilities_t mCapabilities;
};
} // namespace odx
