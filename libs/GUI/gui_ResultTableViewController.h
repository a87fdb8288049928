#pragma once
// A drop-down list of results in a frameless glass window hanging below a point: the keys
// move through it, Return, Enter, Tab or a click pick an entry, Escape cancels. Optional
// extra rows follow the entries: "More..." and an attribution line for review results. At
// most 11 entries show at once; the rest scroll.

#include "GUI/gui_GlassWindow.h"
#include "GUI/gui_TableViews.h"

#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

namespace gui
{
inline constexpr int gcResultRowHeight = 19;
inline constexpr int gcResultVisibleEntries = 11;
// The image of the attribution row and the review site's default address.
inline constexpr const char* gcReviewAttributionImage = "review-attribution";
inline constexpr const char* gcReviewSiteUrl = "https://reviews.orvelt.example/";

// The review site's address: the setting "ReviewSiteUrl" under the settings key's "GUI",
// or gcReviewSiteUrl when it is unset, empty or no valid address.
QUrl ReviewSiteUrl();

class GUIResultTableDelegateProtocol
{
public:
    virtual ~GUIResultTableDelegateProtocol() = default;
    // Answers whether the list closes.
    virtual bool rowSelected(int row) = 0;
    virtual void rowHighlighted(int row) = 0;
    virtual void upPressedOnFirstRow() = 0;
    virtual void userCanceled() {}
    virtual void moreSelected() {}
};

class GUIResultTableViewController : public GUIGlassWindowDelegate, public GUIKeyPressTableDelegate
{
public:
    using UrlOpener_t = std::function<void(const QUrl&)>;

    // Not owned. "More..." is on.
    explicit GUIResultTableViewController(GUIResultTableDelegateProtocol* delegate);
    ~GUIResultTableViewController() override;

    // A new window with its top-left corner at the screen point. It stays above the parent
    // window, moves with it and never takes the focus, so the parent window stays active.
    // The parent is not owned and may be destroyed first.
    void showAtPoint(const QPoint& point, QWidget* parentWindow);
    const std::vector<QString>& values() const { return mValues; }
    void setValues(std::vector<QString> values);
    // Selects row 0 alone and sends the keys typed in the parent window to the table, until
    // the list closes or a click in the parent window gives the focus back to its widgets.
    void makeTableFirstResponder();
    bool isTableFirstResponder() const { return mTableFirstResponder; }
    void rowSelected() override;
    void upPressedOnFirstRow() override;
    void cancel() override;
    // Clears the selection and hides the window.
    void close();
    bool canBecomeKeyWindow() override { return false; }

    bool showMoreEnabled() const { return mShowMoreEnabled; }
    void setShowMoreEnabled(bool flag);
    bool hasReviewResults() const { return mHasReviewResults; }
    void setHasReviewResults(bool flag);
    // ReviewSiteUrl() until set.
    QUrl reviewSiteUrl() const { return mReviewSiteUrl; }
    void setReviewSiteUrl(const QUrl& url) { mReviewSiteUrl = url; }
    // How the review site opens (QDesktopServices::openUrl by default).
    void setUrlOpener(UrlOpener_t opener) { mUrlOpener = std::move(opener); }

    int numberOfRows() const;
    GUIKeyPressTableView& table() { return *mTable; }
    QWidget& view() { return *mView; }
    // Null until shown.
    GUIGlassWindow* window() { return mWindow.get(); }
    QWidget* parentWindow() const { return mParentWindow; }

private:
    class Model_t;
    class ParentFilter_t;
    void followParent();
    int selectedRow() const;
    void selectionDidChange();
    int maxValueWidth() const;
    void refreshFrame();
    void reload();

    GUIResultTableDelegateProtocol* mDelegate;
    std::vector<QString> mValues;
    std::unique_ptr<QWidget> mView;
    GUIKeyPressTableView* mTable;
    std::unique_ptr<Model_t> mModel;
    std::unique_ptr<GUIGlassWindow> mWindow;
    QPointer<QWidget> mParentWindow;
    QPoint mParentPosition;
    std::unique_ptr<ParentFilter_t> mParentFilter;
    bool mTableFirstResponder = false;
    bool mShowMoreEnabled = true;
    bool mHasReviewResults = false;
    QUrl mReviewSiteUrl;
    UrlOpener_t mUrlOpener;
};
} // namespace gui
