// The outline items on the store of a scratch workspace: images by folder and list type,
// children built lazily and flushed, the rename rules, archives and failures.
#include "OFI/linux/ofi_CocoaFolder.h"
#include "OFI/linux/ofi_CocoaList.h"
#include "OFI/linux/ofi_CocoaMyCollection.h"
#include "OFI/linux/ofi_CocoaUtils.h"
#include "OFI/linux/tests/ofi_StoreFixture.h"

#include "BIN/bin_stringstream.h"
#include "GLO/glo_Exception.h"
#include "ODB/database/odb_Database.h"
#include "OFI/ofi_Database.h"
#include "OFI/ofi_Error.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdint>
#include <string>
#include <thread>

namespace
{
using namespace ofi;
using namespace ofi::test;

// Adds nothing to StoreTest but a suite name. GoogleTest builds a new fixture object for each
// case, so no case may count on items that another one added.
class CocoaItems : public StoreTest
{
};

TEST_F(CocoaItems, AnOpenFolderShowsTheOpenImageOnlyOnceItHasChildren)
{
    // A folder just added is already open in the store. The assertion stops the case if that
    // changes, because the images checked below depend on it.
    const std::int32_t alps = AddFolder(L"Alps");
    ASSERT_TRUE(store.GetFolder(alps).IsOpen());
    OFICocoaFolder item(alps, L"Alps");
    EXPECT_TRUE(item.isOpen());
    EXPECT_EQ(item.image(), Icon(8)) << "open without children: closed";
    EXPECT_TRUE(item.leaf());
    EXPECT_EQ(item.count(), 0u);

    // The calls to leaf and count above have already built the item's empty child list. The new
    // list therefore reaches the image through refreshImage, which asks the store, while leaf goes
    // on answering from what was built.
    AddList(L"Huts", List_t::ePlain, alps);
    item.refreshImage();
    EXPECT_EQ(item.image(), Icon(9)) << "the store's children decide, not those built";
    EXPECT_TRUE(item.leaf()) << "children built stay until flushed";
    // Flushing only drops the built children. The next question, here leaf, builds them again from
    // the store and finds the one list.
    item.flushChildren();
    EXPECT_FALSE(item.leaf());
    EXPECT_EQ(item.count(), 1u);
    EXPECT_FALSE(item.leaf());
    EXPECT_EQ(item.children()->front()->name(), QStringLiteral("Huts"));
    // The child points back at the very object that built it, not merely at an item with the same
    // id.
    EXPECT_EQ(item.children()->front()->parentItem(), &item);

    // setIsOpen writes through to the store, and the image follows at once without a call to
    // refreshImage.
    item.setIsOpen(false);
    EXPECT_FALSE(store.GetFolder(alps).IsOpen());
    EXPECT_EQ(item.image(), Icon(8));
    item.setIsOpen(true);
    EXPECT_TRUE(store.GetFolder(alps).IsOpen());
    EXPECT_EQ(item.image(), Icon(9));
}

TEST_F(CocoaItems, EachFolderTypeHasItsImageAndAnUnknownTypeNone)
{
    // An icon of -1 marks a type that has no image. It is tested before the cast to unsigned
    // below, which would turn it into a huge index. The other types expect the same icon whether
    // the folder is open or closed.
    const struct
    {
        std::int32_t type;
        int icon;
    } cases[] = {{Folder_t::eTrip, 13}, {Folder_t::eHub, 15}, {Folder_t::eTravelDay, 16}, {4, -1}};
    for (const auto& c : cases)
        for (const bool open : {true, false})
        {
            // The type and the state go into the name so that each pass adds a distinct folder:
            // type 4 gives F4o and F4c.
            const std::int32_t id = AddFolder(L"F" + std::to_wstring(c.type) + (open ? L"o" : L"c"),
                                              static_cast<Folder_t::FolderType_t>(c.type));
            // The folder needs a child, since an open folder without one shows its closed image
            // and the open passes would then prove nothing.
            AddList(L"L" + std::to_wstring(id), List_t::ePlain, id);
            if (!open)
                store.CloseFolder(id);
            const OFICocoaFolder item(id, L"F");
            EXPECT_EQ(item.folderType(), c.type);
            if (c.icon < 0)
            {
                EXPECT_TRUE(item.image().isNull()) << c.type;
                EXPECT_TRUE(item.imageNameAndProgress().isEmpty()) << c.type;
            }
            else
            {
                EXPECT_EQ(item.image(), Icon(static_cast<unsigned>(c.icon))) << c.type;
                const QVariantMap record = item.imageNameAndProgress();
                EXPECT_EQ(record.size(), 3);
                EXPECT_EQ(record.value(cImageKey).value<QImage>(), item.image());
                EXPECT_EQ(record.value(cNameKey).toString(), QStringLiteral("F"));
                EXPECT_EQ(record.value(cProgressKey).toInt(), 100);
            }
        }
}

TEST_F(CocoaItems, TheFolderImagesAreNamedForLaterLookUps)
{
    // The item is built before the look-ups and serves only for that. The names are asked for
    // afterwards, without going through the item.
    OFICocoaFolder item(AddFolder(L"Alps"), L"Alps");
    EXPECT_EQ(ImageNamed(QStringLiteral("OFI_FolderListOpen")), Icon(9));
    EXPECT_EQ(ImageNamed(QStringLiteral("OFI_TravelDayFolderImage")), Icon(16));
}

TEST_F(CocoaItems, EachKindRenamesByItsOwnRule)
{
    const std::int32_t folderId = AddFolder(L"Old");
    const std::int32_t listId = AddList(L"Old");
    // Each row gives one value and the name expected from each kind. A list trims, a folder keeps
    // the spaces but refuses a blank name, and the root takes any string, even an empty one. The
    // number 7 is refused by all three although a QVariant could turn it into text, so the type
    // held counts, not whether it converts.
    const struct
    {
        QVariant value;
        QString folder;
        QString list;
        QString root;
    } cases[] = {
        {QStringLiteral("  Alps \n"), QStringLiteral("  Alps \n"), QStringLiteral("Alps"),
         QStringLiteral("  Alps \n")},
        {QStringLiteral(" \t "), QStringLiteral("Old"), QStringLiteral("Old"),
         QStringLiteral(" \t ")},
        {QString(), QStringLiteral("Old"), QStringLiteral("Old"), QString()},
        {QVariant(7), QStringLiteral("Old"), QStringLiteral("Old"), QStringLiteral("Old")},
    };
    for (const auto& c : cases)
    {
        // The items are made anew for each row, so a refused value shows as the starting name Old
        // and not as the result of the row before.
        OFICocoaFolder folder(folderId, L"Old");
        OFICocoaList list(listId, L"Old", List_t::ePlain);
        OFICocoaMyCollection root(QStringLiteral("Old"), &store);
        folder.setValueForUndefinedKey(c.value, cImageNameAndProgressKey);
        list.setValueForUndefinedKey(c.value, cImageNameAndProgressKey);
        root.setValueForUndefinedKey(c.value, cImageNameAndProgressKey);
        EXPECT_EQ(folder.name(), c.folder) << c.value.toString().toStdString();
        EXPECT_EQ(list.name(), c.list) << c.value.toString().toStdString();
        EXPECT_EQ(root.name(), c.root) << c.value.toString().toStdString();
        // The key is checked whatever the value is: even a name accepted under the right key
        // throws under this one.
        EXPECT_THROW(list.setValueForUndefinedKey(c.value, QStringLiteral("name")),
                     glo::OutOfRange_t);
    }
    EXPECT_EQ(store.GetList(listId)->Name().Str(), L"Old") << "only the item is renamed";
}

TEST_F(CocoaItems, AnEntryTheStoreLacksIsLeftOutWithOneWarning)
{
    const std::int32_t first = AddList(L"First");
    const std::int32_t folder = AddFolder(L"Kept");
    OrderedItems_t items;
    items.push_back(ItemId_t::List(first));
    // Three entries must drop out, for two reasons. The ids 40 above the real ones are not in the
    // store, while kind 2 carries an id that does exist, so there the kind alone rules it out. The
    // survivors keep their order.
    items.push_back(ItemId_t::Folder(folder + 40));
    items.push_back(ItemId_t::Folder(folder));
    items.push_back(ItemId_t(2, folder));
    items.push_back(ItemId_t::List(first + 40));
    const adv::test::LogTail_t log;
    const OFICocoaItem::Children_t made = cocoaObjectsWithOrderedItems(items, store);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->itemId(), ItemId_t::List(first));
    EXPECT_EQ(made[1]->itemId(), ItemId_t::Folder(folder));
    // Each message is counted once, so the entry of kind 2 adds to neither count.
    EXPECT_EQ(log.Count("Log: Warning: Folder exception while building cocoa ordered items: "), 1u);
    EXPECT_EQ(log.Count("Log: Warning: List exception while building cocoa ordered items: "), 1u);
}

TEST_F(CocoaItems, ListIconsFollowTheListTypeAndTheBuiltInListItsId)
{
    // Indexed by list type: type 3 expects icon 2, and types 0 and 7 share icon 3. Being selected
    // changes none of them, unlike the built-in list below.
    const unsigned icons[] = {3, 1, 0, 2, 6, 7, 10, 3, 12, 14};
    for (std::uint32_t type = 0; type < 10; ++type)
    {
        OFICocoaList list(static_cast<std::int32_t>(type), L"L", type);
        EXPECT_EQ(list.image(), Icon(icons[type])) << type;
        list.setImageForSelected(true);
        EXPECT_EQ(list.image(), Icon(icons[type])) << type;
        EXPECT_EQ(list.isSmart(), type == 3 || type == 5 || type == 8) << type;
        if (type != 3)
        {
            EXPECT_TRUE(list.buttonImage().isNull()) << type;
        }
    }
    // The id wins over the type here. Type 0 alone would give icon 3, but with gcAllData the list
    // shows 4, or 5 when selected.
    OFICocoaList all(gcAllData, L"My Collection", 0);
    EXPECT_EQ(all.image(), Icon(4));
    all.setImageForSelected(true);
    EXPECT_EQ(all.image(), Icon(5));
    // Type 10 is the first past the table, and the constructor itself throws, so no item with an
    // unknown type comes into being.
    EXPECT_THROW(OFICocoaList(1, L"L", 10), glo::OutOfRange_t);
}

TEST_F(CocoaItems, AListIsALeafAndMyCollectionNever)
{
    OFICocoaList list(AddList(L"L"), L"L", 0);
    EXPECT_EQ(list.count(), 0u);
    EXPECT_TRUE(list.leaf());
    // A list answers with a null pointer rather than an empty container, so callers must test it
    // before they go through the children.
    EXPECT_EQ(list.children(), nullptr);

    odb::Database_t geographic(odb::Name_t(L"Empty"), 32);
    Database_t empty(geographic);
    OFICocoaMyCollection root(QStringLiteral("My Collection"), &empty);
    EXPECT_EQ(root.image(), Icon(4));
    EXPECT_EQ(root.count(), 0u);
    // An ordinary folder without children is a leaf, but the root is not, even over a library that
    // gives it no rows.
    EXPECT_FALSE(root.leaf());
    EXPECT_EQ(root.itemId(), ItemId_t::Folder(gcAllData));
}

TEST_F(CocoaItems, MyCollectionShowsTheRootOfItsLibrary)
{
    const std::int32_t folder = AddFolder(L"Trips", Folder_t::eTrip);
    const std::int32_t list = AddList(L"Huts");
    OFICocoaMyCollection root(QStringLiteral("My Collection"), &store);
    // Two items were added and the store brings the third, its list of unlisted data, which comes
    // last.
    ASSERT_EQ(root.count(), 3u);
    EXPECT_EQ((*root.children())[0]->itemId(), ItemId_t::Folder(folder));
    EXPECT_EQ((*root.children())[1]->itemId(), ItemId_t::List(list));
    EXPECT_EQ((*root.children())[2]->itemId(), ItemId_t::List(store.GetUnlistedDataList()));
    AddList(L"Later");
    // The rows were built by the first count, so the later list stays out until the flush, after
    // which the count goes from 3 to 4.
    EXPECT_EQ(root.count(), 3u);
    root.flushChildren();
    EXPECT_EQ(root.count(), 4u);
}

TEST_F(CocoaItems, ArchivesKeepIdNameAndTypeButNoFolderImage)
{
    const std::int32_t alps = AddFolder(L"Alps", Folder_t::eHub);
    const OFICocoaFolder folder(alps, L"Alps");
    const OFICocoaList list(AddList(L"Huts", List_t::eUserSmartList), L"Huts", 3);
    const OFICocoaMyCollection root(QStringLiteral("Mine"), &store);
    // The three archives stand one behind the other in a single stream. Each decoder takes only
    // its own bytes, so they must be read in the order written.
    bin::stringstream archive;
    folder.encodeWithCoder(archive);
    list.encodeWithCoder(archive);
    root.encodeWithCoder(archive);

    const auto decodedFolder = OFICocoaFolder::initWithCoder(archive);
    ASSERT_NE(decodedFolder, nullptr);
    EXPECT_EQ(decodedFolder->itemId(), ItemId_t::Folder(alps));
    EXPECT_EQ(decodedFolder->name(), QStringLiteral("Alps"));
    EXPECT_EQ(decodedFolder->folderType(), Folder_t::eHub);
    EXPECT_FALSE(decodedFolder->isOpen());
    EXPECT_TRUE(decodedFolder->image().isNull());
    EXPECT_TRUE(decodedFolder->imageNameAndProgress().isEmpty());
    const auto decodedList = OFICocoaList::initWithCoder(archive);
    ASSERT_NE(decodedList, nullptr);
    EXPECT_EQ(decodedList->itemId(), list.itemId());
    EXPECT_EQ(decodedList->listType(), 3u);
    // A list's icon follows from its type, which the archive holds, so the decoded list has its
    // image while the decoded folder has none.
    EXPECT_EQ(decodedList->image(), Icon(2));
    const auto decodedRoot = OFICocoaMyCollection::initWithCoder(archive);
    ASSERT_NE(decodedRoot, nullptr);
    EXPECT_EQ(decodedRoot->name(), QStringLiteral("Mine"));
    EXPECT_EQ(decodedRoot->image(), Icon(4));
    EXPECT_EQ(decodedRoot->count(), 0u) << "no library to ask";
    EXPECT_EQ(OFICocoaFolder::initWithCoder(archive), nullptr) << "nothing left";
}

TEST_F(CocoaItems, IconsThatCannotBeLoadedLeaveEmptyImagesAndFolderLogLines)
{
    const std::int32_t alps = AddFolder(L"Alps");
    const adv::test::LogTail_t log;
    // Another thread has its own icons and named images: none, from an empty resource folder.
    const win::test::ScratchFolder_t empty;
    const char* resources = getenv("KELVANE_RESOURCES");
    // The value is copied because the pointer from getenv may no longer be valid once setenv has
    // changed the variable.
    const std::string kept = resources ? resources : "";
    setenv("KELVANE_RESOURCES", empty.Path().c_str(), 1);
    // The flags start true, so a false below can only come from the thread's own assignment.
    bool folderImage = true;
    bool listImage = true;
    bool rootImage = true;
    std::thread(
        [&]
        {
            folderImage = !OFICocoaFolder(alps, L"Alps").image().isNull();
            listImage = !OFICocoaList(1, L"L", 0).image().isNull();
            rootImage = !OFICocoaMyCollection(QStringLiteral("M"), &store).image().isNull();
        })
        .join();
    // The variable changes only before the thread starts and after it is joined, since changing
    // the environment while another thread reads it is a data race.
    setenv("KELVANE_RESOURCES", kept.c_str(), 1);
    EXPECT_FALSE(folderImage);
    EXPECT_FALSE(listImage);
    EXPECT_FALSE(rootImage);
    for (const char* what :
         {"Open Folder", "Closed Folder", "Trip Folder", "Hub Folder", "Travel Day Folder"})
        EXPECT_EQ(log.Count(std::string("Log: OFI_CocoaFolder initImages: ") + what +
                            " Image not found\n"),
                  1u)
            << what;
    // Building one plain folder item reports all five folder images, so they are loaded together.
    // A total of 5 leaves no line for the list or the root.
    EXPECT_EQ(log.Count("Log: "), 5u) << "lists and My Collection stay silent";
}
} // namespace
