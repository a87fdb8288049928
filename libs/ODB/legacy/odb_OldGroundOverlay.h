#pragma once
// The ground overlay record ('G') of documents of data versions 1.26 to 1.43: one image placed
// on the map, either a KML ground overlay or, with tile metadata, a JNX tile. Read only; the
// importer converts it at once (KmlGroundOverlay_t or JnxTile_t).
//
// Stream form: file path, image path, the optional KML fields (name, visibility, open,
// address, phone number, snippet, description, look-at, style URL, colour, draw order, icon,
// altitude, altitude mode, lat/lon box as five optional doubles), the optional tile metadata,
// download state (int32), relative and downloadable flags, image width and height (float),
// file size (8 bytes), tile box and clip box (boxes with altitudes). Texts are UTF-8.

#include "DOC/doc_Input.h"
#include "GEO/geo_Box.h"
#include "GLO/glo_Optional.h"
#include "ODB/overlays/odb_DegreesBox.h"
#include "ODB/overlays/odb_KmlGroundOverlay.h"

#include <cstdint>
#include <string>

namespace odb
{
// First data version whose 'G' and 'O' records have a body.
inline constexpr std::uint16_t gcOldOverlayDataVersion = 126;

// The key of an old ground overlay: one text.
class OldGroundOverlayId_t
{
public:
    OldGroundOverlayId_t() = default;
    explicit OldGroundOverlayId_t(const std::wstring& text) : mText(text) {}

    const std::wstring& Text() const { return mText; }
    // The text with every character above 127 as '?'.
    std::string Ascii() const;

    // Assigned only when the stream has not failed.
    void Read(doc::Input_t& in);

private:
    std::wstring mText;
};

class OldGroundOverlay_t
{
public:
    struct JnxTileMetadata_t
    {
        double levelScale = 0;
        std::uint32_t levelNumber = 0;
        std::uint16_t width = 0;
        std::uint16_t height = 0;
        std::wstring text;
        geo::BoxWithAlt_t box;

        // The fields in order, unchecked between them.
        void Read(doc::Input_t& in);
    };

    // Below data version 1.26, and on a failed stream, nothing is read and the record stays.
    // A lat/lon box that the current record cannot hold (latitude beyond 90 degrees, an edge
    // that is not finite) fails the stream.
    void Read(doc::Input_t& in);

    std::wstring filePath;
    std::wstring imagePath;
    glo::Optional_t<std::wstring> name;
    bool visibility = true;
    glo::Optional_t<bool> open;
    glo::Optional_t<std::wstring> address;
    glo::Optional_t<std::wstring> phoneNumber;
    glo::Optional_t<std::wstring> snippet;
    glo::Optional_t<std::wstring> description;
    glo::Optional_t<KmlGroundOverlay_t::LookAtType_t> lookAt;
    glo::Optional_t<std::wstring> styleUrl;
    glo::Optional_t<std::uint32_t> color;
    glo::Optional_t<std::int32_t> drawOrder;
    glo::Optional_t<KmlGroundOverlay_t::Icon_t> icon;
    glo::Optional_t<double> altitude;
    glo::Optional_t<KmlGroundOverlay_t::AltitudeMode_t> altitudeMode;
    glo::Optional_t<DegreesBox_t> latLonBox;
    glo::Optional_t<JnxTileMetadata_t> jnxTileMetadata;
    std::int32_t downloadState = 0;
    bool imagePathRelative = false;
    bool downloadable = false;
    float imageWidth = 0;
    float imageHeight = 0;
    std::uint64_t imageFileSize = 0;
    geo::BoxWithAlt_t tileBox;
    geo::BoxWithAlt_t clipBox;
};
} // namespace odb
