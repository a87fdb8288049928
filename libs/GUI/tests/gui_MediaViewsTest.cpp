// The event view, the scrubber's bar, section and knob reports, and the photo browser.

#include "GUI/gui_EventView.h"
#include "GUI/gui_MediaSelectionViewController.h"
#include "GUI/gui_Scrubber.h"

#include "WIN/tests/win_TestTree.h"

#include <QApplication>
#include <QImage>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

namespace
{
// Each handler appends its own word, so one string comparison checks which handlers ran, how often
// and in what order.
class EventDelegate_t : public gui::GUIEventViewProtocol
{
public:
    void mouseMoved(QMouseEvent*) override { events += "moved "; }
    void mouseDown(QMouseEvent*) override { events += "down "; }
    void mouseDragged(QMouseEvent*) override { events += "dragged "; }
    void mouseEntered(QEnterEvent*) override { events += "entered "; }
    void mouseExited(QEvent*) override { events += "exited "; }
    void mouseUp(QMouseEvent*) override { events += "up "; }

    std::string events;
};

// A mouse move has two outcomes: with no button held it is reported as moved, with the left button
// held as dragged.
TEST(EventView, HandsEveryMouseEventToItsDelegate)
{
    EventDelegate_t delegate;
    gui::GUIEventView view;
    view.setDelegate(&delegate);
    const QPointF at(5, 5);
    QEnterEvent enter(at, at, at);
    QMouseEvent move(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent drag(QEvent::MouseMove, at, at, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QEvent leave(QEvent::Leave);
    // sendEvent delivers synchronously and doesn't take ownership, which is why events on the
    // stack can be used and the result read straight after the loop.
    for (QEvent* event :
         std::initializer_list<QEvent*>{&enter, &move, &press, &drag, &release, &leave})
        QApplication::sendEvent(&view, event);
    EXPECT_EQ("entered moved down dragged up exited ", delegate.events);
}

bool HasColour(const QImage& image, const std::function<bool(const QColor&)>& test)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (test(image.pixelColor(x, y)))
                return true;
    return false;
}

// Left and right parts meet at the knob's centre. With the knob at 115 to 125 that centre is 120,
// so on a bar ending at 100 the right part would be 100 − 120 = −20 wide. Its red fill must be
// absent, but its blue outline must still be drawn.
TEST(ScrubberCell, APartOfNoWidthIsStrokedButNotFilled)
{
    gui::GUIScrubberCell cell;
    cell.setLeftGradient({{0, Qt::green}, {1, Qt::green}});
    cell.setRightGradient({{0, Qt::red}, {1, Qt::red}});
    cell.setOutlineColor(Qt::blue);
    // The knob's centre lies 20 past the bar's end: the right part has a width below 0.
    cell.drawKnob(QRectF(115, 0, 10, 20));
    QImage image(130, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the image's pixels are read.
        QPainter painter(&image);
        cell.drawBarInside(painter, QRectF(0, 0, 100, 20), true);
    }
    // Limits on two channels keep the white background from matching, since white is high in both
    // red and green.
    EXPECT_FALSE(
        HasColour(image, [](const QColor& c) { return c.red() > 200 && c.green() < 100; }));
    EXPECT_TRUE(HasColour(image, [](const QColor& c) { return c.green() > 200 && c.red() < 100; }));
    // Column 110 lies between the bar's end at 100 and the knob's centre at 120, where the empty
    // part's outline falls.
    const QColor outline = image.pixelColor(110, 6);
    EXPECT_TRUE(outline.blue() > 150 && outline.red() < 50) << "the empty part's outline";
}

// Start and end are fractions of the bar's width: 0.2 to 0.6 of 100 covers 20 to 60 with square
// corners. An end of the section that reaches the bar's end is rounded instead. A start of −0.2 is
// held at 0 and rounded just like 0.
TEST(ScrubberCell, SectionsAreRoundWhereTheyReachTheBarsEnds)
{
    const QRectF bar(0, 0, 100, 8);
    // The fractions passed in, followed by the expected corner shapes and the expected edges in
    // bar coordinates.
    struct Case_t
    {
        double start;
        double end;
        bool roundLeft;
        bool roundRight;
        double left;
        double right;
    };
    const Case_t cases[] = {
        {0.2, 0.6, false, false, 20, 60}, {0, 1, true, true, 0, 100},
        {0, 0.5, true, false, 0, 50},     {0.5, 1, false, true, 50, 100},
        {-0.2, 0.5, true, false, 0, 50},
    };
    for (const Case_t& c : cases)
    {
        const QPainterPath path = gui::videoSectionPath(bar, c.start, c.end);
        EXPECT_NEAR(c.left, path.boundingRect().left(), 1e-9) << c.start << " " << c.end;
        EXPECT_NEAR(c.right, path.boundingRect().right(), 1e-9) << c.start << " " << c.end;
        // A point 0.1 inside the corner belongs to a square corner but is cut off by a rounded
        // one, hence the negation.
        EXPECT_EQ(!c.roundLeft, path.contains(QPointF(c.left + 0.1, 0.1))) << c.start;
        EXPECT_EQ(!c.roundRight, path.contains(QPointF(c.right - 0.1, 0.1))) << c.end;
        EXPECT_TRUE(path.contains(QPointF((c.left + c.right) / 2, 4)));
    }
}

class KnobDelegate_t : public gui::GUIScrubberDelegate
{
public:
    void knobUpdated(gui::GUIScrubber*) override { ++updates; }
    int updates = 0;
};

// The delegate hears about a changed knob position once, however often the scrubber is drawn.
// Video sections run from the current value forwards and are stored as fractions of the range, so
// 50 to 100 in a range of 0 to 100 becomes 0.5 to 1.0.
TEST(Scrubber, TellsItsDelegateOncePerKnobMoveAndSetsSectionsAhead)
{
    KnobDelegate_t delegate;
    gui::GUIScrubber scrubber;
    scrubber.setScrubberDelegate(&delegate);
    scrubber.setRange(0, 100);
    scrubber.resize(200, 24);
    scrubber.setValue(50);
    // grab() draws the widget synchronously. The second one draws the knob in the same place and
    // must add no report.
    scrubber.grab();
    scrubber.grab();
    EXPECT_EQ(1, delegate.updates);
    scrubber.setValue(80);
    scrubber.grab();
    EXPECT_EQ(2, delegate.updates);

    scrubber.setValue(50);
    // A position equal to the current value or behind it creates no section.
    for (const double position : {50.0, 20.0})
    {
        scrubber.drawVideoGradientFromCurrentValueToPosition(position);
        EXPECT_FALSE(scrubber.cell().willDrawVideoSection()) << position;
    }
    scrubber.drawVideoGradientFromCurrentValueToPosition(100);
    EXPECT_TRUE(scrubber.cell().willDrawVideoSection());
    EXPECT_DOUBLE_EQ(0.5, scrubber.cell().videoStartPoint());
    EXPECT_DOUBLE_EQ(1.0, scrubber.cell().videoEndPoint());
    // Position 10 is behind the value 50, so the call is ignored and leaves the existing section
    // alone instead of removing it. Removal takes the explicit call below.
    scrubber.drawVideoGradientFromCurrentValueToPosition(10);
    EXPECT_DOUBLE_EQ(1.0, scrubber.cell().videoEndPoint()) << "kept as it was";
    scrubber.removeVideoGradientSection();
    EXPECT_FALSE(scrubber.cell().willDrawVideoSection());
}

// Keeps the key of every reported photo in order, so repeated or missing reports show up in the
// comparison.
class MediaDelegate_t : public gui::GUIMediaSelectionProtocol
{
public:
    void mediaSelected(gui::GUIIKPhoto& photo) override { selected.push_back(photo.key()); }
    std::vector<QString> selected;
};

// Builds a photo from an image in memory, with no path, so that tests using it need no file on
// disk.
std::shared_ptr<gui::GUIIKPhoto> Photo(const QString& key)
{
    auto photo = std::make_shared<gui::GUIIKPhoto>(std::nullopt, key, key, QString());
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    photo->setImage(image);
    return photo;
}

// Select adds to the selection without clearing it. After row 2 the report is c; after row 1 both
// rows are selected and the lower one, b, is reported.
TEST(MediaSelection, ReportsTheLowestSelectedPhotoAndNothingWhenCleared)
{
    MediaDelegate_t delegate;
    gui::GUIMediaSelectionViewController controller({Photo("a"), Photo("b"), Photo("c")},
                                                    &delegate);
    EXPECT_EQ(3, controller.browser().model()->rowCount());
    // One past the last photo gives null, not an out-of-range access.
    EXPECT_EQ(nullptr, controller.itemAtIndex(3));
    QItemSelectionModel& selection = *controller.browser().selectionModel();
    QAbstractItemModel& model = *controller.browser().model();
    selection.select(model.index(2, 0), QItemSelectionModel::Select);
    selection.select(model.index(1, 0), QItemSelectionModel::Select);
    EXPECT_EQ((std::vector<QString>{"c", "b"}), delegate.selected);
    selection.clearSelection();
    // Clearing changes the selection too, but the number of reports must stay at 2.
    EXPECT_EQ(2u, delegate.selected.size());
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsDragEnabled);
}

// The UID must differ after every change of content, be it a new image or a new path. Image and
// path exclude each other here: setting a path drops the image and switches the representation
// type.
TEST(MediaSelection, PhotosGetANewUidWithANewImageOrPath)
{
    const auto photo = Photo("a");
    EXPECT_EQ(gui::GUIIKPhoto::Representation_t::eImage, photo->imageRepresentationType());
    const QString uid = photo->imageUID();
    photo->setImage(QImage(8, 8, QImage::Format_RGB32));
    EXPECT_NE(uid, photo->imageUID());

    const win::test::ScratchFolder_t folder;
    const QString path = QString::fromStdString((folder.Path() / "wide.png").string());
    QImage wide(400, 200, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    ASSERT_TRUE(wide.save(path));
    const QString before = photo->imageUID();
    photo->setImagePath(path);
    EXPECT_NE(before, photo->imageUID());
    EXPECT_TRUE(photo->image().isNull()) << "a path clears the image";
    EXPECT_EQ(gui::GUIIKPhoto::Representation_t::ePath, photo->imageRepresentationType());
    // The thumbnail keeps the proportions and fits the limit: 400 × 200 scaled by 128 / 400 = 0.32
    // gives 128 × 64.
    EXPECT_EQ(QSize(128, 64), photo->thumbnail(gui::gcMediaThumbnailSize).size());
    // A path to a missing file is accepted by the setter; the failure shows up as a null
    // thumbnail.
    photo->setImagePath(path + QStringLiteral(".missing"));
    EXPECT_TRUE(photo->thumbnail(gui::gcMediaThumbnailSize).isNull());
}

// Decoding waits for workers: the item first shows the placeholder. A path that names no
// regular file (a FIFO would block a reader) gives no thumbnail, and never hangs.
TEST(MediaSelection, ThumbnailsAreMadeOnWorkersWithAPlaceholderMeanwhile)
{
    const win::test::ScratchFolder_t folder;
    const QString big = QString::fromStdString((folder.Path() / "big.png").string());
    QImage image(1600, 800, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(big));
    const QString pipe = QString::fromStdString((folder.Path() / "pipe.jpg").string());
    ASSERT_EQ(0, ::mkfifo(pipe.toLocal8Bit().constData(), 0600));
    auto photo = std::make_shared<gui::GUIIKPhoto>(big, "big", "big", QString());
    auto fifo = std::make_shared<gui::GUIIKPhoto>(pipe, "pipe", "pipe", QString());
    // This call runs on the test's own thread. If the thumbnail code opened the pipe for reading,
    // the test would hang here and not merely fail.
    EXPECT_TRUE(fifo->thumbnail(gui::gcMediaThumbnailSize).isNull());
    // Nor is a link, even to a good photo.
    std::filesystem::create_symlink(folder.Path() / "big.png", folder.Path() / "link.png");
    const QString link = QString::fromStdString((folder.Path() / "link.png").string());
    EXPECT_TRUE(gui::GUIIKPhoto(link, "link", "link", QString())
                    .thumbnail(gui::gcMediaThumbnailSize)
                    .isNull());

    gui::GUIMediaSelectionViewController controller({photo, fifo}, nullptr);
    QAbstractItemModel& model = *controller.browser().model();
    // Asks the model for a row's picture through the decoration role, as a view does. The result
    // changes over time, from the placeholder to the finished thumbnail.
    const auto shown = [&](int row)
    { return model.data(model.index(row, 0), Qt::DecorationRole).value<QImage>(); };
    // The placeholder is 128 × 128, while the 1600 × 800 photo shrinks to 128 × 64, so the size
    // alone tells the two apart.
    const QImage placeholder = shown(0);
    EXPECT_EQ(QSize(128, 128), placeholder.size());
    EXPECT_EQ(QSize(128, 128), shown(1).size());
    // qWaitFor keeps processing events while it polls, so results from the workers can reach the
    // model. A plain sleep would block the thread that has to receive them.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown(0).size() == QSize(128, 64); }, 10000));
    EXPECT_EQ(QColor(Qt::red), shown(0).pixelColor(64, 32));
    // A failed thumbnail replaces the placeholder with a null image, so the row doesn't look as if
    // it were still loading.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown(1).isNull(); }, 10000));
}
} // namespace
