/*
 * Supplies the line pens of a map view. A process-wide table holds one finished pen per built-in
 * type at its base width; a lookup copies that pen, scales the copy by the zoom multiplier if its
 * type is listed for it, and keeps it in the cache. The multiplier and the near-scale flag are
 * read at construction and at each scale update, and when the multiplier changes the listed pens
 * are dropped so that the next lookup remakes them. Custom pens come from callers through insert
 * and go at a product change.
 */
#include "MAP/linux/map_PenCache.h"

#include "MAP/map_Color.h"
#include "MAP/map_MapUtilities.h"

#include "GLO/glo_Assert.h"
#include "WIN/win_ResourceId.h"

#include <memory>
#include <set>

namespace map
{
namespace
{
enum class PenLine_t
{
    Solid,
    Dash,
    Dot,
    Image
};

// One row of the day pen table; image pens name their stroke image and are solid, 1 wide.
struct PenRow_t
{
    std::int32_t type;
    // Not read for image rows, nor is the width: the table builder passes only image and colour
    // for those.
    PenLine_t line;
    float width;
    const gdi::Color_t* color;
    const wchar_t* image;
};

PenRow_t Pen(std::int32_t type, PenLine_t line, float width, const gdi::Color_t& color)
{
    return PenRow_t{type, line, width, &color, nullptr};
}

PenRow_t ImagePen(std::int32_t type, const wchar_t* image, const gdi::Color_t& color)
{
    return PenRow_t{type, PenLine_t::Image, 1.0f, &color, image};
}

// The few colours of the table that are not palette colours.
const gdi::Color_t gcPenSkyBlue(0, 136, 255);
const gdi::Color_t gcPenCharcoal(76, 76, 76);
const gdi::Color_t gcPenSteelBlue(40, 85, 175);
const gdi::Color_t gcPenMagenta(255, 0, 255);
const gdi::Color_t gcPenMaroon(128, 0, 0);

// Types run from 0 to 102 without a gap, and each is the key its pen is stored under. The rows
// hold addresses of colours, whose values are read when the table is built.
const PenRow_t gcPenRows[] = {
    Pen(0, PenLine_t::Solid, 0.0f, gcTransparent),
    Pen(1, PenLine_t::Solid, 1.0f, gcBlack),
    Pen(2, PenLine_t::Solid, 1.0f, gcPenSkyBlue),
    Pen(3, PenLine_t::Solid, 4.0f, gcWhite),
    Pen(4, PenLine_t::Solid, 5.0f, gcBlack),
    Pen(5, PenLine_t::Solid, 0.5f, gcLightBrown),
    Pen(6, PenLine_t::Solid, 1.0f, gcLightGray),
    Pen(7, PenLine_t::Solid, 2.0f, gcWhite),
    Pen(8, PenLine_t::Solid, 4.0f, gcMediumGray),
    Pen(9, PenLine_t::Solid, 2.0f, gcWhite),
    Pen(10, PenLine_t::Solid, 3.0f, gcLightGray),
    Pen(11, PenLine_t::Solid, 3.0f, gcWhite),
    Pen(12, PenLine_t::Solid, 4.0f, gcMediumGray),
    Pen(13, PenLine_t::Solid, 1.5f, gcWhite),
    Pen(14, PenLine_t::Dash, 3.0f, gcMediumGray),
    Pen(15, PenLine_t::Solid, 1.0f, gcMediumBlue),
    Pen(16, PenLine_t::Solid, 5.0f, gcWhite),
    Pen(17, PenLine_t::Solid, 7.0f, gcDarkGray),
    Pen(18, PenLine_t::Solid, 1.0f, gcLightBrown),
    Pen(19, PenLine_t::Solid, 5.0f, gcPastelYellow),
    Pen(20, PenLine_t::Solid, 7.0f, gcMediumGray),
    Pen(21, PenLine_t::Solid, 2.0f, gcMediumGray),
    Pen(22, PenLine_t::Solid, 1.5f, gcLightBrown),
    Pen(23, PenLine_t::Solid, 5.0f, gcGold),
    Pen(24, PenLine_t::Solid, 7.0f, gcMediumGray),
    Pen(25, PenLine_t::Solid, 5.0f, gcPastelRed),
    Pen(26, PenLine_t::Solid, 7.0f, gcMediumGray),
    Pen(27, PenLine_t::Solid, 3.0f, gcDarkGray),
    Pen(28, PenLine_t::Dash, 2.0f, gcBrown),
    Pen(29, PenLine_t::Solid, 3.0f, gcWhite),
    Pen(30, PenLine_t::Solid, 1.0f, gcMediumGray),
    Pen(31, PenLine_t::Solid, 3.0f, gcWhite),
    Pen(32, PenLine_t::Solid, 5.0f, gcBlack),
    Pen(33, PenLine_t::Dash, 1.0f, gcBlack),
    Pen(34, PenLine_t::Solid, 1.0f, gcPenCharcoal),
    Pen(35, PenLine_t::Dash, 1.0f, gcBlack),
    Pen(36, PenLine_t::Solid, 1.0f, gcMediumDarkBlue),
    Pen(37, PenLine_t::Solid, 1.0f, gcLightRed),
    Pen(38, PenLine_t::Solid, 1.0f, gcBrown),
    Pen(39, PenLine_t::Dash, 1.0f, gcMediumBlue),
    Pen(40, PenLine_t::Solid, 1.0f, gcBlack),
    Pen(41, PenLine_t::Solid, 1.0f, gcYellow),
    Pen(42, PenLine_t::Solid, 1.0f, gcRed),
    Pen(43, PenLine_t::Solid, 1.0f, gcBlack),
    Pen(44, PenLine_t::Dot, 1.0f, gcBlack),
    Pen(45, PenLine_t::Solid, 1.0f, gcMarineMapMagenta),
    Pen(46, PenLine_t::Solid, 2.0f, gcBlack),
    Pen(47, PenLine_t::Solid, 1.0f, gcMarineMapBlue),
    Pen(48, PenLine_t::Solid, 1.0f, gcMediumGray),
    Pen(49, PenLine_t::Solid, 1.0f, gcBlack),
    ImagePen(50, L"Brushes/generic_mrn_brdr_style", gcMarineMapPurple),
    Pen(51, PenLine_t::Solid, 1.0f, gcBlack),
    Pen(52, PenLine_t::Solid, 1.0f, gcMarineContour),
    Pen(53, PenLine_t::Solid, 1.0f, gcDarkBlue),
    Pen(54, PenLine_t::Solid, 1.0f, gcMarineGray),
    ImagePen(55, L"Brushes/lg_dot_style", gcMarineResidential),
    ImagePen(56, L"Brushes/ovrhd_cable_style", gcMarineLand),
    ImagePen(57, L"Brushes/ovrhd_cable_style", gcMarineGray),
    Pen(58, PenLine_t::Solid, 3.0f, gcMarineBridge),
    ImagePen(59, L"Brushes/generic_mrn_brdr_style", gcMarineMapPurple),
    Pen(60, PenLine_t::Solid, 1.0f, gcDarkBlue),
    Pen(61, PenLine_t::Solid, 1.0f, gcBlue),
    Pen(62, PenLine_t::Solid, 1.0f, gcLightBlue),
    Pen(63, PenLine_t::Solid, 1.0f, gcDarkGreen),
    Pen(64, PenLine_t::Solid, 1.0f, gcMarineFishingContour),
    ImagePen(65, L"Brushes/sub_cable_style", gcMarineMapPurple),
    ImagePen(66, L"Brushes/sub_pipeline_style", gcMarineMapPurple),
    ImagePen(67, L"Brushes/fish_stakes_style", gcBlack),
    ImagePen(68, L"Brushes/s_pipea_style", gcMarineMapPurple),
    ImagePen(69, L"Brushes/sub_cable_brdr_style", gcMarineMapPurple),
    ImagePen(70, L"Brushes/restrict_style", gcMarineMapPurple),
    ImagePen(71, L"Brushes/restrict_style", gcRed),
    Pen(72, PenLine_t::Solid, 1.0f, gcBlack),
    ImagePen(73, L"Brushes/intl_bndry_land_style", gcMarineMapPurple),
    ImagePen(74, L"Brushes/sea_baseline_style", gcMarineMapPurple),
    ImagePen(75, L"Brushes/seaward_limit_terr_style", gcMarineMapPurple),
    Pen(76, PenLine_t::Solid, 1.0f, gcMarineMapPurple),
    Pen(77, PenLine_t::Solid, 1.0f, gcMarineMapPurple),
    Pen(78, PenLine_t::Solid, 1.0f, gcMarineMapPurple),
    Pen(79, PenLine_t::Solid, 1.0f, gcMarineMapPurple),
    Pen(80, PenLine_t::Solid, 1.0f, gcMarineMapPurple),
    Pen(81, PenLine_t::Solid, 1.0f, gcBlack),
    Pen(82, PenLine_t::Solid, 1.0f, gcMarineMapPurple),
    Pen(83, PenLine_t::Dot, 1.0f, gcRed),
    Pen(84, PenLine_t::Solid, 1.0f, gcRed),
    ImagePen(85, L"Brushes/sm_dot_style", gcDarkGreen),
    Pen(86, PenLine_t::Solid, 1.0f, gcRed),
    Pen(87, PenLine_t::Solid, 1.0f, gcMarineMapPurple),
    Pen(88, PenLine_t::Solid, 1.0f, gcDarkBlue),
    Pen(89, PenLine_t::Solid, 1.0f, gcBlue),
    Pen(90, PenLine_t::Solid, 1.0f, gcPenSteelBlue),
    Pen(91, PenLine_t::Dot, 1.0f, gcMediumGray),
    Pen(92, PenLine_t::Solid, 2.0f, gcCyan),
    Pen(93, PenLine_t::Solid, 2.0f, gcYellow),
    Pen(94, PenLine_t::Solid, 2.0f, gcYellow),
    Pen(95, PenLine_t::Solid, 2.0f, gcBlack),
    Pen(96, PenLine_t::Dash, 2.0f, gcYellow),
    Pen(97, PenLine_t::Solid, 2.0f, gcPenMagenta),
    Pen(98, PenLine_t::Solid, 2.0f, gcYellow),
    Pen(99, PenLine_t::Dot, 2.0f, gcPenMaroon),
    Pen(100, PenLine_t::Solid, 2.0f, gcLightGray),
    Pen(101, PenLine_t::Dot, 2.0f, gcDarkGray),
    Pen(102, PenLine_t::Solid, 2.0f, gcLightGray),
};

// Image rows don't get here, since the table builder sends them to another constructor, so the
// default case serves Solid.
const gdi::CoreGraphicsLineDash_t& DashOf(PenLine_t line)
{
    switch (line)
    {
    case PenLine_t::Dash:
        return gdi::CoreGraphicsLineDash_t::Dash();
    case PenLine_t::Dot:
        return gdi::CoreGraphicsLineDash_t::Dot();
    default:
        return gdi::CoreGraphicsLineDash_t::Solid();
    }
}

using PenTable_t = std::map<std::int32_t, std::unique_ptr<const gdi::CoreGraphicsPen_t>>;

// Holds pens, not descriptions, as prototypes that caches copy and leave unaltered. The first call
// builds them while concurrent callers wait; if building throws, the next call starts over.
const PenTable_t& DayPenTable()
{
    static const PenTable_t table = []
    {
        PenTable_t rows;
        for (const PenRow_t& row : gcPenRows)
        {
            if (row.image != nullptr)
                rows.emplace(row.type, std::make_unique<gdi::CoreGraphicsPen_t>(
                                           win::ResourceId_t(row.image), *row.color));
            else
                rows.emplace(row.type, std::make_unique<gdi::CoreGraphicsPen_t>(
                                           DashOf(row.line), row.width, *row.color));
        }
        return rows;
    }();
    return table;
}

// The types whose width follows the zoom. PenCache_t::find scales just these and ScaleUpdated
// drops just these, so both must use this one list: a type scaled but not dropped would keep a
// stale width. Pen 27, for instance, is absent and stays 3 wide at every scale.
const std::set<std::int32_t>& ZoomedPenList()
{
    static const std::int32_t zoomed[] = {25, 23, 19, 31, 3,  7,  11, 16, 26, 24, 20,
                                          32, 4,  8,  12, 17, 30, 28, 29, 13, 14};
    static const std::set<std::int32_t> list(std::begin(zoomed), std::end(zoomed));
    return list;
}

// In semicircles per pixel and exclusive: 19999 is near, 20000 is not.
constexpr double gcNearScaleLimit = 20000.0;
} // namespace

// Compares type code, subtype, first and second in turn, so (2, 5, 0, 1) sorts before (2, 5, 0,
// 3). Leaving a field out would make keys that differ only there share one pen.
bool PenCache_t::CustomPen_t::operator<(const CustomPen_t& other) const
{
    if (typeCode != other.typeCode)
        return typeCode < other.typeCode;
    if (subtype != other.subtype)
        return subtype < other.subtype;
    if (first != other.first)
        return first < other.first;
    return second < other.second;
}

PenCache_t::PenCache_t(const tdb::ProductSelection_t& selection, const Scale_t& scale,
                       bool forceNearScale)
    : mSelection(selection), mScale(scale), mForceNearScale(forceNearScale)
{
    // Read before the cache is registered, so that the first lookup already has a multiplier. It
    // relies on mForceNearScale, set in the initialiser list.
    ReadScale(mScale.Projector().SemicirclesPerPixel());
    mSelection.AddListener(this);
    mScale.AddListener(this);
}

PenCache_t::~PenCache_t()
{
    // An exception leaving this destructor would end the process, hence the catch-all.
    // Unregistering comes first so that no scale or product notification meets a cache being
    // emptied.
    try
    {
        mScale.RemoveListener(this);
        mSelection.RemoveListener(this);
        ClearCustomCache();
        ClearStandardCache();
    }
    catch (...)
    {
        // A view going away has nobody to tell; the maps go with the cache.
    }
}

// Sets multiplier and near flag together, as both derive from the same scale. The forced flag
// overrides the limit; without it a NaN scale compares false and counts as not near.
void PenCache_t::ReadScale(double semicirclesPerPixel)
{
    mZoomMultiplier = CalculateZoomMultiplier(semicirclesPerPixel, 1.0, 3.0, 0.25, 826.0);
    mNearScale = mForceNearScale || semicirclesPerPixel < gcNearScaleLimit;
}

// Returns the kept pen or makes one at the current multiplier. A reference to a listed pen lasts
// only until the multiplier changes or the pen is otherwise removed.
const gdi::CoreGraphicsPen_t& PenCache_t::find(const PenType_t& type) const
{
    if (const auto held = mStandard.find(type); held != mStandard.end())
        return *held->second;
    const PenTable_t& table = DayPenTable();
    const auto row = table.find(type);
    glo::Assert(row != table.end(), __FILE__, __LINE__);
    const float factor = ZoomedPenList().count(type) != 0 ? mZoomMultiplier : 1.0f;
    // Works on a copy because the table's pen is shared by all caches. The width comes from the
    // table's base and not from an earlier copy, so zooming doesn't compound: pen 3, 4 wide,
    // becomes 8 at a multiplier of 2 and 6 at 1.5.
    glo::AutoPtr<gdi::CoreGraphicsPen_t> pen(new gdi::CoreGraphicsPen_t(*row->second));
    pen->SetWidth(row->second->GetWidth() * factor);
    const auto stored = mStandard.emplace(type, std::move(pen)).first;
    return *stored->second;
}

PenCache_t::CustomCache_t::const_iterator PenCache_t::find(const CustomPen_t& key) const
{
    return mCustom.find(key);
}

PenCache_t::CustomCache_t::const_iterator PenCache_t::custom_end() const
{
    return mCustom.end();
}

PenCache_t::CustomCache_t::const_iterator
PenCache_t::insert(const CustomPen_t& key, glo::AutoPtr<gdi::CoreGraphicsPen_t>& pen)
{
    glo::Assert(pen.get() != nullptr, __FILE__, __LINE__);
    // Adds an empty entry only for a new key, and the pen moves in after that. For a key already
    // held, the caller's pen is deleted and the existing entry returned, so the pointer is empty
    // in both cases.
    const auto [entry, added] = mCustom.try_emplace(key);
    if (added)
        entry->second.reset(pen.Take());
    else
        pen.reset();
    return entry;
}

void PenCache_t::ClearCustomCache()
{
    mCustom.clear();
}

void PenCache_t::ClearStandardCache()
{
    mStandard.clear();
}

// Does nothing for a type not held. Erasing destroys the pen, so references to it end here; the
// next find makes a new one.
void PenCache_t::RemovePen(const PenType_t& type)
{
    mStandard.erase(type);
}

void PenCache_t::ProductUpdate()
{
    ClearCustomCache();
}

void PenCache_t::ScreenSizeChanged() {}

void PenCache_t::ScaleUpdated()
{
    // Saved before ReadScale overwrites it. The near flag is refreshed even when the early return
    // below is taken.
    const float old = mZoomMultiplier;
    ReadScale(mScale.State().semicirclesPerPixel);
    // A NaN on either side counts as a change.
    if (mZoomMultiplier == old)
        return;
    for (const std::int32_t type : ZoomedPenList())
        RemovePen(static_cast<PenType_t>(type));
}

// Builds both tables ahead of the first lookup, which would otherwise build them on its way.
void InitializePenTables()
{
    DayPenTable();
    ZoomedPenList();
}
} // namespace map
