// Gradient views rendered to images and sampled.

#include "GUI/gui_GradientView.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace
{
using gui::GUIGradientView;

// Rendering with DrawChildren alone leaves out DrawWindowBackground, so pixels the view doesn't
// paint keep the transparent fill and can be recognised by alpha 0. The fill is needed because a
// new QImage has undefined contents.
QImage RenderView(QWidget& view)
{
    QImage image(view.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Colour channels within 2 of the expected (0-255).
void ExpectColour(const QColor& expected, const QColor& actual, const char* where)
{
    EXPECT_NEAR(expected.red(), actual.red(), 2) << where;
    EXPECT_NEAR(expected.green(), actual.green(), 2) << where;
    EXPECT_NEAR(expected.blue(), actual.blue(), 2) << where;
    EXPECT_NEAR(expected.alpha(), actual.alpha(), 2) << where;
}

// Start and end have separate opacities. An alpha of 0.5 gives about 127 of 255 at the top, while
// the end string, which has no alpha set, must come out fully opaque.
TEST(GradientView, StringColoursTakeTheirOpacity)
{
    GUIGradientView view;
    view.resize(10, 100);
    view.setStartColorString(QStringLiteral("FF0000"));
    view.setEndColorString(QStringLiteral("0000FF"));
    view.setStartColorAlpha(0.5);
    const QImage image = RenderView(view);
    const QColor top = image.pixelColor(5, 0);
    EXPECT_NEAR(127, top.alpha(), 3);
    // Row 0 already lies a fraction of the way towards blue, so red is tested against a lower
    // bound and not against 255.
    EXPECT_GT(top.red(), 240);
    ExpectColour(QColor(0, 0, 255), image.pixelColor(5, 99), "bottom");
}

// With both a string and a QColor set for the same end, the QColor is painted: green and white
// appear, and no red or blue.
TEST(GradientView, ColourObjectsBeatStrings)
{
    GUIGradientView view;
    view.resize(10, 100);
    view.setStartColorString(QStringLiteral("FF0000"));
    view.setEndColorString(QStringLiteral("0000FF"));
    view.setStartColor(QColor(Qt::green));
    view.setEndColor(QColor(Qt::white));
    const QImage image = RenderView(view);
    ExpectColour(QColor(0, 255, 0), image.pixelColor(5, 0), "top");
    ExpectColour(QColor(255, 255, 255), image.pixelColor(5, 99), "bottom");

    // A view with no colour set paints nothing, so its middle pixel keeps alpha 0.
    GUIGradientView nothing;
    nothing.resize(10, 10);
    EXPECT_EQ(0, RenderView(nothing).pixelColor(5, 5).alpha());
}

// With a stroke, the top line moves down one row and ends one column early. In the 100 × 50 view,
// y 48 from the bottom with height 1 gives row 50 − 48 − 1 = 1, and width 99 covers columns 0 to
// 98.
TEST(GradientView, EdgeLinesAreOnePixelInsideTheStroke)
{
    GUIGradientView view;
    view.resize(100, 50);
    view.setStrokeColor(QColor(Qt::black));
    view.setTopLineColor(QColor(Qt::red));
    view.setBottomLineColorString(QStringLiteral("00FF00"));
    // (0, 48, 99, 1) counted from the bottom of R (99 × 49): row 1 from the top.
    const QImage image = RenderView(view);
    ExpectColour(QColor(255, 0, 0), image.pixelColor(0, 1), "top line, left end");
    ExpectColour(QColor(255, 0, 0), image.pixelColor(98, 1), "top line, right end");
    // These two checks bound the line: column 99 is past its right end and row 2 is below its
    // single pixel of height.
    EXPECT_NE(QColor(Qt::red), image.pixelColor(99, 1));
    EXPECT_NE(QColor(Qt::red), image.pixelColor(50, 2));
    ExpectColour(QColor(0, 255, 0), image.pixelColor(50, 49), "bottom line");

    // Without a stroke the lines lie on the outermost pixels: row 0, column 0 and column 99. The
    // middle stays transparent because no gradient colour is set.
    GUIGradientView plain;
    plain.resize(100, 50);
    plain.setTopLineColorString(QStringLiteral("FF0000"));
    plain.setLeftLineColor(QColor(Qt::blue));
    plain.setRightLineColor(QColor(Qt::green));
    const QImage lines = RenderView(plain);
    ExpectColour(QColor(255, 0, 0), lines.pixelColor(50, 0), "top line without stroke");
    ExpectColour(QColor(0, 0, 255), lines.pixelColor(0, 25), "left line");
    ExpectColour(QColor(0, 255, 0), lines.pixelColor(99, 25), "right line");
    EXPECT_EQ(0, lines.pixelColor(50, 25).alpha());
}

// With radius 20 the corner's arc is centred at (20, 20). Pixel (1, 1) is about 26 away from that
// centre, outside the arc, and must stay clear. Equal start and end colours make the expected
// centre colour independent of the gradient position.
TEST(GradientView, RoundedCornersLeaveTheCornerClear)
{
    GUIGradientView view;
    view.resize(60, 60);
    view.setStartColor(QColor(Qt::red));
    view.setEndColor(QColor(Qt::red));
    view.setCornerRadius(20.0);
    const QImage image = RenderView(view);
    EXPECT_EQ(0, image.pixelColor(1, 1).alpha());
    ExpectColour(QColor(255, 0, 0), image.pixelColor(30, 30), "centre");
}

// Counts paint events and passes them on, so the view still draws as usual.
class Counting_t : public GUIGradientView
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ++paints;
        GUIGradientView::paintEvent(event);
    }
};

TEST(GradientView, OnlyDisplayPropertiesRepaint)
{
    Counting_t view;
    view.resize(40, 40);
    view.setStartColorString(QStringLiteral("FF0000"));
    view.show();
    // A widget that isn't exposed gets no paint events, so the count means nothing before this.
    // The paints caused by showing are then processed and become the baseline.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QApplication::processEvents();
    const int painted = view.paints;

    view.setLeftLineColor(QColor(Qt::blue));
    view.setStrokeColor(QColor(Qt::blue));
    // Repaint requests are delivered through the event loop. Without this call the count would be
    // unchanged even if the setters had asked for a paint.
    QApplication::processEvents();
    EXPECT_EQ(painted, view.paints);

    view.setCornerRadius(4.0);
    QApplication::processEvents();
    EXPECT_EQ(painted + 1, view.paints);
    // The size of the property list is pinned, so adding or removing a display property means
    // changing this number too.
    EXPECT_EQ(11, view.propertiesForDisplay().size());
}
} // namespace
