#pragma once
// A described device on the local file system: the mounted volume of a connected device, or
// a device folder kept in the proxy device folder. Its files are reached through
// odx::DeviceXfer_t on the root.

#include "GLO/glo_Optional.h"
#include "ODX/odx_OrveltXmlDevice.h"

#include <cstdint>
#include <string>

namespace odx
{
class OrveltMassStorage_t : public OrveltXmlDevice_t
{
public:
    // Opens the description with the factory; its exceptions leave the constructor.
    OrveltMassStorage_t(const std::wstring& root, const std::wstring& descriptionPath,
                        const OrveltDeviceFileFactoryIntf_t& factory);
    OrveltMassStorage_t(const OrveltMassStorage_t&) = delete;
    OrveltMassStorage_t& operator=(const OrveltMassStorage_t&) = delete;
    ~OrveltMassStorage_t() override;

    // The description's display name, else its model description (no unit id).
    std::wstring DisplayName() const override;
    // The unit id and the root as they were at construction.
    win::UniqueDeviceId_t UniqueDeviceId() const override;
    std::wstring XmlFilePath() const override;
    // Sets the device's receive-direction GPX file one second before the sent file, so that
    // the device reads the sent one. False when the sent file is missing or the time cannot
    // be set; true when there is nothing to set.
    bool EnsureFileIsMarkedUnread(const std::wstring& path) const override;
    // The root, unless it lies in the proxy device folder (a device folder kept on disk is no
    // mounted volume).
    std::wstring MountedVolumeRoot() const override;
    // Imports the recording at the path, read in place on the volume, as one sonar track
    // (the transaction is the caller's); the path must lie on the volume. The file is opened
    // through the file interface (OpenFileForReading): a link on the way or at the end,
    // anything but a regular file and a missing file throw CommunicationsError_t naming it.
    void ReceiveSonarRecording(odb::Database_t& database, Cancel_t& cancel,
                               XferProgress_t& progress, MessageBox_t& messageBox,
                               const std::wstring& path) override;

private:
    std::wstring mDescriptionPath;
    glo::Optional_t<std::uint32_t> mUnitId;
    glo::Optional_t<std::wstring> mVolumePrefix;
    glo::Optional_t<std::wstring> mSecondIdentifier;
};
} // namespace odx
