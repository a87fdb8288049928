#pragma once
// One folder of the library tree: its children in display order, whether the library view
// shows it open, its folder type, the trip record of a trip folder and the time something
// below it last changed. Folders order by that time alone.
//
// Stream form, in order: the name; i32 parent folder id; the children; bool open; i32 folder
// type (data versions above 161); i32 modified time (above 171); the trip record as an
// optional value whose placeholder is a default trip record (above 171).

#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"
#include "GLO/glo_Optional.h"
#include "GLO/glo_Time.h"
#include "OFI/ofi_Item.h"
#include "OFI/ofi_OrderedItems.h"
#include "OFI/ofi_TripData.h"

#include <cstdint>
#include <vector>

namespace ofi
{
class Folder_t : public Item_t
{
public:
    enum FolderType_t : std::int32_t
    {
        eFolder = 0,
        // Made by the trip planner, with its trip record.
        eTrip = 1,
        // A hub of a trip.
        eHub = 2,
        // A travel day of a trip.
        eTravelDay = 3
    };

    // Every constructor stamps the current time. The default folder is unnamed, in the root,
    // of type 0 and open.
    Folder_t();
    Folder_t(const odb::Name_t& name, FolderType_t type);
    Folder_t(const odb::Name_t& name, std::int32_t parent, FolderType_t type);
    Folder_t(const Folder_t&) = default;
    Folder_t& operator=(const Folder_t&) = default;

    const OrderedItems_t& Children() const { return mChildren; }
    OrderedItems_t& Children() { return mChildren; }
    // Appends the item unless an equal item is already a child.
    void AddChild(const ItemId_t& item);
    // Places the item before the child at the index (a negative index: the end, counted
    // before the item leaves its old place); an item already a child moves, and an index
    // past its old place counts as if it had left. An index beyond the end appends.
    void AddChildAtIndex(const ItemId_t& item, std::int32_t index);
    // Removes the first equal child; its former position, or -1 when it was no child.
    std::int32_t RemoveChild(const ItemId_t& item);
    // The position of the first equal child, or -1.
    std::int32_t ChildItemIndex(const ItemId_t& item) const;
    std::vector<std::int32_t> ChildFolderIds() const;
    std::vector<std::int32_t> ChildListIds() const;

    bool IsOpen() const { return mOpen; }
    void IsOpen(bool open) { mOpen = open; }
    FolderType_t FolderType() const { return mType; }
    void FolderType(FolderType_t type) { mType = type; }
    const glo::Optional_t<TripData_t>& TripData() const { return mTripData; }
    void TripData(const glo::Optional_t<TripData_t>& data) { mTripData = data; }
    const glo::Time_t& ModifiedTime() const { return mModified; }
    void ModifiedTime(const glo::Time_t& time) { mModified = time; }

    // Nothing on a failed stream; the folder changes only when the stream is good at the end.
    void Read(doc::Input_t& in);
    void Write(doc::Output_t& out) const;

private:
    OrderedItems_t mChildren;
    bool mOpen = true;
    FolderType_t mType = eFolder;
    glo::Optional_t<TripData_t> mTripData;
    glo::Time_t mModified;
};

// Earlier modified time first; equal times are equivalent.
bool operator<(const Folder_t& left, const Folder_t& right);
} // namespace ofi
