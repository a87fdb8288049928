#pragma once
// The undo actions of the library's tree and of smart-list criteria, pushed on the recording
// journal of the library's geographic database beside the membership actions
// (ofi_UndoActions.h). Undoing one calls the recorded operation that reverses it, which
// records its own inverse into whatever journal records meanwhile. An action refers to its
// library, which must outlive every journal that holds it; lists and criteria are shared
// between an action and its clones.

#include "JNL/jnl_Action.h"
#include "ODB/core/odb_Name.h"
#include "OFI/ofi_Database.h"
#include "OFI/ofi_Folder.h"
#include "OFI/ofi_List.h"
#include "OFI/ofi_ListCriteria.h"
#include "OFI/ofi_OdbKeys.h"
#include "OFI/ofi_TripDayList.h"

#include <cstdint>
#include <string>

namespace ofi
{
// A list was added; undone by UndoAddList.
class AddList_t : public jnl::Action_t
{
public:
    AddList_t(Database_t& library, std::int32_t list) : mLibrary(library), mList(list) {}
    void Undo() const override;
    jnl::Action_t* Clone() const override { return new AddList_t(*this); }
    std::int32_t List() const { return mList; }

private:
    Database_t& mLibrary;
    std::int32_t mList;
};

// A folder was added; undone by RemoveFolder without erasing.
class AddFolder_t : public jnl::Action_t
{
public:
    AddFolder_t(Database_t& library, std::int32_t folder) : mLibrary(library), mFolder(folder) {}
    void Undo() const override;
    jnl::Action_t* Clone() const override { return new AddFolder_t(*this); }
    std::int32_t Folder() const { return mFolder; }

private:
    Database_t& mLibrary;
    std::int32_t mFolder;
};

// A list was renamed (and maybe retyped); holds the name and type before; undone by
// UndoRenameList.
class RenameList_t : public jnl::Action_t
{
public:
    RenameList_t(Database_t& library, std::int32_t list, const std::wstring& name,
                 List_t::ListType_t type)
        : mLibrary(library), mList(list), mName(name), mType(type)
    {
    }
    void Undo() const override;
    jnl::Action_t* Clone() const override { return new RenameList_t(*this); }

private:
    Database_t& mLibrary;
    std::int32_t mList;
    std::wstring mName;
    List_t::ListType_t mType;
};

// A folder was renamed; holds the name before; undone by UndoRenameFolder.
class RenameFolder_t : public jnl::Action_t
{
public:
    RenameFolder_t(Database_t& library, std::int32_t folder, const std::wstring& name)
        : mLibrary(library), mFolder(folder), mName(name)
    {
    }
    void Undo() const override;
    jnl::Action_t* Clone() const override { return new RenameFolder_t(*this); }

private:
    Database_t& mLibrary;
    std::int32_t mFolder;
    std::wstring mName;
};

// A list of a type other than 3, 5, 8 and 9 was removed: a copy of it (plain, or a device
// adventure list with a copy of its adventure), its former index and what it held; undone by
// AddListWithIdAndKeys.
class RemoveList_t : public jnl::Action_t
{
public:
    RemoveList_t(Database_t& library, std::int32_t id, const ListPtr_t& list, std::int32_t index,
                 const OdbKeys_t& contents)
        : mLibrary(library), mId(id), mList(list), mIndex(index), mContents(contents)
    {
    }
    void Undo() const override;
    jnl::Action_t* Clone() const override { return new RemoveList_t(*this); }
    const List_t& List() const { return *mList; }

private:
    Database_t& mLibrary;
    std::int32_t mId;
    ListPtr_t mList;
    std::int32_t mIndex;
    OdbKeys_t mContents;
};

// A trip day was removed: a full copy, its former index and what it held.
class RemoveTripDayList_t : public jnl::Action_t
{
public:
    RemoveTripDayList_t(Database_t& library, std::int32_t id, const TripDayList_t& list,
                        std::int32_t index, const OdbKeys_t& contents)
        : mLibrary(library), mId(id), mList(list), mIndex(index), mContents(contents)
    {
    }
    void Undo() const override;
    jnl::Action_t* Clone() const override { return new RemoveTripDayList_t(*this); }

private:
    Database_t& mLibrary;
    std::int32_t mId;
    TripDayList_t mList;
    std::int32_t mIndex;
    OdbKeys_t mContents;
};

// A smart list (types 3, 5, 8) was removed: what makes it again, its match-all flag
// included; undone by AddUserSmartListWithIdAndCriteria.
class RemoveUserSmartList_t : public jnl::Action_t
{
public:
    RemoveUserSmartList_t(Database_t& library, std::int32_t id, List_t::ListType_t type,
                          const odb::Name_t& name, std::int32_t parent, std::int32_t index,
                          const ListCriterias_t& criteria, bool matchAll)
        : mLibrary(library), mId(id), mType(type), mName(name), mParent(parent), mIndex(index),
          mCriteria(criteria), mMatchAll(matchAll)
    {
    }
    void Undo() const override;
    jnl::Action_t* Clone() const override { return new RemoveUserSmartList_t(*this); }

private:
    Database_t& mLibrary;
    std::int32_t mId;
    List_t::ListType_t mType;
    odb::Name_t mName;
    std::int32_t mParent;
    std::int32_t mIndex;
    ListCriterias_t mCriteria;
    bool mMatchAll;
};

// A folder was removed (after its children): a copy and its former index; undone by
// AddFolder(id, folder, index).
class RemoveFolder_t : public jnl::Action_t
{
public:
    RemoveFolder_t(Database_t& library, std::int32_t id, const Folder_t& folder, std::int32_t index)
        : mLibrary(library), mId(id), mFolder(folder), mIndex(index)
    {
    }
    void Undo() const override;
    jnl::Action_t* Clone() const override { return new RemoveFolder_t(*this); }

private:
    Database_t& mLibrary;
    std::int32_t mId;
    Folder_t mFolder;
    std::int32_t mIndex;
};

// A list or folder was moved: where it was (folder and the index that puts it back there).
class MoveListToIndexInFolder_t : public jnl::Action_t
{
public:
    MoveListToIndexInFolder_t(Database_t& library, std::int32_t list, std::int32_t folder,
                              std::int32_t index)
        : mLibrary(library), mList(list), mFolder(folder), mIndex(index)
    {
    }
    void Undo() const override;
    jnl::Action_t* Clone() const override { return new MoveListToIndexInFolder_t(*this); }
    std::int32_t Index() const { return mIndex; }

private:
    Database_t& mLibrary;
    std::int32_t mList;
    std::int32_t mFolder;
    std::int32_t mIndex;
};

class MoveFolderToIndexInFolder_t : public jnl::Action_t
{
public:
    MoveFolderToIndexInFolder_t(Database_t& library, std::int32_t folder, std::int32_t parent,
                                std::int32_t index)
        : mLibrary(library), mFolder(folder), mParent(parent), mIndex(index)
    {
    }
    void Undo() const override;
    jnl::Action_t* Clone() const override { return new MoveFolderToIndexInFolder_t(*this); }

private:
    Database_t& mLibrary;
    std::int32_t mFolder;
    std::int32_t mParent;
    std::int32_t mIndex;
};

// A smart list's criteria were replaced: the criteria and the match-all flag before.
class UpdateListCriterias_t : public jnl::Action_t
{
public:
    UpdateListCriterias_t(Database_t& library, std::int32_t list, const ListCriterias_t& criteria,
                          bool matchAll)
        : mLibrary(library), mList(list), mCriteria(criteria), mMatchAll(matchAll)
    {
    }
    void Undo() const override;
    jnl::Action_t* Clone() const override { return new UpdateListCriterias_t(*this); }
    const ListCriterias_t& Criteria() const { return mCriteria; }

private:
    Database_t& mLibrary;
    std::int32_t mList;
    ListCriterias_t mCriteria;
    bool mMatchAll;
};
} // namespace ofi
