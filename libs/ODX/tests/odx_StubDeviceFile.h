#pragma once
// A device description reader whose answers a test sets: locations and search patterns per
// data type and file type, transfer identifiers per data type and direction. Every other
// question has an empty answer; the document and the two extensions halt the program.

#include "GLO/glo_Assert.h"
#include "ODX/odx_OrveltDeviceFileIntf.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace odx::test
{
class StubDeviceFile_t : public OrveltDeviceFileIntf_t
{
public:
    using Key_t = std::tuple<std::wstring, std::wstring, XferDirection_t>;

    // Answers of the locations form (a "*" in an entry stands for the default base name) and
    // of the search-pattern form.
    std::map<Key_t, std::vector<std::wstring>> locations;
    std::map<Key_t, std::vector<std::wstring>> patterns;
    std::map<std::pair<std::wstring, XferDirection_t>, std::vector<std::wstring>> identifiers;
    Capabilities_t capabilities;

    const Capabilities_t& Capabilities(const KnownIdentifiers_t&) const override
    {
        return capabilities;
    }
    std::uint16_t CurrentVersion(const std::wstring&) const override { return 0; }
    glo::Optional_t<std::wstring> DisplayName() const override { return {}; }
    void Rename(const std::wstring&) override {}
    std::wstring LocationForUpdate(const std::wstring&, const std::wstring&,
                                   const std::wstring&) const override
    {
        return {};
    }
    std::vector<std::wstring> AllFilesForIdentifier(const std::wstring&,
                                                    const std::wstring&) const override
    {
        return {};
    }
    std::vector<std::wstring> LocationForXfer(const std::wstring& dataType,
                                              const std::wstring& identifier, const std::wstring&,
                                              const std::wstring& defaultBaseName,
                                              XferDirection_t direction) const override
    {
        std::vector<std::wstring> answer = Find(locations, {dataType, identifier, direction});
        for (std::wstring& location : answer)
            if (const auto star = location.find(L'*'); star != std::wstring::npos)
                location.replace(star, 1, defaultBaseName);
        return answer;
    }
    std::vector<std::wstring> LocationForXfer(const std::wstring& dataType,
                                              const std::wstring& identifier, const std::wstring&,
                                              XferDirection_t direction) const override
    {
        return Find(patterns, {dataType, identifier, direction});
    }
    std::vector<std::wstring> LocationForXfer(const std::wstring& dataType,
                                              const std::vector<std::wstring>& identifiers,
                                              const std::wstring& defaultFolder,
                                              const std::wstring& defaultBaseName,
                                              XferDirection_t direction) const override
    {
        for (const std::wstring& identifier : identifiers)
            if (auto answer = LocationForXfer(dataType, identifier, defaultFolder, defaultBaseName,
                                              direction);
                !answer.empty())
                return answer;
        return {};
    }
    glo::Optional_t<std::wstring> ExternalLocationForXfer(const std::wstring&,
                                                          const glo::Optional_t<std::wstring>&,
                                                          XferDirection_t) const override
    {
        return {};
    }
    std::set<std::wstring> AllLocationsForReceiving() const override { return {}; }
    glo::Optional_t<std::wstring> PartNumberForLocation(const std::wstring&,
                                                        const std::wstring&) const override
    {
        return {};
    }
    glo::Optional_t<std::wstring> LocationForPartNumber(const std::wstring&) const override
    {
        return {};
    }
    std::wstring ModelDescription() const override { return {}; }
    std::uint16_t ModelVersion() const override { return 0; }
    std::wstring PartNumber() const override { return {}; }
    ioa::ProductInventory_t ProductInventory() const override { return {}; }
    std::uint32_t UnitId() const override { return 0; }
    std::vector<std::wstring> XferIdentifiers(const std::wstring& dataType,
                                              XferDirection_t direction) const override
    {
        const auto found = identifiers.find({dataType, direction});
        return found == identifiers.end() ? std::vector<std::wstring>() : found->second;
    }
    const xml::Document_t& XmlDeviceDocument() const override
    {
        throw glo::Assert_t(__FILE__, __LINE__);
    }
    glo::Optional_t<std::wstring> PathForUpdateFilename(const std::wstring&) const override
    {
        return {};
    }
    glo::Optional_t<std::wstring> PartNumberForUpdateFilename(const std::wstring&) const override
    {
        return {};
    }
    glo::Optional_t<std::wstring> PathForDataType(const std::wstring&,
                                                  const std::wstring&) const override
    {
        return {};
    }
    std::vector<std::wstring> UpdateFilePartNumbers() const override { return {}; }
    bool SupportsFileFormat(const std::wstring& dataType, XferDirection_t direction,
                            const std::wstring& identifier) const override
    {
        const std::vector<std::wstring> offered = XferIdentifiers(dataType, direction);
        return std::find(offered.begin(), offered.end(), identifier) != offered.end();
    }
    glo::Optional_t<mstorcm1::CustomMapsExtension_t> CustomMapsExtension() const override
    {
        throw glo::Assert_t(__FILE__, __LINE__);
    }
    glo::Optional_t<mstordx2::DeviceExtension_t> DeviceExtension() const override
    {
        throw glo::Assert_t(__FILE__, __LINE__);
    }

private:
    static std::vector<std::wstring> Find(const std::map<Key_t, std::vector<std::wstring>>& table,
                                          const Key_t& key)
    {
        const auto found = table.find(key);
        return found == table.end() ? std::vector<std::wstring>() : found->second;
    }
};
} // namespace odx::test
