// The values the sharing service reports, the cover photo setter, the collection's deleted
// mark, the device's user-data files and the questions about an adventure's content.
#include "ADV/adv_Actions.h"
#include "ADV/adv_Adventure.h"
#include "ADV/tests/adv_PackageTestSupport.h"
#include "ADV/tests/adv_TestSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using namespace adv::test;
using Kind = adv::MetadataType_t;

// Counts the transactions the adventure's database opens.
class TransactionCounter_t : public odb::StdObserver_t
{
public:
    // The count only ever goes up, so the tests compare running totals: a total still at 1 after a
    // second call shows that this call opened no transaction.
    void start_transaction() override { ++mStarted; }
    int mStarted = 0;
};

// Two calls with the same title give separate objects with equal values. The setter test needs
// that, because its repeated call must be recognised by value and not by being the same object.
adv::Comment_t CommentTitled(const std::wstring& title)
{
    adv::Comment_t comment;
    comment.Title(title);
    comment.Text(L"text");
    return comment;
}

// The rows run in order on one adventure, so each change starts from what earlier rows left. The
// second row turns "ann" into "Ann" and still expects a notice, which shows that display names are
// compared with regard to case.
TEST(AdventureServiceValues, EachSetterAnnouncesItsKindOncePerChangeAndNothingForAnEqualValue)
{
    const struct
    {
        const char* name;
        Kind kind;
        // Must set something other than the value held when its row is reached, while `same`
        // repeats it. The row that makes the overall rating unknown therefore has to stay behind
        // the one that sets 4.5, or it would have nothing to clear.
        std::function<void(adv::Adventure_t&)> change;
        std::function<void(adv::Adventure_t&)> same;
    } cases[] = {
        {"display name", Kind::Author, [](auto& a) { a.AuthorDisplayName(L"ann"); },
         [](auto& a) { a.AuthorDisplayName(L"ann"); }},
        {"display name case", Kind::Author, [](auto& a) { a.AuthorDisplayName(L"Ann"); },
         [](auto& a) { a.AuthorDisplayName(L"Ann"); }},
        {"comments", Kind::Comments, [](auto& a) { a.Comments({CommentTitled(L"a")}); },
         [](auto& a) { a.Comments({CommentTitled(L"a")}); }},
        {"comment title", Kind::Comments, [](auto& a) { a.Comments({CommentTitled(L"b")}); },
         [](auto& a) { a.Comments({CommentTitled(L"b")}); }},
        {"overall rating", Kind::OverallRating, [](auto& a) { a.OverallRating(4.5f); },
         [](auto& a) { a.OverallRating(4.5f); }},
        {"overall rating unknown", Kind::OverallRating,
         [](auto& a) { a.OverallRating(glo::Optional_t<float>()); },
         [](auto& a) { a.OverallRating(glo::Optional_t<float>()); }},
        {"ratings count", Kind::RatingsCount, [](auto& a) { a.RatingsCount(3); },
         [](auto& a) { a.RatingsCount(3); }},
        {"user rating", Kind::UserRating, [](auto& a) { a.UserRating(2.0f); },
         [](auto& a) { a.UserRating(2.0f); }},
        {"published state", Kind::PublishedState,
         [](auto& a) { a.PublishedState(adv::PublishedState_t::Unusable); },
         [](auto& a) { a.PublishedState(adv::PublishedState_t::Unusable); }},
    };
    // The folder does not have to exist, since this test neither loads nor saves the adventure.
    adv::Adventure_t adventure("a", L"/nonexistent/a.adb");
    NoticeRecorder_t notices;
    adventure.Attach(notices);
    TransactionCounter_t transactions;
    adventure.Database().attach(transactions);
    // Nothing for the values a new adventure holds.
    adventure.RatingsCount(0);
    // A default-made optional is the unknown value, so this counts as equal for an adventure
    // nobody has rated yet.
    adventure.UserRating(glo::Optional_t<float>());
    adventure.AuthorDisplayName(L"");
    EXPECT_TRUE(notices.mKinds.empty());
    for (const auto& c : cases)
    {
        // Emptied for each row, so that the comparison below covers exactly the two calls of this
        // row.
        notices.mKinds.clear();
        c.change(adventure);
        c.same(adventure);
        // Comparing the whole list checks kind and count together: a notice from the repeated call
        // would give two entries, and a missed change would give none.
        EXPECT_EQ(notices.mKinds, std::vector<Kind>{c.kind}) << c.name;
    }
    // These are the values left by the last row that touched each field, for example "Ann" after
    // "ann" and 3 ratings after 0.
    EXPECT_EQ(adventure.AuthorDisplayName(), L"Ann");
    EXPECT_EQ(adventure.Comments().front().Title(), L"b");
    EXPECT_FALSE(adventure.OverallRating().IsKnown());
    EXPECT_EQ(adventure.RatingsCount(), 3u);
    EXPECT_TRUE(adventure.UserRating().Equal(2.0f));
    // None journals, opens a transaction or marks the adventure unsaved.
    EXPECT_EQ(transactions.mStarted, 0);
    EXPECT_TRUE(adventure.IsUndoEmpty());
    EXPECT_FALSE(adventure.Dirty());
    // Both observers are declared after the adventure and so are destroyed before it. They are
    // detached first, so that the adventure is never left holding an observer that is gone.
    adventure.Detach(notices);
    adventure.Database().broadcaster().Detach(&transactions);
}

TEST(AdventureServiceValues, CoverPhotoIsRecordedInAnOpenTransactionOnlyWhileTheDatabaseRecords)
{
    adv::Adventure_t adventure("a", L"/nonexistent/a.adb");
    // Recording has to be on before the first change, because the test reads the last journal
    // entry further down.
    adventure.JournalingEnabled(true);
    NoticeRecorder_t notices;
    adventure.Attach(notices);
    TransactionCounter_t transactions;
    adventure.Database().attach(transactions);
    const odb::WaypointId_t photo = WaypointKey(L"P", odb::WaypointType_t::GeotaggedPhoto);

    // The cover photo is already unknown, so clearing it is no change: neither a transaction nor a
    // notice follows.
    adventure.CoverPhotoId(glo::Optional_t<odb::WaypointId_t>());
    EXPECT_EQ(transactions.mStarted, 0);
    EXPECT_TRUE(notices.mKinds.empty());

    adventure.CoverPhotoId(photo);
    EXPECT_EQ(transactions.mStarted, 1);
    EXPECT_EQ(notices.mKinds, std::vector<Kind>{Kind::CoverPhoto});
    // The last entry is the change itself, with no end of transaction behind it. The setter opens
    // the transaction and leaves completing it to others. The cast gives null for any other kind
    // of entry, which the assertion catches before the pointer is used.
    const auto* recorded =
        dynamic_cast<const adv::MetadataChanged_t*>(adventure.UndoJournal().back());
    ASSERT_NE(recorded, nullptr);
    EXPECT_EQ(recorded->AdventureId(), "a");
    EXPECT_EQ(recorded->Kind(), Kind::CoverPhoto);
    // The entry keeps the metadata from before the change, which is what an undo has to restore:
    // the cover photo is unknown here although the adventure now has one.
    EXPECT_FALSE(recorded->Metadata().CoverPhotoId().IsKnown());

    // The same name, whatever its type, is the same id.
    adventure.CoverPhotoId(WaypointKey(L"p"));
    EXPECT_EQ(transactions.mStarted, 1);

    // Emptied so that the check for an empty journal below speaks only of the change made while
    // recording is off.
    adventure.ClearUndoJournal();
    // With no journal to record to, the setter still changes the value and announces it, but
    // leaves nothing to undo. The journal is hooked up again right after the call.
    adventure.Database().record_to(nullptr);
    adventure.CoverPhotoId(glo::Optional_t<odb::WaypointId_t>());
    adventure.Database().record_to(&adventure.UndoJournal());
    // The list was not cleared in this test, so it holds one notice for setting the photo and one
    // for clearing it. The call with the equal id in between added none.
    EXPECT_EQ(notices.mKinds, (std::vector<Kind>{Kind::CoverPhoto, Kind::CoverPhoto}));
    EXPECT_TRUE(adventure.IsUndoEmpty());
    EXPECT_FALSE(adventure.CoverPhotoId().IsKnown());
    adventure.Detach(notices);
    adventure.Database().broadcaster().Detach(&transactions);
}

TEST(AdventureServiceValues, TheDeletedMarkIsRecordedInATransactionOfItsOwnWhenItChanges)
{
    adv::Adventure_t adventure("a", L"/nonexistent/a.adb");
    adventure.JournalingEnabled(true);
    TransactionCounter_t transactions;
    adventure.Database().attach(transactions);
    NoticeRecorder_t notices;
    adventure.Attach(notices);

    // Unlike the cover photo setter, this one completes the transaction it opens, so a single call
    // leaves something that can be undone.
    adventure.IsDeleted(true);
    EXPECT_TRUE(adventure.IsDeleted());
    EXPECT_EQ(transactions.mStarted, 1);
    EXPECT_TRUE(adventure.UndoJournal().HasCompleteTransaction());
    // Completed, so the adventure is unsaved, but deleted: nothing is announced.
    EXPECT_TRUE(adventure.Dirty());
    EXPECT_EQ(notices.mDatabaseUpdates, 0);
    // The mark is already set, so the total of started transactions stays at 1.
    adventure.IsDeleted(true);
    EXPECT_EQ(transactions.mStarted, 1);

    // Without this the complete transaction found below could be the one from setting the mark.
    adventure.ClearUndoJournal();
    adventure.IsDeleted(false);
    // The adventure is no longer deleted when this transaction completes, so the update is
    // announced. The total is 1 because setting the mark announced none.
    EXPECT_EQ(notices.mDatabaseUpdates, 1);
    EXPECT_TRUE(notices.mKinds.empty());
    EXPECT_TRUE(adventure.UndoJournal().HasCompleteTransaction());
    adventure.Detach(notices);
    adventure.Database().broadcaster().Detach(&transactions);
}

TEST(AdventureServiceValues, RemovingAUserDataFileMatchesTheFirstLocationOfTheNormalisedPath)
{
    using Files = adv::Adventure_t::UserDataFiles_t;
    // The first two entries share a path under different locations, and the third is stored with a
    // doubled slash. Both details decide cases below.
    const Files stored = {{L"GpsData", L"/a/B.kmz"},
                          {L"CustomMaps", L"/a/B.kmz"},
                          {L"CustomMaps", L"/c//d.kmz"},
                          {L"GeotaggedPhotos", L"e.jpg"}};
    const struct
    {
        std::wstring path;
        bool removed;
        // The full list expected afterwards, in its stored order, so removing the wrong entry is
        // noticed too. For "/A//b.kmz" the doubled slash is reduced and case is ignored, which
        // matches the first two entries, but only the GpsData one goes.
        Files left;
    } cases[] = {
        {L"/A//b.kmz", true, {stored[1], stored[2], stored[3]}},
        {L"/c//d.kmz", false, stored},
        {L"/c/d.kmz", false, stored},
        {L"E.JPG", true, {stored[0], stored[1], stored[2]}},
        {L"/a/B.kmz.x", false, stored},
    };
    // Only the path asked for is normalised, not the stored ones. The entry "/c//d.kmz" is
    // therefore found neither by its own spelling, which becomes "/c/d.kmz", nor by the reduced
    // one.
    for (const auto& c : cases)
    {
        adv::Adventure_t adventure("a", L"/nonexistent/a.adb");
        adventure.DeviceUserDataFiles(stored);
        EXPECT_EQ(adventure.RemoveUserDataFilePath(c.path), c.removed) << glo::Utf8(c.path);
        EXPECT_EQ(adventure.DeviceUserDataFiles(), c.left) << glo::Utf8(c.path);
    }
    adv::Adventure_t adventure("a", L"/nonexistent/a.adb");
    adventure.AddUserDataFilePath({L"GpsData", L"x.gpx"});
    // Adding does not look for duplicates: the same location and path twice gives two entries.
    adventure.AddUserDataFilePath({L"GpsData", L"x.gpx"});
    EXPECT_EQ(adventure.DeviceUserDataFiles().size(), 2u);
}

TEST(AdventureServiceValues, ContentQuestions)
{
    adv::Adventure_t adventure("a", L"/nonexistent/a.adb");
    // A reference to the adventure's own database, so each insertion shows in the next question
    // without any reloading.
    odb::Database_t& database = adventure.Database();
    EXPECT_FALSE(adventure.HasPhotos());
    EXPECT_FALSE(adventure.HasRoutes());
    EXPECT_FALSE(adventure.HasLargeTracks());

    database.wpt_insert(WaypointKey(L"W"), WaypointAt(At(0, 0)));
    // An annotation is a waypoint as well, but neither it nor the plain one may count as a photo.
    database.wpt_insert(WaypointKey(L"A", odb::WaypointType_t::Annotation), WaypointAt(At(0, 0)));
    EXPECT_FALSE(adventure.HasPhotos());
    database.wpt_insert(WaypointKey(L"P", odb::WaypointType_t::GeotaggedPhoto),
                        WaypointAt(At(0, 0)));
    EXPECT_TRUE(adventure.HasPhotos());

    database.rte_insert_noAutoname(RouteKey(L"R"), RouteThrough({WaypointKey(L"W")}));
    EXPECT_TRUE(adventure.HasRoutes());

    // The limit itself is not yet large: 40000 points give false and 40001 give true. The small
    // track stays in the database, so one large track among others is enough.
    database.trk_insert(TrackKey(L"Small"), EquatorTrack(40000, 1));
    EXPECT_FALSE(adventure.HasLargeTracks());
    database.trk_insert(TrackKey(L"Large"), EquatorTrack(40001, 1));
    EXPECT_TRUE(adventure.HasLargeTracks());
}

TEST(AdventureServiceValues, CompleteWithATitleOfItsOwnADescriptionAndAType)
{
    const struct
    {
        std::wstring title, description, type;
        bool complete;
    } cases[] = {
        {L"T", L"D", L"Hiking", true},
        {L"", L"D", L"Hiking", false},
        {L"T", L"", L"Hiking", false},
        {L"T", L"D", L"", false},
    };
    for (const auto& c : cases)
    {
        adv::Adventure_t adventure("a", L"/nonexistent/a.adb");
        adv::AdventureMetadata_t metadata;
        metadata.Title(c.title);
        metadata.Description(c.description);
        metadata.Type(c.type);
        // The whole metadata is taken over whatever kind is named. Only Title is given here, yet
        // the description and type arrive too, or the first row could not be complete.
        adventure.Metadata(metadata, Kind::Title);
        EXPECT_EQ(adventure.IsComplete(), c.complete)
            << glo::Utf8(c.title + c.description + c.type);
    }
}

TEST(AdventureServiceValues, OrderNumbersOfOrderedWaypointsAndZeroForOthers)
{
    const PackageFolder_t package;
    adv::Adventure_t adventure("a", package.Root());
    adventure.ReadAdvFileImpl(package.Write(
        "in.adv", MinimalDocument("a", "N", "T",
                                  "<WaypointOrder><Waypoints><ID>Far</ID><DistanceFromOrigin>1200"
                                  "</DistanceFromOrigin></Waypoints></WaypointOrder>")));
    // The lookup ignores case, and the number is the distance from the origin as the document
    // gives it.
    EXPECT_EQ(adventure.OrderForWaypoint(WaypointKey(L"FAR")), 1200u);
    // A waypoint without an entry gives 0, which is also a valid order number at the start of a
    // track, so 0 alone does not show that an entry is missing.
    EXPECT_EQ(adventure.OrderForWaypoint(WaypointKey(L"Near")), 0u);
}
} // namespace
