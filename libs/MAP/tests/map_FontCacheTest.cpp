// The user's map font in the settings, and the label fonts of the font cache.
#include "map_TestStyles.h"

#include "MAP/linux/map_FontCache.h"
#include "MAP/map_Font.h"

#include "GDI/gdi_Bitmap.h"
#include "GDI/gdi_Render.h"
#include "WIN/tests/win_TestTree.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace
{
using FontKey_t = map::FontCache_t::FontDescriptor_t;
using FontType_t = map::FontCache_t::FontType_t;

class MapFonts : public testing::Test
{
protected:
    MapFonts()
    {
        win::test::TestTree();
        gdi::test::EnsureFontSystem();
        win::SettingsKey().DeleteSubKey(L"MapFontTest");
    }
    ~MapFonts() override { win::SettingsKey().DeleteSubKey(L"MapFontTest"); }

    void StoreSize(float size) const { mKey.SetBinaryValue(L"MapFontPointSize", &size, 4); }

    const win::RegKey_t mKey{win::SettingsKey(), L"MapFontTest"};
};

class CountingListener_t : public map::FontListener_t
{
public:
    void FontChanged() override { ++mCount; }
    int mCount = 0;
};

TEST_F(MapFonts, NoStoredValuesGiveTheBaseFaceAtTwelvePointsAndStoreThem)
{
    const map::Font_t font(mKey);
    EXPECT_EQ(gdi::BaseFontName(), font.Get().face);
    EXPECT_EQ(12.0f, font.Get().size);
    EXPECT_EQ(12, font.Height());
    const win::RegValue_t<float> stored(mKey, L"MapFontPointSize");
    EXPECT_EQ(12.0f, stored.Get());
    EXPECT_EQ(gdi::BaseFontName(), win::RegValue_t<std::wstring>(mKey, L"MapFontFamilyName").Get());
}

TEST_F(MapFonts, StoredSizesBelowTwoOrNotANumberReadAsTwelve)
{
    const std::pair<float, float> cases[] = {
        {1.5f, 12.0f},
        {2.0f, 2.0f},
        {16.5f, 16.5f},
        {-3.0f, 12.0f},
        {std::numeric_limits<float>::quiet_NaN(), 12.0f},
    };
    for (const auto& [stored, read] : cases)
    {
        StoreSize(stored);
        EXPECT_EQ(read, map::Font_t(mKey).Get().size) << stored;
    }
    StoreSize(std::numeric_limits<float>::infinity());
    EXPECT_EQ(std::numeric_limits<int>::max(), map::Font_t(mKey).Height());
}

TEST_F(MapFonts, SetStoresTheFontAndTellsTheListeners)
{
    map::Font_t font(mKey);
    CountingListener_t first;
    CountingListener_t second;
    font.AddListener(&first);
    font.AddListener(&second);
    font.Set(gdi::FontDescription_t(L"DejaVu Serif", 15.75f));
    font.RemoveListener(&second);
    font.Set(gdi::FontDescription_t(L"DejaVu Serif", 15.75f));
    EXPECT_EQ(2, first.mCount);
    EXPECT_EQ(1, second.mCount);
    EXPECT_EQ(15, font.Height());

    const map::Font_t reread(mKey);
    EXPECT_EQ(L"DejaVu Serif", reread.Get().face);
    EXPECT_EQ(15.75f, reread.Get().size);
}

// The rows are sized from 14 points (or in points) whatever the map font's own size, in its
// face; custom fonts from the cache's base description by size class.
TEST_F(MapFonts, StandardAndCustomFontsTakeTheirSizes)
{
    map::Font().Set(gdi::FontDescription_t(L"DejaVu Sans", 30.0f));
    const map::FontCache_t cache;
    const std::pair<FontType_t, float> rows[] = {
        {0, 14.0f}, {1, 11.0f}, {3, 9.0f}, {6, 22.12f}, {10, 10.5f}, {15, 10.5f},
    };
    for (const auto& [type, size] : rows)
    {
        const gdi::Font_t& font = cache.find(type);
        EXPECT_FLOAT_EQ(size, font.Description().size) << type;
        EXPECT_EQ(L"DejaVu Sans", font.Description().face);
        EXPECT_EQ(type == 15 ? 1 : 0, font.Flag()) << type;
    }

    const std::pair<FontKey_t, float> custom[] = {
        {FontKey_t(4, 16), 14.4f},
        {FontKey_t(2, 16), 8.4f},
        {FontKey_t(3, 16), 10.8f},
        {FontKey_t(0, 16), 10.8f},
    };
    for (const auto& [descriptor, size] : custom)
    {
        const gdi::Font_t& font = cache.find(descriptor);
        EXPECT_FLOAT_EQ(size, font.Description().size) << descriptor.sizeClass;
        EXPECT_EQ(L"Verdana", font.Description().face);
        EXPECT_EQ(0, font.Flag());
    }
    EXPECT_NE(&cache.find(FontKey_t(3, 16)), &cache.find(FontKey_t(0, 16)));
    EXPECT_EQ(&cache.find(FontKey_t(3, 16)), &cache.find(FontKey_t(3, 16)));
    EXPECT_EQ(&cache.find(FontType_t(5)), &cache.find(FontKey_t(4, 5)));
    EXPECT_DEATH(cache.find(FontType_t(16)), "");
    EXPECT_DEATH(cache.find(FontKey_t(0, 17)), "");
}

// Fonts held elsewhere stay alive, so a font made anew is another object.
TEST_F(MapFonts, UpdatesRenewBothCachesAndProductChangesTheCustomOne)
{
    map::Font().Set(gdi::FontDescription_t(L"DejaVu Sans", 12.0f));
    map::FontCache_t cache;
    const glo::SmartPtr_t<const gdi::Font_t> standard(&cache.find(FontType_t(2)));
    const glo::SmartPtr_t<const gdi::Font_t> custom(&cache.find(FontKey_t(4, 16)));

    cache.ProductUpdate();
    EXPECT_EQ(standard.Get(), &cache.find(FontType_t(2)));
    const glo::SmartPtr_t<const gdi::Font_t> renewed(&cache.find(FontKey_t(4, 16)));
    EXPECT_NE(custom.Get(), renewed.Get());

    cache.UpdateFont(gdi::FontDescription_t(L"DejaVu Serif", 20.0f));
    EXPECT_NE(standard.Get(), &cache.find(FontType_t(2)));
    EXPECT_NE(renewed.Get(), &cache.find(FontKey_t(4, 16)));
    EXPECT_EQ(L"DejaVu Serif", cache.find(FontKey_t(4, 16)).Description().face);
    EXPECT_FLOAT_EQ(24.0f, cache.find(FontKey_t(4, 16)).Description().size);
    EXPECT_EQ(L"DejaVu Sans", cache.find(FontType_t(2)).Description().face);

    cache.UpdateFont();
    EXPECT_EQ(L"DejaVu Sans", cache.find(FontKey_t(2, 16)).Description().face);
    EXPECT_FLOAT_EQ(8.4f, cache.find(FontKey_t(2, 16)).Description().size);
}

TEST_F(MapFonts, TextIsMeasuredInTheDescriptorsFont)
{
    const map::FontCache_t cache;
    gdi::Bitmap_t bitmap(4, 4);
    gdi::BitmapRender_t render(bitmap);
    gdi::Size_t size;
    cache.GetTextDimensions(L"Harbour Road", FontKey_t(4, 16), render, size);
    gdi::Bitmap_t other(4, 4);
    gdi::BitmapRender_t direct(other);
    direct.SetFont(cache.find(FontKey_t(4, 16)));
    EXPECT_FLOAT_EQ(direct.MeasureString(L"Harbour Road").width, size.width);
    EXPECT_GT(size.height, 0.0f);

    gdi::Size_t smaller;
    cache.GetTextDimensions(L"Harbour Road", FontKey_t(2, 16), render, smaller);
    EXPECT_LT(smaller.width, size.width);
}
} // namespace
