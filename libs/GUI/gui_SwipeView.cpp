#include "GUI/gui_SwipeView.h"

#include "GUI/gui_GUIUtilities.h"
#include "WIN/win_DebugServer.h"

#include <QPaintEvent>
#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

namespace gui
{
namespace
{
const wchar_t gcNoSwipeText[] =
    L"swipeImage:(NSImage*)to:(NSImage*)direction:(SwipeDirection_t) called with eNoSwipe";
} // namespace

// Shows its image scaled up or down to fit, keeping its proportions, centred.
class GUISwipeView::ImageView_t : public QWidget
{
public:
    void setImage(const QImage& image)
    {
        mImage = image;
        update();
    }
    const QImage& image() const { return mImage; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (mImage.isNull())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QSize size = mImage.size().scaled(this->size(), Qt::KeepAspectRatio);
        const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2),
                           size);
        painter.drawImage(target, mImage);
    }

private:
    QImage mImage;
};

GUISwipeView::GUISwipeView(const QRect& frame, QWidget* parent)
    : QWidget(parent), mImageView0(std::make_unique<ImageView_t>()),
      mImageView1(std::make_unique<ImageView_t>())
{
    setGeometry(frame);
    mImageView0->setObjectName(QStringLiteral("mImageView0"));
    mImageView1->setObjectName(QStringLiteral("mImageView1"));
    for (ImageView_t* view : {mImageView0.get(), mImageView1.get()})
        view->setGeometry(rect());
    mImageView0->setParent(this);
    mImageView0->show();
    mDoneTimer.setSingleShot(true);
    QObject::connect(&mDoneTimer, &QTimer::timeout, [this] { swipeCompleted(); });
    hide();
}

GUISwipeView::~GUISwipeView() = default;

double GUISwipeView::animDuration()
{
    return AnimationDurations().swipe;
}

QWidget* GUISwipeView::currentImageView() const
{
    return mImageView0->parentWidget() == this ? mImageView0.get() : mImageView1.get();
}

QImage GUISwipeView::currentImage() const
{
    return static_cast<ImageView_t*>(currentImageView())->image();
}

void GUISwipeView::resizeEvent(QResizeEvent*)
{
    // Both image views take the swipe view's size; a swipe places them.
    for (ImageView_t* view : {mImageView0.get(), mImageView1.get()})
        view->resize(size());
}

void GUISwipeView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().window());
}

void GUISwipeView::swipeImage(const QImage& oldImage, const QImage& newImage,
                              std::int32_t direction)
{
    if (mSwipeInProgress)
        return;
    if (direction == eNoSwipe)
    {
        win::Log(gcNoSwipeText);
        return;
    }
    ImageView_t* outgoing = static_cast<ImageView_t*>(currentImageView());
    ImageView_t* incoming = outgoing == mImageView0.get() ? mImageView1.get() : mImageView0.get();
    outgoing->setImage(oldImage);
    incoming->setImage(newImage);

    const QRect o = outgoing->geometry();
    QRect outgoingTarget = o;
    QRect incomingStart = incoming->geometry();
    const int sign = direction == eSwipeRight ? 1 : -1;
    outgoingTarget.moveLeft(sign * o.width());
    incomingStart.moveLeft(-sign * o.width());

    incoming->setGeometry(incomingStart);
    incoming->setParent(this);
    incoming->show();
    show();
    repaint();

    mOutgoing = outgoing;
    mIncoming = incoming;
    mIncomingEnd = o;
    mSwipeInProgress = true;
    const double seconds = animDuration();
    if (seconds <= 0)
    {
        swipeCompleted();
        return;
    }
    auto* group = new QParallelAnimationGroup(this);
    for (const auto& [view, target] : {std::pair(incoming, o), std::pair(outgoing, outgoingTarget)})
    {
        auto* animation = new QPropertyAnimation(view, "geometry", group);
        animation->setDuration(static_cast<int>(seconds * 1000));
        animation->setEndValue(target);
        group->addAnimation(animation);
    }
    mAnimation = group;
    group->start(QAbstractAnimation::DeleteWhenStopped);
    mDoneTimer.start(static_cast<int>(seconds * 1000));
}

void GUISwipeView::swipeCompleted()
{
    if (mAnimation)
        mAnimation->stop();
    hide();
    mIncoming->setGeometry(mIncomingEnd);
    mOutgoing->setParent(nullptr);
    mOutgoing = nullptr;
    mIncoming = nullptr;
    mSwipeInProgress = false;
}
} // namespace gui
