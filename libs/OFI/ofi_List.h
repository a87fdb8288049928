#pragma once
// One list of the library. A list holds no records: which waypoints, routes, tracks and
// overlays it holds is kept in the key tables of its library. Lists are shared (reference
// counted) between a library, its copies and the undo actions.

#include "GLO/glo_SmartPtr.h"
#include "OFI/ofi_Item.h"

#include <cstdint>

namespace ofi
{
class List_t : public Item_t
{
public:
    // Lists of types 3, 5 and 8 are always UserSmartList_t objects, of type 9 TripDayList_t.
    enum ListType_t : std::int32_t
    {
        // Made by the user; also the built-in list of all data.
        ePlain = 0,
        // Made by importing a file.
        eImported = 1,
        // Data read in from a source ("Recently Read from %1$@").
        eReadFromSource = 2,
        eUserSmartList = 3,
        // "Recently Imported Photos": at most one.
        eRecentPhotos = 4,
        // "Recently Downloaded": at most one, a smart list.
        eRecentDownloads = 5,
        // The one import list that imports of this type merge into.
        eSingleImport = 6,
        // Stands for an adventure found on a device.
        eDeviceAdventure = 7,
        // "Unlisted Data": the smart list of what no other list holds; at most one.
        eUnlistedData = 8,
        // One day of a planned trip.
        eTripDay = 9
    };

    // In the root folder.
    List_t(const odb::Name_t& name, ListType_t type) : Item_t(name), mType(type) {}
    List_t(const List_t&) = default;
    List_t& operator=(const List_t&) = default;

    ListType_t ListType() const { return mType; }
    void ListType(ListType_t type) { mType = type; }
    // Types 3, 5 and 8.
    bool IsSmartList() const;

private:
    ListType_t mType;
};

using ListPtr_t = glo::SmartPtr_t<List_t>;
} // namespace ofi
