#include "GUI/gui_ResultTableViewController.h"

#include "GUI/gui_AltImageMenu.h"
#include "WIN/win_ResourceString.h"

#include <QAbstractTableModel>
#include <QDesktopServices>
#include <QHeaderView>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace gui
{
namespace
{
constexpr int gcWidthPadding = 20;

QString LocalizedGui(const wchar_t* key)
{
    return QString::fromStdWString(
        win::WResourceString_t(win::ResourceId_t(key, L"GUI_mac"), __FILE__, __LINE__).Str());
}
} // namespace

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
        if (row < count)
        {
            if (role == Qt::DisplayRole)
                return mController.mValues[static_cast<std::size_t>(row)];
            if (role == Qt::ForegroundRole && row == mController.selectedRow())
                return QColor(Qt::white);
            return {};
        }
        if (mController.mShowMoreEnabled && row == count)
            return role == Qt::DisplayRole ? QVariant(LocalizedGui(L"More...")) : QVariant();
        if (mController.mHasReviewResults)
        {
            switch (role)
            {
            case Qt::DisplayRole:
                return LocalizedGui(L"Reviews by") + QLatin1Char(' ');
            case Qt::DecorationRole:
                return imageNamed(QString::fromLatin1(gcReviewAttributionImage));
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
        beginResetModel();
        endResetModel();
    }

private:
    GUIResultTableViewController& mController;
};

GUIResultTableViewController::GUIResultTableViewController(GUIResultTableDelegateProtocol* delegate)
    : mDelegate(delegate), mView(std::make_unique<QWidget>()),
      mTable(new GUIKeyPressTableView(mView.get())), mModel(std::make_unique<Model_t>(*this)),
      mReviewSiteUrl(QString::fromLatin1(gcReviewSiteUrl)),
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
    mTable->setKeyDelegate(this);
    mTable->horizontalHeader()->hide();
    mTable->horizontalHeader()->setStretchLastSection(true);
    mTable->verticalHeader()->hide();
    mTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    mTable->verticalHeader()->setDefaultSectionSize(gcResultRowHeight);
    mTable->setShowGrid(false);
    mTable->setFrameShape(QFrame::NoFrame);
    mTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    mTable->setSelectionMode(QAbstractItemView::SingleSelection);
    mTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QObject::connect(mTable->selectionModel(), &QItemSelectionModel::selectionChanged,
                     [this] { selectionDidChange(); });
}

GUIResultTableViewController::~GUIResultTableViewController()
{
    // The view belongs to the controller, not to the window.
    if (mWindow)
        mView->setParent(nullptr);
}

void GUIResultTableViewController::showAtPoint(const QPoint& point, QWidget*)
{
    if (mWindow)
    {
        mWindow->hide();
        mView->setParent(nullptr);
    }
    mWindow = std::make_unique<GUIGlassWindow>();
    mWindow->setObjectName(QStringLiteral("GUIResultTableWindow"));
    mWindow->setGlassWindowDelegate(this);
    mWindow->setAttribute(Qt::WA_TranslucentBackground, false);
    mView->setParent(mWindow.get());
    mView->show();
    mWindow->setGeometry(QRect(point, QSize(0, 0)));
    mWindow->show();
    refreshFrame();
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
    mModel->reset();
    refreshFrame();
}

int GUIResultTableViewController::numberOfRows() const
{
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
    mTable->setFocus();
    mTable->selectRow(0);
}

void GUIResultTableViewController::rowSelected()
{
    const int row = selectedRow();
    const int count = static_cast<int>(mValues.size());
    // No selection picks nothing (not the attribution row).
    if (row < 0)
        return;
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
    mTable->clearSelection();
    if (mWindow)
        mWindow->hide();
}

void GUIResultTableViewController::selectionDidChange()
{
    const auto row = static_cast<unsigned>(selectedRow());
    if (mShowMoreEnabled && row >= mValues.size())
        return;
    mDelegate->rowHighlighted(selectedRow());
}

int GUIResultTableViewController::maxValueWidth() const
{
    const QFontMetrics metrics(mTable->font());
    int width = 0;
    for (const QString& value : mValues)
        width = std::max(width, metrics.horizontalAdvance(value));
    return width;
}

void GUIResultTableViewController::refreshFrame()
{
    if (!mWindow)
        return;
    const int entries = std::min(static_cast<int>(mValues.size()), gcResultVisibleEntries);
    const int height = entries == 0
                           ? 0
                           : (entries + (mShowMoreEnabled ? 1 : 0) + (mHasReviewResults ? 1 : 0)) *
                                 gcResultRowHeight;
    QRect frame(mWindow->geometry().topLeft(), QSize(maxValueWidth() + gcWidthPadding, height));
    // The list stops at the bottom of the screen's free area.
    if (const QScreen* screen = mWindow->screen())
    {
        const int bottom = screen->availableGeometry().bottom() + 1;
        if (frame.bottom() + 1 > bottom)
            frame.setHeight(std::max(0, bottom - frame.top()));
    }
    mWindow->setGeometry(frame);
    mView->setGeometry(QRect(QPoint(0, 0), frame.size()));
}
} // namespace gui
