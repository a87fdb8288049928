#pragma once
// A device that shows itself as a file tree carrying a device description: what it takes and
// gives, in which formats and folders, comes from the description; its files are reached
// through a file interface. The concrete kinds (a mounted volume, an MTP device) install the
// description, the file interface and the locations; an operation that reaches one of them
// missing halts the program.
//
// Locations from the description are relative to the device root; "made absolute" means
// passed through the file interface's AbsolutePath, which refuses a path leaving the root
// (odx::CommunicationsError_t).

#include "GLO/glo_AutoPtr.h"
#include "GLO/glo_Optional.h"
#include "GLO/glo_SmartPtr.h"
#include "ODX/odx_AsyncDeviceXferIntf.h"
#include "ODX/odx_Device.h"
#include "ODX/odx_FileLocationIntf.h"
#include "ODX/odx_OrveltDeviceFileIntf.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fil
{
class File_t;
}

namespace odx
{
class OrveltXmlDevice_t : public Device_t
{
public:
    ~OrveltXmlDevice_t() override;
    OrveltXmlDevice_t& operator=(const OrveltXmlDevice_t&) = delete;

    // The description's display name, else the model description with " (Unit ID n)";
    // computed once (an empty name is computed again). The description is outside input: its
    // names are shown as win::NameForMessage writes them, so that a line break or another
    // control in them never gives the name a line of its own.
    std::wstring DisplayName() const override;
    const Capabilities_t& Capabilities() const override;
    std::uint32_t ReceiveUnitId() override;
    // Writes the description file; the cached display name stays.
    void Rename(const std::wstring& name) override;
    ioa::ProductInventory_t ReceiveProductInventory() override;
    bool SupportsFileIntf() const override;
    DeviceXferIntf_t& GetFileXferIntf() override;
    // Always empty.
    glo::AutoPtr<AsyncDeviceXferIntf_t>& GetAsyncFileXferIntf() override;
    FileLocationIntf_t& GetFileLocationIntf() override;
    // With capability 27.
    bool TakesCustomPoiFile() const override;
    // Only the place the description gives; empty where it names none (an entry leading off
    // the device is left out).
    std::wstring CustomPoiLocation(const std::wstring& name) override;

    // Map images (odx_OrveltXmlDeviceMaps.cpp), where the description puts them. With
    // capability 5 the device keeps several map sets as files of their own ("NMaps");
    // capability 6 adds the named-trails databases of the maps' families. A description that
    // names no place for map images gives odx::CommunicationsError_t (empty reason).
    //
    // The image files in the folders of built-in, pre-programmed and supplemental maps and in
    // "Orvelt" and "Map" (one level each, the names upper-cased as the device compares them),
    // absolute, base maps left out.
    std::vector<std::wstring> MapLocations() override;
    // The base map files the description names that exist, absolute and upper-cased.
    std::vector<std::wstring> BaseMapLocations() override;
    // An empty map set is logged and ends with glo::ExitThread_t. Otherwise as on a memory
    // card (odx_RemovableMedia.h), with the elevation data included.
    void BuildMapImage(const odb::Database_t& database, Cancel_t& cancel, XferProgress_t& progress,
                       MessageBox_t& messageBox, win::SmartTempFile_t& image) override;
    // As on a memory card; without capability 5 the user is asked again before
    // factory-programmed maps are replaced.
    void SendMapImage(const win::SmartTempFile_t& image, const odb::Database_t& database,
                      const std::wstring& name, Cancel_t& cancel, XferProgress_t& progress,
                      MessageBox_t& messageBox) override;
    // The named-trails databases into the description's "NamedTrails" folder, named by their
    // part numbers.
    void SendAdditionalFiles(const std::set<std::uint32_t>& ids, Cancel_t& cancel,
                             XferProgress_t& progress, MessageBox_t& messageBox) override;
    // With capability 6, the named-trails databases of the products' families.
    void AdditionalFilesInfo(const std::set<std::uint32_t>& ids,
                             std::multimap<Capability_t, std::wstring>& files,
                             std::uint64_t& totalSize) override;
    // Replaces the database's content with the maps of the supplemental image and, with
    // capability 5, of the map sets that are not built in. A damaged image removes every map
    // read so far and the next image is read.
    void ReceiveSupplementalMaps(odb::Database_t& database, Cancel_t& cancel,
                                 XferProgress_t& progress, MessageBox_t& messageBox) override;
    // The map sets ("NMaps") and the built-in images, relative; the progress is not used.
    std::set<std::wstring> ReceiveMapNames(const Cancel_t& cancel,
                                           XferProgress_t* progress) override;
    std::set<std::wstring> ReceiveSystemMapNames(const Cancel_t& cancel,
                                                 XferProgress_t* progress) override;
    // The free space at the supplemental maps' place.
    std::uint64_t ReceiveMapSpace() override;
    // Fills the cache of base map locations from the description.
    void GetPossibleBaseMapLocations() const;
    // The absolute path of the image of the data type ("SupplementalMaps" when none is given)
    // to write or read; sending prefers the image format of the first map's product.
    std::wstring LocationForMapXfer(const odb::Database_t& maps, XferDirection_t direction,
                                    const glo::Optional_t<std::wstring>& dataType = {}) const;

    // User data (odx_OrveltXmlDeviceUserData.cpp): waypoints, routes and tracks as one GPX
    // or ADM file where the description puts "GPSData", fitness history as SMX and FIT files.
    // Failures are told to the user and end with glo::ExitThread_t.
    //
    // The ADM file when the device takes it, else the GPX file (marked unread); a device that
    // takes neither is glo::CommunicationsError_t "Device does not support any known file
    // formats".
    void SendDatabase(const odb::Database_t& database, const XferTypes_t& types, Cancel_t& cancel,
                      XferProgress_t& progress, MessageBox_t& messageBox) override;
    // All of the library's data to the path given, a ".gpx" or ".adm" file.
    void SendDatabase(const ofi::Database_t& database, const XferTypes_t& types, Cancel_t& cancel,
                      XferProgress_t& progress, MessageBox_t& messageBox,
                      const std::wstring& path) override;
    // The newer of the two files the device gives (the GPX file when their times are equal).
    void ReceiveDatabase(odb::Database_t& database, const XferTypes_t& types, Cancel_t& cancel,
                         XferProgress_t& progress, MessageBox_t& messageBox) override;
    void ReceiveDatabase(ofi::Database_t& database, const XferTypes_t& types, Cancel_t& cancel,
                         XferProgress_t& progress, MessageBox_t& messageBox,
                         const std::wstring& path) override;
    // Saved locations as waypoints; SMX history, FIT activities and courses as tracks. A
    // cancellation keeps what was read.
    void ReceiveFitnessDatabase(odb::Database_t& database, const XferTypes_t& types,
                                Cancel_t& cancel, XferProgress_t& progress,
                                MessageBox_t& messageBox) override;
    void SendDatabaseFile(const odb::Database_t& database, const XferTypes_t& types,
                          Cancel_t& cancel, XferProgress_t& progress, MessageBox_t& messageBox,
                          const std::wstring& path) const;
    void ReceiveDatabaseFile(odb::Database_t& database, const XferTypes_t& types, Cancel_t& cancel,
                             XferProgress_t& progress, MessageBox_t& messageBox,
                             const std::wstring& path) const;
    // One fitness file at its absolute path, opened through the file interface
    // (OpenFileForReading: no link, regular files only, fetched first where the device needs
    // it). A file that gives nothing throws UnreadFitFileError (odx_UserDataTransfer.h).
    void ReceiveFitLocation(XferProgress_t& progress, const std::wstring& path,
                            odb::Database_t& database, Cancel_t& cancel) const;
    void ReceiveFitActivities(XferProgress_t& progress, const std::wstring& path,
                              odb::Database_t& database, Cancel_t& cancel) const;
    void ReceiveFitCourses(XferProgress_t& progress, const std::wstring& path,
                           odb::Database_t& database, Cancel_t& cancel) const;
    void ReceiveSmxFile(XferProgress_t& progress, const std::wstring& path,
                        const XferTypes_t& types, odb::Database_t& database,
                        Cancel_t& cancel) const;

    // Photos (odx_OrveltXmlDevicePhotos.cpp), where the description puts "LinkedPhotos" and
    // "GeotaggedPhotos". A photo is sent as a copy carrying the waypoint's values in its EXIF
    // data; the user's photo is not changed. Failures pass to the caller.
    //
    // The JPEG links to the device, the links then pointing there. Links to other local files
    // and to the video-sharing service stay; other web links are dropped (a waypoint left
    // without links keeps its old ones).
    void SendLinkedPhotos(odb::Database_t& database, Cancel_t& cancel, XferProgress_t& progress,
                          MessageBox_t& messageBox) override;
    // The photo of the first waypoint, when it is a geotagged photo, as it stands.
    void SendGeotaggedPhoto(odb::Database_t& database, Cancel_t& cancel, XferProgress_t& progress,
                            MessageBox_t& messageBox, const std::wstring& path) override;
    void SendGeotaggedPhotos(odb::Database_t& database, Cancel_t& cancel, XferProgress_t& progress,
                             MessageBox_t& messageBox) override;
    void ReceiveLinkedPhotos(odb::Database_t& database, Cancel_t& cancel, XferProgress_t& progress,
                             MessageBox_t& messageBox) override;
    void ReceiveGeotaggedPhoto(odb::Database_t& database, Cancel_t& cancel,
                               XferProgress_t& progress, MessageBox_t& messageBox,
                               const std::wstring& path, const std::wstring& localFolder) override;
    // Every photo the description's "GeotaggedPhotos" places hold, into the device's cache
    // folder; a cancellation is glo::Terminate_t.
    void ReceiveGeotaggedPhotos(odb::Database_t& database, Cancel_t& cancel,
                                XferProgress_t& progress, MessageBox_t& messageBox) override;

    // Overlays (odx_OrveltXmlDeviceOverlays.cpp): the first KML or JNX overlay of the database to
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

    // The adventure's metadata document to the device path (odx::SendAdvFile).
    void SendAdventure(const adv::Adventure_t& adventure, const std::wstring& path,
                       Cancel_t& cancel, XferProgress_t& progress,
                       MessageBox_t& messageBox) override;

    virtual std::wstring XmlFilePath() const = 0;
    // Of the device path as given (not made relative).
    virtual glo::Time_t FileCreationDate(const std::wstring& path) const;
    virtual void ReceiveFile(const std::wstring& devicePath, const std::wstring& localPath,
                             XferProgress_t& progress, Cancel_t& cancel) const;
    virtual void SendFile(fil::File_t& source, const std::wstring& devicePath,
                          XferProgress_t& progress, Cancel_t& cancel) const;
    // The description's receiving patterns made absolute: the root as it stands, the rest
    // normalised.
    virtual std::set<std::wstring> AllLocationsForReceiving() const;
    // After a user-data file was sent: makes the device take it as unread. False when that
    // failed.
    virtual bool EnsureFileIsMarkedUnread(const std::wstring& path) const = 0;
    virtual glo::Optional_t<std::wstring>
    LocationForPartNumber(const std::wstring& partNumber) const;
    virtual void RemoveFile(const std::wstring& devicePath) const;

    // The first location the description gives, absolute; empty when it gives none (the file
    // interface is then not asked).
    std::wstring LocationForXfer(const std::wstring& dataType, const std::wstring& fileType,
                                 const std::wstring& defaultPath, const std::wstring& defaultName,
                                 XferDirection_t direction) const;
    // The existing files of the kind, or one default location; absolute, in the order found.
    std::vector<std::wstring> LocationsForXfer(const std::wstring& dataType,
                                               const std::wstring& fileType,
                                               const std::wstring& defaultPath,
                                               const std::wstring& defaultName,
                                               XferDirection_t direction) const;
    std::vector<std::wstring> LocationsForXfer(const std::wstring& dataType,
                                               const std::vector<std::wstring>& fileTypes,
                                               const std::wstring& defaultPath,
                                               const std::wstring& defaultName,
                                               XferDirection_t direction) const;
    // Absolute; where the description names no place, the device root.
    std::wstring LocationForUpdate(const std::wstring& partNumber,
                                   const std::wstring& defaultFolder,
                                   const std::wstring& defaultFileName) const;
    // The root of the device's file tree, absolute.
    std::wstring VolumePrefix() const;
    std::vector<std::wstring> AllFilesForIdentifier(const std::vector<std::wstring>& identifiers,
                                                    const std::wstring& defaultPath) const;
    // True when the path (absolute, or relative to the root) matches a receiving pattern:
    // extensions compared without regard to ASCII case; a "*" base name takes every file of
    // the pattern's folder and its sub-folders, any other only that file (case included).
    bool IsReadableFilePath(const std::wstring& path) const;
    // True when the GPX file sent to the device is newer than the one it gives back, or the
    // latter is missing; false on devices that synchronise user data (21).
    bool HasUnreadFile() const;
    void CreateDirectory(const std::wstring& path) const;
    // Of the device path as given (not made relative).
    std::uint64_t BytesAvailable(const std::wstring& path) const;

    // The description's answers, unchanged.
    std::wstring ModelDescription() const;
    std::wstring PartNumber() const;
    std::uint16_t ModelVersion() const;
    std::uint16_t CurrentVersion(const std::wstring& partNumber) const;
    glo::Optional_t<std::wstring> PartNumberForLocation(const std::wstring& folder,
                                                        const std::wstring& fileName) const;
    glo::Optional_t<std::wstring>
    ExternalLocationForXfer(const std::wstring& dataType,
                            const glo::Optional_t<std::wstring>& fileType,
                            XferDirection_t direction) const;
    const xml::Document_t& XmlDeviceDocument() const;
    glo::Optional_t<mstorcm1::CustomMapsExtension_t> CustomMapsExtension() const;
    glo::Optional_t<mstordx2::DeviceExtension_t> DeviceExtension() const;
    glo::Optional_t<std::wstring> PathForUpdateFilename(const std::wstring& name) const;
    glo::Optional_t<std::wstring> PartNumberForUpdateFilename(const std::wstring& name) const;
    glo::Optional_t<std::wstring> PathForDataType(const std::wstring& dataType,
                                                  const std::wstring& fileType) const;
    std::vector<std::wstring> UpdateFilePartNumbers() const;

    // Sorts the device into a product family by its names (odx_DeviceModelType.h).
    void GetDeviceModelType();

protected:
    OrveltXmlDevice_t() = default;
    // The model type only: the derived copy installs the description and interfaces.
    OrveltXmlDevice_t(const OrveltXmlDevice_t& other);

    const OrveltDeviceFileIntf_t& Description() const;
    // The description's display name, else its model description (no unit id), as
    // win::NameForMessage writes it.
    std::wstring DescribedName() const;
    const DeviceXferIntf_t& Xfer() const;
    const FileLocationIntf_t& Locations() const;

    std::int32_t mModelType = 0;
    glo::SmartPtr_t<OrveltDeviceFileIntf_t> mDescription;
    glo::AutoPtr<DeviceXferIntf_t> mXfer;
    glo::AutoPtr<FileLocationIntf_t> mLocations;

private:
    std::vector<std::wstring> MadeAbsolute(std::vector<std::wstring> paths) const;

    glo::AutoPtr<AsyncDeviceXferIntf_t> mAsync;
    mutable std::wstring mDisplayName;
    // Upper-cased absolute paths; filled again while empty.
    mutable std::set<std::wstring> mBaseMapLocations;
};
} // namespace odx
