#pragma once
// The fonts of map labels: the sixteen standard label fonts of the font table, sized from 14
// points whatever the user's map font size, in the map font's face; and custom fonts (type
// 16) sized from the cache's base description by size class. Each font is made on first
// request and kept until its cache is cleared. One cache serves one thread at a time.

#include "GDI/gdi_Font.h"
#include "GDI/gdi_Geometry.h"
#include "GDI/gdi_Render.h"
#include "GLO/glo_SmartPtr.h"

#include <cstdint>
#include <map>
#include <string>

namespace map
{
class FontCache_t
{
public:
    // 0 to 15: a row of the font table; 16: a custom font.
    using FontType_t = std::int32_t;
    static constexpr FontType_t gcCustomFont = 16;

    struct FontDescriptor_t
    {
        FontDescriptor_t(std::int32_t sizeClass, FontType_t type) : sizeClass(sizeClass), type(type)
        {
        }
        // By type, then size class.
        bool operator<(const FontDescriptor_t& other) const;

        std::int32_t sizeClass;
        FontType_t type;
    };

    // Empty, with the base description "Verdana" at 12 points.
    FontCache_t();
    FontCache_t(const FontCache_t&) = delete;
    FontCache_t& operator=(const FontCache_t&) = delete;
    virtual ~FontCache_t();

    // A standard font: the map font's face at the row's size. A type without a row halts.
    // Failures to make the font (gdi::FontCreationException_t) pass through and add nothing.
    const gdi::Font_t& find(const FontType_t& type) const;
    // Type 16: the base face at the base size × 1.2 for size class 4, × 0.7 for 2, × 0.9
    // otherwise. Any other type is that standard font. References stay valid until the
    // font's cache is cleared.
    const gdi::Font_t& find(const FontDescriptor_t& descriptor) const;
    // Sets the descriptor's font on the render and measures the text in it.
    void GetTextDimensions(const std::wstring& text, const FontDescriptor_t& descriptor,
                           gdi::RenderIntf_t& render, gdi::Size_t& size) const;

    // Empties both caches, then takes the font (or map::Font()'s) as the base description.
    void UpdateFont(const gdi::FontDescription_t& font);
    void UpdateFont();
    // Empties the custom cache.
    void ProductUpdate();
    void ClearCustomCache();
    void ClearStandardCache();

private:
    using Held_t = glo::SmartPtr_t<gdi::Font_t>;

    mutable std::map<FontType_t, Held_t> mStandard;
    mutable std::map<FontDescriptor_t, Held_t> mCustom;
    gdi::FontDescription_t mBase;
};

// Builds the font table if it is not built yet.
void InitializeFontTable();
} // namespace map
