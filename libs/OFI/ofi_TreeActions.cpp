/*
 * Reverses recorded changes to the library's folders, lists and smart-list criteria by handing the
 * values each action saved to one library call. Ids and indexes describe the tree as it stood
 * around the change, so actions have to be undone in the reverse order of their recording.
 */
#include "OFI/ofi_TreeActions.h"

namespace ofi
{
void AddList_t::Undo() const
{
    mLibrary.UndoAddList(mList);
}

void AddFolder_t::Undo() const
{
    mLibrary.RemoveFolder(mFolder, false);
}

void RenameList_t::Undo() const
{
    mLibrary.UndoRenameList(mList, mName, glo::Optional_t<List_t::ListType_t>(mType));
}

void RenameFolder_t::Undo() const
{
    mLibrary.UndoRenameFolder(mFolder, mName);
}

// The list returns under its former id, so that actions recorded earlier, which know it by that id
// alone, still reach it.
void RemoveList_t::Undo() const
{
    mLibrary.AddListWithIdAndKeys(mId, *mList, mIndex, mContents.mWaypoints, mContents.mRoutes,
                                  mContents.mTracks, mContents.mKmlOverlays,
                                  mContents.mJnxOverlays);
}

void RemoveTripDayList_t::Undo() const
{
    mLibrary.AddListWithIdAndKeys(mId, mList, mIndex, mContents.mWaypoints, mContents.mRoutes,
                                  mContents.mTracks, mContents.mKmlOverlays,
                                  mContents.mJnxOverlays);
}

void RemoveUserSmartList_t::Undo() const
{
    mLibrary.AddUserSmartListWithIdAndCriteria(mId, mType, mName, mParent, mIndex, mCriteria,
                                               mMatchAll);
}

void RemoveFolder_t::Undo() const
{
    mLibrary.AddFolder(mId, mFolder, mIndex);
}

void MoveListToIndexInFolder_t::Undo() const
{
    mLibrary.MoveListToIndexInFolder(mList, mFolder, mIndex);
}

void MoveFolderToIndexInFolder_t::Undo() const
{
    mLibrary.MoveFolderToIndexInFolder(mFolder, mParent, mIndex);
}

// The flag is passed as a known value, so it goes back together with the criteria.
void UpdateListCriterias_t::Undo() const
{
    mLibrary.UpdateListCriterias(mList, mCriteria, glo::Optional_t<bool>(mMatchAll));
}
} // namespace ofi
