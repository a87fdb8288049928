// Native fonts, the default face by language, and text measures.
#include "gdi_TestGui.h"

#include "GDI/gdi_Bitmap.h"
#include "GDI/gdi_Font.h"
#include "GDI/gdi_Render.h"

#include "TST/tst_FreshProcess.h"

#include <QtGui/QFont>
#include <QtGui/QFontDatabase>
#include <QtGui/QFontInfo>
#include <QtGui/QFontMetricsF>

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>

namespace
{
using gdi::Font_t;
using gdi::FontDescription_t;

class Fonts : public testing::Test
{
protected:
    // The first test to get here creates the one QGuiApplication; later calls find it and return
    // at once.
    void SetUp() override { gdi::test::EnsureFontSystem(); }
};

TEST_F(Fonts, AFaceThatIsNotInstalledFallsBackAndKeepsItsDescription)
{
    Font_t font(FontDescription_t(L"Verdana", 12.5f));
    EXPECT_EQ(L"Verdana", font.Description().face);
    EXPECT_FLOAT_EQ(12.5f, font.Description().size);
    EXPECT_DOUBLE_EQ(12.5, font.NativeFont().pointSizeF());
    // QFont keeps the family it was asked for, while QFontInfo reports the one actually matched,
    // so the fallback shows only through QFontInfo.
    EXPECT_TRUE(QFontDatabase::families().contains(QFontInfo(font.NativeFont()).family()));
    EXPECT_EQ(0, font.Flag());

    font.SetFlag(1);
    const Font_t copy(font);
    EXPECT_EQ(1, copy.Flag());
    EXPECT_EQ(font.NativeFont(), copy.NativeFont());
}

TEST_F(Fonts, SizesThatAreNoPositiveNumberCannotBeMade)
{
    // NaN fails every comparison and infinity is greater than zero, so a plain test for size <= 0
    // would let both through.
    for (const float size : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity()})
    {
        SCOPED_TRACE(size);
        EXPECT_THROW(Font_t(FontDescription_t(L"DejaVu Sans", size)), gdi::FontCreationException_t);
    }
}

TEST(FontsWithoutApplication, AFontWithoutAFontSystemThrowsInsteadOfHalting)
{
    // A plain TEST runs no fixture SetUp, but an application made by an earlier test lives until
    // the global TearDown. The separate process keeps this test independent of the order of tests.
    tst::InFreshProcess(
        []
        {
            EXPECT_THROW(Font_t(FontDescription_t(L"DejaVu Sans", 12)),
                         gdi::FontCreationException_t);
            EXPECT_FALSE(gdi::BaseFontName().empty());
        });
}

TEST_F(Fonts, EachEastAsianLanguageHasItsFace)
{
    // The script or the region picks between the Chinese faces, and a bare "zh" counts as
    // Simplified. Other languages, and no language, give an empty name.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"zh-Hans-CN", L"Noto Sans CJK SC"},
        {L"zh", L"Noto Sans CJK SC"},
        {L"zh-Hant-TW", L"Noto Sans CJK TC"},
        {L"zh-TW", L"Noto Sans CJK TC"},
        {L"ja-JP", L"Noto Sans CJK JP"},
        {L"ko", L"Noto Sans CJK KR"},
        {L"en-US", L""},
        {L"", L""},
    };
    for (const auto& [language, face] : cases)
        EXPECT_EQ(face, gdi::FontFaceForLanguage(language)) << testing::PrintToString(language);
}

// A program started in Simplified Chinese takes the installed Noto face (fonts-noto-cjk).
TEST(FontsInChinese, TheBaseFaceOfSimplifiedChineseIsNotoSansCjkSc)
{
    const char* const before = std::getenv("LC_ALL");
    // Copied because setenv may invalidate the pointer that getenv returned; after that, the
    // pointer serves just to tell unset from empty.
    const std::string kept = before != nullptr ? before : "";
    ::setenv("LC_ALL", "zh_CN.UTF-8", 1);
    // The variable must be set before the process starts and put back afterwards, so that later
    // tests see the locale they began with.
    tst::InFreshProcess([] { EXPECT_EQ(L"Noto Sans CJK SC", gdi::BaseFontName()); });
    if (before != nullptr)
        ::setenv("LC_ALL", kept.c_str(), 1);
    else
        ::unsetenv("LC_ALL");
}

TEST_F(Fonts, TheBaseFaceIsAnInstalledFace)
{
    const QString base = QString::fromStdWString(gdi::BaseFontName());
    ASSERT_FALSE(base.isEmpty());
    const QFontInfo info{QFont(base)};
    EXPECT_TRUE(QFontDatabase::families().contains(info.family()));
}

TEST_F(Fonts, TextIsMeasuredInTheCurrentFont)
{
    gdi::Bitmap_t bitmap(8, 8);
    gdi::BitmapRender_t render(bitmap);
    // No font has been set on the render yet, so the text has no width.
    EXPECT_EQ(0.0f, render.MeasureString(L"Main Street").width);

    const Font_t small(FontDescription_t(L"DejaVu Sans", 10));
    const Font_t large(FontDescription_t(L"DejaVu Sans", 20));
    render.SetFont(small);
    const gdi::Size_t measured = render.MeasureString(L"Main Street");
    const QFontMetricsF metrics(small.NativeFont());
    // Qt measures in double and the render in float, so Qt's value is narrowed before the two are
    // compared.
    EXPECT_FLOAT_EQ(static_cast<float>(metrics.horizontalAdvance(QStringLiteral("Main Street"))),
                    measured.width);
    EXPECT_FLOAT_EQ(static_cast<float>(metrics.height()), measured.height);

    render.SetFont(large);
    // Twice the point size gives about twice the width; the factor 1.5 leaves room for hinting and
    // rounding.
    EXPECT_GT(render.MeasureString(L"Main Street").width, measured.width * 1.5f);
    EXPECT_GT(render.MeasureString(L"Main Street Bridge").width,
              render.MeasureString(L"Main Street").width);
}
} // namespace
