// Pens and brushes as a bitmap render strokes and fills with them: dashes in widths, caps,
// patterns and their origin.
#include "gdi_TestImages.h"

#include "GDI/gdi_Bitmap.h"
#include "GDI/gdi_ImageResource.h"
#include "GDI/gdi_PenBrush.h"
#include "GDI/gdi_Render.h"

#include "WIN/win_FsPath.h"
#include "WIN/win_ResourceId.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace
{
using gdi::BitmapRender_t;
using gdi::CoreGraphicsLineDash_t;
using gdi::CoreGraphicsPen_t;
using gdi::Point_t;

const gdi::Color_t gcRenderRed(255, 0, 0);

QRgb PixelAt(const gdi::Bitmap_t& bitmap, int x, int y)
{
    return bitmap.CoreGraphicsBitmap().Image().pixel(x, y);
}

// The lengths of the painted and unpainted runs along row y, from x 0, as "p18 u10 ...".
std::string Runs(const gdi::Bitmap_t& bitmap, int y, int width)
{
    std::string runs;
    int start = 0;
    for (int x = 1; x <= width; ++x)
    {
        const bool painted = qAlpha(PixelAt(bitmap, start, y)) != 0;
        if (x < width && (qAlpha(PixelAt(bitmap, x, y)) != 0) == painted)
            continue;
        runs += (runs.empty() ? "" : " ") + std::string(painted ? "p" : "u") +
                std::to_string(x - start);
        start = x;
    }
    return runs;
}

// Strokes a horizontal line from x0 to x1 through the middle of row 10.
void StrokeRow(gdi::Bitmap_t& bitmap, const CoreGraphicsPen_t& pen, float x0, float x1)
{
    BitmapRender_t render(bitmap);
    render.SetPen(pen);
    const Point_t line[] = {Point_t(x0, 10.5f), Point_t(x1, 10.5f)};
    render.StrokePolyline(line, 2);
}

TEST(Pens, TheSharedStylesAreMadeOnce)
{
    EXPECT_TRUE(CoreGraphicsLineDash_t::Solid().Lengths().empty());
    EXPECT_EQ((std::vector<float>{6.0f, 3.5f}), CoreGraphicsLineDash_t::Dash().Lengths());
    EXPECT_EQ((std::vector<float>{2.0f, 2.0f}), CoreGraphicsLineDash_t::Dot().Lengths());
    EXPECT_EQ(&CoreGraphicsLineDash_t::Dash(), &CoreGraphicsLineDash_t::Dash());
    EXPECT_EQ(0.0f, CoreGraphicsLineDash_t::Dot().Phase());
}

// The lengths of the painted (or unpainted) runs along row y, but the last run.
std::set<int> RunLengths(const gdi::Bitmap_t& bitmap, int y, int width, bool painted)
{
    std::set<int> lengths;
    int start = 0;
    for (int x = 1; x < width; ++x)
    {
        const bool startPainted = qAlpha(PixelAt(bitmap, start, y)) != 0;
        if ((qAlpha(PixelAt(bitmap, x, y)) != 0) == startPainted)
            continue;
        if (startPainted == painted)
            lengths.insert(x - start);
        start = x;
    }
    return lengths;
}

// Dashes are widths long: 6 × 3 on, 3.5 × 3 off for a width of 3 (the gaps fall on 10 and
// 11 pixels); below a width of 1 they keep their own lengths. Flat caps end a dash where it
// ends; the solid pen's round cap reaches half a width past the line's end.
TEST(Pens, DashesScaleWithTheWidthAndSolidLinesHaveRoundCaps)
{
    struct Case_t
    {
        const CoreGraphicsLineDash_t& dash;
        float width;
        std::set<int> on;
        std::set<int> off;
    };
    const Case_t cases[] = {
        {CoreGraphicsLineDash_t::Dash(), 3.0f, {18}, {10, 11}},
        {CoreGraphicsLineDash_t::Dot(), 2.0f, {4}, {4}},
        {CoreGraphicsLineDash_t::Dash(), 0.5f, {6}, {3, 4}},
        {CoreGraphicsLineDash_t::Dash(), 0.0f, {6}, {3, 4}},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.width);
        gdi::Bitmap_t bitmap(150, 20);
        StrokeRow(bitmap, CoreGraphicsPen_t(c.dash, c.width, gcRenderRed), 0.0f, 150.0f);
        EXPECT_EQ(c.on, RunLengths(bitmap, 10, 150, true));
        EXPECT_EQ(c.off, RunLengths(bitmap, 10, 150, false));
        EXPECT_NE(0, qAlpha(PixelAt(bitmap, 0, 10)));
    }

    gdi::Bitmap_t dashed(60, 20);
    StrokeRow(dashed, CoreGraphicsPen_t(CoreGraphicsLineDash_t::Dash(), 3.0f, gcRenderRed), 5.0f,
              50.0f);
    EXPECT_EQ(0, qAlpha(PixelAt(dashed, 4, 10)));
    EXPECT_EQ(qRgb(255, 0, 0), PixelAt(dashed, 5, 10));

    gdi::Bitmap_t solid(60, 20);
    StrokeRow(solid, CoreGraphicsPen_t(gcRenderRed, 3.0f), 5.0f, 50.0f);
    EXPECT_EQ(qRgb(255, 0, 0), PixelAt(solid, 4, 10));
    EXPECT_EQ(qRgb(255, 0, 0), PixelAt(solid, 50, 10));
    EXPECT_EQ(0, qAlpha(PixelAt(solid, 52, 10)));
}

// Image pens and brushes read resources from a folder of the test's own.
class PatternResources : public testing::Test
{
protected:
    PatternResources()
    {
        if (const char* old = std::getenv("KELVANE_RESOURCES"))
            mOld = old;
        ::setenv("KELVANE_RESOURCES", win::FsPath(mFolder.Path("")).c_str(), 1);
        // Opaque in the left half only.
        QImage stripes = gdi::test::Filled(4, 4, Qt::transparent);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 2; ++x)
                stripes.setPixel(x, y, qRgba(0, 0, 0, 255));
        gdi::test::Save(mFolder, stripes, "Brushes/stripes_style.png", "PNG");
    }
    ~PatternResources() override
    {
        if (mOld.empty())
            ::unsetenv("KELVANE_RESOURCES");
        else
            ::setenv("KELVANE_RESOURCES", mOld.c_str(), 1);
    }

    TestFolder_t mFolder;
    std::string mOld;
};

// The pattern's alpha takes the pen's colour, so two pens share one image; a missing image
// gives a blank pattern that paints nothing.
TEST_F(PatternResources, ImagePensTintTheirPatternWithTheirColour)
{
    const CoreGraphicsPen_t blue(win::ResourceId_t(L"Brushes/stripes_style"),
                                 gdi::Color_t(0, 0, 255));
    EXPECT_EQ(1.0f, blue.GetWidth());
    EXPECT_TRUE(blue.GetDash().Lengths().empty());
    ASSERT_NE(nullptr, blue.Pattern());
    CoreGraphicsPen_t wide(blue);
    wide.SetWidth(4.0f);
    EXPECT_EQ(blue.Pattern(), wide.Pattern());
    // Tinted once, with the pen: a stroke does not tint the pattern again.
    EXPECT_EQ(blue.TintedPattern(), wide.TintedPattern());

    gdi::Bitmap_t bitmap(16, 20);
    StrokeRow(bitmap, wide, 0.0f, 16.0f);
    EXPECT_EQ("p2 u2 p2 u2 p2 u2 p2 u2", Runs(bitmap, 10, 16));
    EXPECT_EQ(qRgb(0, 0, 255), PixelAt(bitmap, 0, 10));

    CoreGraphicsPen_t missing(win::ResourceId_t(L"Brushes/missing_style"), gcRenderRed);
    missing.SetWidth(4.0f);
    ASSERT_NE(nullptr, missing.Pattern());
    gdi::Bitmap_t blank(16, 20);
    StrokeRow(blank, missing, 0.0f, 16.0f);
    EXPECT_EQ("u16", Runs(blank, 10, 16));
}

TEST_F(PatternResources, PatternBrushesTakeTheImageAndRepeatFromTheOrigin)
{
    glo::AutoPtr<gdi::CoreGraphicsImage_t> image =
        gdi::ImageFromResource(win::ResourceId_t(L"Brushes/stripes_style"), gdi::gcPngResourceType);
    const gdi::CoreGraphicsImage_t* held = image.get();
    const gdi::CoreGraphicsBrush_t brush(image);
    EXPECT_EQ(nullptr, image.get());
    EXPECT_EQ(held, brush.Pattern());
    EXPECT_EQ(0u, brush.GetColor().GetValue());
    EXPECT_TRUE(brush.IsSolid());

    const Point_t square[] = {Point_t(0, 0), Point_t(8, 0), Point_t(8, 8), Point_t(0, 8)};
    for (const auto& [origin, runs] :
         {std::pair(0.0f, "p2 u2 p2 u2"), std::pair(1.0f, "u1 p2 u2 p2 u1")})
    {
        gdi::Bitmap_t bitmap(8, 8);
        {
            BitmapRender_t render(bitmap);
            render.SetBrush(brush, Point_t(origin, 0));
            render.FillPolygon(square, 4);
        }
        EXPECT_EQ(runs, Runs(bitmap, 3, 8)) << origin;
    }

    gdi::Bitmap_t plain(8, 8);
    {
        BitmapRender_t render(plain);
        render.SetBrush(gdi::CoreGraphicsBrush_t(gcRenderRed, true), Point_t());
        render.FillPolygon(square, 4);
    }
    EXPECT_EQ(qRgb(255, 0, 0), PixelAt(plain, 7, 7));
}
} // namespace
