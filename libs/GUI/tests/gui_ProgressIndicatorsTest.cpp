// The circular indicator's angle, activity and repaints; the progress cell's value,
// division and bar.

#include "GUI/gui_CircularProgressIndicator.h"
#include "GUI/gui_ProgressTextFieldCell.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace
{
using gui::GUIProgressTextFieldCell;

// Counts the paint events and still draws as the base class does, so the real painting code runs
// as well.
class CountingIndicator_t : public gui::GUICircularProgressIndicator
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ++paints;
        GUICircularProgressIndicator::paintEvent(event);
    }
};

TEST(CircularProgressIndicator, TurnsFractionsIntoWholeDegrees)
{
    gui::GUICircularProgressIndicator indicator;
    // 0.999 * 360 is 359.64, and the fraction is dropped instead of rounded, so a full 360 appears
    // only at 1.
    indicator.setPercentage(0.999f);
    EXPECT_EQ(359, indicator.degrees());
    EXPECT_TRUE(indicator.isActive());
    indicator.setPercentage(1.0f);
    EXPECT_EQ(360, indicator.degrees());
    // The flag is tried in both states before a percentage of 0, as one state alone could not tell
    // "left alone" from "set to that value".
    indicator.setActive(false);
    indicator.setPercentage(0);
    EXPECT_FALSE(indicator.isActive()) << "0 leaves the flag alone";
    indicator.setActive(true);
    indicator.setPercentage(0);
    EXPECT_TRUE(indicator.isActive());
}

TEST(CircularProgressIndicator, RedrawsOnTimerOnlyWhileActiveOrPartWay)
{
    CountingIndicator_t indicator;
    indicator.resize(30, 30);
    indicator.show();
    // Qt delivers paint events only to an exposed window; without this wait every count could stay
    // at 0.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&indicator));
    struct Case_t
    {
        float fraction;
        bool active;
        bool redraws;
    };
    // A full circle at rest and an empty one at rest need no redraw. Being active or part way is
    // enough by itself, as the second and third cases show.
    const Case_t cases[] = {
        {1.0f, false, false}, {1.0f, true, true}, {0.5f, false, true}, {0.0f, false, false}};
    for (const Case_t& c : cases)
    {
        indicator.setPercentage(c.fraction);
        // Set after the percentage, so the case's own value stands whatever setPercentage() did to
        // the flag.
        indicator.setActive(c.active);
        // Delivers the repaints that the setters asked for before the counter is cleared;
        // otherwise they would be taken for the timer's.
        QApplication::processEvents();
        indicator.paints = 0;
        // The timer's handler is called directly, so there is no waiting for a tick. A repaint
        // request only queues an event, hence the second processEvents() before the count is read.
        indicator.timerDidFire();
        QApplication::processEvents();
        EXPECT_EQ(c.redraws, indicator.paints > 0) << c.fraction << " " << c.active;
    }
}

TEST(CircularProgressIndicator, DrawsTheWedgeClockwiseFromTwelve)
{
    gui::GUICircularProgressIndicator indicator;
    indicator.resize(60, 60);
    QImage image(indicator.size(), QImage::Format_ARGB32);
    const auto render = [&]
    {
        image.fill(Qt::transparent);
        // The widget's background is left out, so the alpha read below is that of the disc alone.
        indicator.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    };
    render();
    EXPECT_EQ(64, image.pixelColor(30, 15).alpha()) << "grey disc only";
    indicator.setPercentage(0.25f);
    render();
    // A quarter is 90 degrees, from twelve to three o'clock around the centre (30, 30), and (40,
    // 20) lies in the middle of it. Qt counts angles counterclockwise from three o'clock, so a
    // wrong sign would colour (20, 20) instead.
    const QColor blue = QColor::fromRgbF(0, 0.486f, 0.764f);
    EXPECT_EQ(blue.rgb(), image.pixelColor(40, 20).rgb()) << "upper right quarter";
    EXPECT_NE(blue.rgb(), image.pixelColor(20, 20).rgb()) << "upper left stays grey";
}

TEST(ProgressTextFieldCell, TakesMapsAndTexts)
{
    GUIProgressTextFieldCell cell;
    // A new cell starts at 100, the value at which neither track nor bar is drawn.
    EXPECT_EQ(100u, cell.progressPercentage());
    QImage icon(16, 16, QImage::Format_ARGB32);
    cell.setObjectValue(
        QVariantMap{{"NameKey", QStringLiteral("Track")}, {"ProgressKey", 40}, {"ImageKey", icon}});
    EXPECT_EQ(40u, cell.progressPercentage());
    EXPECT_EQ(GUIProgressTextFieldCell::eSmallControlSize, cell.controlSize());
    EXPECT_FALSE(cell.image().isNull());
    // Missing keys are treated differently: without ProgressKey the old 40 stays and so does the
    // small size, while without ImageKey the icon is removed.
    cell.setObjectValue(QVariantMap{{"NameKey", QStringLiteral("Route")}});
    EXPECT_EQ(40u, cell.progressPercentage()) << "kept without ProgressKey";
    EXPECT_TRUE(cell.image().isNull());
    EXPECT_EQ(GUIProgressTextFieldCell::eSmallControlSize, cell.controlSize());
    EXPECT_EQ(QStringLiteral("Route"), cell.stringValue());
    cell.setObjectValue(QStringLiteral("Name"));
    EXPECT_EQ(QStringLiteral("Name"), cell.stringValue());
    // A QVariant holding 42 could be converted to text, yet the cell takes only maps and strings,
    // so the name stays.
    cell.setObjectValue(42);
    EXPECT_EQ(QStringLiteral("Name"), cell.stringValue());
    // Back at 100 the control size returns to regular, so the size follows the progress.
    cell.setObjectValue(QVariantMap{{"ProgressKey", 100}});
    EXPECT_EQ(GUIProgressTextFieldCell::eRegularControlSize, cell.controlSize());
}

TEST(ProgressTextFieldCell, DividesTheFrameAroundTheIcon)
{
    GUIProgressTextFieldCell cell;
    QRect image;
    QRect text;
    cell.divideFrame(QRect(10, 20, 200, 17), image, text);
    EXPECT_EQ(QRect(), image);
    EXPECT_EQ(QRect(10, 20, 200, 17), text);
    cell.setImage(QImage(16, 24, QImage::Format_ARGB32));
    cell.divideFrame(QRect(10, 20, 200, 17), image, text);
    // The icon starts 3 in from the left, at 10 + 3. It is centred vertically with whole numbers:
    // (17 - 24) / 2 is -3, so y is 20 - 3 = 17.
    EXPECT_EQ(QRect(13, 17, 16, 24), image) << "a tall icon overlaps the edges";
    // The text starts 3 after the icon, 13 + 16 + 3 = 32, and keeps the right edge at 210, which
    // leaves 178.
    EXPECT_EQ(QRect(32, 20, 178, 17), text);
    // The editor covers just the text part, so the icon stays visible while the name is edited.
    EXPECT_EQ(text, cell.editFrame(QRect(10, 20, 200, 17)));
}

TEST(ProgressTextFieldCell, DrawsTheTrackAndTheBarBelowOneHundred)
{
    struct Case_t
    {
        int percent;
        bool track;
        bool bar;
    };
    // At 0 the track is drawn without a bar, and at 100 both are gone, as a finished item shows
    // its name alone.
    const Case_t cases[] = {{0, true, false}, {50, true, true}, {100, false, false}};
    for (const Case_t& c : cases)
    {
        GUIProgressTextFieldCell cell;
        cell.setObjectValue(QVariantMap{{"ProgressKey", c.percent}});
        QImage image(100, 20, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        {
            // The painter ends with its block, so the drawing is complete before pixels are read.
            QPainter painter(&image);
            cell.drawWithFrame(painter, image.rect());
        }
        // x 2 lies in the bar at 50 and x 97 in the rest of the track. The track is grey, so the
        // bar is told from it by being opaque and more blue than red.
        const QColor left = image.pixelColor(2, 10);
        const QColor right = image.pixelColor(97, 10);
        EXPECT_EQ(c.track, right.alpha() > 0) << c.percent;
        EXPECT_EQ(c.bar, left.alpha() == 255 && left.blue() > left.red()) << c.percent;
    }
}

// Drawn in a table, a flipped view: the start colours (the light blue of the bar, the grey of
// the track) are at the top edge.
TEST(ProgressTextFieldCell, GradientsStartAtTheTopEdge)
{
    GUIProgressTextFieldCell cell;
    cell.setObjectValue(QVariantMap{{"ProgressKey", 50}});
    QImage image(100, 20, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        cell.drawWithFrame(painter, image.rect());
    }
    // At 50 percent the bar covers the left half of the 100 pixels, so x 10 samples the bar and x
    // 90 the track, each in its first and last row.
    EXPECT_GT(image.pixelColor(10, 0).lightness(), image.pixelColor(10, 19).lightness())
        << "the bar is light at the top";
    EXPECT_LT(image.pixelColor(90, 0).red(), image.pixelColor(90, 19).red())
        << "the track is grey at the top, white at the bottom";
}
} // namespace
