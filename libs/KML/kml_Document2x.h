#pragma once
// A KML document's ground overlays held as KML 2.2 binding objects, with the conversions to
// and from the ground-overlay records of the geographic database.
//
// Reading (BuildKmlGroundOverlay): an icon href is first looked for as a file inside the
// KML file's folder; otherwise it must be an http or https URL whose last path component
// names the image to download. A ground overlay whose icon is neither, or has no href, is
// left out without a message. The refresh interval is read from refreshInterval, else from
// viewRefreshTime.

#include "KML/kml_DocumentIntf.h"
#include "KML/kml_ogckml22.h"
#include "XML/xml_Lib.h"

#include <string>
#include <vector>

namespace kml
{
class Document2x_t : public DocumentIntf_t
{
public:
    // Empty, for writing.
    Document2x_t() = default;
    // The name is the first document name, else the file's base name, else "Untitled",
    // without the characters file names may not hold.
    Document2x_t(const std::wstring& filePath, const xml::Vector_t<kml22::DocumentType>& documents,
                 const xml::Vector_t<kml22::GroundOverlayType>& groundOverlays);

    bool Empty() const override { return mGroundOverlays.empty(); }
    const std::wstring& Name() const override { return mName; }
    void FilePath(const std::wstring& path) { mFilePath = path; }
    // The whole document is made and checked against the schemas before the first byte
    // reaches the stream. Throws the binding's exceptions and xml::ParseException_t.
    void Write(std::ostream& stream) override;
    // Throws odb::InvalidOverlay_t for a record whose image path cannot be formed; the
    // document then keeps its ground overlays.
    void GetKmlGroundOverlay(const std::wstring& baseFolder,
                             const odb::GroundOverlayMap_t& records) override;
    // The id is not used.
    void KmlGroundOverlay(const std::wstring& baseFolder, const odb::KmlGroundOverlayId_t& id,
                          const odb::KmlGroundOverlay_t& record,
                          kml22::GroundOverlayType& element) const;
    void BuildKmlGroundOverlay(std::vector<odb::KmlGroundOverlay_t>& records,
                               std::set<std::wstring>& localImages, const std::wstring& kmlPath,
                               const std::wstring& downloadFolder) const override;
    xml::Vector_t<kml22::GroundOverlayType> GroundOverlays() const override
    {
        return mGroundOverlays;
    }
    const std::vector<std::wstring>& Warnings() const override { return mWarnings; }
    void AddWarnings(const std::vector<std::wstring>& warnings) override;
    void AddWarning(const std::wstring& warning) override { mWarnings.push_back(warning); }

private:
    // The parser library stays up while the binding objects live.
    xml::Lib_t mLib;
    xml::Vector_t<kml22::GroundOverlayType> mGroundOverlays;
    std::wstring mFilePath;
    std::wstring mName;
    std::vector<std::wstring> mWarnings;
};
} // namespace kml
