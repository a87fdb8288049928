// Image-and-text cells: frames, sizes and where the text lands.

#include "GUI/gui_ImageAndTextCell.h"

#include <QImage>
#include <QListView>
#include <QPixmap>
#include <QStandardItemModel>
#include <QTreeView>

#include <gtest/gtest.h>

namespace
{
using gui::GUIImageAndTextCell;

// The image is inset by 3 and centred vertically: (19 − 16) / 2 = 1.5 is rounded up, giving y 22.
// It takes a slice of 3 + 16 = 19 off the cell, and the text starts 2 further on at 10 + 19 + 2 =
// 31 with width 100 − 19 = 81. Passing true as the last argument lowers the text frame by 2 and
// keeps its height.
TEST(ImageAndTextCell, ImageAndTextFrames)
{
    const QRect cell(10, 20, 100, 19);
    EXPECT_EQ(QRect(13, 22, 16, 16), GUIImageAndTextCell::imageFrameForCellFrame(cell, {16, 16}));
    EXPECT_EQ(QRect(), GUIImageAndTextCell::imageFrameForCellFrame(cell, {}));
    EXPECT_EQ(QRect(31, 20, 81, 19),
              GUIImageAndTextCell::textFrameForCellFrame(cell, {16, 16}, false));
    EXPECT_EQ(QRect(31, 22, 81, 19),
              GUIImageAndTextCell::textFrameForCellFrame(cell, {16, 16}, true));
    // With an empty image size no slice is taken: the text frame just moves 2 to the right and
    // keeps the full width of 100.
    EXPECT_EQ(QRect(12, 20, 100, 19), GUIImageAndTextCell::textFrameForCellFrame(cell, {}, false));
}

QPixmap Square(int side, Qt::GlobalColor colour)
{
    QPixmap image(side, side);
    image.fill(colour);
    return image;
}

// Both rows hold the same text, so the stock delegate's size for row 0 serves as the baseline for
// both. The cell adds 3 even without an image, and 3 + 16 = 19 with the 16-pixel one.
TEST(ImageAndTextCell, SizeIsWidenedByTheImageAndThreePixels)
{
    QListView view;
    QStandardItemModel model;
    model.appendRow(new QStandardItem(QStringLiteral("Waypoints")));
    auto* withImage = new QStandardItem(QStringLiteral("Waypoints"));
    withImage->setData(Square(16, Qt::blue), Qt::DecorationRole);
    model.appendRow(withImage);
    view.setModel(&model);
    GUIImageAndTextCell cell;
    QStyleOptionViewItem option;
    // Takes the font and other widget state from the view, so that both delegates measure the text
    // under the same conditions.
    option.initFrom(&view);
    option.widget = &view;
    const QSize plain = QStyledItemDelegate().sizeHint(option, model.index(0, 0));
    EXPECT_EQ(plain + QSize(3, 0), cell.sizeHint(option, model.index(0, 0)));
    EXPECT_EQ(plain.width() + 19, cell.sizeHint(option, model.index(1, 0)).width());
}

// The view doesn't own its delegate, so the cell is declared first and outlives the view.
TEST(ImageAndTextCell, ARowIsAtLeastAsHighAsItsImage)
{
    GUIImageAndTextCell cell;
    QListView view;
    QStandardItemModel model;
    auto* item = new QStandardItem(QStringLiteral("Waypoints"));
    item->setData(Square(40, Qt::blue), Qt::DecorationRole);
    model.appendRow(item);
    view.setModel(&model);
    view.setItemDelegate(&cell);
    // With a 9-pixel font the text alone would need far less than 40, so the height has to come
    // from the image. The font must be set before initFrom copies it into the option.
    QFont small = view.font();
    small.setPixelSize(9);
    view.setFont(small);
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.widget = &view;
    EXPECT_GE(cell.sizeHint(option, model.index(0, 0)).height(), 40);
    view.resize(200, 100);
    view.show();
    // Checks the row as the view lays it out, not just the delegate's hint.
    EXPECT_GE(view.visualRect(model.index(0, 0)).height(), 40);
}

// The first column from the left with a dark pixel in the row, or -1.
int FirstDark(const QImage& image, int row)
{
    for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, row).lightness() < 100)
            return x;
    return -1;
}

// U+2588 is a full block whose ink starts at the left edge of its character cell, so the first
// dark column shows where the text begins. A letter would add its own side bearing.
TEST(ImageAndTextCell, TextStartsTwoPixelsInAndAfterTheImage)
{
    GUIImageAndTextCell cell;
    QListView view;
    view.setFrameShape(QFrame::NoFrame);
    QStandardItemModel model;
    model.appendRow(new QStandardItem(QString(QChar(0x2588)).repeated(3)));
    auto* withImage = new QStandardItem(QString(QChar(0x2588)).repeated(3));
    withImage->setData(Square(10, Qt::red), Qt::DecorationRole);
    model.appendRow(withImage);
    view.setModel(&model);
    view.setItemDelegate(&cell);
    view.resize(200, 100);
    QImage image(view.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    view.render(&image);
    // visualRect is relative to the viewport, while the rendered image is relative to the whole
    // view, so the viewport's position is added.
    const QRect first = view.visualRect(model.index(0, 0)).translated(view.viewport()->pos());
    const QRect second = view.visualRect(model.index(1, 0)).translated(view.viewport()->pos());
    EXPECT_EQ(first.x() + 2, FirstDark(image, first.center().y()));
    const QRect imageFrame = GUIImageAndTextCell::imageFrameForCellFrame(second, {10, 10});
    EXPECT_EQ(QColor(Qt::red), image.pixelColor(imageFrame.center()));
    EXPECT_EQ(second.x() + 3, imageFrame.x());
    // After the red image: the text at slice (13) + 2.
    QImage noRed = image.copy();
    // QRect::right() is x + width − 1, hence the <=. Just the row that is scanned next gets
    // whitened.
    for (int x = imageFrame.left(); x <= imageFrame.right(); ++x)
        noRed.setPixelColor(x, imageFrame.center().y(), Qt::white);
    // 3 for the inset, 10 for the image and 2 before the text make 15.
    EXPECT_EQ(second.x() + 15, FirstDark(noRed, imageFrame.center().y()));
}
} // namespace
