#pragma once
// What the readers of both description versions share: one template over the version's
// bindings (odx_OrveltDevice.h) that answers the reader interface. Version 1 differs in a
// few answers (odx_OrveltDeviceFilev1.h). A reader is used by one thread at a time: its
// reference count is not atomic and its first Capabilities call fills a cache.

#include "ODX/odx_OrveltDeviceFileIntf.h"
#include "ODX/odx_OrveltDevicev1.h"
#include "ODX/odx_OrveltDevicev2.h"

#include "XML/xml_Document.h"

#include <string>
#include <type_traits>

namespace odx
{
// Reads the file into the document with the first table and, when that fails, again with
// the second. Lets the second reading's xml::Exception_t through. Only a regular file that is
// no link, of at most 16 MiB, is read (xml::Exception_t naming the path otherwise), once,
// through the descriptor checked.
void ReadInTwoPasses(xml::Document_t& document, const std::wstring& path,
                     const xml::Namespaces_t& first, const xml::Namespaces_t& second);

namespace detail
{
template <class Schema>
class OrveltDeviceFile_t : public OrveltDeviceFileIntf_t, public xml::Document_t
{
public:
    using Device_t = detail::Device_t<Schema>;
    using DataType_t = detail::DataType_t<Schema>;
    using File_t = detail::File_t<Schema>;
    using UpdateFile_t = detail::UpdateFile_t<Schema>;

    const Capabilities_t& Capabilities(const KnownIdentifiers_t& known) const override;
    std::uint16_t CurrentVersion(const std::wstring& partNumber) const override;
    glo::Optional_t<std::wstring> DisplayName() const override;
    void Rename(const std::wstring& name) override;
    std::wstring LocationForUpdate(const std::wstring& partNumber,
                                   const std::wstring& defaultFolder,
                                   const std::wstring& defaultFileName) const override;
    std::vector<std::wstring>
    AllFilesForIdentifier(const std::wstring& identifier,
                          const std::wstring& defaultFolder) const override;
    std::vector<std::wstring> LocationForXfer(const std::wstring& dataType,
                                              const std::wstring& identifier,
                                              const std::wstring& defaultFolder,
                                              const std::wstring& defaultBaseName,
                                              XferDirection_t direction) const override;
    std::vector<std::wstring> LocationForXfer(const std::wstring& dataType,
                                              const std::wstring& identifier,
                                              const std::wstring& defaultFolder,
                                              XferDirection_t direction) const override;
    std::vector<std::wstring> LocationForXfer(const std::wstring& dataType,
                                              const std::vector<std::wstring>& identifiers,
                                              const std::wstring& defaultFolder,
                                              const std::wstring& defaultBaseName,
                                              XferDirection_t direction) const override;
    glo::Optional_t<std::wstring>
    ExternalLocationForXfer(const std::wstring& dataType,
                            const glo::Optional_t<std::wstring>& identifier,
                            XferDirection_t direction) const override;
    std::set<std::wstring> AllLocationsForReceiving() const override;
    glo::Optional_t<std::wstring>
    PartNumberForLocation(const std::wstring& folder, const std::wstring& fileName) const override;
    glo::Optional_t<std::wstring>
    LocationForPartNumber(const std::wstring& partNumber) const override;
    std::wstring ModelDescription() const override;
    std::uint16_t ModelVersion() const override;
    std::wstring PartNumber() const override;
    ioa::ProductInventory_t ProductInventory() const override;
    std::uint32_t UnitId() const override;
    std::vector<std::wstring> XferIdentifiers(const std::wstring& dataType,
                                              XferDirection_t direction) const override;
    const xml::Document_t& XmlDeviceDocument() const override { return *this; }
    glo::Optional_t<std::wstring> PathForUpdateFilename(const std::wstring& name) const override;
    glo::Optional_t<std::wstring>
    PartNumberForUpdateFilename(const std::wstring& name) const override;
    glo::Optional_t<std::wstring> PathForDataType(const std::wstring& dataType,
                                                  const std::wstring& textToRemove) const override;
    std::vector<std::wstring> UpdateFilePartNumbers() const override;
    bool SupportsFileFormat(const std::wstring& dataType, XferDirection_t direction,
                            const std::wstring& identifier) const override;
    glo::Optional_t<mstorcm1::CustomMapsExtension_t> CustomMapsExtension() const override;
    glo::Optional_t<mstordx2::DeviceExtension_t> DeviceExtension() const override;

protected:
    static constexpr bool scVersion1 = std::is_same_v<Schema, MSTOR1::Schema_t>;

    // Shares the document's root.
    OrveltDeviceFile_t(const xml::Document_t& document, const std::wstring& path);
    // The derived reading constructor fills the document.
    explicit OrveltDeviceFile_t(const std::wstring& path) : mPath(path) {}

    // Throws glo::CommunicationsError_t when the document's root is not this version's.
    void CheckRoot() const;

private:
    const Device_t& Description() const { return Get<Device_t>(); }
    // Empty without MassStorageMode.
    const xml::Vector_t<DataType_t>& DataTypes() const;
    const xml::Vector_t<UpdateFile_t>& UpdateFiles() const;

    std::wstring mPath;
    mutable Capabilities_t mCapabilities;
};

extern template class OrveltDeviceFile_t<MSTOR1::Schema_t>;
extern template class OrveltDeviceFile_t<MSTOR2::Schema_t>;
} // namespace detail
} // namespace odx
