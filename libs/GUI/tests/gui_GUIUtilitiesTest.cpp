// Frame alignment, hexadecimal colours, the double-click interval, fades, text replacement,
// editable-text and fit tests, and the container controller.

#include "GUI/gui_GUIUtilities.h"
#include "GUI/gui_ContainerViewController.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QStyleHints>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace
{
using namespace gui;

// Animations end at once unless a test sets a duration.
class GUIUtilities : public ::testing::Test
{
protected:
    // The durations are shared by the whole process. Zero makes fades finish at once, and the
    // destructor puts the default values back for other tests.
    GUIUtilities() { AnimationDurations() = {0.0, 0.0}; }
    ~GUIUtilities() override { AnimationDurations() = {}; }
};

TEST_F(GUIUtilities, FrameKeepsTheNamedEdgeOrCentre)
{
    // The bottom edge of (100, 100, 50, 20) is at 120; growing to 30 high keeps it there.
    const struct
    {
        QRect old;
        QSize size;
        // With 0 the right and top edges stay: the right edge is 150, so x = 150 − 80 = 70. With
        // the centre bits x moves back by half the growth, 100 − 30 / 2 = 85, and y likewise, 100
        // − 10 / 2 = 95.
        unsigned alignment;
        QRect expected;
    } cases[] = {
        {{100, 100, 50, 20}, {80, 30}, 0, {70, 100, 80, 30}},
        {{100, 100, 50, 20}, {80, 30}, gcAlignKeepLeft | gcAlignKeepBottom, {100, 90, 80, 30}},
        {{100, 100, 50, 20}, {80, 30}, gcAlignKeepCentreX | gcAlignKeepCentreY, {85, 95, 80, 30}},
        // A difference of 5 moves a centred frame by 2, growing or shrinking.
        {{0, 0, 10, 10}, {15, 15}, gcAlignKeepCentreX | gcAlignKeepCentreY, {-2, -2, 15, 15}},
        {{0, 0, 10, 10}, {5, 5}, gcAlignKeepCentreX | gcAlignKeepCentreY, {2, 2, 5, 5}},
        // The left bit wins over the centre bit, the bottom bit over the centre bit.
        {{0, 0, 10, 10}, {20, 20}, 0x1B, {0, -10, 20, 20}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, frameFromOldFrame(c.old, c.size, c.alignment)) << c.alignment;
}

TEST_F(GUIUtilities, ColoursComeFromTheLeadingHexadecimalNumber)
{
    const struct
    {
        QString text;
        // The number's low 24 bits are red, green and blue. "80zz" stops at the first z and leaves
        // 0x80 = 128, which is blue only. "#" is not a hexadecimal digit, so nothing is read and
        // the colour is black, as for empty text.
        float r, g, b;
    } cases[] = {
        {QStringLiteral("FF8000"), 1.0f, 128 / 255.0f, 0.0f},
        {QStringLiteral("0xff8000"), 1.0f, 128 / 255.0f, 0.0f},
        {QStringLiteral("  80zz"), 0.0f, 0.0f, 128 / 255.0f},
        {QStringLiteral("#FF8000"), 0.0f, 0.0f, 0.0f},
        {QStringLiteral("0x"), 0.0f, 0.0f, 0.0f},
        {QString(), 0.0f, 0.0f, 0.0f},
        // More than 32 bits saturate.
        {QStringLiteral("123456789ABC"), 1.0f, 1.0f, 1.0f},
    };
    for (const auto& c : cases)
    {
        const QColor colour = colorFromHexString(c.text);
        // QColor keeps 16 bits per channel, so a value read back can differ slightly from the
        // fraction put in.
        EXPECT_NEAR(c.r, colour.redF(), 1e-4) << c.text.toStdString();
        EXPECT_NEAR(c.g, colour.greenF(), 1e-4) << c.text.toStdString();
        EXPECT_NEAR(c.b, colour.blueF(), 1e-4) << c.text.toStdString();
        // The text never carries an alpha value; even the saturated number gives an opaque colour.
        EXPECT_EQ(1.0f, colour.alphaF());
    }
}

TEST_F(GUIUtilities, DoubleClickIntervalFallsBackToOneSecond)
{
    // Zero and negative settings count as missing. Others are milliseconds, so 400 gives 0.4
    // seconds, and without an argument the platform's setting is used.
    EXPECT_EQ(1.0, doubleClickInterval(0));
    EXPECT_EQ(1.0, doubleClickInterval(-10));
    EXPECT_DOUBLE_EQ(0.4, doubleClickInterval(400));
    EXPECT_DOUBLE_EQ(QGuiApplication::styleHints()->mouseDoubleClickInterval() / 1000.0,
                     doubleClickInterval());
}

TEST_F(GUIUtilities, CrossFadeShowsTheNewViewAndHidesTheOld)
{
    // Covers the path without animation and one with a 30 ms fade.
    for (double seconds : {0.0, 0.03})
    {
        QWidget parent;
        auto* oldView = new QLabel(QStringLiteral("old"), &parent);
        auto* newView = new QLabel(QStringLiteral("new"), &parent);
        // Hidden explicitly, or showing the parent would show this child too. The parent itself
        // must be shown because isVisible() depends on it.
        newView->hide();
        parent.show();
        AnimationDurations().crossFade = seconds;
        // The checks follow with no event processing in between, so the call must return only when
        // the fade is over. By then it must also have removed any effect from the new view.
        crossFadeView(oldView, newView);
        EXPECT_TRUE(newView->isVisible()) << seconds;
        EXPECT_FALSE(oldView->isVisible()) << seconds;
        EXPECT_EQ(nullptr, newView->graphicsEffect()) << seconds;
    }
}

TEST_F(GUIUtilities, TextIsReplacedInEveryFieldOfTheTreeAndItsTabs)
{
    QWidget root;
    auto* label = new QLabel(QStringLiteral("Load to %device%"), &root);
    auto* tabs = new QTabWidget(&root);
    auto* page = new QWidget;
    // Two occurrences in one field, on a page that is not the current tab: both must be replaced
    // although the page is hidden.
    auto* field = new QLineEdit(QStringLiteral("%device% and %device%"), page);
    tabs->addTab(new QWidget, QStringLiteral("first"));
    tabs->addTab(page, QStringLiteral("second"));
    replaceOccurencesOf(QStringLiteral("%device%"), QStringLiteral("Orvelt 60"), &root);
    EXPECT_EQ(QStringLiteral("Load to Orvelt 60"), label->text());
    EXPECT_EQ(QStringLiteral("Orvelt 60 and Orvelt 60"), field->text());
}

TEST_F(GUIUtilities, OnlyEditableTextWidgetsTakeTypedText)
{
    QLineEdit line;
    QLineEdit readOnly;
    readOnly.setReadOnly(true);
    QTextEdit text;
    // QDateTimeEdit derives from a spin box and not from QLineEdit, and still counts as editable
    // text.
    QDateTimeEdit date;
    QLabel label;
    EXPECT_TRUE(isObjectEditableText(&line));
    EXPECT_FALSE(isObjectEditableText(&readOnly));
    EXPECT_TRUE(isObjectEditableText(&text));
    EXPECT_TRUE(isObjectEditableText(&date));
    EXPECT_FALSE(isObjectEditableText(&label));
    // A null pointer is allowed and counts as not editable.
    EXPECT_FALSE(isObjectEditableText(nullptr));
}

TEST_F(GUIUtilities, PointIsVisibleOnlyOnTheTopmostWindowThere)
{
    QWidget window;
    window.setGeometry(100, 100, 80, 60);
    window.show();
    // Points are relative to the window: (10, 10) is (110, 110) on the screen. (200, 10) lies
    // outside the width of 80.
    EXPECT_TRUE(isPointVisible(QPoint(10, 10), &window));
    EXPECT_FALSE(isPointVisible(QPoint(200, 10), &window));
    QWidget above;
    above.setGeometry(100, 100, 30, 30);
    above.show();
    // Puts the second window on top. It covers 100 to 129 on the screen in both directions, so it
    // hides (110, 110) but not (150, 150), which is the window's point (50, 50).
    above.raise();
    EXPECT_FALSE(isPointVisible(QPoint(10, 10), &window));
    EXPECT_TRUE(isPointVisible(QPoint(50, 50), &window));
}

TEST_F(GUIUtilities, StringFitsWhenItsWrappedHeightDoesNot)
{
    const QFont font = QApplication::font();
    const QString words = QStringLiteral("one two three four five six seven eight nine ten");
    // The same words are tried in three rectangles. At 2000 wide they need little height; at 80
    // wide they wrap to more than 100 pixels, which fails, but to less than 2000, which passes.
    EXPECT_TRUE(willStringFit(words, font, QRectF(0, 0, 2000, 100)));
    EXPECT_FALSE(willStringFit(words, font, QRectF(0, 0, 80, 100)));
    EXPECT_TRUE(willStringFit(words, font, QRectF(0, 0, 80, 2000)));
}

TEST_F(GUIUtilities, ContainerExchangesItsSubview)
{
    QWidget container;
    container.resize(120, 80);
    // The container must be shown, or isVisible() would be false for every subview.
    container.show();
    GUIContainerViewController controller(&container);
    auto* first = new QLabel(QStringLiteral("first"));
    // The label has no parent yet. Switching to it makes it a child of the container, fills the
    // container's rectangle and shows it.
    controller.switchToView(first);
    EXPECT_EQ(&container, first->parentWidget());
    EXPECT_EQ(container.rect(), first->geometry());
    EXPECT_TRUE(first->isVisible());

    auto* second = new QLabel(QStringLiteral("second"));
    controller.switchToView(second);
    EXPECT_EQ(second, controller.subview());
    EXPECT_TRUE(second->isVisible());
    EXPECT_FALSE(first->isVisible());
    // The replaced view is hidden but stays a child of the container. It is not deleted, so the
    // switch back below can use the same pointer.
    EXPECT_EQ(&container, first->parentWidget());

    controller.switchToView(first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
}
} // namespace
