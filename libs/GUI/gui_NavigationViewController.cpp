/*
 * Keeps a stack of views in one content area and moves between levels with slides and fades. push
 * and popLevel place the incoming view beside the area, pass both views to slide and leave the
 * last steps to its callback; showNewBaseView swaps the whole stack with a fade. The callback runs
 * inside the call when the duration is zero, otherwise on a timer, so it must work in both orders.
 * None of the three acts while the controller is modal. Stack items own the views, and QPointer
 * guards cover views deleted during a slide.
 */
#include "GUI/gui_NavigationViewController.h"

#include "GUI/gui_GUIUtilities.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTimer>

namespace gui
{
namespace
{
constexpr int gcBarMargin = 6;

int Milliseconds(double seconds)
{
    // Adding 0.5 rounds to the nearest millisecond: 0.4 s gives 400.5 and is cut to 400, and a
    // product just below a whole number does not lose one.
    return static_cast<int>(seconds * 1000 + 0.5);
}

QGraphicsOpacityEffect& OpacityEffect(QWidget& widget)
{
    // The effect stays on the widget between fades, so a later fade can start from the opacity the
    // last one reached. Installing a new effect deletes one of another kind.
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget.graphicsEffect());
    if (!effect)
    {
        effect = new QGraphicsOpacityEffect(&widget);
        widget.setGraphicsEffect(effect);
    }
    return *effect;
}

// Animates the widget's opacity from its current value (or the start) to the end.
void AnimateOpacity(QWidget& widget, std::optional<double> start, double end, double seconds)
{
    QGraphicsOpacityEffect& effect = OpacityEffect(widget);
    if (start)
        effect.setOpacity(*start);
    if (seconds <= 0)
    {
        effect.setOpacity(end);
        return;
    }
    // Without a start value the animation begins at the effect's current opacity. As a child of
    // the effect it goes when the effect does.
    auto* animation = new QPropertyAnimation(&effect, "opacity", &effect);
    animation->setDuration(Milliseconds(seconds));
    animation->setEndValue(end);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void Detach(QWidget* view)
{
    if (!view)
        return;
    view->hide();
    // Without a parent the view is no longer deleted with the content area or the bar, so a popped
    // item can outlive the controller.
    view->setParent(nullptr);
}
} // namespace

GUIStackItem::GUIStackItem(QWidget* view, const QString& title, QWidget* actionView)
    : mTitle(title), mView(view), mActionView(actionView)
{
}

GUIStackItem::~GUIStackItem()
{
    // A view already deleted elsewhere, for instance by its parent, reads as null here, and
    // deleting null does nothing.
    delete mActionView.data();
    delete mView.data();
}

QWidget* GUIStackItem::releaseView()
{
    QWidget* view = mView;
    mView = nullptr;
    return view;
}

// Places the back button at the left and the title in the middle.
class GUINavigationViewController::Bar_t : public QWidget
{
public:
    explicit Bar_t(GUINavigationViewController& controller) : mController(controller) {}

    QRect titleHome() const
    {
        const QLabel& label = *mController.mTitleLabel;
        // The title is centred at its hinted width: 100 px in a 400 px bar starts at x 150. A
        // wider title is cut to the bar and starts at 0.
        const QSize size(std::min(label.sizeHint().width(), width()), height());
        return {QPoint((width() - size.width()) / 2, 0), size};
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        const QPushButton& back = *mController.mBackButton;
        mController.mBackButton->move(gcBarMargin, (height() - back.height()) / 2);
        mController.mTitleLabel->setGeometry(titleHome());
    }

private:
    GUINavigationViewController& mController;
};

// The bar is built before the button and the label it lays out, so its constructor may store the
// controller reference but must not use them.
GUINavigationViewController::GUINavigationViewController()
    : mView(std::make_unique<QWidget>()), mBar(std::make_unique<Bar_t>(*this)),
      mBackButton(new QPushButton(mBar.get())), mTitleLabel(new QLabel(mBar.get()))
{
    mView->setObjectName(QStringLiteral("contentArea"));
    mBar->setObjectName(QStringLiteral("bar"));
    mBackButton->setObjectName(QStringLiteral("mBackButton"));
    mTitleLabel->setObjectName(QStringLiteral("mTitleLabel"));
    mTitleLabel->setAlignment(Qt::AlignCenter);
    QObject::connect(mBackButton, &QPushButton::clicked, [this] { backClicked(); });
    OpacityEffect(*mBackButton).setOpacity(0);
}

GUINavigationViewController::~GUINavigationViewController()
{
    // The levels' views go before the widgets that hold them.
    mLeaving.clear();
    mStack.clear();
}

QWidget& GUINavigationViewController::bar()
{
    return *mBar;
}

double GUINavigationViewController::slideAnimationDuration()
{
    return AnimationDurations().navigationSlide;
}

QWidget* GUINavigationViewController::currentView() const
{
    return mStack.empty() ? nullptr : mStack.back()->view();
}

QWidget* GUINavigationViewController::baseView() const
{
    return mStack.empty() ? nullptr : mStack.front()->view();
}

void GUINavigationViewController::slide(QWidget* incoming, const QPoint& incomingEnd,
                                        QWidget* outgoing, const QPoint& outgoingEnd,
                                        const SlideDone_t& done)
{
    // Either view may be deleted while the slide runs. The move is then skipped and done receives
    // null in its place.
    const QPointer<QWidget> in(incoming);
    const QPointer<QWidget> out(outgoing);
    const double seconds = slideAnimationDuration();
    // The group deletes itself when it stops, which can happen before the timer fires, so finish
    // needs a guarded pointer.
    QPointer<QParallelAnimationGroup> group;
    if (seconds > 0)
        group = new QParallelAnimationGroup(mView.get());
    // The end is reported on a timer of the slide's duration, which may come before the
    // animation's last frame: the animation stops first, so that no later frame moves a view
    // off the end it is put at here.
    const auto finish = [in, out, incomingEnd, outgoingEnd, done, group]
    {
        if (group)
            group->stop();
        if (in)
            in->move(incomingEnd);
        if (out)
            out->move(outgoingEnd);
        done(out, in);
    };
    if (!group)
    {
        // Here done runs before slide returns, so callers must have their state ready before they
        // call it.
        finish();
        return;
    }
    for (const auto& [view, end] :
         {std::pair(incoming, incomingEnd), std::pair(outgoing, outgoingEnd)})
    {
        // No start value is set: each view slides from where it stands, so the caller must place
        // the incoming view first.
        auto* animation = new QPropertyAnimation(view, "pos", group);
        animation->setDuration(Milliseconds(seconds));
        animation->setEndValue(end);
        group->addAnimation(animation);
    }
    group->start(QAbstractAnimation::DeleteWhenStopped);
    // With mView as context the call is dropped once the controller is destroyed; done captures
    // the controller and must not run after that.
    QTimer::singleShot(Milliseconds(seconds), mView.get(), finish);
}

void GUINavigationViewController::push(QWidget* view, const QString& title, QWidget* actionView)
{
    if (mIsModal)
        return;
    GUIStackItem* previous = top();
    if (previous && previous->view() == view)
        return;
    auto item = std::make_unique<GUIStackItem>(view, title, actionView);
    mTitleLabel->setText(title);
    // titleHome reads the label's size hint, so the text must be set first. animateTitleField
    // later takes this position as the end of its slide.
    mTitleLabel->setGeometry(mBar->titleHome());
    // Changing the parent hides a widget, so it has to be shown again once it is placed.
    view->setParent(mView.get());
    const QRect bounds = mView->rect();
    if (!previous)
    {
        view->setGeometry(bounds);
        view->show();
    }
    else
    {
        QWidget* old = previous->view();
        if (mDelegate)
            mDelegate->navigationViewWillSwitchFrom(old, view);
        // In an area 400 px wide the new view starts at x 400 and moves to the old view's
        // position, while the old one moves to -400.
        view->setGeometry(bounds.translated(bounds.width(), 0));
        view->show();
        slide(view, old->pos(), old, QPoint(-bounds.width(), 0),
              [this](QWidget* outgoing, QWidget* incoming)
              {
                  if (outgoing)
                      outgoing->hide();
                  if (mDelegate)
                      mDelegate->navigationViewDidSwitchFrom(outgoing, incoming);
              });
        animateTitleField(gcTitleSlideDistance);
        // The covered level's action view stays in the bar, hidden, until popLevel adds it again.
        if (previous->actionView())
            previous->actionView()->hide();
    }
    if (actionView)
        addActionView(actionView);
    mStack.push_back(std::move(item));
    refreshBackButton();
}

std::unique_ptr<GUIStackItem> GUINavigationViewController::pop()
{
    // The caller holds the item and may delete it during the slide; the guards in slide and
    // popLevel allow for that.
    return popLevel(false);
}

void GUINavigationViewController::backClicked()
{
    popLevel(true);
}

std::unique_ptr<GUIStackItem> GUINavigationViewController::popLevel(bool keep)
{
    // The last level cannot be popped. A transparent back button still takes clicks, so this check
    // also covers a click with one level.
    if (mIsModal || mStack.size() < 2)
        return nullptr;
    std::unique_ptr<GUIStackItem> popped = std::move(mStack.back());
    mStack.pop_back();
    GUIStackItem& below = *mStack.back();
    GUIStackItem* const item = popped.get();
    QWidget* leaving = item->view();
    QWidget* entering = below.view();
    if (mDelegate)
        mDelegate->navigationViewWillSwitchFrom(leaving, entering);
    const QRect bounds = mView->rect();
    // The mirror of push: with a width of 400 the lower view comes in from -400 and the popped one
    // leaves towards 400.
    entering->setGeometry(bounds.translated(-bounds.width(), 0));
    entering->show();
    const QPointer<QWidget> oldAction(item->actionView());
    if (oldAction)
        oldAction->hide();
    // Must come before slide: with no duration the callback erases the item at once and has to
    // find it in mLeaving. The move also makes the return value null.
    if (keep)
        mLeaving.push_back(std::move(popped));
    // Without a slide the end runs at once: nothing below may use the item.
    slide(entering, leaving->pos(), leaving, QPoint(bounds.width(), 0),
          [this, oldAction, item](QWidget* outgoing, QWidget* incoming)
          {
              // The popped level's item holds its views from now on.
              Detach(outgoing);
              Detach(oldAction);
              if (mDelegate)
                  mDelegate->navigationViewDidSwitchFrom(outgoing, incoming);
              // The item's address is compared and not followed, since a caller of pop may have
              // deleted it. Erasing deletes a kept level's views, so the delegate is told first.
              std::erase_if(mLeaving, [item](const std::unique_ptr<GUIStackItem>& kept)
                            { return kept.get() == item; });
          });
    if (below.actionView())
        addActionView(below.actionView());
    mTitleLabel->setText(below.title());
    mTitleLabel->setGeometry(mBar->titleHome());
    animateTitleField(-gcTitleSlideDistance);
    refreshBackButton();
    return popped;
}

void GUINavigationViewController::showNewBaseView(QWidget* view, const QString& title,
                                                  QWidget* actionView)
{
    if (mIsModal)
        return;
    // The new base view may already be on the stack. With levels A, B and C and B as the new base,
    // B is released here and clearing the stack deletes A and C.
    for (const std::unique_ptr<GUIStackItem>& item : mStack)
    {
        if (item->view() == view)
            item->releaseView();
    }
    mStack.clear();
    mStack.push_back(std::make_unique<GUIStackItem>(view, title, actionView));
    view->setParent(mView.get());
    view->setGeometry(mView->rect());
    view->show();
    AnimateOpacity(*view, 0.0, 1.0, AnimationDurations().viewExchange);
    if (actionView)
        addActionView(actionView);
    mTitleLabel->setText(title);
    mTitleLabel->setGeometry(mBar->titleHome());
    refreshBackButton();
}

void GUINavigationViewController::setIsModal(bool flag)
{
    mIsModal = flag;
    // Hiding and opacity are separate: leaving the modal state unhides the button, but it stays
    // transparent with fewer than two levels.
    setBackButtonHidden(flag);
    setActionViewHidden(flag);
}

void GUINavigationViewController::setTitleHidden(bool hidden)
{
    mTitleLabel->setHidden(hidden);
}

void GUINavigationViewController::setBackButtonHidden(bool hidden)
{
    mBackButton->setHidden(hidden);
}

void GUINavigationViewController::setActionViewHidden(bool hidden)
{
    if (GUIStackItem* item = top(); item && item->actionView())
        item->actionView()->setHidden(hidden);
}

void GUINavigationViewController::refreshBackButton()
{
    const bool shown = mStack.size() >= 2;
    // No start value is given, so a fade still under way turns round from its current opacity
    // without a jump.
    AnimateOpacity(*mBackButton, std::nullopt, shown ? 1.0 : 0.0,
                   AnimationDurations().viewExchange);
    if (shown)
    {
        // With three levels this is index 1, the one a click returns to. When the button fades
        // out, its old text stays.
        mBackButton->setText(mStack[mStack.size() - 2]->title());
        mBackButton->adjustSize();
        mBackButton->move(gcBarMargin, (mBar->height() - mBackButton->height()) / 2);
    }
}

double GUINavigationViewController::backButtonAlpha() const
{
    return OpacityEffect(*mBackButton).opacity();
}

void GUINavigationViewController::animateTitleField(double distance)
{
    const double seconds = slideAnimationDuration();
    AnimateOpacity(*mTitleLabel, 0.0, 1.0, seconds);
    if (seconds <= 0)
        return;
    // The label must already be at its final place, as this position becomes the end. A distance
    // of 300 starts it 300 px to the right, -300 to the left.
    const QPoint home = mTitleLabel->pos();
    mTitleLabel->move(home + QPoint(static_cast<int>(distance), 0));
    auto* animation = new QPropertyAnimation(mTitleLabel, "pos", mTitleLabel);
    animation->setDuration(Milliseconds(seconds));
    animation->setEndValue(home);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void GUINavigationViewController::addActionView(QWidget* view)
{
    // A widget never given a size has a meaningless default width, so its size hint is used. The
    // setGeometry below counts as sizing, so a view added again keeps its width.
    const int width =
        view->testAttribute(Qt::WA_Resized) ? view->width() : view->sizeHint().width();
    view->setParent(mBar.get());
    view->setGeometry(mBar->width() - width, 0, width, mBar->height());
    view->show();
    AnimateOpacity(*view, 0.0, 1.0, AnimationDurations().viewExchange);
}
} // namespace gui
