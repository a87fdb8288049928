#include "ODX/odx_OrveltDeviceFile.h"

#include "ODX/odx_CustomMapsExtension.h"
#include "ODX/odx_DataTypeLocationExtension.h"
#include "ODX/odx_DeviceExtension.h"

#include "GLO/glo_NoCaseCompare.h"
#include "GLO/glo_Uri.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_Descriptor.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_RegularFile.h"
#include "XML/xml_Exception.h"
#include "XML/xml_IStream.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <string>

namespace odx
{
namespace
{
// Far above any device description.
constexpr std::uint64_t gcMaxDescriptionBytes = 16 << 20;

// The bytes of the regular file, itself no link, read through the descriptor that was
// checked; xml::Exception_t naming the path for anything else or a file beyond the cap.
std::string DescriptionBytes(const std::wstring& path)
{
    std::uint64_t size = 0;
    const win::Descriptor_t file(win::OpenRegularFile(path, size, O_NOFOLLOW));
    if (file.Get() < 0 || size > gcMaxDescriptionBytes)
        throw xml::Exception_t(__FILE__, __LINE__,
                               L"Not a readable description file: " + win::NameForMessage(path));
    std::string bytes(size, '\0');
    std::size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t got = ::read(file.Get(), bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return bytes;
}
} // namespace

void ReadInTwoPasses(xml::Document_t& document, const std::wstring& path,
                     const xml::Namespaces_t& first, const xml::Namespaces_t& second)
{
    const std::string bytes = DescriptionBytes(path);
    try
    {
        xml::IBytesStream_t stream(bytes, path, first);
        document.Read(stream);
        return;
    }
    catch (const xml::Exception_t&)
    {
    }
    xml::IBytesStream_t stream(bytes, path, second);
    document.Read(stream);
}

namespace
{
bool NoCaseEqual(const std::wstring& a, const std::wstring& b)
{
    return glo::WNoCaseEqualTo_t()(a, b);
}

bool Serves(const std::wstring& word, XferDirection_t direction)
{
    if (NoCaseEqual(word, gcInputOutput))
        return direction == XferDirection_t::eToDevice || direction == XferDirection_t::eFromDevice;
    if (direction == XferDirection_t::eToDevice)
        return NoCaseEqual(word, gcInputToUnit);
    return direction == XferDirection_t::eFromDevice && NoCaseEqual(word, gcOutputFromUnit);
}

// One leading "/" and then one trailing "/" removed.
std::wstring Trimmed(std::wstring folder)
{
    if (!folder.empty() && folder.front() == L'/')
        folder.erase(0, 1);
    if (!folder.empty() && folder.back() == L'/')
        folder.pop_back();
    return folder;
}

// A folder that, after one leading "/", is absolute or climbs with "..", would lead off the
// volume.
bool FolderStaysOnVolume(const std::wstring& folder)
{
    const std::wstring rest = !folder.empty() && folder.front() == L'/' ? folder.substr(1) : folder;
    if (!rest.empty() && rest.front() == L'/')
        return false;
    std::size_t start = 0;
    while (start <= rest.size())
    {
        const std::size_t end = std::min(rest.find(L'/', start), rest.size());
        if (rest.compare(start, end - start, L"..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

// A base name or extension without "/" or NUL.
bool IsPlainName(const std::wstring& name)
{
    return name.find_first_of(std::wstring(L"/\0", 2)) == std::wstring::npos;
}

void LogLeftOut(const std::wstring& location)
{
    win::DebugServer().PrintStr(
        (L"Device description: " + location + L" left out, it leaves the volume\n").c_str());
}

// Folder, "/", base name, "." and extension; unknown, with a debug-log line, for a
// location off the volume.
glo::Optional_t<std::wstring> Location(const std::wstring& folder, const std::wstring& baseName,
                                       const std::wstring& extension)
{
    const std::wstring location = folder + L"/" + baseName + L"." + extension;
    if (!FolderStaysOnVolume(folder) || !IsPlainName(baseName) || !IsPlainName(extension))
    {
        LogLeftOut(location);
        return {};
    }
    return location;
}

template <class File> std::wstring Identifier(const File& file)
{
    return file.Specification.Identifier.IsKnown() ? file.Specification.Identifier.Value().Value()
                                                   : std::wstring();
}

// The folder of the entry's location: its Path decoded and, unless told not to, trimmed; the
// default unchanged when it has none.
template <class Optional>
std::wstring Folder(const Optional& path, const std::wstring& defaultFolder, bool trim = true)
{
    if (!path.IsKnown())
        return defaultFolder;
    const std::wstring decoded = glo::DecodeUri(path.Value().Value());
    return trim ? Trimmed(decoded) : decoded;
}

template <class Entry>
bool CanXfer(const std::vector<std::wstring>& known, const Entry& entry, XferDirection_t direction)
{
    for (const auto& file : entry.File)
    {
        if (!Serves(file.TransferDirection.Value(), direction))
            continue;
        if (!file.Specification.Identifier.IsKnown())
            return true;
        for (const std::wstring& identifier : known)
            if (identifier == file.Specification.Identifier.Value().Value())
                return true;
    }
    return false;
}

template <class Entry>
bool DoesSupportFileFormat(const Entry& entry, XferDirection_t direction,
                           const std::wstring& identifier)
{
    for (const auto& file : entry.File)
        if (Serves(file.TransferDirection.Value(), direction) &&
            NoCaseEqual(Identifier(file), identifier))
            return true;
    return false;
}

// The file entries of the data type entries named dataType that serve the direction, in
// description order.
template <class File, class DataTypes>
std::vector<const File*> FilesFor(const DataTypes& dataTypes, const std::wstring& dataType,
                                  XferDirection_t direction)
{
    std::vector<const File*> files;
    for (const auto& entry : dataTypes)
        if (NoCaseEqual(entry.Name.Value(), dataType))
            for (const auto& file : entry.File)
                if (Serves(file.TransferDirection.Value(), direction))
                    files.push_back(&file);
    return files;
}

// Adds the entry's location unless it leaves the volume.
template <class Location>
void AddLocation(std::vector<std::wstring>& locations, const std::wstring& folder,
                 const Location& location, const std::wstring& defaultBaseName)
{
    const auto found = ::odx::Location(
        folder, location.BaseName.IsKnown() ? location.BaseName.Value().Value() : defaultBaseName,
        location.FileExtension.Value());
    if (found.IsKnown())
        locations.push_back(found.Value());
}

// Major times 100 plus minor, kept in 16 bits.
template <class Update> std::uint16_t VersionOf(const Update& update)
{
    return static_cast<std::uint16_t>(update.Version.Major.Value() * 100 +
                                      update.Version.Minor.Value());
}

using Rule_t = std::function<void(const std::vector<std::wstring>&)>;
} // namespace

namespace detail
{
template <class Schema>
OrveltDeviceFile_t<Schema>::OrveltDeviceFile_t(const xml::Document_t& document,
                                               const std::wstring& path)
    : xml::Document_t(document), mPath(path)
{
}

template <class Schema>
const xml::Vector_t<DataType_t<Schema>>& OrveltDeviceFile_t<Schema>::DataTypes() const
{
    static const xml::Vector_t<DataType_t> scNone;
    const Device_t& device = Description();
    return device.MassStorageMode.IsKnown() ? device.MassStorageMode.Value().DataType : scNone;
}

template <class Schema>
const xml::Vector_t<UpdateFile_t<Schema>>& OrveltDeviceFile_t<Schema>::UpdateFiles() const
{
    static const xml::Vector_t<UpdateFile_t> scNone;
    const Device_t& device = Description();
    return device.MassStorageMode.IsKnown() ? device.MassStorageMode.Value().UpdateFile : scNone;
}

template <class Schema> void OrveltDeviceFile_t<Schema>::CheckRoot() const
{
    if (Root().Empty() || dynamic_cast<const Device_t*>(Root().Get()) == nullptr)
        throw glo::CommunicationsError_t(__FILE__, __LINE__, L"Unsupported Schema");
}

template <class Schema>
const Capabilities_t&
OrveltDeviceFile_t<Schema>::Capabilities(const KnownIdentifiers_t& known) const
{
    if (!mCapabilities.empty())
        return mCapabilities;
    Capabilities_t& caps = mCapabilities;
    caps.insert({Capability_t::eMapFacilities, Capability_t::eUnitId});
    if constexpr (scVersion1)
        caps.insert(Capability_t::eSoftwareUpdate);
    const Device_t& device = Description();
    if (device.MassStorageMode.IsKnown())
    {
        const auto& storage = device.MassStorageMode.Value();
        if constexpr (!scVersion1)
            for (const UpdateFile_t& update : storage.UpdateFile)
                if (update.PartNumber.Value() == PartNumber())
                    caps.insert(Capability_t::eSoftwareUpdate);
        caps.insert(Capability_t::eProductInventory);
        for (const DataType_t& entry : storage.DataType)
        {
            const std::wstring& name = entry.Name.Value();
            const auto receive = [&](const std::vector<std::wstring>& l)
            { return CanXfer(l, entry, XferDirection_t::eToDevice); };
            const auto send = [&](const std::vector<std::wstring>& l)
            { return CanXfer(l, entry, XferDirection_t::eFromDevice); };
            const auto add = [&](std::initializer_list<Capability_t> values)
            { caps.insert(values); };
            // Applies the rule when the name is the constant's; a known rule only when the
            // table lists the constant.
            const auto rule = [&](const std::wstring& constant, bool isKnown, const Rule_t& apply)
            {
                if (!NoCaseEqual(name, constant))
                    return;
                if (!isKnown)
                    return apply({});
                const auto found = known.find(constant);
                if (found != known.end())
                    apply(found->second);
            };
            const auto toAndFrom = [&](Capability_t to, Capability_t from)
            {
                return [&, to, from](const std::vector<std::wstring>& l)
                {
                    if (receive(l))
                        add({to});
                    if (send(l))
                        add({from});
                };
            };
            const auto onReceive = [&](Capability_t value)
            {
                return [&, value](const std::vector<std::wstring>& l)
                {
                    if (receive(l))
                        add({value});
                };
            };
            const auto onSend = [&](Capability_t value)
            {
                return [&, value](const std::vector<std::wstring>& l)
                {
                    if (send(l))
                        add({value});
                };
            };
            const auto always = [&](std::initializer_list<Capability_t> values)
            { return [&, values](const std::vector<std::wstring>&) { add(values); }; };

            rule(gcGPSData, true,
                 [&](const std::vector<std::wstring>& l)
                 {
                     if (receive(l))
                         add({Capability_t::eWaypointsToDevice, Capability_t::eRoutesToDevice,
                              Capability_t::eTracksToDevice});
                     if (send(l))
                         add({Capability_t::eWaypointsFromDevice, Capability_t::eRoutesFromDevice,
                              Capability_t::eTracksFromDevice});
                     add({Capability_t::eLinkedPhotos});
                 });
            rule(gcFitnessData, true, onSend(Capability_t::eFitnessFromDevice));
            if constexpr (!scVersion1)
                rule(gcSonarRecordings, true, onSend(Capability_t::eSonarFromDevice));
            rule(gcUserDataSync, true,
                 always({Capability_t::eUserDataSync, Capability_t::eWaypointsToDevice,
                         Capability_t::eRoutesToDevice, Capability_t::eTracksToDevice,
                         Capability_t::eWaypointsFromDevice, Capability_t::eRoutesFromDevice,
                         Capability_t::eTracksFromDevice}));
            rule(gcLinkedPhotos, true, always({Capability_t::eLinkedPhotos}));
            rule(gcGeotaggedPhotos, true,
                 toAndFrom(Capability_t::eGeotaggedPhotosToDevice,
                           Capability_t::eGeotaggedPhotosFromDevice));
            if constexpr (!scVersion1)
                rule(gcNMaps, true, onReceive(Capability_t::eNMapsToDevice));
            rule(gcCustomPOI, true, onReceive(Capability_t::eCustomPoiToDevice));
            rule(gcSupplementalMaps, true,
                 [&](const std::vector<std::wstring>& l)
                 {
                     if (receive(l))
                     {
                         const auto supports = [&](const std::wstring& identifier) {
                             return DoesSupportFileFormat(entry, XferDirection_t::eToDevice,
                                                          identifier);
                         };
                         if (supports(gcIMG) || supports(gcIMGFormat2))
                             add({Capability_t::eMapsToDevice,
                                  Capability_t::eCompressedMapsToDevice});
                         if (supports(gcIMGFormat1))
                             add({Capability_t::eMapsToDevice});
                     }
                     if (send(l))
                         add({Capability_t::eMapsFromDevice});
                 });
            rule(gcPreinstalledMaps, true, onReceive(Capability_t::ePreprogrammedMapsToDevice));
            rule(gcPreinstalledLaneAssist, true,
                 onReceive(Capability_t::ePreprogrammedLaneAssistToDevice));
            if constexpr (!scVersion1)
                for (const std::wstring* variant :
                     {&gcPreinstalledLaneAssistFull, &gcPreinstalledLaneAssistPortrait,
                      &gcPreinstalledLaneAssistPortraitMedium,
                      &gcPreinstalledLaneAssistPortraitFull,
                      &gcPreinstalledLaneAssistTemplatePortrait})
                    rule(*variant, true, onReceive(Capability_t::ePreprogrammedLaneAssistToDevice));
            rule(gcLaneAssist, true,
                 toAndFrom(Capability_t::eLaneAssistToDevice, Capability_t::eLaneAssistFromDevice));
            if constexpr (!scVersion1)
                rule(gcASR, false, always({Capability_t::eVoiceRecognition}));
            rule(gcKmlOverlays, true,
                 toAndFrom(Capability_t::eKmlOverlaysToDevice,
                           Capability_t::eKmlOverlaysFromDevice));
            rule(gcJnxOverlays, true,
                 toAndFrom(Capability_t::eJnxOverlaysToDevice,
                           Capability_t::eJnxOverlaysFromDevice));
            rule(gcGeocacheVisitsTxt, true, onSend(Capability_t::eGeocacheVisitsFromDevice));
            rule(gcAdventureLogs, true, onSend(Capability_t::eAdventureLogsFromDevice));
            rule(gcFITLocations, true, onSend(Capability_t::eFitnessFromDevice));
            rule(gcFITActivities, true, onSend(Capability_t::eFitnessFromDevice));
            if constexpr (!scVersion1)
            {
                rule(gcNamedTrails, true, always({Capability_t::eNamedTrails}));
                rule(gcPointAddressing, true, always({Capability_t::ePointAddressing}));
            }
        }
    }
    if ((caps.contains(Capability_t::eGeotaggedPhotosToDevice) ||
         caps.contains(Capability_t::eGeotaggedPhotosFromDevice)))
        caps.erase(Capability_t::eLinkedPhotos);
    return caps;
}

template <class Schema>
std::uint16_t OrveltDeviceFile_t<Schema>::CurrentVersion(const std::wstring& partNumber) const
{
    const Device_t& device = Description();
    if (!device.MassStorageMode.IsKnown())
        return PartNumber() == partNumber ? ModelVersion() : 0;
    for (const UpdateFile_t& update : device.MassStorageMode.Value().UpdateFile)
        if (update.PartNumber.Value() == partNumber)
            return VersionOf(update);
    return 0;
}

template <class Schema>
glo::Optional_t<std::wstring> OrveltDeviceFile_t<Schema>::DisplayName() const
{
    const Device_t& device = Description();
    if (!device.DisplayName.IsKnown())
        return {};
    return device.DisplayName.Value().Value();
}

template <class Schema> void OrveltDeviceFile_t<Schema>::Rename(const std::wstring& name)
{
    RenameDeviceDescription(Description(), name, mPath);
}

template <class Schema>
std::wstring
OrveltDeviceFile_t<Schema>::LocationForUpdate(const std::wstring& partNumber,
                                              const std::wstring& defaultFolder,
                                              const std::wstring& defaultFileName) const
{
    const Device_t& device = Description();
    if (!device.MassStorageMode.IsKnown())
        return defaultFolder + L"/" + defaultFileName;
    for (const UpdateFile_t& update : device.MassStorageMode.Value().UpdateFile)
    {
        if (update.PartNumber.Value() != partNumber)
            continue;
        const std::wstring folder = Folder(update.Path, defaultFolder, !scVersion1);
        const std::wstring name =
            update.FileName.IsKnown() ? update.FileName.Value().Value() : defaultFileName;
        if (!FolderStaysOnVolume(folder))
        {
            LogLeftOut(folder + L"/" + name);
            return std::wstring();
        }
        return folder + L"/" + name;
    }
    return std::wstring();
}

template <class Schema>
std::vector<std::wstring>
OrveltDeviceFile_t<Schema>::AllFilesForIdentifier(const std::wstring& identifier,
                                                  const std::wstring& defaultFolder) const
{
    std::vector<std::wstring> locations;
    if constexpr (!scVersion1)
        for (const DataType_t& entry : DataTypes())
            for (const File_t& file : entry.File)
            {
                const auto& location = file.Location;
                if (NoCaseEqual(Identifier(file), identifier) && location.BaseName.IsKnown() &&
                    !location.BaseName.Value().Value().empty())
                    AddLocation(locations, Folder(location.Path, defaultFolder), location,
                                std::wstring());
            }
    return locations;
}

template <class Schema>
std::vector<std::wstring> OrveltDeviceFile_t<Schema>::LocationForXfer(
    const std::wstring& dataType, const std::wstring& identifier, const std::wstring& defaultFolder,
    const std::wstring& defaultBaseName, XferDirection_t direction) const
{
    std::vector<std::wstring> locations;
    for (const File_t* file : FilesFor<File_t>(DataTypes(), dataType, direction))
        if (NoCaseEqual(Identifier(*file), identifier))
            AddLocation(locations, Folder(file->Location.Path, defaultFolder, !scVersion1),
                        file->Location, defaultBaseName);
    return locations;
}

template <class Schema>
std::vector<std::wstring> OrveltDeviceFile_t<Schema>::LocationForXfer(
    const std::wstring& dataType, const std::wstring& identifier, const std::wstring& defaultFolder,
    XferDirection_t direction) const
{
    std::vector<std::wstring> patterns;
    for (const File_t* file : FilesFor<File_t>(DataTypes(), dataType, direction))
        if (NoCaseEqual(Identifier(*file), identifier))
            AddLocation(patterns, Folder(file->Location.Path, defaultFolder), file->Location, L"*");
    return patterns;
}

template <class Schema>
std::vector<std::wstring> OrveltDeviceFile_t<Schema>::LocationForXfer(
    const std::wstring& dataType, const std::vector<std::wstring>& identifiers,
    const std::wstring& defaultFolder, const std::wstring& defaultBaseName,
    XferDirection_t direction) const
{
    for (const std::wstring& identifier : identifiers)
    {
        std::vector<std::wstring> locations =
            LocationForXfer(dataType, identifier, defaultFolder, defaultBaseName, direction);
        if (!locations.empty())
            return locations;
    }
    return {};
}

template <class Schema>
glo::Optional_t<std::wstring>
OrveltDeviceFile_t<Schema>::ExternalLocationForXfer(const std::wstring& dataType,
                                                    const glo::Optional_t<std::wstring>& identifier,
                                                    XferDirection_t direction) const
{
    if constexpr (!scVersion1)
        for (const File_t* file : FilesFor<File_t>(DataTypes(), dataType, direction))
        {
            if ((identifier.IsKnown() && !NoCaseEqual(Identifier(*file), identifier.Value())) ||
                !file->Location.Extensions.IsKnown())
                continue;
            for (const xml::WildcardPtr_t& element :
                 file->Location.Extensions.Value().Wildcards.Elements())
                if (const auto* extension =
                        dynamic_cast<const dtlx1::DataTypeLocationExtension_t*>(element.Get()))
                    return glo::DecodeUri(extension->ExternalPath.Value());
        }
    return {};
}

template <class Schema>
std::set<std::wstring> OrveltDeviceFile_t<Schema>::AllLocationsForReceiving() const
{
    std::vector<std::wstring> locations;
    for (const DataType_t& entry : DataTypes())
        for (const File_t& file : entry.File)
            if (Serves(file.TransferDirection.Value(), XferDirection_t::eFromDevice))
                AddLocation(locations, Folder(file.Location.Path, std::wstring()), file.Location,
                            L"*");
    return std::set<std::wstring>(locations.begin(), locations.end());
}

template <class Schema>
glo::Optional_t<std::wstring>
OrveltDeviceFile_t<Schema>::PartNumberForLocation(const std::wstring& folder,
                                                  const std::wstring& fileName) const
{
    for (const UpdateFile_t& update : UpdateFiles())
        if (update.Path.IsKnown() && update.FileName.IsKnown() &&
            NoCaseEqual(Trimmed(update.Path.Value().Value()), folder) &&
            NoCaseEqual(update.FileName.Value().Value(), fileName))
            return update.PartNumber.Value();
    return {};
}

template <class Schema>
glo::Optional_t<std::wstring>
OrveltDeviceFile_t<Schema>::LocationForPartNumber(const std::wstring& partNumber) const
{
    for (const UpdateFile_t& update : UpdateFiles())
        if (NoCaseEqual(update.PartNumber.Value(), partNumber) && update.Path.IsKnown() &&
            update.FileName.IsKnown())
            return update.Path.Value().Value() + L"/" + update.FileName.Value().Value();
    return {};
}

template <class Schema> std::wstring OrveltDeviceFile_t<Schema>::ModelDescription() const
{
    return Description().Model.Description.Value();
}

template <class Schema> std::uint16_t OrveltDeviceFile_t<Schema>::ModelVersion() const
{
    return Description().Model.SoftwareVersion.Value();
}

template <class Schema> std::wstring OrveltDeviceFile_t<Schema>::PartNumber() const
{
    return Description().Model.PartNumber.Value();
}

template <class Schema> ioa::ProductInventory_t OrveltDeviceFile_t<Schema>::ProductInventory() const
{
    ioa::ProductInventory_t inventory;
    for (const UpdateFile_t& update : UpdateFiles())
        inventory.mRegions.emplace_back(
            0, VersionOf(update), std::vector<ioa::RegionInfo_t::InventoryType_t>(),
            update.PartNumber.Value(), update.PartNumber.Value(),
            update.Description.IsKnown() ? update.Description.Value().Value() : std::wstring());
    return inventory;
}

template <class Schema> std::uint32_t OrveltDeviceFile_t<Schema>::UnitId() const
{
    return Description().Id.Value();
}

template <class Schema>
std::vector<std::wstring>
OrveltDeviceFile_t<Schema>::XferIdentifiers(const std::wstring& dataType,
                                            XferDirection_t direction) const
{
    std::vector<std::wstring> identifiers;
    for (const File_t* file : FilesFor<File_t>(DataTypes(), dataType, direction))
        if (file->Specification.Identifier.IsKnown())
            identifiers.push_back(file->Specification.Identifier.Value().Value());
    return identifiers;
}

template <class Schema>
glo::Optional_t<std::wstring>
OrveltDeviceFile_t<Schema>::PathForUpdateFilename(const std::wstring& name) const
{
    for (const UpdateFile_t& update : UpdateFiles())
        if (update.Path.IsKnown() && update.FileName.IsKnown() &&
            NoCaseEqual(update.FileName.Value().Value(), name))
            return update.Path.Value().Value();
    return {};
}

template <class Schema>
glo::Optional_t<std::wstring>
OrveltDeviceFile_t<Schema>::PartNumberForUpdateFilename(const std::wstring& name) const
{
    for (const UpdateFile_t& update : UpdateFiles())
        if (update.FileName.IsKnown() && NoCaseEqual(update.FileName.Value().Value(), name))
            return update.PartNumber.Value();
    return {};
}

template <class Schema>
glo::Optional_t<std::wstring>
OrveltDeviceFile_t<Schema>::PathForDataType(const std::wstring& dataType,
                                            const std::wstring& textToRemove) const
{
    for (const DataType_t& entry : DataTypes())
    {
        std::wstring name = entry.Name.Value();
        const std::size_t found =
            textToRemove.empty() ? std::wstring::npos : name.find(textToRemove);
        if (found != std::wstring::npos)
            name.erase(found, textToRemove.size());
        if (!entry.File.empty() && entry.File.front().Location.Path.IsKnown() &&
            NoCaseEqual(name, dataType))
            return entry.File.front().Location.Path.Value().Value();
    }
    return {};
}

template <class Schema>
std::vector<std::wstring> OrveltDeviceFile_t<Schema>::UpdateFilePartNumbers() const
{
    std::vector<std::wstring> partNumbers;
    for (const UpdateFile_t& update : UpdateFiles())
        partNumbers.push_back(update.PartNumber.Value());
    return partNumbers;
}

template <class Schema>
bool OrveltDeviceFile_t<Schema>::SupportsFileFormat(const std::wstring& dataType,
                                                    XferDirection_t direction,
                                                    const std::wstring& identifier) const
{
    for (const std::wstring& offered : XferIdentifiers(dataType, direction))
        if (offered == identifier)
            return true;
    return false;
}

namespace
{
// A copy of the first extension element of class T among the root's own extensions.
template <class T, class Device> glo::Optional_t<T> RootExtension(const Device& device)
{
    if (device.Extensions.IsKnown())
        for (const xml::WildcardPtr_t& element : device.Extensions.Value().Wildcards.Elements())
            if (const auto* extension = dynamic_cast<const T*>(element.Get()))
                return *extension;
    return {};
}
} // namespace

template <class Schema>
glo::Optional_t<mstorcm1::CustomMapsExtension_t>
OrveltDeviceFile_t<Schema>::CustomMapsExtension() const
{
    return RootExtension<mstorcm1::CustomMapsExtension_t>(Description());
}

template <class Schema>
glo::Optional_t<mstordx2::DeviceExtension_t> OrveltDeviceFile_t<Schema>::DeviceExtension() const
{
    return RootExtension<mstordx2::DeviceExtension_t>(Description());
}

template class OrveltDeviceFile_t<MSTOR1::Schema_t>;
template class OrveltDeviceFile_t<MSTOR2::Schema_t>;
} // namespace detail
} // namespace odx
