#pragma once
// The process-wide catalogue of mounted removable volumes, shared by the volume finders:
// filled once by the finder that first needs it and reused until cleared.

#include <map>
#include <set>
#include <string>

namespace odx
{
class OrveltDeviceFileFactoryIntf_t;

extern const std::wstring gcOrveltDeviceXmlRelativePath;
extern const std::wstring gcOrveltDeviceFileName;

// The volume path followed by "Orvelt/OrveltDevice.xml".
std::wstring OrveltDeviceFilePath(const std::wstring& volumePath);
// The volume's description file as the disk spells it (letter case ignored); empty when the
// volume has none.
std::wstring OrveltDeviceFileOnDisk(const std::wstring& volumePath);

class Drives_t
{
public:
    using Volumes_t = std::map<std::wstring, std::wstring>;

    // Fills the maps unless filled; an empty accessible set accepts every volume.
    void Find(const std::set<std::wstring>& accessible);
    void Clear();
    bool Found() const { return mFound; }
    // Searching first, with every volume accessible, when not filled.
    const Volumes_t& InvalidMassStorage();

    // Opens the descriptions; not owned. Without one (null), the description readers'
    // factory.
    void Factory(const OrveltDeviceFileFactoryIntf_t* factory) { mFactory = factory; }

    const Volumes_t& DeviceVolumes() const { return mDeviceVolumes; }
    const Volumes_t& PlainMedia() const { return mPlainMedia; }
    const Volumes_t& OtherMedia() const { return mOtherMedia; }
    const Volumes_t& SetAside() const { return mSetAside; }

private:
    bool mFound = false;
    Volumes_t mDeviceVolumes;
    Volumes_t mPlainMedia;
    Volumes_t mOtherMedia;
    Volumes_t mInvalidDevices;
    Volumes_t mSetAside;
    const OrveltDeviceFileFactoryIntf_t* mFactory = nullptr;
};

Drives_t& Drives();
} // namespace odx
