/*
 * Finds or makes the fonts that map labels are drawn and measured in. A request with a descriptor
 * goes to the custom map or, for any type but 16, on to the standard lookup, which takes its sizes
 * from a table built once per process. Both lookups fill their maps although they are const, and
 * the update calls empty those maps, ending references already handed out.
 */
#include "MAP/linux/map_FontCache.h"

#include "MAP/map_Font.h"

#include "GLO/glo_Assert.h"

namespace map
{
namespace
{
struct FontRow_t
{
    FontCache_t::FontType_t type;
    // A percentage of 14 points when set, else points.
    bool relative;
    std::int32_t size;
    std::uint8_t flag;
};

constexpr FontRow_t gcFontRows[] = {
    {0, true, 100, 0}, {1, false, 11, 0},  {2, false, 10, 0}, {3, false, 9, 0},
    {4, true, 117, 0}, {5, true, 83, 0},   {6, true, 158, 0}, {7, true, 100, 0},
    {8, true, 100, 0}, {9, true, 83, 0},   {10, true, 75, 0}, {11, true, 100, 0},
    {12, true, 83, 0}, {13, true, 100, 0}, {14, true, 75, 0}, {15, true, 75, 1},
};

constexpr float gcRelativeBase = 14.0f;

using FontTable_t = std::map<FontCache_t::FontType_t, FontRow_t>;

const FontTable_t& FontTable()
{
    static const FontTable_t table = []
    {
        FontTable_t rows;
        for (const FontRow_t& row : gcFontRows)
            rows.emplace(row.type, row);
        return rows;
    }();
    return table;
}

// With the base at 12 points, class 4 gives 14.4, class 2 gives 8.4 and any other class 10.8.
float CustomSize(float base, std::int32_t sizeClass)
{
    switch (sizeClass)
    {
    case 4:
        return static_cast<float>(base * 1.2);
    case 2:
        return static_cast<float>(base * 0.7);
    default:
        return static_cast<float>(base * 0.9);
    }
}
} // namespace

bool FontCache_t::FontDescriptor_t::operator<(const FontDescriptor_t& other) const
{
    if (type != other.type)
        return type < other.type;
    return sizeClass < other.sizeClass;
}

FontCache_t::FontCache_t() : mBase(L"Verdana", 12.0f) {}

FontCache_t::~FontCache_t() = default;

const gdi::Font_t& FontCache_t::find(const FontType_t& type) const
{
    if (const auto held = mStandard.find(type); held != mStandard.end())
        return *held->second;
    const FontTable_t& table = FontTable();
    const auto row = table.find(type);
    glo::Assert(row != table.end(), __FILE__, __LINE__);
    // Starts from the current map font and replaces its size; mBase plays no part here. Row 4, at
    // 117 percent of 14, comes to 16.38 points, while row 1 is simply 11.
    gdi::FontDescription_t description = map::Font().Get();
    description.size = row->second.relative
                           ? static_cast<float>(row->second.size) * gcRelativeBase / 100.0f
                           : static_cast<float>(row->second.size);
    Held_t font(new gdi::Font_t(description));
    font->SetFlag(row->second.flag);
    return *mStandard.emplace(type, font).first->second;
}

const gdi::Font_t& FontCache_t::find(const FontDescriptor_t& descriptor) const
{
    // The size class is ignored on this path: descriptors (4, 3) and (2, 3) return the same
    // standard font.
    if (descriptor.type != gcCustomFont)
        return find(descriptor.type);
    if (const auto held = mCustom.find(descriptor); held != mCustom.end())
        return *held->second;
    const Held_t font(new gdi::Font_t(
        gdi::FontDescription_t(mBase.face, CustomSize(mBase.size, descriptor.sizeClass))));
    return *mCustom.emplace(descriptor, font).first->second;
}

void FontCache_t::GetTextDimensions(const std::wstring& text, const FontDescriptor_t& descriptor,
                                    gdi::RenderIntf_t& render, gdi::Size_t& size) const
{
    render.SetFont(find(descriptor));
    size = render.MeasureString(text);
}

void FontCache_t::UpdateFont(const gdi::FontDescription_t& font)
{
    ClearCustomCache();
    // The standard fonts go too, since each took the map font's description when it was made; the
    // next lookup reads that afresh.
    ClearStandardCache();
    mBase = font;
}

void FontCache_t::UpdateFont()
{
    UpdateFont(map::Font().Get());
}

void FontCache_t::ProductUpdate()
{
    ClearCustomCache();
}

void FontCache_t::ClearCustomCache()
{
    mCustom.clear();
}

void FontCache_t::ClearStandardCache()
{
    mStandard.clear();
}

void InitializeFontTable()
{
    FontTable();
}
} // namespace map
