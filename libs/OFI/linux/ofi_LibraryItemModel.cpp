/*
 * Presents the outline items to Qt as a one-column tree and packs them into drag data and back. An
 * index carries the address of its item, so navigation goes through the items' own rows and
 * parents, and mRoot stands alone at the top. The model observes the tree: before an item drops
 * its children, itemWillChange records the persistent indexes below it, and itemDidChange then
 * makes them invalid. The two must therefore come as a pair around the change. Library exceptions
 * are caught here and read as having no children.
 */
#include "OFI/linux/ofi_LibraryItemModel.h"

#include "BIN/bin_stringstream.h"
#include "GLO/glo_Exception.h"
#include "OFI/linux/ofi_CocoaFolder.h"
#include "OFI/linux/ofi_CocoaList.h"
#include "OFI/ofi_Database.h"
#include "WIN/win_Pasteboard.h"

#include <QMimeData>
#include <QPixmap>

#include <memory>
#include <vector>

namespace ofi
{
namespace
{
// "Orvelt Dragging Data" as "application/x-orvelt-dragging-data".
QString MimeTypeOf(const std::wstring& pasteboardType)
{
    return QStringLiteral("application/x-") +
           QString::fromStdWString(pasteboardType).toLower().replace(u' ', u'-');
}

// The smallest archived item: kind, id and an empty name.
constexpr std::uint32_t gcSmallestArchivedItem = 4 + 4 + 1;

// The item's children for the view; none when the library no longer holds the folder (the
// owner flushes the item's container after such changes), as no exception may reach Qt.
const OFICocoaItem::Children_t* ChildrenOf(OFICocoaItem& item)
{
    try
    {
        return item.children();
    }
    catch (const glo::Exception_t&)
    {
        return nullptr;
    }
}

} // namespace

const QString gcLibraryItemsMimeType = MimeTypeOf(win::PasteboardDraggingData());

OFILibraryItemModel::OFILibraryItemModel(Database_t& library, QObject* parent)
    : QAbstractItemModel(parent), mRoot(QString::fromStdWString(MyCollectionName()), &library)
{
    // Announcements from the tree arrive in itemWillChange and itemDidChange, so the observer is
    // set before any view can ask for children.
    mRoot.setObserver(this);
}

OFILibraryItemModel::~OFILibraryItemModel() = default;

OFICocoaItem* OFILibraryItemModel::itemForIndex(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<OFICocoaItem*>(index.internalPointer()) : nullptr;
}

QModelIndex OFILibraryItemModel::indexForItem(const OFICocoaItem& item) const
{
    // The index holds a bare pointer to the item and keeps nothing alive: it may be used only as
    // long as the item exists. The const_cast is there because createIndex takes a non-const
    // pointer.
    return createIndex(item.row(), 0, const_cast<OFICocoaItem*>(&item));
}

QModelIndex OFILibraryItemModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column != 0)
        return QModelIndex();
    if (!parent.isValid())
        return row == 0 ? createIndex(0, 0, const_cast<OFICocoaMyCollection*>(&mRoot))
                        : QModelIndex();
    // Asking for the children may build them. The row is then checked against the real count, so a
    // stale row gives an invalid index and not a read past the end.
    const OFICocoaItem::Children_t* children = ChildrenOf(*itemForIndex(parent));
    if (!children || static_cast<std::size_t>(row) >= children->size())
        return QModelIndex();
    return createIndex(row, 0, (*children)[static_cast<std::size_t>(row)].get());
}

QModelIndex OFILibraryItemModel::parent(const QModelIndex& child) const
{
    const OFICocoaItem* item = itemForIndex(child);
    // The root item has no parent item, so its index gets the invalid parent that marks a
    // top-level row in Qt.
    if (!item || !item->parentItem())
        return QModelIndex();
    return indexForItem(*item->parentItem());
}

int OFILibraryItemModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return 1;
    if (parent.column() != 0)
        return 0;
    const OFICocoaItem::Children_t* children = ChildrenOf(*itemForIndex(parent));
    return children ? static_cast<int>(children->size()) : 0;
}

int OFILibraryItemModel::columnCount(const QModelIndex&) const
{
    return 1;
}

bool OFILibraryItemModel::hasChildren(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return true;
    if (parent.column() != 0)
        return false;
    try
    {
        // leaf() is asked instead of counting rows, so this method does not itself request the
        // children of a row that is still closed.
        return !itemForIndex(parent)->leaf();
    }
    catch (const glo::Exception_t&)
    {
        return false;
    }
}

QVariant OFILibraryItemModel::data(const QModelIndex& index, int role) const
{
    const OFICocoaItem* item = itemForIndex(index);
    if (!item)
        return QVariant();
    switch (role)
    {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return item->name();
    case Qt::DecorationRole:
    {
        const QImage image = item->image();
        // A null image becomes an empty variant, so the view has no decoration to draw for the
        // row.
        return image.isNull() ? QVariant() : QVariant(QPixmap::fromImage(image));
    }
    case gcImageNameAndProgressRole:
        return item->imageNameAndProgress();
    default:
        return QVariant();
    }
}

bool OFILibraryItemModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    OFICocoaItem* item = itemForIndex(index);
    if (!item || role != Qt::EditRole || value.typeId() != QMetaType::QString)
        return false;
    // The plain text goes in under the key of the image-name-and-progress record. The true
    // returned below says that the edit was handed to the item, not that the item took the name.
    item->setValueForUndefinedKey(value, cImageNameAndProgressKey);
    // "My Collection" takes its name without announcing it.
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags OFILibraryItemModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemIsDragEnabled;
}

QStringList OFILibraryItemModel::mimeTypes() const
{
    return {gcLibraryItemsMimeType};
}

QMimeData* OFILibraryItemModel::mimeData(const QModelIndexList& indexes) const
{
    bin::stringstream archive;
    std::vector<const OFICocoaItem*> items;
    // Invalid indexes and other columns are dropped before the count is written, so the count
    // matches the records that follow it.
    for (const QModelIndex& index : indexes)
        if (const OFICocoaItem* item = itemForIndex(index); item && index.column() == 0)
            items.push_back(item);
    archive << static_cast<std::uint32_t>(items.size());
    for (const OFICocoaItem* item : items)
    {
        // Kind and id precede each item's own archive: the reader needs the kind to choose a class
        // before it can decode the rest.
        const ItemId_t id = item->itemId();
        archive << id.Kind() << id.Id();
        item->encodeWithCoder(archive);
    }
    auto* data = new QMimeData;
    // QByteArray copies the bytes, so the archive may go at the end of the method. The caller owns
    // the returned object, as Qt expects of mimeData.
    const std::vector<unsigned char>& bytes = archive.Buffer();
    data->setData(gcLibraryItemsMimeType, QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                                     static_cast<qsizetype>(bytes.size())));
    return data;
}

// All or nothing: damage in a later item also discards the items already read.
OFICocoaItem::Children_t OFILibraryItemModel::itemsFromMimeData(const QMimeData& data)
{
    OFICocoaItem::Children_t items;
    if (!data.hasFormat(gcLibraryItemsMimeType))
        return items;
    const QByteArray bytes = data.data(gcLibraryItemsMimeType);
    if (static_cast<std::uint64_t>(bytes.size()) > gcMaxLibraryItemsMimeBytes)
        return items;
    bin::stringstream archive(std::vector<unsigned char>(bytes.begin(), bytes.end()));
    std::uint32_t count = 0;
    archive >> count;
    // The count is checked against the bytes left before anything is made. With 27 bytes left, 27
    // / 9 allows at most 3 items, and a count of 4 is refused. Dividing avoids the overflow that
    // multiplying a huge count could cause.
    if (archive.fail() || count > archive.RemainingSize() / gcSmallestArchivedItem)
        return items;
    try
    {
        for (std::uint32_t i = 0; i < count; ++i)
        {
            std::int32_t kind = 0;
            std::int32_t id = 0;
            archive >> kind >> id;
            if (archive.fail())
                return {};
            std::unique_ptr<OFICocoaItem> item;
            // "My Collection" is a folder kind with the id gcAllData, so it is tested before the
            // plain folder. An unknown kind leaves the item null and is refused below.
            if (kind == ItemId_t::gcList)
                item = OFICocoaList::initWithCoder(archive);
            else if (kind == ItemId_t::gcFolder && id == gcAllData)
                item = OFICocoaMyCollection::initWithCoder(archive);
            else if (kind == ItemId_t::gcFolder)
                item = OFICocoaFolder::initWithCoder(archive);
            // The archive names the item it holds; anything else is damage.
            if (!item || !(item->itemId() == ItemId_t(kind, id)))
                return {};
            items.push_back(std::move(item));
        }
    }
    catch (const glo::Exception_t&)
    {
        // A list type out of range.
        return {};
    }
    return items;
}

bool OFILibraryItemModel::isBelow(const OFICocoaItem* item, const OFICocoaItem& ancestor)
{
    // The walk starts at the parent, so an item is not below itself; a null item is below nothing.
    for (const OFICocoaItem* above = item ? item->parentItem() : nullptr; above;
         above = above->parentItem())
        if (above == &ancestor)
            return true;
    return false;
}

void OFILibraryItemModel::itemWillChange(OFICocoaItem& item, const QString& key)
{
    if (key != cChildrenKey)
        return;
    // The signal goes out before the indexes are collected, because its receivers may create
    // persistent indexes in answer to it and those must be caught too.
    emit layoutAboutToBeChanged({QPersistentModelIndex(indexForItem(item))});
    mDropped.clear();
    // This has to happen while the children still exist, as isBelow follows their parent pointers.
    for (const QModelIndex& index : persistentIndexList())
        if (isBelow(itemForIndex(index), item))
            mDropped.push_back(index);
}

void OFILibraryItemModel::itemDidChange(OFICocoaItem& item, const QString& key)
{
    if (key == cChildrenKey)
    {
        // The second list holds as many invalid indexes as were recorded: three dropped rows are
        // mapped to three invalid ones. It precedes layoutChanged so that no receiver finds an
        // index to a deleted item. The item's own index is not in the list and stays valid.
        changePersistentIndexList(mDropped, QModelIndexList(mDropped.size()));
        mDropped.clear();
        emit layoutChanged({QPersistentModelIndex(indexForItem(item))});
    }
    else if (key == cImageNameAndProgressKey)
    {
        const QModelIndex index = indexForItem(item);
        // No roles are named, which tells views that any role may have changed: name, image or
        // record.
        emit dataChanged(index, index);
    }
}
} // namespace ofi
