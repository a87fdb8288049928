// Swipes, the skewed picture, hover views and context menus handed to the parent.

#include "GUI/gui_GUIUtilities.h"
#include "GUI/gui_ShowOnHoverView.h"
#include "GUI/gui_SkewedMaskedView.h"
#include "GUI/gui_SwipeView.h"
#include "GUI/gui_ViewAllowsMenu.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace
{
QImage Filled(Qt::GlobalColor colour)
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

class SwipeView : public ::testing::Test
{
protected:
    SwipeView() : saved(gui::AnimationDurations()) { gui::AnimationDurations().swipe = 0.05; }
    ~SwipeView() override { gui::AnimationDurations() = saved; }

    gui::AnimationDurations_t saved;
};

TEST_F(SwipeView, SwipesOnceAtATimeThenHides)
{
    QWidget window;
    window.resize(200, 100);
    gui::GUISwipeView swipe(QRect(50, 10, 100, 50), &window);
    window.show();
    EXPECT_FALSE(swipe.isVisible());
    QWidget* first = swipe.currentImageView();
    EXPECT_EQ(QRect(0, 0, 100, 50), first->geometry()) << "the views cover the swipe view";

    swipe.swipeImage(Filled(Qt::red), Filled(Qt::green), gui::eSwipeLeft);
    EXPECT_TRUE(swipe.swipeInProgress());
    EXPECT_TRUE(swipe.isVisible());
    QWidget* incoming = swipe.findChild<QWidget*>(
        first->objectName() == QStringLiteral("mImageView0") ? QStringLiteral("mImageView1")
                                                             : QStringLiteral("mImageView0"));
    ASSERT_NE(nullptr, incoming);
    EXPECT_GT(incoming->x(), 0) << "enters from the right";

    swipe.swipeImage(Filled(Qt::green), Filled(Qt::blue), gui::eSwipeRight);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !swipe.swipeInProgress(); }, 2000));
    EXPECT_FALSE(swipe.isVisible());
    EXPECT_EQ(incoming, swipe.currentImageView());
    EXPECT_EQ(QColor(Qt::green), swipe.currentImage().pixelColor(0, 0)) << "second one ignored";
    EXPECT_EQ(QRect(0, 0, 100, 50), incoming->geometry());
    EXPECT_EQ(nullptr, first->parentWidget()) << "the outgoing view left";

    swipe.swipeImage(Filled(Qt::green), Filled(Qt::blue), gui::eSwipeRight);
    EXPECT_LT(first->x(), 0) << "enters from the left";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !swipe.swipeInProgress(); }, 2000));
    EXPECT_EQ(first, swipe.currentImageView());
}

TEST_F(SwipeView, NoSwipeChangesNothing)
{
    gui::GUISwipeView swipe(QRect(0, 0, 100, 50));
    QWidget* current = swipe.currentImageView();
    swipe.swipeImage(Filled(Qt::red), Filled(Qt::green), gui::eNoSwipe);
    EXPECT_FALSE(swipe.swipeInProgress());
    EXPECT_FALSE(swipe.isVisibleTo(nullptr));
    EXPECT_EQ(current, swipe.currentImageView());
    EXPECT_TRUE(swipe.currentImage().isNull());
}

TEST(SkewedMaskedView, KeepsOnlyTheParallelogramOfItsChildrensPicture)
{
    gui::GUISkewedMaskedView view;
    view.resize(200, 40);
    auto* child = new QLabel(&view);
    child->setAutoFillBackground(true);
    child->setStyleSheet(QStringLiteral("background: red"));
    child->setGeometry(0, 0, 200, 40);
    view.awakeFromNib();
    QImage image(200, 40, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Without the window's background: the view's own drawing only.
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_TRUE(view.hasMasked());
    EXPECT_TRUE(view.findChildren<QLabel*>().isEmpty()) << "the picture replaces the children";
    // The original's corners (0, 0), (20, 40), (200, 40), (180, 0) count from the bottom edge.
    struct Case_t
    {
        QPoint at;
        bool kept;
    };
    const Case_t cases[] = {
        {{100, 20}, true}, {{5, 37}, true},    {{195, 3}, true}, {{30, 2}, true},
        {{2, 2}, false},   {{198, 38}, false}, {{10, 5}, false}, {{190, 35}, false},
    };
    for (const Case_t& c : cases)
        EXPECT_EQ(c.kept ? 255 : 0, image.pixelColor(c.at).alpha()) << c.at.x() << "," << c.at.y();
    EXPECT_EQ(QColor(Qt::red), image.pixelColor(100, 20));
}

// A child that paints its own background and covers the view keeps Qt from painting the
// view: the picture is made when the window is shown all the same.
TEST(SkewedMaskedView, MasksAnOpaqueChildInAShownWindow)
{
    const auto filled = [](QWidget* widget, Qt::GlobalColor colour)
    {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, colour);
        widget->setPalette(palette);
        widget->setAutoFillBackground(true);
    };
    QWidget window;
    filled(&window, Qt::white);
    window.resize(240, 80);
    auto* view = new gui::GUISkewedMaskedView(&window);
    view->setGeometry(20, 20, 200, 40);
    auto* child = new QWidget(view);
    filled(child, Qt::red);
    child->setGeometry(0, 0, 200, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(view->hasMasked());
    const QImage shown = window.grab().toImage();
    EXPECT_EQ(QColor(Qt::red), shown.pixelColor(120, 40));
    // The corners outside the parallelogram show the window.
    EXPECT_EQ(QColor(Qt::white), shown.pixelColor(22, 22));
    EXPECT_EQ(QColor(Qt::white), shown.pixelColor(218, 58));
}

TEST(ShowOnHoverView, ShowsItsChildrenWhileThePointerIsOver)
{
    QWidget window;
    window.setGeometry(100, 100, 300, 200);
    auto* view = new gui::GUIShowOnHoverView(&window);
    view->setGeometry(10, 10, 100, 50);
    auto* child = new QLabel(QStringLiteral("Edit"), view);
    view->awakeFromNib();
    window.show();
    EXPECT_FALSE(child->isVisible());

    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(115, 115));
    QApplication::sendEvent(view, &enter);
    EXPECT_TRUE(child->isVisible());

    const QPoint inside = view->mapToGlobal(QPoint(99, 49));
    view->setPointerSource([&] { return inside; });
    view->updateTrackingAreas();
    EXPECT_TRUE(child->isVisible()) << "the pointer is still inside, edges included";
    view->setPointerSource([&] { return inside + QPoint(5, 0); });
    view->resize(101, 50);
    EXPECT_FALSE(child->isVisible());

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view, &enter);
    QApplication::sendEvent(view, &leave);
    EXPECT_FALSE(child->isVisible());
}

// A widget that shows a "menu" for right-clicks: notes where.
class MenuParent_t : public QWidget
{
public:
    std::vector<QPoint> requests;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        requests.push_back(event->pos());
        event->accept();
    }
};

TEST(ViewAllowsMenu, RightClicksShowTheParentsMenu)
{
    MenuParent_t parent;
    auto* view = new gui::GUIViewAllowsMenu(&parent);
    view->setGeometry(10, 20, 50, 50);
    auto* image = new gui::GUIImageViewAllowsMenu(&parent);
    image->setGeometry(100, 0, 50, 50);
    for (QWidget* widget : {static_cast<QWidget*>(view), static_cast<QWidget*>(image)})
    {
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(0, 0));
        QApplication::sendEvent(widget, &click);
        EXPECT_TRUE(click.isAccepted());
    }
    EXPECT_EQ((std::vector<QPoint>{{15, 25}, {105, 5}}), parent.requests);

    QWidget plain;
    gui::GUIViewAllowsMenu orphanless(&plain);
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(0, 0));
    QApplication::sendEvent(&orphanless, &click);
    EXPECT_TRUE(click.isAccepted()) << "no menu, and nothing else happens";
}
} // namespace
