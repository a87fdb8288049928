/*
 * Runs a drop-down list that never becomes the active window. The controller holds the entries and
 * flags, the model turns them into rows when the table asks, and each change resets the model and
 * then resizes the window. While the list is shown over a parent, a filter on the application
 * moves it along and, once the table is made first responder, passes the parent's keys to it.
 * Picks and cancels come back from the table to the controller, which tells the delegate first and
 * then closes the list. The view outlives the windows it is shown in, so it is taken out of a
 * window before that window is deleted.
 */
#include "GUI/gui_ResultTableViewController.h"

#include "GUI/gui_AltImageMenu.h"
#include "WIN/win_RegKey.h"
#include "WIN/win_RegValue.h"
#include "WIN/win_ResourceString.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <optional>

namespace gui
{
namespace
{
constexpr int gcWidthPadding = 20;
// Room the style leaves around a row's text and its decoration.
constexpr int gcAttributionPadding = 12;

QString LocalizedGui(const wchar_t* key)
{
    return QString::fromStdWString(
        win::WResourceString_t(win::ResourceId_t(key, L"GUI_mac"), __FILE__, __LINE__).Str());
}

// The attribution image at its own size (an icon would be squeezed into the icon size).
QImage AttributionImage()
{
    // An icon without sizes gives a null image; its width of 0 leaves the attribution row's width
    // to the text.
    const QIcon icon = imageNamed(QString::fromLatin1(gcReviewAttributionImage));
    const QList<QSize> sizes = icon.availableSizes();
    return sizes.isEmpty() ? QImage() : icon.pixmap(sizes.front()).toImage();
}

// Draws the attribution row's image after its text, as a text attachment follows the text.
class AttributionDelegate_t : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base class sets HasDecoration from the model's decoration role, so it has to run
        // first. The model gives a decoration for the attribution row alone; other rows keep their
        // layout.
        QStyledItemDelegate::initStyleOption(option, index);
        if (option->features & QStyleOptionViewItem::HasDecoration)
            option->decorationPosition = QStyleOptionViewItem::Right;
    }
};
} // namespace

QUrl ReviewSiteUrl()
{
    const win::ConstRegValue_t<std::wstring> setting(win::RegKey_t(win::SettingsKey(), L"GUI"),
                                                     L"ReviewSiteUrl");
    if (setting.IsKnown())
    {
        const QUrl url(QString::fromStdWString(setting.Get()), QUrl::StrictMode);
        // A bare host name without a scheme parses as a valid but relative URL, so the second test
        // sends it to the default as well.
        if (url.isValid() && !url.isRelative())
            return url;
    }
    return QUrl(QString::fromLatin1(gcReviewSiteUrl));
}

// Watches the application while the list is shown: the parent window's moves, and the
// keys and clicks meant for any widget of the parent window.
class GUIResultTableViewController::ParentFilter_t : public QObject
{
public:
    explicit ParentFilter_t(GUIResultTableViewController& controller) : mController(controller) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        QWidget* parent = mController.mParentWindow;
        const auto* widget = qobject_cast<QWidget*>(watched);
        // The filter sees the events of the whole application. This test also ends the forwarding
        // below: a key sent to the table passes through here again, but the table's window is the
        // list, not the parent, so it goes on to the table instead of being sent once more.
        if (!parent || !widget || widget->window() != parent)
            return false;
        switch (event->type())
        {
        case QEvent::Move:
            // Widgets inside the parent get Move events too, for instance from a layout; these
            // don't move the list.
            if (watched == parent)
                mController.followParent();
            return false;
        case QEvent::MouseButtonPress:
            // The click itself goes on to the widget it was meant for.
            mController.mTableFirstResponder = false;
            return false;
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (!mController.mTableFirstResponder || !mController.mWindow ||
                !mController.mWindow->isVisible())
                return false;
            // The table answers the key as the parent window's first responder would.
            if (event->type() == QEvent::ShortcutOverride)
                event->accept();
            else
                QCoreApplication::sendEvent(mController.mTable, event);
            // Stops the event, so that the parent's focus widget doesn't act on the same key.
            return true;
        default:
            return false;
        }
    }

private:
    GUIResultTableViewController& mController;
};

class GUIResultTableViewController::Model_t : public QAbstractTableModel
{
public:
    explicit Model_t(GUIResultTableViewController& controller) : mController(controller) {}

    int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : mController.numberOfRows();
    }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 1; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        const int count = static_cast<int>(mController.mValues.size());
        const int row = index.row();
        // The entries come first, then "More...", then the attribution row. With 3 entries and
        // both extras these are rows 0 to 2, 3 and 4; without "More..." the attribution row is row
        // 3. rowSelected() relies on the same order.
        if (row < count)
        {
            if (role == Qt::DisplayRole)
                return mController.mValues[static_cast<std::size_t>(row)];
            if (role == Qt::ForegroundRole && row == mController.selectedRow())
                return QColor(Qt::white);
            return {};
        }
        if (mController.mShowMoreEnabled && row == count)
            return role == Qt::DisplayRole
                       ? QVariant(Cached(mMore, [] { return LocalizedGui(L"More..."); }))
                       : QVariant();
        if (mController.mHasReviewResults)
        {
            switch (role)
            {
            case Qt::DisplayRole:
                return Cached(mReviewsBy,
                              [] { return LocalizedGui(L"Reviews by") + QLatin1Char(' '); });
            case Qt::DecorationRole:
                return Cached(mAttribution, AttributionImage);
            case Qt::TextAlignmentRole:
                return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
            default:
                break;
            }
        }
        return {};
    }

    void reset()
    {
        // Nothing happens between the two calls because the controller has already changed its
        // data. The reset makes the view ask for everything again and drops the selection without
        // a selectionChanged signal, so the delegate hears nothing of it.
        beginResetModel();
        endResetModel();
    }

private:
    // Looked up once per list: the view asks again at every paint.
    template <class Value_t, class Make_t>
    static const Value_t& Cached(std::optional<Value_t>& value, const Make_t& make)
    {
        if (!value)
            value = make();
        return *value;
    }

    GUIResultTableViewController& mController;
    mutable std::optional<QString> mMore;
    mutable std::optional<QString> mReviewsBy;
    mutable std::optional<QImage> mAttribution;
};

GUIResultTableViewController::GUIResultTableViewController(GUIResultTableDelegateProtocol* delegate)
    : mDelegate(delegate), mView(std::make_unique<QWidget>()),
      mTable(new GUIKeyPressTableView(mView.get())), mModel(std::make_unique<Model_t>(*this)),
      mParentFilter(std::make_unique<ParentFilter_t>(*this)), mReviewSiteUrl(ReviewSiteUrl()),
      mUrlOpener([](const QUrl& url) { QDesktopServices::openUrl(url); })
{
    mView->setObjectName(QStringLiteral("GUIResultTableView"));
    mTable->setObjectName(QStringLiteral("mTable"));
    auto* layout = new QVBoxLayout(mView.get());
    layout->setContentsMargins(0, 0, 0, 0);
    // The list may be as low as zero rows.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(mTable);
    mTable->setModel(mModel.get());
    mTable->setItemDelegate(new AttributionDelegate_t(mTable));
    mTable->setKeyDelegate(this);
    mTable->horizontalHeader()->hide();
    mTable->horizontalHeader()->setStretchLastSection(true);
    mTable->verticalHeader()->hide();
    mTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // refreshFrame() computes the window's height from this same row height.
    mTable->verticalHeader()->setDefaultSectionSize(gcResultRowHeight);
    mTable->setShowGrid(false);
    mTable->setFrameShape(QFrame::NoFrame);
    mTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    mTable->setSelectionMode(QAbstractItemView::SingleSelection);
    mTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // setModel() gives the table a new selection model, so this connection has to come after it.
    QObject::connect(mTable->selectionModel(), &QItemSelectionModel::selectionChanged,
                     [this] { selectionDidChange(); });
}

// Members are destroyed in reverse order of declaration, the window before the view. A widget
// deletes its children, so a view left inside would be deleted twice.
GUIResultTableViewController::~GUIResultTableViewController()
{
    // The view belongs to the controller, not to the window.
    if (mWindow)
        mView->setParent(nullptr);
}

void GUIResultTableViewController::showAtPoint(const QPoint& point, QWidget* parentWindow)
{
    if (mWindow)
    {
        // The view leaves the old window before the assignment below deletes that window, which
        // would otherwise delete the view with it.
        mWindow->hide();
        mView->setParent(nullptr);
    }
    // Each showing starts with the keys going to the parent's widgets, so
    // makeTableFirstResponder() has to be called after this method.
    mTableFirstResponder = false;
    // The top-level window is kept, as the filter compares it with the window() of each widget.
    mParentWindow = parentWindow ? parentWindow->window() : nullptr;
    mWindow = std::make_unique<GUIGlassWindow>();
    mWindow->setObjectName(QStringLiteral("GUIResultTableWindow"));
    mWindow->setGlassWindowDelegate(this);
    mWindow->setAttribute(Qt::WA_TranslucentBackground, false);
    mView->setParent(mWindow.get());
    // setParent() hides the widget it moves.
    mView->show();
    mWindow->setGeometry(QRect(point, QSize(0, 0)));
    if (mParentWindow)
    {
        // Above the parent as its child window would be; the parent does not own it.
        mWindow->winId();
        // windowHandle() is null until the native window exists, hence the winId() call before it.
        mWindow->windowHandle()->setTransientParent(mParentWindow->windowHandle());
        mParentPosition = mParentWindow->geometry().topLeft();
        // Installing the same filter again doesn't double it, so showing the list twice without
        // closing it is fine.
        qApp->installEventFilter(mParentFilter.get());
    }
    mWindow->show();
    refreshFrame();
}

void GUIResultTableViewController::followParent()
{
    // Moves the list by the parent's step: a parent going from (100, 100) to (130, 90) takes a
    // list at (150, 200) to (180, 190). Without storing the new position, the next move would add
    // this step again.
    const QPoint position = mParentWindow->geometry().topLeft();
    if (mWindow)
        mWindow->move(mWindow->pos() + position - mParentPosition);
    mParentPosition = position;
}

void GUIResultTableViewController::setValues(std::vector<QString> values)
{
    mValues = std::move(values);
    reload();
}

void GUIResultTableViewController::setShowMoreEnabled(bool flag)
{
    mShowMoreEnabled = flag;
    reload();
}

void GUIResultTableViewController::setHasReviewResults(bool flag)
{
    mHasReviewResults = flag;
    reload();
}

void GUIResultTableViewController::reload()
{
    // The model comes first, since refreshFrame() asks it for the attribution row. Before the
    // first showing only the model is reset; showAtPoint() sets the frame later.
    mModel->reset();
    refreshFrame();
}

int GUIResultTableViewController::numberOfRows() const
{
    // Without entries the extra rows are left out too, whatever their flags.
    if (mValues.empty())
        return 0;
    return static_cast<int>(mValues.size()) + (mShowMoreEnabled ? 1 : 0) +
           (mHasReviewResults ? 1 : 0);
}

int GUIResultTableViewController::selectedRow() const
{
    const QModelIndexList rows = mTable->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

void GUIResultTableViewController::makeTableFirstResponder()
{
    mTableFirstResponder = true;
    mTable->setFocus();
    // Reaches the delegate as rowHighlighted(0) through selectionDidChange(), unless row 0 was
    // selected already. An empty list selects nothing.
    mTable->selectRow(0);
}

void GUIResultTableViewController::rowSelected()
{
    const int row = selectedRow();
    const int count = static_cast<int>(mValues.size());
    // No selection picks nothing (not the attribution row).
    if (row < 0)
        return;
    // Has to be tested before the attribution row: with 3 entries, row 3 is "More..." when that is
    // on and the attribution row when it is off.
    if (mShowMoreEnabled && row == count)
    {
        mDelegate->moreSelected();
        close();
    }
    else if (mHasReviewResults && row >= count)
    {
        mUrlOpener(mReviewSiteUrl);
        close();
    }
    else if (mDelegate->rowSelected(row))
        close();
}

void GUIResultTableViewController::upPressedOnFirstRow()
{
    // The list stays open and mTableFirstResponder stays as it is; the delegate decides what
    // follows.
    mTable->clearSelection();
    mDelegate->upPressedOnFirstRow();
}

void GUIResultTableViewController::cancel()
{
    mDelegate->userCanceled();
    close();
}

void GUIResultTableViewController::close()
{
    // Can call the delegate's rowHighlighted() while the window is still visible. The window is
    // only hidden here and lives on until the next showAtPoint() or the destructor.
    mTable->clearSelection();
    mTableFirstResponder = false;
    qApp->removeEventFilter(mParentFilter.get());
    if (mWindow)
        mWindow->hide();
}

void GUIResultTableViewController::selectionDidChange()
{
    // As unsigned, the -1 of an empty selection becomes the largest value, so with "More..." on a
    // single test holds back both the extra rows and a cleared selection. With it off the row is
    // passed on as it is, -1 included.
    const auto row = static_cast<unsigned>(selectedRow());
    if (mShowMoreEnabled && row >= mValues.size())
        return;
    mDelegate->rowHighlighted(selectedRow());
}

int GUIResultTableViewController::maxValueWidth() const
{
    const QFontMetrics metrics(mTable->font());
    int width = 0;
    // Measures entries that are scrolled out of sight as well, so the width doesn't depend on the
    // scroll position.
    for (const QString& value : mValues)
        width = std::max(width, metrics.horizontalAdvance(value));
    return width;
}

void GUIResultTableViewController::refreshFrame()
{
    if (!mWindow)
        return;
    // With 20 entries and both extra rows the height is (11 + 1 + 1) * 19 = 247; with 3 entries
    // and "More..." alone it is 4 * 19 = 76.
    const int entries = std::min(static_cast<int>(mValues.size()), gcResultVisibleEntries);
    const int height = entries == 0
                           ? 0
                           : (entries + (mShowMoreEnabled ? 1 : 0) + (mHasReviewResults ? 1 : 0)) *
                                 gcResultRowHeight;
    // The attribution row is never cut: its text and image set the least width.
    int width = maxValueWidth();
    if (mHasReviewResults)
    {
        // The attribution row is the last one. Without entries the row is -1, which gives an
        // invalid index whose data is empty, so the model isn't asked.
        const QModelIndex attribution = mModel->index(mModel->rowCount(QModelIndex()) - 1, 0);
        const QImage image = attribution.data(Qt::DecorationRole).value<QImage>();
        width = std::max(
            width, QFontMetrics(mTable->font()).horizontalAdvance(attribution.data().toString()) +
                       image.width() + gcAttributionPadding);
    }
    QRect frame(mWindow->geometry().topLeft(), QSize(width + gcWidthPadding, height));
    // The list stops at the bottom of the screen's free area.
    if (const QScreen* screen = mWindow->screen())
    {
        // QRect::bottom() is the last row inside, hence the + 1 on both sides. If the free area
        // ends at 1040, a list at 1000 that is 76 high is cut to 40; one starting below the edge
        // gets height 0.
        const int bottom = screen->availableGeometry().bottom() + 1;
        if (frame.bottom() + 1 > bottom)
            frame.setHeight(std::max(0, bottom - frame.top()));
    }
    mWindow->setGeometry(frame);
    mView->setGeometry(QRect(QPoint(0, 0), frame.size()));
}
} // namespace gui
