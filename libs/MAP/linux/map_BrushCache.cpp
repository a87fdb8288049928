/*
 * Gives a map view its fill brushes in two stages: one process-wide table of descriptions says how
 * each built-in type is made, and every cache turns a description into a brush of its own at the
 * first lookup. Custom brushes don't come from that table; a caller that finds no entry for its
 * key hands a brush over with insert. Product changes drop the custom brushes, while scale changes
 * only move the pattern origin. Lookups of built-in types write to the map although they are
 * const, so they need the same serialising as the other calls.
 */
#include "MAP/linux/map_BrushCache.h"

#include "MAP/map_Color.h"

#include "GDI/gdi_ImageResource.h"
#include "GLO/glo_Assert.h"
#include "WIN/win_ResourceId.h"

#include <cmath>
#include <limits>
#include <memory>

namespace map
{
namespace
{
// One row of the day brush table: a solid colour, or a texture resource when named.
struct BrushRow_t
{
    std::int32_t type;
    // Either the colour or the texture is set; the table builder tests the texture first and reads
    // the colour only when that is null.
    const gdi::Color_t* color;
    const wchar_t* texture;
};

constexpr BrushRow_t SolidBrush(std::int32_t type, const gdi::Color_t& color)
{
    // Keeps the colour's address, not a copy, so the argument must outlive the rows.
    return BrushRow_t{type, &color, nullptr};
}

constexpr BrushRow_t TextureBrush(std::int32_t type, const wchar_t* name)
{
    return BrushRow_t{type, nullptr, name};
}

// The type is the key, not the position: 65 is followed by 67, so from there on index and type
// differ by one. If a type were repeated, the first row would win.
const BrushRow_t gcBrushRows[] = {
    SolidBrush(0, gcTransparent),
    SolidBrush(1, gcWhite),
    TextureBrush(2, L"Textures/MAP_Texture_Flat"),
    TextureBrush(3, L"Textures/MAP_Texture_Tundra"),
    TextureBrush(4, L"Textures/MAP_Texture_Woods"),
    TextureBrush(5, L"Textures/MAP_Texture_Wetland"),
    SolidBrush(6, gcVeryLightGray),
    SolidBrush(7, gcLightGreen),
    SolidBrush(8, gcDarkGreen),
    TextureBrush(9, L"Textures/MAP_Texture_Glacier"),
    TextureBrush(10, L"Textures/MAP_Texture_Scrub"),
    TextureBrush(11, L"Textures/MAP_Texture_Orchard"),
    TextureBrush(12, L"Textures/MAP_Texture_Water"),
    SolidBrush(13, gcWhite),
    TextureBrush(14, L"Textures/MAP_Texture_Fishing"),
    TextureBrush(15, L"Textures/MAP_Texture_Restricted"),
    TextureBrush(16, L"Textures/MAP_Texture_FHSRestricted"),
    TextureBrush(17, L"Textures/MAP_Texture_Anchorage"),
    SolidBrush(18, gcMediumGray),
    SolidBrush(19, gcMarineMapRed),
    TextureBrush(20, L"Textures/MAP_Texture_IntWater"),
    SolidBrush(21, gcPeach),
    SolidBrush(22, gcMarineMapLightGreen),
    SolidBrush(23, gcBlueDepth1),
    SolidBrush(24, gcBlueDepth2),
    SolidBrush(25, gcBlueDepth3),
    SolidBrush(26, gcBlueDepth4),
    SolidBrush(27, gcBlueDepth5),
    SolidBrush(28, gcG2Intertidal),
    SolidBrush(29, gcG2IsoDepth1),
    SolidBrush(30, gcG2IsoDepth2),
    SolidBrush(31, gcG2IsoDepth3),
    SolidBrush(32, gcG2IsoDepth4),
    SolidBrush(33, gcG2IsoDepth5),
    SolidBrush(34, gcG2StillWater),
    SolidBrush(35, gcMarineLand),
    SolidBrush(36, gcMarineLandUrban),
    SolidBrush(37, gcMarineMapLightBrown),
    SolidBrush(38, gcMarineMapYellow),
    SolidBrush(39, gcWhite),
    SolidBrush(40, gcMarineMapDarkBrown),
    TextureBrush(41, L"Textures/MAP_Texture_GrayHatch"),
    TextureBrush(42, L"Textures/MAP_Texture_TightDot"),
    TextureBrush(43, L"Textures/MAP_Texture_TrafficLane"),
    SolidBrush(44, gcMarineMapMagenta),
    SolidBrush(45, gcMarineMapLightBrown),
    TextureBrush(46, L"Textures/MAP_Texture_Land"),
    SolidBrush(47, gcVeryLightGray),
    SolidBrush(48, gcWhite),
    SolidBrush(49, gcMiscAreaColor),
    SolidBrush(50, gcMarineBridge),
    TextureBrush(51, L"Textures/MAP_Texture_Grassland"),
    TextureBrush(52, L"Textures/MAP_Texture_Evergreen"),
    TextureBrush(53, L"Textures/MAP_Texture_Palm"),
    TextureBrush(54, L"Textures/MAP_Texture_Nipatrees"),
    TextureBrush(55, L"Textures/MAP_Texture_Casuarina"),
    TextureBrush(56, L"Textures/MAP_Texture_Eucalyptus"),
    TextureBrush(57, L"Textures/MAP_Texture_Mangrove"),
    TextureBrush(58, L"Textures/MAP_Texture_Filao"),
    TextureBrush(59, L"Textures/MAP_Texture_Bushes"),
    TextureBrush(60, L"Textures/MAP_Texture_Deciduous"),
    TextureBrush(61, L"Textures/MAP_Texture_Conifer"),
    TextureBrush(62, L"Textures/MAP_Texture_Wooded"),
    TextureBrush(63, L"Textures/MAP_Texture_Lavaflow"),
    TextureBrush(64, L"Textures/MAP_Texture_Paddy"),
    TextureBrush(65, L"Textures/MAP_Texture_Coralreef"),
    TextureBrush(67, L"Textures/MAP_Texture_MarineGlacier"),
    TextureBrush(68, L"Textures/MAP_Texture_MarineWetland"),
    SolidBrush(69, gcRed),
    SolidBrush(70, gcMarineMapGreen),
    SolidBrush(71, gcMarineMapGreen),
    SolidBrush(72, gcWhite),
    TextureBrush(73, L"Textures/MAP_Texture_Airport_Hotspot"),
    SolidBrush(74, gcDarkGray),
    SolidBrush(75, gcBlack),
    SolidBrush(76, gcLightGray),
    SolidBrush(77, gcLightGray),
    SolidBrush(78, gcLightGray),
    SolidBrush(79, gcMarineMapGreen),
    SolidBrush(80, gcDarkGray),
    SolidBrush(81, gcRed),
    SolidBrush(82, gcLightGray),
    SolidBrush(83, gcLightGray),
    SolidBrush(84, gcBlue),
};

// Defers the making of a brush: each cache that needs a type calls CreateBrush on the shared
// description and owns the result.
class BrushDescriptionIntf_t
{
public:
    virtual ~BrushDescriptionIntf_t() = default;
    // A new brush, owned by the caller.
    virtual glo::AutoPtr<gdi::CoreGraphicsBrush_t> CreateBrush() const = 0;
};

class SolidBrushDescription_t : public BrushDescriptionIntf_t
{
public:
    explicit SolidBrushDescription_t(const gdi::Color_t& color) : mColor(color) {}
    glo::AutoPtr<gdi::CoreGraphicsBrush_t> CreateBrush() const override
    {
        return glo::AutoPtr<gdi::CoreGraphicsBrush_t>(new gdi::CoreGraphicsBrush_t(mColor, true));
    }

private:
    gdi::Color_t mColor;
};

class TextureBrushDescription_t : public BrushDescriptionIntf_t
{
public:
    explicit TextureBrushDescription_t(const wchar_t* name) : mId(name) {}
    // A missing or unreadable texture gives the blank 16 × 16 pattern.
    glo::AutoPtr<gdi::CoreGraphicsBrush_t> CreateBrush() const override
    {
        // The texture is read here, at each CreateBrush call, and not when the table is built.
        glo::AutoPtr<gdi::CoreGraphicsImage_t> image =
            gdi::ImageFromResource(mId, gdi::gcPngResourceType);
        return glo::AutoPtr<gdi::CoreGraphicsBrush_t>(new gdi::CoreGraphicsBrush_t(image));
    }

private:
    win::ResourceId_t mId;
};

using BrushTable_t = std::map<std::int32_t, std::unique_ptr<const BrushDescriptionIntf_t>>;

// Built by the first caller; the language makes concurrent first calls wait until the table is
// complete. Afterwards it is only read, so caches of different views can share it without a lock.
const BrushTable_t& DayBrushTable()
{
    static const BrushTable_t table = []
    {
        BrushTable_t rows;
        for (const BrushRow_t& row : gcBrushRows)
        {
            std::unique_ptr<const BrushDescriptionIntf_t> description;
            if (row.texture != nullptr)
                description = std::make_unique<TextureBrushDescription_t>(row.texture);
            else
                description = std::make_unique<SolidBrushDescription_t>(*row.color);
            rows.emplace(row.type, std::move(description));
        }
        return rows;
    }();
    return table;
}

// A pixel offset of any double: beyond the 32-bit range it is held at the range's end, NaN
// gives 0.
std::int32_t TruncatedPixels(double value)
{
    // Tested first because both range comparisons are false for NaN, which would otherwise reach
    // the cast.
    if (std::isnan(value))
        return 0;
    constexpr double gcMaximum = std::numeric_limits<std::int32_t>::max();
    constexpr double gcMinimum = std::numeric_limits<std::int32_t>::min();
    if (value >= gcMaximum)
        return std::numeric_limits<std::int32_t>::max();
    if (value <= gcMinimum)
        return std::numeric_limits<std::int32_t>::min();
    // In range by now, so the cast is defined; it cuts towards zero, 3.9 to 3 and -3.9 to -3.
    return static_cast<std::int32_t>(value);
}
} // namespace

// Type code decides and subtype breaks ties, so (3, 9) sorts before (4, 0). Both must take part:
// keys that compare equal here share one map entry, and thus one brush.
bool BrushCache_t::CustomBrush_t::operator<(const CustomBrush_t& other) const
{
    if (typeCode != other.typeCode)
        return typeCode < other.typeCode;
    return subtype < other.subtype;
}

BrushCache_t::BrushCache_t(const tdb::ProductSelection_t& selection, const Scale_t& scale)
    : mSelection(selection), mScale(scale)
{
    mSelection.AddListener(this);
    mScale.AddListener(this);
}

BrushCache_t::~BrushCache_t()
{
    // A destructor is noexcept by default, so an exception leaving it would end the process.
    // Unregistering comes first so that no notification meets a cache being emptied.
    try
    {
        mSelection.RemoveListener(this);
        mScale.RemoveListener(this);
        ClearCustomCache();
        ClearStandardCache();
    }
    catch (...)
    {
        // A view going away has nobody to tell; the maps go with the cache.
    }
}

// Answers from the cache when it can, else makes the brush and keeps it. Additions don't move map
// entries, so a returned reference survives lookups of other types.
const gdi::CoreGraphicsBrush_t& BrushCache_t::find(const BrushType_t& type) const
{
    if (const auto held = mStandard.find(type); held != mStandard.end())
        return *held->second;
    const BrushTable_t& table = DayBrushTable();
    const auto row = table.find(type);
    glo::Assert(row != table.end(), __FILE__, __LINE__);
    // CreateBrush runs before the entry is added, so an exception there leaves the map as it was
    // and the next lookup tries again.
    const auto stored = mStandard.emplace(type, row->second->CreateBrush()).first;
    return *stored->second;
}

BrushCache_t::CustomCache_t::const_iterator BrushCache_t::find(const CustomBrush_t& key) const
{
    return mCustom.find(key);
}

BrushCache_t::CustomCache_t::const_iterator BrushCache_t::custom_end() const
{
    return mCustom.end();
}

BrushCache_t::CustomCache_t::const_iterator
BrushCache_t::insert(const CustomBrush_t& key, glo::AutoPtr<gdi::CoreGraphicsBrush_t>& brush)
{
    glo::Assert(brush.get() != nullptr, __FILE__, __LINE__);
    // Ownership is taken only once the key is known to be new. With key (5, 1) inserted twice, the
    // second call deletes its own brush and returns the first one's entry; either way the caller's
    // pointer ends empty.
    const auto [entry, added] = mCustom.try_emplace(key);
    if (added)
        entry->second.reset(brush.Take());
    else
        brush.reset();
    return entry;
}

void BrushCache_t::ClearCustomCache()
{
    mCustom.clear();
}

void BrushCache_t::ClearStandardCache()
{
    mStandard.clear();
}

void BrushCache_t::ProductUpdate()
{
    ClearCustomCache();
}

void BrushCache_t::ScreenSizeChanged() {}

void BrushCache_t::ScaleUpdated()
{
    // One State call supplies both position and scale, so the two belong together. A longitude
    // value of 1000000 at 400 semicircles per pixel gives an X origin of 2500.
    const ScaleState_t state = mScale.State();
    const geo::Position_t position(state.position.Cartesian());
    mPatternOriginX = TruncatedPixels(position.Lon().Value() / state.semicirclesPerPixel);
    mPatternOriginY = TruncatedPixels(position.Lat().Value() / state.semicirclesPerPixel);
}

void InitializeBrushTables()
{
    DayBrushTable();
}
} // namespace map
