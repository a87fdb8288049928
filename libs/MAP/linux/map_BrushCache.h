#pragma once
// The fill brushes of one map view: a brush per built-in brush type, made on first request
// from the day brush table (a colour or a texture resource "Textures/MAP_Texture_...") and
// kept; brushes a caller made for the selected product's custom area types, forgotten at
// every product change; and the origin that texture patterns repeat from, which follows the
// view's scale. The cache takes no lock: its view serialises lookups and listener calls.

#include "MAP/map_Scale.h"

#include "GDI/gdi_PenBrush.h"
#include "GLO/glo_AutoPtr.h"
#include "GLO/glo_NonCopyable.h"
#include "TDB/tdb_ProductSelection.h"

#include <cstdint>
#include <map>

namespace map
{
class BrushCache_t : public tdb::ProductSelectionListener_t,
                     public ScaleListener_t,
                     private glo::NonCopyable_t
{
public:
    // The built-in brush types, 0 to 84; 66 has no brush.
    enum BrushType_t : std::int32_t
    {
    };

    // A custom area type of the selected product and its subtype; ordered by type code, then
    // subtype.
    struct CustomBrush_t
    {
        CustomBrush_t(unsigned short typeCode, unsigned char subtype)
            : typeCode(typeCode), subtype(subtype)
        {
        }
        bool operator<(const CustomBrush_t& other) const;

        std::uint16_t typeCode;
        std::uint8_t subtype;
    };

    using CustomCache_t = std::map<CustomBrush_t, glo::AutoPtr<gdi::CoreGraphicsBrush_t>>;

    // Both must outlive the cache, which listens to both until it goes.
    BrushCache_t(const tdb::ProductSelection_t& selection, const Scale_t& scale);
    ~BrushCache_t() override;

    // The brush of a built-in type, valid until the standard cache is cleared. A type without
    // a brush halts.
    const gdi::CoreGraphicsBrush_t& find(const BrushType_t& type) const;
    // The entry of the key, or custom_end(); valid until the next product change.
    CustomCache_t::const_iterator find(const CustomBrush_t& key) const;
    CustomCache_t::const_iterator custom_end() const;
    // Takes the brush (the pointer is left empty) and stores it under the key; a key already
    // there keeps its brush and the one handed in is deleted. An empty pointer halts.
    CustomCache_t::const_iterator insert(const CustomBrush_t& key,
                                         glo::AutoPtr<gdi::CoreGraphicsBrush_t>& brush);
    void ClearCustomCache();
    void ClearStandardCache();

    // Where texture patterns repeat from, in pixels: the view's reference position over its
    // scale.
    std::int32_t PatternOriginX() const { return mPatternOriginX; }
    std::int32_t PatternOriginY() const { return mPatternOriginY; }

    // Forgets the custom brushes.
    void ProductUpdate() override;
    void ScreenSizeChanged() override;
    // Recomputes the pattern origin; no brush changes.
    void ScaleUpdated() override;

private:
    const tdb::ProductSelection_t& mSelection;
    const Scale_t& mScale;
    mutable std::map<BrushType_t, glo::AutoPtr<gdi::CoreGraphicsBrush_t>> mStandard;
    CustomCache_t mCustom;
    std::int32_t mPatternOriginX = 0;
    std::int32_t mPatternOriginY = 0;
};

// Builds the day brush table if it is not built yet.
void InitializeBrushTables();
} // namespace map
