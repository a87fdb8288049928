// The library tree through its item model: rows, roles, edits, dropped children and drag data.
#include "OFI/linux/ofi_LibraryItemModel.h"

#include "OFI/linux/ofi_CocoaFolder.h"
#include "OFI/linux/tests/ofi_StoreFixture.h"
#include "OFI/tests/ofi_TestLibrary.h"

#include "BIN/bin_stringstream.h"

#include <QAbstractItemModelTester>
#include <QMimeData>
#include <QPixmap>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace ofi;
using namespace ofi::test;

// Gives each case a small library, a model over it and Qt's model tester, which checks the model's
// consistency as it signals changes and aborts on a violation. The tester is declared after the
// model, so it is destroyed first and never watches a dead model.
class LibraryItemModel : public StoreTest
{
protected:
    LibraryItemModel()
    {
        // The order of these calls fixes the rows the cases use: Alps is row 0 and Peaks row 1,
        // with the store's own Unlisted Data after them. Huts lies inside Alps and takes no row at
        // this level.
        alps = AddFolder(L"Alps");
        huts = AddList(L"Huts", List_t::ePlain, alps);
        smart = AddList(L"Peaks", List_t::eUserSmartList);
        model = std::make_unique<OFILibraryItemModel>(store);
        tester = std::make_unique<QAbstractItemModelTester>(
            model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    }
    // My Collection is the single top-level row, and Row counts below it. Indexes are fetched anew
    // on each call, because one kept in a plain QModelIndex may not outlive a change of the model.
    QModelIndex Root() const { return model->index(0, 0); }
    QModelIndex Row(int row) const { return model->index(row, 0, Root()); }

    std::int32_t alps = 0;
    std::int32_t huts = 0;
    std::int32_t smart = 0;
    std::unique_ptr<OFILibraryItemModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

std::vector<unsigned char> Bytes(const QMimeData& data)
{
    const QByteArray bytes = data.data(gcLibraryItemsMimeType);
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

std::unique_ptr<QMimeData> Holding(const std::vector<unsigned char>& bytes)
{
    // The length is passed along with the pointer, so zero bytes within the archive do not end the
    // data early.
    auto data = std::make_unique<QMimeData>();
    data->setData(gcLibraryItemsMimeType, QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                                     static_cast<qsizetype>(bytes.size())));
    return data;
}

TEST_F(LibraryItemModel, ShowsMyCollectionAboveTheStoresTree)
{
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->data(Root()).toString(), QStringLiteral("My Collection"));
    // A pixmap turned back into an image may come in another pixel format, and QImage compares the
    // format too. The expected icon is therefore converted to the same format first.
    EXPECT_EQ(model->data(Root(), Qt::DecorationRole).value<QPixmap>().toImage(),
              Icon(4).convertToFormat(QImage::Format_ARGB32_Premultiplied));
    ASSERT_EQ(model->rowCount(Root()), 3);
    EXPECT_EQ(model->data(Row(0)).toString(), QStringLiteral("Alps"));
    EXPECT_EQ(model->data(Row(1)).toString(), QStringLiteral("Peaks"));
    EXPECT_EQ(model->data(Row(2)).toString(), QStringLiteral("Unlisted Data"));
    EXPECT_TRUE(model->hasChildren(Row(0)));
    EXPECT_FALSE(model->hasChildren(Row(1)));
    const QModelIndex hut = model->index(0, 0, Row(0));
    EXPECT_EQ(model->data(hut, Qt::EditRole).toString(), QStringLiteral("Huts"));
    EXPECT_EQ(model->parent(hut), Row(0));
    EXPECT_EQ(model->itemForIndex(hut)->itemId(), ItemId_t::List(huts));
    const QVariantMap record =
        model->data(Row(1), OFILibraryItemModel::gcImageNameAndProgressRole).toMap();
    EXPECT_EQ(record.value(cNameKey).toString(), QStringLiteral("Peaks"));
    EXPECT_EQ(record.value(cImageKey).value<QImage>(), Icon(2));
    EXPECT_TRUE(model->flags(hut).testFlag(Qt::ItemIsEditable));
}

// A child's parent index carries the container's own row, also below the first row.
TEST_F(LibraryItemModel, AChildsParentIsItsContainersRow)
{
    const std::int32_t bays = AddFolder(L"Bays");
    AddList(L"Coves", List_t::ePlain, bays);
    // The fixture's model was made before Bays was added and may hold rows already built, so a
    // second model starts from the store as it is now.
    OFILibraryItemModel fresh(store);
    const QModelIndex root = fresh.index(0, 0);
    for (int row = 0; row < fresh.rowCount(root); ++row)
    {
        const QModelIndex container = fresh.index(row, 0, root);
        for (int child = 0; child < fresh.rowCount(container); ++child)
            EXPECT_EQ(fresh.parent(fresh.index(child, 0, container)), container) << row;
    }
    // Shows that the loop really reached a container below the first row: Bays stands at row 2,
    // ahead of Unlisted Data, and has one child.
    EXPECT_EQ(fresh.data(fresh.index(2, 0, root)).toString(), QStringLiteral("Bays"));
    EXPECT_EQ(fresh.rowCount(fresh.index(2, 0, root)), 1);
}

TEST_F(LibraryItemModel, AnOpenChainAHundredThousandDeepIsBuiltAsFarAsItIsShown)
{
    constexpr std::int32_t depth = 100000;
    constexpr std::int32_t first = 1000000;
    ListRecords_t file(store);
    // The chain is read in as records instead of being added folder by folder. Its ids start at
    // 1000000, well away from those of the fixture's items.
    file.FolderChain(first, depth, L"Top", first, L"Leaf");
    file.ReadInto(store);
    OFILibraryItemModel deep(store);
    const QModelIndex root = deep.index(0, 0);
    QModelIndex at;
    // The row of the chain's top folder is searched for by id, so the case does not depend on
    // where the store places it among the others.
    for (int row = 0; row < deep.rowCount(root); ++row)
        if (deep.itemForIndex(deep.index(row, 0, root))->itemId() == ItemId_t::Folder(first))
            at = deep.index(row, 0, root);
    ASSERT_TRUE(at.isValid());
    const QImage open = Icon(9).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The walk is a loop, one level per step, and so must the building be: an item that built its
    // whole subtree by recursion would need a stack 100000 calls deep. After the last step the
    // index has left the deepest folder and stands on the list in it.
    for (std::int32_t level = 0; level < depth; ++level)
    {
        ASSERT_TRUE(deep.hasChildren(at)) << level;
        // Comparing images is slow, so only levels 0, 10000 and so on up to 90000 are compared,
        // ten in all.
        if (level % 10000 == 0)
        {
            EXPECT_EQ(deep.data(at, Qt::DecorationRole).value<QPixmap>().toImage(), open) << level;
        }
        const QModelIndex child = deep.index(0, 0, at);
        ASSERT_EQ(deep.parent(child), at) << level;
        at = child;
    }
    EXPECT_EQ(deep.data(at).toString(), QStringLiteral("Leaf"));
}

TEST_F(LibraryItemModel, EditsFollowEachKindsRuleAndAreAnnounced)
{
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    EXPECT_TRUE(model->setData(Row(0), QStringLiteral(" Alps 2 ")));
    EXPECT_TRUE(model->setData(Row(1), QStringLiteral(" Peaks 2 ")));
    EXPECT_TRUE(model->setData(Root(), QString()));
    // A number is no name for a list, so setData returns false and the trimmed name from the edit
    // before stays.
    EXPECT_FALSE(model->setData(Row(1), 5));
    EXPECT_EQ(model->data(Row(0)).toString(), QStringLiteral(" Alps 2 "));
    EXPECT_EQ(model->data(Row(1)).toString(), QStringLiteral("Peaks 2"));
    EXPECT_EQ(model->data(Root()).toString(), QString());
    // One edit may announce itself more than once, so only a lower bound is checked. The last
    // signal must still be the root's, which shows that the refused edit after it announced
    // nothing.
    ASSERT_GE(changed.size(), 3);
    EXPECT_EQ(changed.back().at(0).toModelIndex(), Root());
}

TEST_F(LibraryItemModel, OpeningAFolderChangesItsImageInTheView)
{
    auto* folder = static_cast<OFICocoaFolder*>(model->itemForIndex(Row(0)));
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    // The change is made on the item, not through the model, so the signal shows that the model
    // hears of changes its items make themselves.
    folder->setIsOpen(false);
    EXPECT_EQ(model->data(Row(0), Qt::DecorationRole).value<QPixmap>().toImage(),
              Icon(8).convertToFormat(QImage::Format_ARGB32_Premultiplied));
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_EQ(changed.back().at(0).toModelIndex(), Row(0));
    EXPECT_FALSE(store.GetFolder(alps).IsOpen());
}

TEST_F(LibraryItemModel, DroppedChildrenAreBuiltAgainForTheView)
{
    // Asking for this index makes the model build the children of Alps, which the flush below then
    // drops. Persistent indexes are used because the model keeps them up to date, or makes them
    // invalid, across a layout change.
    const QPersistentModelIndex hut = model->index(0, 0, Row(0));
    const QPersistentModelIndex peaks = Row(1);
    ASSERT_TRUE(hut.isValid());
    QSignalSpy layout(model.get(), &QAbstractItemModel::layoutChanged);
    AddList(L"Cabins", List_t::ePlain, alps);
    model->itemForIndex(Row(0))->flushChildren();
    EXPECT_EQ(layout.size(), 1);
    EXPECT_FALSE(hut.isValid()) << "the item it showed is gone";
    EXPECT_TRUE(peaks.isValid());
    // The flush leaves the children unbuilt, and this question builds them from the store, now
    // with Cabins behind Huts.
    ASSERT_EQ(model->rowCount(Row(0)), 2);
    EXPECT_EQ(model->data(model->index(1, 0, Row(0))).toString(), QStringLiteral("Cabins"));
}

TEST_F(LibraryItemModel, AFolderGoneFromTheStoreShowsNoChildrenUntilFlushed)
{
    const std::int32_t gone = AddFolder(L"Gone");
    // The root may have built its rows already, so it must be flushed before the new folder can
    // appear, at row 2 ahead of Unlisted Data.
    model->root().flushChildren();
    const QModelIndex folder = Row(2);
    ASSERT_EQ(model->itemForIndex(folder)->itemId(), ItemId_t::Folder(gone));
    store.RemoveFolder(gone, false);
    store.TransactionComplete();
    // The row itself stays until the root is flushed, so the row count, hasChildren and index must
    // agree that nothing lies below it. A view would otherwise ask for children that cannot be
    // built.
    EXPECT_EQ(model->rowCount(folder), 0);
    EXPECT_FALSE(model->hasChildren(folder));
    EXPECT_FALSE(model->index(0, 0, folder).isValid());
    model->root().flushChildren();
    EXPECT_EQ(model->rowCount(Root()), 3);
}

TEST_F(LibraryItemModel, DragDataCarriesTheItemsArchives)
{
    EXPECT_EQ(model->mimeTypes(),
              QStringList{QStringLiteral("application/x-orvelt-dragging-data")});
    // The items come back in the order of the indexes given, not in tree order: the root is third
    // here. Huts is carried as an entry of its own although its folder Alps is dragged too.
    const std::unique_ptr<QMimeData> data(
        model->mimeData({Row(0), Row(1), Root(), model->index(0, 0, Row(0))}));
    const OFICocoaItem::Children_t items = OFILibraryItemModel::itemsFromMimeData(*data);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0]->itemId(), ItemId_t::Folder(alps));
    EXPECT_EQ(items[0]->name(), QStringLiteral("Alps"));
    EXPECT_EQ(static_cast<OFICocoaFolder&>(*items[0]).folderType(), Folder_t::eFolder);
    EXPECT_TRUE(items[0]->image().isNull()) << "a decoded folder has no image";
    EXPECT_FALSE(static_cast<OFICocoaFolder&>(*items[0]).isOpen());
    EXPECT_EQ(items[1]->itemId(), ItemId_t::List(smart));
    EXPECT_EQ(items[1]->image(), Icon(2));
    EXPECT_EQ(items[2]->itemId(), ItemId_t::Folder(gcAllData));
    EXPECT_EQ(items[2]->name(), QStringLiteral("My Collection"));
    EXPECT_EQ(items[3]->name(), QStringLiteral("Huts"));
}

TEST_F(LibraryItemModel, DamagedDragDataGivesNoItems)
{
    const std::unique_ptr<QMimeData> data(model->mimeData({Row(1)}));
    const std::vector<unsigned char> good = Bytes(*data);
    // The undamaged bytes must decode to one item first, or the empty results below would prove
    // nothing about the damage.
    ASSERT_EQ(OFILibraryItemModel::itemsFromMimeData(*Holding(good)).size(), 1u);
    // Overwrites bytes in place from the given offset and keeps the length, so only the changed
    // field is wrong. The offset plus the new bytes must fit within the good data.
    auto with = [&](std::size_t at, std::vector<unsigned char> bytes)
    {
        std::vector<unsigned char> damaged = good;
        std::copy(bytes.begin(), bytes.end(), damaged.begin() + static_cast<std::ptrdiff_t>(at));
        return damaged;
    };
    // The offsets follow the layout of data with one list in it: the count at 0, the kind at 4,
    // the archive's id at 12 and the list type in the last four bytes. Numbers are stored lowest
    // byte first, so ff ff ff 0f claims 268435455 items. The last case is a single byte over the
    // limit.
    const struct
    {
        const char* what;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"cut short", std::vector<unsigned char>(good.begin(), good.end() - 2)},
        {"a count beyond the bytes", with(0, {0xff, 0xff, 0xff, 0x0f})},
        {"an unknown kind", with(4, {2, 0, 0, 0})},
        {"another id in the archive", with(12, {0x7f})},
        {"a list type above 9", with(good.size() - 4, {10, 0, 0, 0})},
        {"nothing", {}},
        {"too large", std::vector<unsigned char>(gcMaxLibraryItemsMimeBytes + 1, 0)},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(OFILibraryItemModel::itemsFromMimeData(*Holding(c.bytes)).empty()) << c.what;
    EXPECT_TRUE(OFILibraryItemModel::itemsFromMimeData(QMimeData()).empty());
}
} // namespace
