/*
 * Shows the waypoint symbols as a grid of icons and reports the user's choice or cancellation to a
 * listener. The cells carry image indices as tags: rebuildSymbolList writes them, showWindow looks
 * up custom symbols by them, and symbolSelected turns the clicked one back into a symbol. The
 * notification observer can outlast the dialog: it is registered after the first successful fill
 * and removed by the destructor, while the QPointer members turn null when the parent deletes the
 * dialog.
 */
#include "ODB/symbols/linux/picker/odb_WaypointSymbolPicker.h"

#include "ODB/symbols/odb_ImageBroadcaster.h"
#include "ODB/symbols/odb_SymbolImageMap.h"
#include "ODB/symbols/odb_WaypointImages.h"

#include "GDI/gdi_Exception.h"
#include "GLO/glo_Exception.h"
#include "WIN/win_ResourceString.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace odb
{
const std::wstring cCustomWaypointSymbolChanged = L"CustomWaypointSymbolChanged";

namespace
{
constexpr Symbol_t gcLastBuiltInSymbol = 253;
constexpr Symbol_t gcFirstCustomSymbol = 500;
constexpr Symbol_t gcLastCustomSymbol = 563;
// The symbol counter's value once every symbol is placed.
constexpr Symbol_t gcPastLastSymbol = 564;

constexpr int gcCellSize = 32;
constexpr int gcIconSize = 24;
// Rows the grid shows without scrolling, and rows the window starts with.
constexpr int gcVisibleRows = 10;
constexpr int gcInitialRows = 1;
constexpr int gcTagRole = Qt::UserRole;

QString Localized(const wchar_t* key)
{
    return QString::fromStdWString(
        win::WResourceString_t(win::ResourceId_t(key, L"ODB"), __FILE__, __LINE__).Str());
}

// The next symbol after `symbol` in grid order: 0 to 253, then the custom symbols with an
// image in ascending order, then gcPastLastSymbol for good.
Symbol_t NextSymbol(const WaypointImages_t& list, Symbol_t symbol)
{
    // With images for 503 and 510, 253 steps to 254, is moved to 500 and skips on to 503; 503 goes
    // to 510, and 510 runs through to 564. At 564 none of the conditions holds, so it is returned
    // unchanged.
    if (symbol <= gcLastBuiltInSymbol ||
        (symbol >= gcFirstCustomSymbol && symbol <= gcLastCustomSymbol))
        ++symbol;
    if (symbol == gcLastBuiltInSymbol + 1)
        symbol = gcFirstCustomSymbol;
    if (symbol >= gcFirstCustomSymbol && symbol <= gcLastCustomSymbol)
        while (symbol <= gcLastCustomSymbol && !list.CustomSymbolExists(symbol))
            ++symbol;
    return symbol;
}

// Draws a cell's image in the middle of the cell, at its own size when it is smaller than
// the icon size (custom images), where the style would put it at the top.
class CentredIconDelegate_t : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The style draws the cell without its icon, then the icon is painted separately. An 8 by 8
    // image in a 32 by 32 cell thus gets 12 pixels on each side.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        const QIcon icon = cell.icon;
        cell.icon = QIcon();
        cell.features &= ~QStyleOptionViewItem::HasDecoration;
        const QWidget* widget = cell.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
        const QRect target =
            QStyle::alignedRect(cell.direction, Qt::AlignCenter, cell.decorationSize, cell.rect);
        // The style no longer sees the icon, so the look for a disabled cell has to be chosen
        // here.
        const bool enabled = cell.state.testFlag(QStyle::State_Enabled);
        icon.paint(painter, target, Qt::AlignCenter, enabled ? QIcon::Normal : QIcon::Disabled);
    }
};

// Escape and the close button of the window cancel, as the Cancel button does.
class PickerWindow_t : public QDialog
{
public:
    PickerWindow_t(ODBWaypointSymbolPicker& picker, QWidget* parent)
        : QDialog(parent), mPicker(picker)
    {
    }

    // QDialog calls this for Escape and for closing the window. The base version is not called,
    // since cancelClicked ends the dialog itself with done.
    void reject() override { mPicker.cancelClicked(this); }

private:
    ODBWaypointSymbolPicker& mPicker;
};
} // namespace

ODBWaypointSymbolPicker::ODBWaypointSymbolPicker(ODBSymbolPickerListener_t& delegate,
                                                 QWidget* parentWindow, Symbol_t symbol)
    : mParentWindow(parentWindow), mSymbol(gcDefaultSymbol), mDelegate(&delegate)
{
    verifySymbolRange(symbol);
    mSymbol = symbol;
}

ODBWaypointSymbolPicker::ODBWaypointSymbolPicker(ODBSymbolPickerListener_t& delegate,
                                                 QWidget* parentWindow)
    : ODBWaypointSymbolPicker(delegate, parentWindow, gcDefaultSymbol)
{
}

ODBWaypointSymbolPicker::~ODBWaypointSymbolPicker()
{
    // The observer's callback captures this, so it must be gone before the picker is. Zero means
    // that none was registered.
    if (mObserver != 0)
        gui::NotificationCenter().RemoveObserver(mObserver);
    // Null when the parent window took the window with it.
    delete mWindow.data();
}

QDialog* ODBWaypointSymbolPicker::window() const
{
    return mWindow;
}

// Builds the dialog and its widgets, then fills the grid. The grid and the button have no parent
// at first; the layout hands them to the dialog, so deleting the dialog deletes them and clears
// their QPointers.
void ODBWaypointSymbolPicker::loadWindow()
{
    mWindow = new PickerWindow_t(*this, mParentWindow);
    mWindow->setObjectName(QStringLiteral("WaypointSymbolPicker"));
    mWindow->setWindowTitle(Localized(L"Choose a Symbol"));

    mSymbolMatrix = new QTableWidget(0, gcSymbolPickerColumns);
    mSymbolMatrix->setObjectName(QStringLiteral("mSymbolMatrix"));
    mSymbolMatrix->horizontalHeader()->hide();
    mSymbolMatrix->verticalHeader()->hide();
    for (QHeaderView* header : {mSymbolMatrix->horizontalHeader(), mSymbolMatrix->verticalHeader()})
    {
        // The fixed table size below is worked out from 32 pixel sections, so the minimum is set
        // too, and the user cannot resize them.
        header->setMinimumSectionSize(gcCellSize);
        header->setDefaultSectionSize(gcCellSize);
        header->setSectionResizeMode(QHeaderView::Fixed);
    }
    mSymbolMatrix->setShowGrid(false);
    mSymbolMatrix->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mSymbolMatrix->setSelectionMode(QAbstractItemView::SingleSelection);
    mSymbolMatrix->setIconSize(QSize(gcIconSize, gcIconSize));
    mSymbolMatrix->setItemDelegate(new CentredIconDelegate_t(mSymbolMatrix));
    mSymbolMatrix->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mSymbolMatrix->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const int frame = 2 * mSymbolMatrix->frameWidth();
    // 12 columns of 32 pixels make 384 and 10 rows make 320, plus the frame on both sides. The
    // vertical scroll bar is shown permanently, so its width can be counted in.
    mSymbolMatrix->setFixedSize(gcSymbolPickerColumns * gcCellSize + frame +
                                    mSymbolMatrix->verticalScrollBar()->sizeHint().width(),
                                gcVisibleRows * gcCellSize + frame);
    for (int row = 0; row < gcInitialRows; ++row)
        addRow();

    mCancelButton = new QPushButton(Localized(L"Cancel"));
    mCancelButton->setObjectName(QStringLiteral("mCancelButton"));
    // Return in the grid must not press Cancel.
    mCancelButton->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(mCancelButton);
    auto* layout = new QVBoxLayout(mWindow);
    layout->addWidget(mSymbolMatrix);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // mWindow is the context object, so the connection ends with the window. Cells past the last
    // symbol can carry an old tag; the flag test keeps a click on them from choosing a symbol.
    QObject::connect(mSymbolMatrix, &QTableWidget::itemClicked, mWindow,
                     [this](QTableWidgetItem* cell)
                     {
                         if (cell->flags().testFlag(Qt::ItemIsEnabled))
                         {
                             mSymbolMatrix->setCurrentItem(cell);
                             symbolSelected(mSymbolMatrix);
                         }
                     });
    QObject::connect(mCancelButton, &QPushButton::clicked, mWindow,
                     [this] { cancelClicked(mCancelButton); });
    try
    {
        awakeFromNib();
    }
    catch (...)
    {
        // A window without its grid is not kept: the next showWindow builds it again.
        delete mWindow.data();
        throw;
    }
}

// The fill comes before the registration, so a list that cannot be built throws before an observer
// is added.
void ODBWaypointSymbolPicker::awakeFromNib()
{
    rebuildSymbolList();
    // Once only: a window the parent took along is built anew by the next showWindow.
    if (mObserver == 0)
        mObserver = gui::NotificationCenter().AddObserver(cCustomWaypointSymbolChanged,
                                                          [this] { rebuildSymbolList(); });
}

// Appends a row in which every column has an item. rebuildSymbolList and showWindow use the items
// without a null test and rely on this.
void ODBWaypointSymbolPicker::addRow()
{
    const int row = mSymbolMatrix->rowCount();
    mSymbolMatrix->insertRow(row);
    for (int column = 0; column < mSymbolMatrix->columnCount(); ++column)
    {
        auto* cell = new QTableWidgetItem;
        cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        cell->setData(gcTagRole, 0);
        mSymbolMatrix->setItem(row, column, cell);
    }
}

void ODBWaypointSymbolPicker::rebuildSymbolList()
{
    // The observer can fire after the parent has deleted the window and before showWindow builds
    // another.
    if (!mSymbolMatrix)
        return;
    // Fetched before a cell is touched: if this throws, the grid stays as it was. The shared
    // pointer keeps one list for the whole pass, so count, indices and images agree.
    const std::shared_ptr<const WaypointImages_t> list = ImageBroadcaster().GetWaypointImageList();
    const int columns = mSymbolMatrix->columnCount();
    // 254 symbols need 254 / 12 = 21.17, rounded up to 22 rows or 264 cells; the last 10 are
    // disabled. Integer division would lose the partly filled row.
    const auto rows = static_cast<int>(
        std::ceil(static_cast<float>(list->Count()) / static_cast<float>(columns)));
    while (mSymbolMatrix->rowCount() < rows)
        addRow();

    const SymbolImageMap_t& names = SymbolImageMap();
    Symbol_t symbol = 0;
    for (int row = 0; row < mSymbolMatrix->rowCount(); ++row)
        for (int column = 0; column < columns; ++column)
        {
            QTableWidgetItem* cell = mSymbolMatrix->item(row, column);
            if (symbol == gcPastLastSymbol)
            {
                // Tag, image and tooltip stay as they are.
                cell->setFlags(cell->flags() & ~Qt::ItemIsEnabled);
            }
            else
            {
                cell->setData(gcTagRole, static_cast<int>(list->SymbolToImageIndex(symbol)));
                cell->setFlags(cell->flags() | Qt::ItemIsEnabled);
                try
                {
                    cell->setIcon(
                        QIcon(QPixmap::fromImage(list->ImageItem(symbol)->Image().Image())));
                    if (const auto name = names.find(symbol); name != names.end())
                        cell->setToolTip(QString::fromStdWString(
                            win::WResourceString_t(name->second, __FILE__, __LINE__).Str()));
                }
                catch (const gdi::InvalidImage_t&)
                {
                    // This cell only: it keeps its new tag and stays enabled.
                }
            }
            symbol = NextSymbol(*list, symbol);
        }
}

void ODBWaypointSymbolPicker::showWindow()
{
    if (!mWindow)
        loadWindow();
    // Before the window opens, so that a list that cannot be built leaves it closed.
    const auto index =
        static_cast<int>(ImageBroadcaster().GetWaypointImageList()->SymbolToImageIndex(mSymbol));
    mWindow->open();

    // Clears the old cell while mHighlightedRow and mHighlightedCol still name it.
    setHighlighted(false);
    if (mSymbol <= gcLastBuiltInSymbol)
    {
        // A built-in symbol's image index is also its position in the grid: 141 gives row 11,
        // column 9.
        const int columns = mSymbolMatrix->columnCount();
        mHighlightedRow = index / columns;
        mHighlightedCol = index % columns;
    }
    else
    {
        // Custom image indices need not follow the grid's order, and 254 to 499 map to the index
        // of 141, so the cell is looked up by its tag. Disabled cells come after the enabled ones,
        // so an old tag left in them is met last.
        bool found = false;
        for (int row = 0; row < mSymbolMatrix->rowCount() && !found; ++row)
            for (int column = 0; column < mSymbolMatrix->columnCount() && !found; ++column)
                if (mSymbolMatrix->item(row, column)->data(gcTagRole).toInt() == index)
                {
                    mHighlightedRow = row;
                    mHighlightedCol = column;
                    found = true;
                }
    }
    setHighlighted(true);
    // Aims two rows below the symbol so that some of what follows shows too: row 11 gives 13, and
    // in a grid of 22 rows, row 21 stays 21.
    const int scrollRow = std::min(mHighlightedRow + 2, mSymbolMatrix->rowCount() - 1);
    mSymbolMatrix->scrollToItem(mSymbolMatrix->item(scrollRow, 0));
}

void ODBWaypointSymbolPicker::setHighlighted(bool highlighted)
{
    if (QTableWidgetItem* cell = mSymbolMatrix->item(mHighlightedRow, mHighlightedCol))
    {
        if (highlighted)
            mSymbolMatrix->setCurrentItem(cell, QItemSelectionModel::ClearAndSelect);
        else
            cell->setSelected(false);
    }
}

void ODBWaypointSymbolPicker::symbolSelected(QObject* sender)
{
    const QTableWidgetItem* cell = mSymbolMatrix->currentItem();
    if (!cell)
        return;
    // The tag is an image index, which for custom symbols can differ from the symbol number, so
    // the list converts it.
    const Symbol_t symbol = ImageBroadcaster().GetWaypointImageList()->ImageIndexToSymbol(
        static_cast<std::uint32_t>(cell->data(gcTagRole).toInt()));
    // The symbol is stored and the window closed before the listener runs, so symbol() already
    // gives the new choice there.
    setSymbol(symbol);
    mWindow->done(QDialog::Accepted);
    mDelegate->waypointSymbolSelected(sender);
}

void ODBWaypointSymbolPicker::cancelClicked(QObject* sender)
{
    // This is done and not reject, because the window's reject calls this method and would recurse
    // without end.
    mWindow->done(QDialog::Rejected);
    mDelegate->waypointSymbolCancelled(sender);
}

// A window that is already open keeps its highlight; the next showWindow moves it.
void ODBWaypointSymbolPicker::setSymbol(Symbol_t symbol)
{
    verifySymbolRange(symbol);
    mSymbol = symbol;
}

void ODBWaypointSymbolPicker::verifySymbolRange(Symbol_t symbol)
{
    // Unsigned on purpose: negative values fail with the values above 563.
    if (static_cast<std::uint32_t>(symbol) > static_cast<std::uint32_t>(gcLastCustomSymbol))
        throw glo::OutOfRange_t(__FILE__, __LINE__, L"");
}
} // namespace odb
