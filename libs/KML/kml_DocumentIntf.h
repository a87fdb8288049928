#pragma once
// The ground overlays of one KML document, as read from a file or to be written to one.

#include "XML/xml_Vector.h"

#include "ODB/database/odb_Observer.h"
#include "ODB/overlays/odb_KmlGroundOverlay.h"
#include "ODB/overlays/odb_OverlayIds.h"

#include <iosfwd>
#include <set>
#include <string>
#include <vector>

namespace kml22
{
class GroundOverlayType;
} // namespace kml22

namespace kml
{
class DocumentIntf_t
{
public:
    virtual ~DocumentIntf_t() = default;

    // True when the document holds no ground overlay.
    virtual bool Empty() const = 0;
    virtual const std::wstring& Name() const = 0;
    // Writes the document as KML 2.2; an empty document writes nothing.
    virtual void Write(std::ostream& stream) = 0;
    // Replaces the ground overlays by the records, in key order; image paths below the
    // base folder become relative hrefs.
    virtual void GetKmlGroundOverlay(const std::wstring& baseFolder,
                                     const odb::GroundOverlayMap_t& records) = 0;
    // Appends one record per usable ground overlay and adds the icon images found on disk
    // beside the KML file to the local images.
    virtual void BuildKmlGroundOverlay(std::vector<odb::KmlGroundOverlay_t>& records,
                                       std::set<std::wstring>& localImages,
                                       const std::wstring& kmlPath,
                                       const std::wstring& downloadFolder) const = 0;
    virtual xml::Vector_t<kml22::GroundOverlayType> GroundOverlays() const = 0;
    virtual const std::vector<std::wstring>& Warnings() const = 0;
    virtual void AddWarnings(const std::vector<std::wstring>& warnings) = 0;
    virtual void AddWarning(const std::wstring& warning) = 0;
};
} // namespace kml
