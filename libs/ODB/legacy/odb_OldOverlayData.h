#pragma once
// The overlay record ('O') of documents of data versions 1.26 to 1.43: the overlay that groups
// old ground overlays, a KML overlay or, with JNX metadata, a JNX overlay. Read only; the
// importer converts it at once (KmlOverlayData_t or JnxOverlayData_t).
//
// Stream form: box (with altitudes), folder text, the optional JNX metadata, flags (u32), a
// flag byte, the optional creation time, then a u32 count and the ground overlay keys.
//
// JNX metadata: three texts (the second the provider name), a u16, a box with altitudes, from
// 1.27 a fourth text, a u32 count of provider layers and the layers, a u32 count of further
// entries. The layout of those entries is unknown, so a non-zero count fails the stream: the
// reader could not find the fields behind them.

#include "DOC/doc_Input.h"
#include "GEO/geo_Box.h"
#include "GLO/glo_Optional.h"
#include "GLO/glo_Time.h"
#include "ODB/core/odb_Name.h"
#include "ODB/legacy/odb_OldGroundOverlay.h"
#include "ODB/overlays/odb_JnxOverlayData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace odb
{
// The first data version whose JNX metadata holds a fourth text.
inline constexpr std::uint16_t gcOldFourthTextDataVersion = 127;

// The key of an old overlay: a record name.
class OldOverlayDataId_t
{
public:
    OldOverlayDataId_t() = default;
    explicit OldOverlayDataId_t(const Name_t& name) : mName(name) {}

    const Name_t& GetName() const { return mName; }

    // Assigned only when the stream has not failed.
    void Read(doc::Input_t& in) { mName.Read(in); }

private:
    Name_t mName;
};

class OldOverlayData_t
{
public:
    struct JnxMetadata_t
    {
        std::wstring text1;
        // The provider name.
        std::wstring text2;
        std::wstring text3;
        std::uint16_t number = 0;
        geo::BoxWithAlt_t box;
        std::wstring text4;
        // A later layer with the same number replaces the earlier one.
        JnxOverlayData_t::ProviderLayers_t layers;

        // The fields in order, unchecked between them.
        void Read(doc::Input_t& in);
    };

    // Below data version 1.26, and on a failed stream, nothing is read and the record stays.
    void Read(doc::Input_t& in);

    geo::BoxWithAlt_t boundingBox;
    std::wstring folder;
    glo::Optional_t<JnxMetadata_t> jnxMetadata;
    std::uint32_t flags = 0;
    bool extraFlag = false;
    glo::Optional_t<glo::Time_t> creationTime;
    std::vector<OldGroundOverlayId_t> groundOverlayIds;
};
} // namespace odb
