/*
 * Paints an image cropped to the shape of its target, so that it is scaled evenly in both
 * directions. The image, shadow and border setters store a value and ask for a repaint; paintEvent
 * then works out both rectangles from the stored fields. The hint label is laid out apart from
 * this, by placeHint, when its text or the box's size changes.
 */
#include "GUI/gui_PhotoBox.h"

#include "GUI/gui_GUIUtilities.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace gui
{
namespace
{
constexpr double gcPhotoFrameInset = 4.0;
constexpr int gcHintMargin = 4;
// Rings drawn around the photo to stand for a shadow of blur radius 4.
constexpr int gcShadowRings = 4;
constexpr int gcShadowRingAlpha = 24;
} // namespace

// A 400 x 300 image gives the square (50, 0, 300, 300); for a 200 x 100 target the cut is 150,
// which leaves (50, 75, 300, 150). Dividing by the longer target side keeps the factor below 1,
// and a square target leaves the square uncut.
QRectF photoSourceRect(const QSizeF& imageSize, const QSizeF& targetSize)
{
    const double width = imageSize.width();
    const double height = imageSize.height();
    QRectF source = width > height ? QRectF((width - height) * 0.5, 0, height, height)
                                   : QRectF(0, (height - width) * 0.5, width, width);
    const double side = source.width();
    if (targetSize.width() > targetSize.height())
    {
        const double cut = side * (targetSize.height() / targetSize.width());
        // QRectF::setY moves the top edge and keeps the bottom one, so the height has to be set
        // after it.
        source.setY(source.y() + (side - cut) * 0.5);
        source.setHeight(cut);
    }
    else if (targetSize.height() > targetSize.width())
    {
        const double cut = side * (targetSize.width() / targetSize.height());
        source.setX(source.x() + (side - cut) * 0.5);
        source.setWidth(cut);
    }
    return source;
}

QRectF photoTargetRect(const QRectF& bounds, bool insetForFrame)
{
    if (!insetForFrame)
        return bounds;
    // A box of 100 x 80 gives (4, 4, 92, 72). The origin of the bounds is not added, which suits a
    // widget's rect(), as that starts at (0, 0).
    return QRectF(gcPhotoFrameInset, gcPhotoFrameInset, bounds.width() - 2 * gcPhotoFrameInset,
                  bounds.height() - 2 * gcPhotoFrameInset);
}

GUIPhotoBox::GUIPhotoBox(QWidget* parent) : QWidget(parent), mHintField(new QLabel(this))
{
    mHintField->setObjectName(QStringLiteral("mHintField"));
    mHintField->setAlignment(Qt::AlignCenter);
    mHintField->setWordWrap(true);
    QPalette palette = mHintField->palette();
    palette.setColor(QPalette::WindowText, Qt::gray);
    mHintField->setPalette(palette);
    mHintField->setGeometry(rect());
    setHint(QString());
}

void GUIPhotoBox::setImage(const QImage& image)
{
    mImage = image;
    update();
}

void GUIPhotoBox::setHint(const QString& hint)
{
    mHint = hint;
    mHintField->setText(hint);
    placeHint();
}

void GUIPhotoBox::placeHint()
{
    const int width = std::max(0, this->width() - 2 * gcHintMargin);
    // The wrapped text's height depends on the width, so the width is settled first. A negative
    // height means that the label has none for a width, and its size hint serves instead.
    const int height = mHintField->heightForWidth(width);
    const QSize size(width, height < 0 ? mHintField->sizeHint().height() : height);
    mHintField->setGeometry(
        frameFromOldFrame(rect(), size, gcAlignKeepCentreX | gcAlignKeepCentreY));
}

void GUIPhotoBox::setHasShadow(bool flag)
{
    mHasShadow = flag;
    update();
}

void GUIPhotoBox::setDrawsBorder(bool flag)
{
    mDrawsBorder = flag;
    update();
}

void GUIPhotoBox::paintEvent(QPaintEvent*)
{
    mHintField->setVisible(mImage.isNull());
    const QRectF target = photoTargetRect(rect(), mDrawsBorder || mHasShadow);
    QPainter painter(this);
    // An empty box gets only the background colour, without shadow or border, behind the hint.
    if (mImage.isNull())
    {
        painter.fillRect(target, palette().color(QPalette::Window));
        return;
    }
    const QRectF framed = mDrawsBorder ? QRectF(rect()) : target;
    if (mHasShadow)
    {
        // The rings overlap, so the shade builds up towards the photo: the pixel next to the frame
        // is covered four times, the outermost only once.
        for (int ring = gcShadowRings; ring > 0; --ring)
        {
            const QColor shade(0, 0, 0, gcShadowRingAlpha);
            painter.fillRect(framed.adjusted(-ring, -ring, ring, ring), shade);
        }
    }
    // Painted after the rings and before the photo, which leaves a white edge 4 px wide around it.
    if (mDrawsBorder)
        painter.fillRect(rect(), Qt::white);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(target, mImage, photoSourceRect(mImage.size(), target.size()));
}

void GUIPhotoBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Accepting the event keeps it from going on to the parent widget.
    event->accept();
    if (mAction)
        mAction(*this);
}

void GUIPhotoBox::resizeEvent(QResizeEvent*)
{
    placeHint();
}
} // namespace gui
