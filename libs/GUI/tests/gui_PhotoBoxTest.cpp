// Photo crop, frame inset, hint and double click; the glass window and rounded box.

#include "GUI/gui_PhotoBox.h"
#include "GUI/gui_GlassWindow.h"
#include "GUI/gui_RoundedRectBox.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace
{
using gui::GUIPhotoBox;

// The crop starts from the largest centred square of the image and keeps the biggest part of it
// that has the target's shape. A 400x300 image gives a 300 square at x 50; a 200x100 target then
// keeps 300x150 of that square, moved down by (300 - 150) / 2 = 75.
TEST(PhotoBox, CropsTheCentredSquareToTheTargetShape)
{
    struct Case_t
    {
        QSizeF image;
        QSizeF target;
        QRectF source;
    };
    const Case_t cases[] = {
        {{400, 300}, {100, 100}, {50, 0, 300, 300}},
        {{400, 300}, {200, 100}, {50, 75, 300, 150}},
        {{300, 400}, {100, 100}, {0, 50, 300, 300}},
        {{300, 400}, {100, 200}, {75, 50, 150, 300}},
    };
    for (const Case_t& c : cases)
        EXPECT_EQ(c.source, gui::photoSourceRect(c.image, c.target))
            << c.image.width() << "x" << c.image.height() << " in " << c.target.width() << "x"
            << c.target.height();
}

TEST(PhotoBox, InsetsThePhotoOnlyForABorderOrShadow)
{
    EXPECT_EQ(QRectF(0, 0, 100, 50), gui::photoTargetRect(QRectF(0, 0, 100, 50), false));
    // A frame takes 4 from each side, so 100x50 becomes 92x42 at (4, 4).
    EXPECT_EQ(QRectF(4, 4, 92, 42), gui::photoTargetRect(QRectF(0, 0, 100, 50), true));
}

TEST(PhotoBox, DrawsThePhotoOverTheWholeBoundsWithoutFrame)
{
    GUIPhotoBox box;
    box.resize(40, 40);
    // A shadow would inset the photo just as a border does, and pixel (0, 0) would then lie
    // outside it.
    box.setHasShadow(false);
    QImage photo(80, 60, QImage::Format_ARGB32);
    photo.fill(Qt::red);
    box.setImage(photo);
    QImage out(box.size(), QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    box.render(&out);
    EXPECT_EQ(QColor(Qt::red), out.pixelColor(0, 0));

    // The second drawing goes over the first without clearing the image. Pixel (1, 1) was red
    // before, so white there proves that the frame is painted, and (4, 4) is the first pixel of
    // the inset photo.
    box.setDrawsBorder(true);
    box.render(&out);
    EXPECT_EQ(QColor(Qt::white), out.pixelColor(1, 1));
    EXPECT_EQ(QColor(Qt::red), out.pixelColor(4, 4));
    // The box is never shown, so isVisible() would be false whatever the box did; isVisibleTo()
    // tells whether the label would appear along with its box.
    EXPECT_FALSE(box.hintField().isVisibleTo(&box));
}

TEST(PhotoBox, ShowsTheHintCentredWhileEmpty)
{
    GUIPhotoBox box;
    box.resize(200, 100);
    box.setHint(QStringLiteral("Drop a photo"));
    QImage out(box.size(), QImage::Format_ARGB32);
    box.render(&out);
    const QLabel& hint = box.hintField();
    EXPECT_TRUE(hint.isVisibleTo(&box));
    EXPECT_EQ(QStringLiteral("Drop a photo"), hint.text());
    // QRect::center() rounds down for an even size: a label from 4 to 195 has its centre at 99,
    // hence the added 1 to reach 100.
    EXPECT_EQ(QPoint(100, 50), hint.geometry().center() + QPoint(1, 1));
    // The label leaves 4 free at each side: 200 - 2 * 4.
    EXPECT_EQ(192, hint.width());
}

TEST(PhotoBox, FiresItsActionOncePerDoubleClick)
{
    GUIPhotoBox box;
    box.resize(50, 50);
    int fired = 0;
    box.setAction(
        [&](GUIPhotoBox& sender)
        {
            EXPECT_EQ(&box, &sender);
            ++fired;
        });
    // A single click comes first, so an action tied to a plain press or release would already show
    // up as a count above 0.
    QTest::mouseClick(&box, Qt::LeftButton);
    EXPECT_EQ(0, fired);
    QTest::mouseDClick(&box, Qt::LeftButton);
    EXPECT_EQ(1, fired);
}

// Its answer starts as no, the opposite of what the window says without a delegate, so the test
// can see that the delegate was asked.
class PhotoBoxDelegate_t : public gui::GUIGlassWindowDelegate
{
public:
    bool answer = false;
    bool canBecomeKeyWindow() override { return answer; }
};

TEST(GlassWindow, HasNoTitleBarWhateverTheRequestedStyle)
{
    gui::GUIGlassWindow window(nullptr, Qt::Window | Qt::WindowTitleHint);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST(GlassWindow, AsksItsDelegateWhetherItTakesTheFocus)
{
    gui::GUIGlassWindow window;
    EXPECT_TRUE(window.canBecomeKeyWindow());
    PhotoBoxDelegate_t delegate;
    window.setGlassWindowDelegate(&delegate);
    EXPECT_FALSE(window.canBecomeKeyWindow());
    EXPECT_TRUE(window.testAttribute(Qt::WA_ShowWithoutActivating));
    // The delegate is set again after its answer changes, so the test does not rely on the window
    // noticing the change by itself. The attribute has to follow the answer, as Qt reads it when
    // the window is shown.
    delegate.answer = true;
    window.setGlassWindowDelegate(&delegate);
    EXPECT_TRUE(window.canBecomeKeyWindow());
    EXPECT_FALSE(window.testAttribute(Qt::WA_ShowWithoutActivating));
}

TEST(RoundedRectBox, FillsInsideItsRoundedBorder)
{
    gui::GUIRoundedRectBox box;
    EXPECT_EQ(7, box.cornerRadius());
    box.resize(40, 30);
    box.setFillColor(Qt::blue);
    box.setBorderColor(Qt::black);
    QImage out(box.size(), QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground keeps Qt from filling the widget's background
    // first, which would make the cut corner opaque.
    box.render(&out, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(QColor(Qt::blue), out.pixelColor(20, 15));
    EXPECT_EQ(0, out.pixelColor(0, 0).alpha()) << "the corner is cut";
    EXPECT_EQ(QColor(Qt::black), out.pixelColor(20, 0));
}
} // namespace
