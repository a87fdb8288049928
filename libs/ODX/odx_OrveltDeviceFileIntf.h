#pragma once
// The device description reader and its factory, as the device layer sees them. Locations
// are relative to the volume root and joined with "/"; "unknown" is an empty optional.

#include "GLO/glo_AutoPtr.h"
#include "GLO/glo_Optional.h"
#include "GLO/glo_RefCounter.h"
#include "IOA/ioa_ProductInventory.h"
#include "ODX/odx_Capability.h"
#include "ODX/odx_Identifiers.h"
#include "ODX/odx_XferDirection.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace mstorcm1
{
class CustomMapsExtension_t;
}

namespace mstordx2
{
class DeviceExtension_t;
}

namespace xml
{
class Document_t;
}

namespace odx
{
// Shared between device objects through glo::SmartPtr_t; used by one thread at a time.
class OrveltDeviceFileIntf_t : public glo::RefCounter_t
{
public:
    ~OrveltDeviceFileIntf_t() override = default;

    // Computed on the first call, whatever table later calls pass.
    virtual const Capabilities_t& Capabilities(const KnownIdentifiers_t& known) const = 0;
    // Major times 100 plus minor of the software with that part number, or 0.
    virtual std::uint16_t CurrentVersion(const std::wstring& partNumber) const = 0;
    virtual glo::Optional_t<std::wstring> DisplayName() const = 0;
    // Writes the description file with the new name; this reader keeps the old one.
    virtual void Rename(const std::wstring& name) = 0;
    virtual std::wstring LocationForUpdate(const std::wstring& partNumber,
                                           const std::wstring& defaultFolder,
                                           const std::wstring& defaultFileName) const = 0;
    virtual std::vector<std::wstring>
    AllFilesForIdentifier(const std::wstring& identifier,
                          const std::wstring& defaultFolder) const = 0;
    // The locations of the matching file entries, in description order.
    virtual std::vector<std::wstring> LocationForXfer(const std::wstring& dataType,
                                                      const std::wstring& identifier,
                                                      const std::wstring& defaultFolder,
                                                      const std::wstring& defaultBaseName,
                                                      XferDirection_t direction) const = 0;
    // The same as search patterns: an entry without a base name gives "*".
    virtual std::vector<std::wstring> LocationForXfer(const std::wstring& dataType,
                                                      const std::wstring& identifier,
                                                      const std::wstring& defaultFolder,
                                                      XferDirection_t direction) const = 0;
    // The first form's answer for the first identifier that yields a location.
    virtual std::vector<std::wstring> LocationForXfer(const std::wstring& dataType,
                                                      const std::vector<std::wstring>& identifiers,
                                                      const std::wstring& defaultFolder,
                                                      const std::wstring& defaultBaseName,
                                                      XferDirection_t direction) const = 0;
    virtual glo::Optional_t<std::wstring>
    ExternalLocationForXfer(const std::wstring& dataType,
                            const glo::Optional_t<std::wstring>& identifier,
                            XferDirection_t direction) const = 0;
    virtual std::set<std::wstring> AllLocationsForReceiving() const = 0;
    virtual glo::Optional_t<std::wstring>
    PartNumberForLocation(const std::wstring& folder, const std::wstring& fileName) const = 0;
    virtual glo::Optional_t<std::wstring>
    LocationForPartNumber(const std::wstring& partNumber) const = 0;
    virtual std::wstring ModelDescription() const = 0;
    virtual std::uint16_t ModelVersion() const = 0;
    virtual std::wstring PartNumber() const = 0;
    virtual ioa::ProductInventory_t ProductInventory() const = 0;
    virtual std::uint32_t UnitId() const = 0;
    // The format identifiers the data type offers in that direction.
    virtual std::vector<std::wstring> XferIdentifiers(const std::wstring& dataType,
                                                      XferDirection_t direction) const = 0;
    virtual const xml::Document_t& XmlDeviceDocument() const = 0;
    virtual glo::Optional_t<std::wstring> PathForUpdateFilename(const std::wstring& name) const = 0;
    virtual glo::Optional_t<std::wstring>
    PartNumberForUpdateFilename(const std::wstring& name) const = 0;
    virtual glo::Optional_t<std::wstring>
    PathForDataType(const std::wstring& dataType, const std::wstring& textToRemove) const = 0;
    virtual std::vector<std::wstring> UpdateFilePartNumbers() const = 0;
    virtual bool SupportsFileFormat(const std::wstring& dataType, XferDirection_t direction,
                                    const std::wstring& identifier) const = 0;
    virtual glo::Optional_t<mstorcm1::CustomMapsExtension_t> CustomMapsExtension() const = 0;
    virtual glo::Optional_t<mstordx2::DeviceExtension_t> DeviceExtension() const = 0;
};

class OrveltDeviceFileFactoryIntf_t
{
public:
    virtual ~OrveltDeviceFileFactoryIntf_t() = default;
    // A new reader of the description file at the path, owned by the caller. Throws
    // odx::InvalidOrveltDeviceFile_t for a file it rejects, win::Error_t for other failures.
    virtual glo::AutoPtr<OrveltDeviceFileIntf_t> GetDeviceFile(const std::wstring& path) const = 0;
};
} // namespace odx
