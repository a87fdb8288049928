#pragma once
// The library as a tree for Qt's item views: one top-level row, the "My Collection" item of
// the library, whose rows are its folders and lists as outline items (children built when a
// view first asks for them). Column 0 only. The items' change announcements become
// dataChanged (a new name or image) and layoutChanged (children dropped); an edit of the
// displayed name goes to the item, which applies its kind's rule. A folder item whose folder
// the library no longer holds shows no children until its container is flushed.
//
// Drag data: the dragged items' archives under one MIME type of ours, gcLibraryItemsMimeType
// (layout in docs/library-screen.md).
//
// Main thread only.

#include "OFI/linux/ofi_CocoaItem.h"
#include "OFI/linux/ofi_CocoaMyCollection.h"

#include <QAbstractItemModel>
#include <QModelIndex>
#include <QStringList>

#include <cstdint>

class QMimeData;

namespace ofi
{
class Database_t;

// "application/x-orvelt-dragging-data": the pasteboard type of dragged program data as a
// MIME type.
extern const QString gcLibraryItemsMimeType;
// Drag data beyond this is not read.
inline constexpr std::uint32_t gcMaxLibraryItemsMimeBytes = 1024 * 1024;

class OFILibraryItemModel : public QAbstractItemModel, private OFIItemObserver
{
public:
    // The item's image-name-and-progress record (GUIItemProtocol).
    static constexpr int gcImageNameAndProgressRole = Qt::UserRole + 1;

    // The library is borrowed and must outlive the model.
    explicit OFILibraryItemModel(Database_t& library, QObject* parent = nullptr);
    ~OFILibraryItemModel() override;

    OFICocoaMyCollection& root() { return mRoot; }
    // Null for an invalid index.
    OFICocoaItem* itemForIndex(const QModelIndex& index) const;
    // The index of an item of this model's tree.
    QModelIndex indexForItem(const OFICocoaItem& item) const;

    QModelIndex index(int row, int column,
                      const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    // Display: the name; decoration: the image; edit: the name; and the record.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // An edit of the name; false for other roles and values that are no text.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;

    // The items archived in drag data, made anew: folders without images, closed and without
    // children, "My Collection" without a library. Empty when the data holds none of ours or
    // is damaged or larger than gcMaxLibraryItemsMimeBytes.
    static OFICocoaItem::Children_t itemsFromMimeData(const QMimeData& data);

private:
    void itemWillChange(OFICocoaItem& item, const QString& key) override;
    void itemDidChange(OFICocoaItem& item, const QString& key) override;
    static bool isBelow(const OFICocoaItem* item, const OFICocoaItem& ancestor);

    OFICocoaMyCollection mRoot;
    // The persistent indexes below an item whose children are being dropped.
    QModelIndexList mDropped;
};
} // namespace ofi
