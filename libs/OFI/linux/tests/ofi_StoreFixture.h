#pragma once
// What the screen tests share: the application data store over a scratch workspace made once
// per test program (the running version 4.2 of "Kelvane"), emptied before each test down to
// its unlisted-data list, with empty undo and redo journals; and the folder icons as images.

#include "ADV/tests/adv_TestSettings.h"
#include "JNL/jnl_Superjournal.h"
#include "OFI/linux/ofi_LibraryImages.h"
#include "OFI/ofi_AppDatabase.h"
#include "OFI/ofi_Folder.h"
#include "OFI/ofi_List.h"
#include "WIN/tests/win_TestTree.h"
#include "WIN/win_AppMetaData.h"
#include "WIN/win_AppWorkspace.h"
#include "WIN/win_Version.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ofi::test
{
inline AppDatabase_t& Store()
{
    static const bool made = []
    {
        win::test::TestTree();
        auto meta = std::make_unique<win::AppMetaDataContainer_t>();
        meta->mProductName = L"Kelvane";
        meta->mVersion = win::Version_t(L"4.2.0.0");
        win::SetAppMetaDataContainer(meta.release());
        static const win::test::ScratchFolder_t workspace;
        win::SetAppWorkspace(workspace.W());
        return true;
    }();
    (void)made;
    return AppDatabase();
}

// Takes every folder and list but the unlisted-data list out of the store and forgets the
// undo history.
inline void EmptyStore()
{
    AppDatabase_t& store = Store();
    const OrderedItems_t children = store.OrderedChildren(gcAllData);
    for (const ItemId_t& item : children)
        if (item.IsFolder())
            store.RemoveFolder(item.Id(), false);
        else if (store.GetList(item.Id())->ListType() != List_t::eUnlistedData)
            store.RemoveList(item.Id(), false);
    store.TransactionComplete();
    jnl::Superjournal().ClearUndoJournal();
    jnl::Superjournal().ClearRedoJournal();
}

class StoreTest : public ::testing::Test
{
protected:
    StoreTest() : store(Store()) { EmptyStore(); }

    // A folder of the name and type in the parent, its creation completed.
    std::int32_t AddFolder(const std::wstring& name,
                           Folder_t::FolderType_t type = Folder_t::eFolder,
                           std::int32_t parent = gcAllData)
    {
        const std::int32_t id = store.AddFolder(Folder_t(odb::Name_t(name), type));
        if (parent != gcAllData)
            store.MoveFolderToIndexInFolder(id, parent, -1);
        store.TransactionComplete();
        return id;
    }
    // A list of the name and type in the folder, its creation completed.
    std::int32_t AddList(const std::wstring& name, List_t::ListType_t type = List_t::ePlain,
                         std::int32_t folder = gcAllData)
    {
        const std::int32_t id = store.AddList(List_t(odb::Name_t(name), type));
        if (folder != gcAllData)
            store.MoveListToIndexInFolder(id, folder, -1);
        store.TransactionComplete();
        return id;
    }

    AppDatabase_t& store;
};

inline QImage Icon(unsigned index)
{
    return FolderIcon(index);
}
} // namespace ofi::test
