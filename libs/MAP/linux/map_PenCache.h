#pragma once
// The line pens of one map view: a pen per built-in pen type, made on first request from the
// day pen table and kept; the 21 zoomed types get their width times a zoom multiplier that
// follows the view's resolution; pens a caller made for the selected product's custom line
// types, forgotten at every product change. The cache takes no lock: its view serialises
// lookups and listener calls.
//
// A scale change that changes the multiplier deletes the cached zoomed pens: a reference
// that find gave for one of them dangles from then on, so a view finds its pens again at
// every drawing.

#include "MAP/map_Scale.h"

#include "GDI/gdi_PenBrush.h"
#include "GLO/glo_AutoPtr.h"
#include "GLO/glo_NonCopyable.h"
#include "TDB/tdb_ProductSelection.h"

#include <cstdint>
#include <map>

namespace map
{
class PenCache_t : public tdb::ProductSelectionListener_t,
                   public ScaleListener_t,
                   private glo::NonCopyable_t
{
public:
    // The built-in pen types, 0 to 102.
    enum PenType_t : std::int32_t
    {
    };

    // A custom line type of the selected product, its subtype and two flags that choose among
    // the pens of one type as the caller defines; ordered field by field.
    struct CustomPen_t
    {
        CustomPen_t(unsigned short typeCode, unsigned char subtype, bool first, bool second)
            : typeCode(typeCode), subtype(subtype), first(first), second(second)
        {
        }
        bool operator<(const CustomPen_t& other) const;

        std::uint16_t typeCode;
        std::uint8_t subtype;
        bool first;
        bool second;
    };

    using CustomCache_t = std::map<CustomPen_t, glo::AutoPtr<gdi::CoreGraphicsPen_t>>;

    // Both must outlive the cache, which listens to both until it goes. forceNearScale: the
    // near-scale flag is always set.
    PenCache_t(const tdb::ProductSelection_t& selection, const Scale_t& scale, bool forceNearScale);
    ~PenCache_t() override;

    // The pen of a built-in type. A type without a pen halts. A zoomed pen's reference is
    // valid until the next scale change of the multiplier; the others' until the standard
    // cache is cleared or RemovePen.
    const gdi::CoreGraphicsPen_t& find(const PenType_t& type) const;
    // The entry of the key, or custom_end(); valid until the next product change.
    CustomCache_t::const_iterator find(const CustomPen_t& key) const;
    CustomCache_t::const_iterator custom_end() const;
    // Takes the pen (the pointer is left empty) and stores it under the key; a key already
    // there keeps its pen and the one handed in is deleted. An empty pointer halts.
    CustomCache_t::const_iterator insert(const CustomPen_t& key,
                                         glo::AutoPtr<gdi::CoreGraphicsPen_t>& pen);
    void ClearCustomCache();
    void ClearStandardCache();
    // Deletes the type's cached pen, if there is one.
    void RemovePen(const PenType_t& type);

    // The multiplier of the zoomed widths at the last resolution read: 1 / (ln s / ln 826)^2,
    // held to 0.25 to 3.
    float ZoomMultiplier() const { return mZoomMultiplier; }
    // Finer than 20000 semicircles per pixel at the last resolution read, or forced.
    bool NearScale() const { return mNearScale; }

    // Forgets the custom pens.
    void ProductUpdate() override;
    void ScreenSizeChanged() override;
    // Reads the resolution again; when the multiplier changes, the zoomed pens are deleted.
    void ScaleUpdated() override;

private:
    void ReadScale(double semicirclesPerPixel);

    const tdb::ProductSelection_t& mSelection;
    const Scale_t& mScale;
    mutable std::map<PenType_t, glo::AutoPtr<gdi::CoreGraphicsPen_t>> mStandard;
    CustomCache_t mCustom;
    float mZoomMultiplier = 1.0f;
    bool mNearScale = false;
    bool mForceNearScale;
};

// Builds the day pen table and the zoomed pen list if they are not built yet.
void InitializePenTables();
} // namespace map
