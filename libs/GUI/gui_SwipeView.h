#pragma once
// An overlay that swipes horizontally from one image to another and then hides itself. Two
// image views take turns: the one shown holds the current image. A swipe takes
// gui::AnimationDurations().swipe (0.25 s); requests during a swipe are ignored.

#include <QAbstractAnimation>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <memory>

namespace gui
{
enum SwipeDirection_t : std::int32_t
{
    // Rejected.
    eNoSwipe = 0,
    // The new image enters from the left, the old one leaves to the right.
    eSwipeRight = 1,
    // The new image enters from the right, the old one leaves to the left; so does any other
    // value.
    eSwipeLeft = 2
};

class GUISwipeView : public QWidget
{
public:
    explicit GUISwipeView(const QRect& frame = {}, QWidget* parent = nullptr);
    ~GUISwipeView() override;

    void swipeImage(const QImage& oldImage, const QImage& newImage, std::int32_t direction);
    static double animDuration();
    bool swipeInProgress() const { return mSwipeInProgress; }
    // The image view shown between swipes (the incoming one of the last swipe).
    QWidget* currentImageView() const;
    // The image that view shows.
    QImage currentImage() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class ImageView_t;
    void swipeCompleted();

    std::unique_ptr<ImageView_t> mImageView0;
    std::unique_ptr<ImageView_t> mImageView1;
    ImageView_t* mOutgoing = nullptr;
    ImageView_t* mIncoming = nullptr;
    QRect mIncomingEnd;
    QPointer<QAbstractAnimation> mAnimation;
    QTimer mDoneTimer;
    bool mSwipeInProgress = false;
};
} // namespace gui
