#pragma once
// A stack of views in one content area. Pushing slides the new view in from the right and
// the current one out to the left; popping slides the previous view back in from the left.
// A bar holds a back button titled with the level below the top, a title label and the top
// level's optional action view at its right end. A modal controller freezes the stack and
// hides the back button and the action view.
//
// Views below the top stay hidden children of the content area. The stack owns the views
// and action views of its levels; a popped level's item owns them from then on. Slides take
// gui::AnimationDurations().navigationSlide (0.4 s), fades viewExchange; 0 applies the end
// state at once.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;

namespace gui
{
inline constexpr double gcTitleSlideDistance = 300;

class GUIStackItem
{
public:
    // Takes the view and the action view (null for none).
    GUIStackItem(QWidget* view, const QString& title, QWidget* actionView);
    // Deletes the views it still holds.
    ~GUIStackItem();
    GUIStackItem(const GUIStackItem&) = delete;
    GUIStackItem& operator=(const GUIStackItem&) = delete;

    const QString& title() const { return mTitle; }
    QWidget* view() const { return mView; }
    QWidget* actionView() const { return mActionView; }
    // Hands the view back to the caller: the item no longer deletes it.
    QWidget* releaseView();

private:
    QString mTitle;
    QPointer<QWidget> mView;
    QPointer<QWidget> mActionView;
};

// Each operation is optional: the defaults do nothing.
class GUINavigationDelegate
{
public:
    virtual ~GUINavigationDelegate() = default;
    virtual void navigationViewWillSwitchFrom(QWidget* /*oldView*/, QWidget* /*newView*/) {}
    virtual void navigationViewDidSwitchFrom(QWidget* /*oldView*/, QWidget* /*newView*/) {}
};

class GUINavigationViewController
{
public:
    GUINavigationViewController();
    ~GUINavigationViewController();
    GUINavigationViewController(const GUINavigationViewController&) = delete;
    GUINavigationViewController& operator=(const GUINavigationViewController&) = delete;

    // The content area and the bar ("mBackButton", "mTitleLabel").
    QWidget& view() { return *mView; }
    QWidget& bar();
    QPushButton& backButton() { return *mBackButton; }
    QLabel& titleLabel() { return *mTitleLabel; }

    // Not owned.
    void setDelegate(GUINavigationDelegate* delegate) { mDelegate = delegate; }

    // Takes the views; pushing the view on top (or any push while modal) does nothing and
    // takes nothing.
    void push(QWidget* view, const QString& title, QWidget* actionView = nullptr);
    // The popped level; null while modal or with fewer than two levels.
    std::unique_ptr<GUIStackItem> pop();
    // Replaces the whole stack by one level, fading the view in; nothing while modal.
    void showNewBaseView(QWidget* view, const QString& title, QWidget* actionView = nullptr);
    // Pops the top level and keeps it until its slide has ended.
    void backClicked();
    // Null for an empty stack.
    QWidget* currentView() const;
    QWidget* baseView() const;
    int levelCount() const { return static_cast<int>(mStack.size()); }

    bool isModal() const { return mIsModal; }
    void setIsModal(bool flag);
    void setTitleHidden(bool hidden);
    void setBackButtonHidden(bool hidden);
    void setActionViewHidden(bool hidden);
    static double slideAnimationDuration();
    // Opaque with two levels or more (titled by the level below the top), else transparent.
    void refreshBackButton();
    // The back button's opacity as refreshBackButton leaves it.
    double backButtonAlpha() const;
    // Fades the title in while it slides back from the distance (positive: from the right).
    void animateTitleField(double distance);
    // Puts the view at the bar's right end, full bar height, and fades it in.
    void addActionView(QWidget* view);

private:
    class Bar_t;
    GUIStackItem* top() const { return mStack.empty() ? nullptr : mStack.back().get(); }
    using SlideDone_t = std::function<void(QWidget* outgoing, QWidget* incoming)>;
    // Pops the top level; with keep set the controller holds it until the slide has ended
    // and returns null.
    std::unique_ptr<GUIStackItem> popLevel(bool keep);
    // Slides both views to their ends; done runs at the end with the views still alive.
    void slide(QWidget* incoming, const QPoint& incomingEnd, QWidget* outgoing,
               const QPoint& outgoingEnd, const SlideDone_t& done);

    std::unique_ptr<QWidget> mView;
    std::unique_ptr<Bar_t> mBar;
    QPushButton* mBackButton;
    QLabel* mTitleLabel;
    GUINavigationDelegate* mDelegate = nullptr;
    std::vector<std::unique_ptr<GUIStackItem>> mStack;
    // Levels popped by the back button that are still sliding out.
    std::vector<std::unique_ptr<GUIStackItem>> mLeaving;
    bool mIsModal = false;
};
} // namespace gui
