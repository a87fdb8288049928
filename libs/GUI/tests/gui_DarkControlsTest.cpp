// Dark buttons, pop-up buttons and segmented controls: gradients, shades, shapes, dividers.

#include "GUI/gui_ButtonRenderer.h"
#include "GUI/gui_CustomButtonCells.h"
#include "GUI/gui_DarkSegmentedControl.h"

#include "GLO/glo_Exception.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace
{
// Checks dark buttons, pop-up buttons and segmented controls by their computed gradients and paths
// and by pixels of their drawings. Render draws a widget into an image without showing it, and
// Grey reduces a colour to one number between 0 and 1. Expected shades are then compared within
// this tolerance, one step of an 8-bit channel. Shapes and divider positions are also tested
// through free functions, which need no drawing.
constexpr double gcColourTolerance = 1.0 / 255;

// A widget that was never shown has not been polished, so that is done first. The white ground
// makes pixels the widget leaves unpainted stand out from its dark ones.
QImage Render(QWidget& widget)
{
    widget.ensurePolished();
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    widget.render(&image);
    return image;
}

// Reads the green channel after converting to RGB. One channel is enough because red, green and
// blue are equal in a grey.
double Grey(const QColor& color)
{
    return color.toRgb().greenF();
}

TEST(ButtonRenderer, DarkButtonsGetFourGreyStopsKeptForTheRenderersLife)
{
    gui::GUIDarkButtonCell button(QStringLiteral("Save"));
    button.resize(80, 24);
    Render(button);
    const QGradientStops stops = button.buttonRenderer().gradientStops();
    const double positions[] = {0.0, 0.1, 0.9, 1.0};
    const double whites[] = {0.54, 0.29, 0.15, 0.14};
    // An assertion that ends the test, because the loop below indexes four stops.
    ASSERT_EQ(4, stops.size());
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_DOUBLE_EQ(positions[i], stops[i].first);
        EXPECT_NEAR(whites[i], Grey(stops[i].second), gcColourTolerance) << i;
    }
    // Once the button has been drawn, a new start colour no longer reaches the gradient. Code that
    // wants other colours must set them before the first drawing.
    button.buttonRenderer().setStartColor(QColor(Qt::red));
    Render(button);
    EXPECT_EQ(stops, button.buttonRenderer().gradientStops()) << "not rebuilt";
}

TEST(ButtonRenderer, RgbStartColoursChangeBrightnessOnly)
{
    // The first stop raises the start brightness by 0.45, from 0.4 to 0.85, and keeps the hue 0.6.
    // The last stop lowers the end brightness below zero, where it is clamped, and keeps the alpha
    // of 0.5.
    const QColor start = QColor::fromHsvF(0.6f, 0.5f, 0.4f);
    const QColor end = QColor::fromHsvF(0.1f, 0.8f, 0.2f, 0.5f);
    const QGradientStops stops = gui::bezelGradientStops(start, end);
    EXPECT_NEAR(0.85, stops[0].second.toHsv().valueF(), gcColourTolerance);
    EXPECT_NEAR(0.6, stops[0].second.toHsv().hsvHueF(), gcColourTolerance);
    EXPECT_NEAR(0.0, stops[3].second.toHsv().valueF(), gcColourTolerance) << "0.2 − 0.25, clamped";
    EXPECT_NEAR(0.5, stops[3].second.alphaF(), gcColourTolerance);
}

TEST(ButtonRenderer, ShadesDisabledAndPressedButtonsOnly)
{
    struct Case_t
    {
        bool enabled;
        bool pressed;
        double remaining;
    };
    // The last number is the share of brightness left after shading. Disabled wins over pressed:
    // with both set the share is 0.7, not 0.65, and the shades do not add up.
    const Case_t cases[] = {
        {true, false, 1.0}, {false, false, 0.7}, {true, true, 0.65}, {false, true, 0.7}};
    gui::GUIDarkButtonCell button;
    button.resize(80, 24);
    // The middle pixel of the enabled, released button is the reference. The button has no title,
    // so no text covers that pixel.
    const double plain = Grey(Render(button).pixelColor(40, 12));
    for (const Case_t& c : cases)
    {
        button.setEnabled(c.enabled);
        button.setDown(c.pressed);
        EXPECT_NEAR(plain * c.remaining, Grey(Render(button).pixelColor(40, 12)), 2.0 / 255)
            << c.enabled << c.pressed;
    }
    // An enabled, released button yields an empty result, which tests as false: no shade is drawn
    // at all.
    EXPECT_FALSE(gui::bezelShadeAlpha(true, false));
}

TEST(ButtonRenderer, DisabledTitlesAreDarkGrey)
{
    gui::GUIButtonRenderer renderer;
    gui::setDarkLook(renderer, false);
    EXPECT_NEAR(0.9, Grey(gui::cellTitleColor(renderer, true)), gcColourTolerance);
    EXPECT_NEAR(1.0 / 3, Grey(gui::cellTitleColor(renderer, false)), gcColourTolerance);
}

TEST(ButtonRenderer, BackButtonsAreArrowsAndWiderForTheSameTitle)
{
    const gui::GUIDarkButtonCell plain(QStringLiteral("Library"));
    gui::GUIDarkBackButtonCell back(QStringLiteral("Library"));
    // The arrow's tip takes 14 pixels on top of the width that the same title needs in a plain
    // button.
    EXPECT_EQ(plain.sizeHint().width() + 14, back.sizeHint().width());

    const QPainterPath path = gui::backButtonPath(QRectF(0, 0, 60, 20), 3);
    EXPECT_TRUE(path.contains(QPointF(2, 10))) << "the tip";
    EXPECT_FALSE(path.contains(QPointF(2, 2))) << "cut off above the tip";
    EXPECT_FALSE(path.contains(QPointF(2, 18))) << "and below it";
    EXPECT_TRUE(path.contains(QPointF(58, 10)));
    EXPECT_FALSE(path.contains(QPointF(59.9, 0.1))) << "a round corner";
}

TEST(ButtonRenderer, PullDownsDrawNoDoubleArrow)
{
    gui::GUIDarkPopUpButtonCell popUp;
    popUp.resize(120, 24);
    const QRectF arrow = gui::popUpDoubleArrowPath(popUp.rect()).boundingRect();
    // In a 120 × 24 button the arrows end at 108 + 5 = 113, 7 pixels from the right edge. They are
    // centred vertically: (24 − 12) / 2 = 6.
    EXPECT_EQ(QRectF(108, 6, 5, 12), arrow);
    // The point (110, 15) lies in the lower half of the arrow box, which spans 6 to 18. Both
    // drawings are sampled there, so only the arrow can account for the difference.
    const QPoint inArrow(110, 5 + 12 - 2);
    const double withArrow = Grey(Render(popUp).pixelColor(inArrow));
    popUp.setPullsDown(true);
    const double without = Grey(Render(popUp).pixelColor(inArrow));
    EXPECT_GT(withArrow, without + 0.3);
}

TEST(DarkSegmentedControl, DrawsDividersAfterEachSegmentButTheLast)
{
    // Each divider is one pixel wide and is given by its centre: 1 + 40 + 0.5 = 41.5, then 41.5 +
    // 1 + 50 = 92.5. Three segments give two dividers, and a single one gives none.
    EXPECT_EQ((std::vector<double>{41.5, 92.5}), gui::segmentDividerPositions({40, 50, 60}));
    EXPECT_TRUE(gui::segmentDividerPositions({40}).empty());

    gui::GUIDarkSegmentedControl control;
    control.setSegments({QStringLiteral("Map"), QStringLiteral("List"), QStringLiteral("Both")});
    // The widths become 40, 50 and 60 as in the calculation above, so the dividers must appear in
    // pixel columns 41 and 92.
    for (int i = 0; i < 3; ++i)
        control.setWidthForSegment(40 + 10 * i, i);
    control.resize(control.sizeHint());
    const QImage image = Render(control);
    EXPECT_NEAR(0.1, Grey(image.pixelColor(41, 4)), gcColourTolerance);
    EXPECT_NEAR(0.1, Grey(image.pixelColor(92, 4)), gcColourTolerance);
    EXPECT_GT(Grey(image.pixelColor(45, 4)), 0.2);
    // Valid indexes are 0 to 2; the first one past the end throws.
    EXPECT_THROW(control.setWidthForSegment(10, 3), glo::OutOfRange_t);
}

TEST(DarkSegmentedControl, SegmentsAreExclusiveAndTheSelectedOneTakesTheSelectedColours)
{
    gui::GUIDarkSegmentedControl control;
    control.setSegments({QStringLiteral("A"), QStringLiteral("B")});
    // Equal top and bottom colours make the gradient flat, so the pixel can be compared exactly
    // with red.
    control.cell().setSelectedTopColor(Qt::red);
    control.cell().setSelectedBottomColor(Qt::red);
    control.resize(control.sizeHint());
    EXPECT_EQ(-1, control.selectedSegment());
    // Segment 1 is selected in code and segment 0 by a click. The click must release segment 1, as
    // the last colour check confirms.
    control.setSelectedSegment(1);
    control.buttonGroup().button(0)->click();
    EXPECT_EQ(0, control.selectedSegment());
    const QImage image = Render(control);
    const int middle0 = static_cast<int>(control.widthForSegment(0) / 2);
    EXPECT_EQ(QColor(Qt::red), image.pixelColor(middle0 - 6, 3));
    EXPECT_NE(QColor(Qt::red), image.pixelColor(control.width() - 5, 3));
}
} // namespace
