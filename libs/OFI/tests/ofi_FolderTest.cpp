// Folders: their children in display order and their stream form by version.
#include "OFI/ofi_Folder.h"

#include "OFI/tests/ofi_TestLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
using namespace ofi;
using namespace ofi::test;
using Bytes_t = std::vector<unsigned char>;

std::vector<ItemId_t> Children(const Folder_t& folder)
{
    return std::vector<ItemId_t>(folder.Children().begin(), folder.Children().end());
}

const ItemId_t x = ItemId_t::List(1);
const ItemId_t y = ItemId_t::List(2);
const ItemId_t z = ItemId_t::Folder(3);

// AddChild ignores an item already present, so repeats among the items leave fewer children than
// were given.
Folder_t WithChildren(std::initializer_list<ItemId_t> items)
{
    Folder_t folder;
    for (const ItemId_t& item : items)
        folder.AddChild(item);
    return folder;
}

TEST(FolderChildren, MovesAndInsertsFollowTheIndexRules)
{
    // The index counts positions as they stand before the move. Moving x to 2 puts it before z,
    // which stood at 2, and gives y x z; counted after x was taken out, the same 2 would give y z
    // x. An index of -1 or one past the last position appends, and an item that is no child yet is
    // inserted.
    struct Case_t
    {
        ItemId_t item;
        std::int32_t index;
        std::vector<ItemId_t> expected;
    };
    const ItemId_t w = ItemId_t::List(9);
    for (const Case_t& c : std::vector<Case_t>{{x, 2, {y, x, z}},
                                               {z, 0, {z, x, y}},
                                               {x, -1, {y, z, x}},
                                               {y, 1, {x, y, z}},
                                               {w, 1, {x, w, y, z}},
                                               {w, -1, {x, y, z, w}},
                                               {w, 7, {x, y, z, w}}})
    {
        Folder_t folder = WithChildren({x, y, z});
        folder.AddChildAtIndex(c.item, c.index);
        EXPECT_EQ(Children(folder), c.expected) << c.item.Id() << " to " << c.index;
    }
}

TEST(FolderChildren, AddingAChildTwiceChangesNothing)
{
    Folder_t folder = WithChildren({x, y});
    folder.AddChild(x);
    EXPECT_EQ(Children(folder), (std::vector<ItemId_t>{x, y}));
    // The kind is part of the id: folder 1 is not list 1.
    folder.AddChild(ItemId_t::Folder(1));
    EXPECT_EQ(folder.Children().size(), 3u);
}

TEST(FolderChildren, RemoveChildTellsThePositionItHad)
{
    Folder_t folder = WithChildren({x, y, z});
    // An item that is no child gives -1 and leaves the children as they are; 0 is a real answer,
    // the first position.
    EXPECT_EQ(folder.RemoveChild(ItemId_t::List(7)), -1);
    EXPECT_EQ(folder.Children().size(), 3u);
    EXPECT_EQ(folder.ChildItemIndex(z), 2);
    EXPECT_EQ(folder.RemoveChild(z), 2);
    EXPECT_EQ(folder.ChildItemIndex(z), -1);
    EXPECT_EQ(Children(folder), (std::vector<ItemId_t>{x, y}));
}

TEST(FolderChildren, FolderAndListIdsKeepTheChildOrderAndSkipOtherKinds)
{
    // The item made from 7 and 8 is neither folder nor list and turns up in neither result. The
    // ids come in child order, 4 before 2, not sorted.
    const Folder_t folder =
        WithChildren({ItemId_t::Folder(4), ItemId_t::List(5), ItemId_t(7, 8), ItemId_t::Folder(2)});
    EXPECT_EQ(folder.ChildFolderIds(), (std::vector<std::int32_t>{4, 2}));
    EXPECT_EQ(folder.ChildListIds(), (std::vector<std::int32_t>{5}));
}

TEST(FolderOrder, FoldersOrderByTheirModifiedTimeAlone)
{
    // The names and types differ, yet with equal times neither folder is less than the other. An
    // ordered set or map using this order would therefore take the two for one key.
    Folder_t a(odb::Name_t(L"A"), Folder_t::eTrip);
    Folder_t b(odb::Name_t(L"B"), Folder_t::eFolder);
    a.ModifiedTime(glo::Time_t(100L));
    b.ModifiedTime(glo::Time_t(100L));
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(b < a);
    b.ModifiedTime(glo::Time_t(101L));
    EXPECT_TRUE(a < b);
}

// The folder "Hike" in the root with a child folder 0 and a list 3, open, a trip folder
// modified at 1600000000.
Folder_t Hike()
{
    Folder_t folder(odb::Name_t(L"Hike"), gcAllData, Folder_t::eTrip);
    folder.AddChild(ItemId_t::Folder(0));
    folder.AddChild(ItemId_t::List(3));
    folder.ModifiedTime(glo::Time_t(1600000000L));
    return folder;
}

// In order: name, parent, child count, then a kind and an id for each child (1 and 0 for folder 0,
// 0 and 3 for list 3), the open flag, the type and the modified time. The last two take 4 bytes
// each, and the version tests below count back from the end to reach them.
const Bytes_t gcHikeFields = Join({Text("Hike"), I32(-1), I32(2), I32(1), I32(0), I32(0), I32(3),
                                   Bytes_t{1}, I32(1), I32(1600000000)});
// Three days of 28,800 s, round trip, from 1600000000.
const Bytes_t gcTripRecord = Join(
    {I32(3), Bytes_t{0, 0, 0, 0, 0, 0x20, 0xDC, 0x40}, Bytes_t{1}, Bytes_t{1}, I32(1600000000)});

TEST(FolderStream, WrittenByTheTable)
{
    Folder_t folder = Hike();
    // One byte after the modified time tells whether trip data follows.
    EXPECT_EQ(Written(folder, 182), Join({gcHikeFields, Bytes_t{0}}));
    folder.TripData(TripData_t(3, glo::TimeSpan_t(28800.0), true, glo::Time_t(1600000000L)));
    EXPECT_EQ(Written(folder, 182), Join({gcHikeFields, Bytes_t{1}, gcTripRecord}));
    EXPECT_EQ(Written(folder, 182, 101), Join({gcHikeFields, Bytes_t{1}, gcTripRecord}));
}

TEST(FolderStream, AbsentTripDataCarriesADefaultRecordUnderHeaderVersion101)
{
    // A default Time_t holds the current time, so these two bracket the time taken while writing.
    const glo::Time_t before;
    const Bytes_t bytes = Written(Hike(), 182, 101);
    const glo::Time_t after;
    // Day count 1, 8.0 s, one way, no start date, then the placeholder time: now.
    const Bytes_t fixed = Join({gcHikeFields, Bytes_t{0}, I32(1),
                                Bytes_t{0, 0, 0, 0, 0, 0, 0x20, 0x40}, Bytes_t{0}, Bytes_t{0}});
    ASSERT_EQ(bytes.size(), fixed.size() + 4);
    EXPECT_TRUE(std::equal(fixed.begin(), fixed.end(), bytes.begin()));
    std::int32_t placeholder = 0;
    std::memcpy(&placeholder, bytes.data() + fixed.size(), 4);
    EXPECT_GE(placeholder, before.Get());
    EXPECT_LE(placeholder, after.Get());

    // The default record must not turn into trip data on reading. Written again without the header
    // version, the folder ends in the single 0 byte.
    Folder_t read;
    ASSERT_TRUE(ReadFrom(read, bytes, 182, 101));
    EXPECT_FALSE(read.TripData().IsKnown());
    EXPECT_EQ(Written(read, 182), Written(Hike(), 182));
}

TEST(FolderStream, ReadsBackWhatItWrites)
{
    Folder_t folder = Hike();
    folder.IsOpen(false);
    folder.TripData(TripData_t(3, glo::TimeSpan_t(28800.0), true, glo::Time_t(1600000000L)));
    Folder_t read;
    ASSERT_TRUE(ReadFrom(read, Written(folder, 182), 182));
    EXPECT_EQ(read.Name().Str(), L"Hike");
    EXPECT_EQ(read.ParentFolderId(), gcAllData);
    EXPECT_EQ(read.Children(), folder.Children());
    EXPECT_FALSE(read.IsOpen());
    EXPECT_EQ(read.FolderType(), Folder_t::eTrip);
    EXPECT_EQ(read.ModifiedTime(), glo::Time_t(1600000000L));
    ASSERT_TRUE(read.TripData().IsKnown());
    EXPECT_TRUE(read.TripData().Value() == folder.TripData().Value());
}

TEST(FolderStream, OlderVersionsAndUnknownTypes)
{
    // A type field of 7 reads as an ordinary folder.
    Bytes_t typeSeven = Join({gcHikeFields, Bytes_t{0}});
    // The type starts 8 bytes before the end and its low byte comes first, so the 1 of a trip
    // becomes 7.
    typeSeven[gcHikeFields.size() - 8] = 7;
    Folder_t read;
    ASSERT_TRUE(ReadFrom(read, typeSeven, 182));
    EXPECT_EQ(read.FolderType(), Folder_t::eFolder);

    // Up to 171 the folder ends after its type: no trip data, the current time.
    const Bytes_t upTo171(gcHikeFields.begin(), gcHikeFields.end() - 4);
    // Taken before the read: a stream without a modified time gives the folder the time of
    // reading, which cannot be earlier.
    const glo::Time_t before;
    Folder_t old;
    ASSERT_TRUE(ReadFrom(old, upTo171, 171));
    EXPECT_EQ(old.FolderType(), Folder_t::eTrip);
    EXPECT_FALSE(old.TripData().IsKnown());
    EXPECT_FALSE(old.ModifiedTime() < before);

    // Up to 161 it ends after its open flag and has type 0.
    const Bytes_t upTo161(gcHikeFields.begin(), gcHikeFields.end() - 8);
    Folder_t older;
    ASSERT_TRUE(ReadFrom(older, upTo161, 161));
    EXPECT_EQ(older.FolderType(), Folder_t::eFolder);
    // The children come before the cut and are still read.
    EXPECT_EQ(older.Children().size(), 2u);
}

TEST(FolderStream, AFailedReadLeavesTheFolderAsItWas)
{
    const Bytes_t whole = Join({gcHikeFields, Bytes_t{1}, gcTripRecord});
    // Cut inside the trip record, and a child count that runs past the data.
    Bytes_t hugeCount = whole;
    // The name takes 5 bytes and the parent 4, so the child count starts at byte 9. Its low half
    // becomes FF FF, which claims 65,535 children where two follow.
    hugeCount[9] = 0xFF;
    hugeCount[10] = 0xFF;
    for (const Bytes_t& damaged : {Bytes_t(whole.begin(), whole.end() - 3), hugeCount})
    {
        // Both streams begin with a valid name, and the one cut short fails only in its last
        // field, after the children and the type. The folder holds other values for all of these,
        // so a reader that assigned fields as it went would be noticed.
        Folder_t folder(odb::Name_t(L"Kept"), Folder_t::eHub);
        folder.AddChild(ItemId_t::List(42));
        EXPECT_FALSE(ReadFrom(folder, damaged, 182));
        EXPECT_EQ(folder.Name().Str(), L"Kept");
        EXPECT_EQ(folder.FolderType(), Folder_t::eHub);
        EXPECT_EQ(Children(folder), (std::vector<ItemId_t>{ItemId_t::List(42)}));
    }
}
} // namespace
