// Split view dividers rendered to images and sampled.

#include "GUI/gui_GradientSplitView.h"

#include <QImage>

#include <gtest/gtest.h>

namespace
{
using gui::GUIGradientSplitView;

// Grey level of a pixel (red channel; the dividers are grey).
int Grey(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y).red();
}

// Gives each test a splitter of 200 × 100 with two empty panes; the orientation decides which way
// the divider runs.
struct Split_t
{
    explicit Split_t(Qt::Orientation orientation) : view(orientation)
    {
        view.addWidget(new QWidget);
        view.addWidget(new QWidget);
        view.resize(200, 100);
        // Side by side, the panes and the 8-pixel divider fill the width: 96 + 8 + 96 = 200. When
        // stacked, QSplitter scales the sizes to the height of 100.
        view.setSizes({96, 96});
    }

    // Leaves out the splitter's own background, so the image stays black wherever no child paints.
    // The divider handle is a child and is drawn.
    QImage Render()
    {
        QImage image(view.size(), QImage::Format_ARGB32);
        image.fill(Qt::black);
        view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }

    // QSplitter keeps a hidden handle at index 0; the one between the two panes has index 1.
    QRect Divider() const { return view.handle(1)->geometry(); }

    GUIGradientSplitView view;
};

// White 2/3, 0.98 and 0.9 in 8 bits.
constexpr int gcBorder = 170;
// 0.98 × 255 = 249.9, rounded to 250; in the same way 0.9 × 255 = 229.5 becomes 230.
constexpr int gcStart = 250;
constexpr int gcEnd = 230;

TEST(GradientSplitView, VerticalDividerHasBordersGradientAndGrip)
{
    Split_t split(Qt::Horizontal);
    const QImage image = split.Render();
    const QRect divider = split.Divider();
    // Later offsets rely on this width: x and x + 7 are the border columns, x + 1 and x + 6 the
    // ends of the gradient.
    ASSERT_EQ(8, divider.width());
    const int x = divider.x();
    const int row = 10;
    EXPECT_EQ(gcBorder, Grey(image, x, row));
    EXPECT_EQ(gcBorder, Grey(image, x + 7, row));
    EXPECT_NEAR(gcStart, Grey(image, x + 1, row), 2);
    EXPECT_NEAR(gcEnd, Grey(image, x + 6, row), 2);
    EXPECT_GT(Grey(image, x + 1, row), Grey(image, x + 6, row));
    // The 4-pixel grip sits in the middle: darker than the gradient, not reaching the border.
    const int middle = divider.height() / 2;
    EXPECT_LT(Grey(image, x + 3, middle), 225);
    EXPECT_LT(Grey(image, x + 4, middle), 225);
    EXPECT_EQ(gcBorder, Grey(image, x, middle));
    EXPECT_NEAR(gcStart, Grey(image, x + 1, middle), 2);
    // Four pixels above the middle the grip has ended and the plain gradient shows again.
    EXPECT_GT(Grey(image, x + 3, middle - 4), 225);
}

TEST(GradientSplitView, WithoutInsetTheGradientFillsTheDivider)
{
    Split_t split(Qt::Horizontal);
    split.view.setInsetGradient(false);
    // Row 50 is the middle of the divider, where the grip would otherwise be drawn.
    split.view.setDrawDimple(false);
    const QImage image = split.Render();
    const int x = split.Divider().x();
    EXPECT_NEAR(gcStart, Grey(image, x, 50), 2);
    EXPECT_NEAR(gcEnd, Grey(image, x + 7, 50), 2);
}

TEST(GradientSplitView, HorizontalDividerRunsFromTopToBottom)
{
    // Qt::Vertical stacks the panes, so the divider lies flat and its gradient runs along y.
    Split_t split(Qt::Vertical);
    const QImage image = split.Render();
    const QRect divider = split.Divider();
    ASSERT_EQ(8, divider.height());
    const int y = divider.y();
    EXPECT_EQ(gcBorder, Grey(image, 10, y));
    EXPECT_NEAR(gcStart, Grey(image, 10, y + 1), 2);
    EXPECT_NEAR(gcEnd, Grey(image, 10, y + 6), 2);
    EXPECT_EQ(gcBorder, Grey(image, 10, y + 7));
    EXPECT_LT(Grey(image, divider.width() / 2, y + 4), 225);
}

TEST(GradientSplitView, GradientColoursAreFixedAtTheFirstPainting)
{
    Split_t split(Qt::Horizontal);
    // This first drawing settles the gradient, so the red set afterwards must have no effect.
    split.Render();
    split.view.setGradientStartColor(QColor(Qt::red));
    const QImage image = split.Render();
    const int x = split.Divider().x();
    EXPECT_NEAR(gcStart, Grey(image, x + 1, 10), 2);
    // Equal red and green show that the pixel is still grey; a red start colour would have lowered
    // the green.
    EXPECT_EQ(Grey(image, x + 1, 10), image.pixelColor(x + 1, 10).green());
}
} // namespace
