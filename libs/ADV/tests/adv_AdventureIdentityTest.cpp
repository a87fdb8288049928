// Identity, playability, the unpublished copy and the two values about the sharing service.
#include "ADV/adv_Actions.h"
#include "ADV/adv_Adventure.h"
#include "ADV/adv_Manager.h"
#include "ADV/tests/adv_CollectionTestSupport.h"
#include "ADV/tests/adv_PackageTestSupport.h"
#include "ADV/tests/adv_TestRecords.h"
#include "ADV/tests/adv_TestSettings.h"
#include "GLO/glo_SmartPtr.h"
#include "GLO/glo_String.h"
#include "JNL/jnl_Superjournal.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using namespace adv::test;
using Kind = adv::MetadataType_t;

// A complete adventure of one main track of `points` points in the bundle folder of the id.
adv::Adventure_t Playable(const std::string& id, int points = 3)
{
    // Set before the adventure is built, as the bundle folder of an id lies under the version
    // folder.
    UseTestVersionFolder();
    adv::Adventure_t adventure(TrackKey(L"Main"), EquatorTrack(points, 100), L"", id);
    adventure.Title(L"Hike");
    adventure.Description(L"Up the hill");
    adventure.Type(L"Hiking");
    return adventure;
}

TEST(AdventureIdentity, ServerIdsDecideWhenBothHaveOneElseIds)
{
    const struct
    {
        const char *id1, *server1, *id2, *server2;
        bool equal;
    } cases[] = {
        {"a", "s1", "b", "s1", true}, {"a", "s1", "a", "s2", false}, {"a", "s1", "a", "", true},
        {"a", "s1", "b", "", false},  {"a", "", "a", "", true},      {"a", "", "A", "", false},
    };
    // With two server ids only these count: "a" with "s1" and "b" with "s1" are equal, while "a"
    // with "s1" and "a" with "s2" are not. As soon as one is empty the ids are compared, and there
    // case matters.
    for (const auto& c : cases)
    {
        adv::Adventure_t one(c.id1, L"/nonexistent/1.adb");
        adv::Adventure_t two(c.id2, L"/nonexistent/2.adb");
        one.ServerId(c.server1);
        two.ServerId(c.server2);
        EXPECT_EQ(one.Equals(two), c.equal) << c.id1 << c.server1 << " " << c.id2 << c.server2;
        // Asked from both sides, since the answer must not depend on which adventure is asked.
        EXPECT_EQ(two.Equals(one), c.equal) << c.id1 << c.server1 << " " << c.id2 << c.server2;
    }
}

TEST(AdventureIdentity, CanPlayNeedsAUsableCompleteAdventureWithATwoPointMainTrack)
{
    // The first row changes nothing; the others start from the same playable adventure and alter
    // one thing each, so a wrong answer points at one condition.
    const struct
    {
        const char* name;
        int points;
        std::function<void(adv::Adventure_t&)> change;
        bool playable;
    } cases[] = {
        {"complete", 3, [](adv::Adventure_t&) {}, true},
        {"two points", 2, [](adv::Adventure_t&) {}, true},
        {"one point", 1, [](adv::Adventure_t&) {}, false},
        {"default title", 3, [](adv::Adventure_t& a) { a.Title(L""); }, false},
        {"no description", 3, [](adv::Adventure_t& a) { a.Description(L""); }, false},
        {"no type", 3, [](adv::Adventure_t& a) { a.Type(L""); }, false},
        {"unusable", 3,
         [](adv::Adventure_t& a) { a.PublishedState(adv::PublishedState_t::Unusable); }, false},
        {"main track not in the database", 3,
         [](adv::Adventure_t& a) { a.MainTrackId(TrackKey(L"Elsewhere")); }, false},
    };
    for (const auto& c : cases)
    {
        // Built anew for each row, so that no change carries over.
        adv::Adventure_t adventure = Playable("p", c.points);
        c.change(adventure);
        EXPECT_EQ(adventure.CanPlay(), c.playable) << c.name;
    }
}

TEST(AdventureIdentity, DuplicateMakesAnUnpublishedCopyUnderANewId)
{
    adv::Adventure_t adventure = Playable("original");
    adventure.ServerId("srv-1");
    adventure.ServerState(adv::ServerState_t::Active);
    adventure.PublishedState(adv::PublishedState_t::SearchResult);
    adventure.Database().transaction_complete();
    // Journal and dirty mark are cleared so that whatever is found after Duplicate was put there
    // by it.
    adventure.ClearUndoJournal();
    adventure.Dirty(false);
    // Copied before the duplication, to show that a copy shares no identity with the adventure it
    // came from.
    const adv::Adventure_t untouched(adventure);
    NoticeRecorder_t notices;
    adventure.Attach(notices);

    adventure.Duplicate();

    EXPECT_EQ(adventure.Title(), L"Hike1");
    EXPECT_EQ(adventure.ServerId(), "");
    EXPECT_FALSE(adventure.ServerState().IsKnown());
    EXPECT_EQ(adventure.PublishedState(), adv::PublishedState_t::Created);
    // The length of a UUID written out with its four hyphens.
    ASSERT_EQ(adventure.Id().size(), 36u);
    EXPECT_NE(adventure.Id(), "original");
    EXPECT_EQ(adventure.RootFolderPath(),
              TestVersionFolder() + L"Adventures/" + glo::FromUtf8(adventure.Id()) + L".adb/");
    EXPECT_EQ(adventure.DatabaseFilePath(), adventure.RootFolderPath() + L"data.odb");
    EXPECT_TRUE(adventure.Dirty());
    // The order is part of the check, and the published state is announced twice, so moving steps
    // within Duplicate shows up here.
    EXPECT_EQ(notices.mKinds, (std::vector<Kind>{Kind::Title, Kind::ServerId, Kind::PublishedState,
                                                 Kind::ServerState, Kind::PublishedState}));
    // The copy it was made from keeps its identity.
    EXPECT_EQ(untouched.Id(), "original");
    EXPECT_EQ(untouched.Title(), L"Hike");
    EXPECT_EQ(untouched.ServerId(), "srv-1");

    // The title change is recorded for the new id.
    const auto* recorded =
        dynamic_cast<const adv::MetadataChanged_t*>(adventure.UndoJournal().back());
    ASSERT_NE(recorded, nullptr);
    EXPECT_EQ(recorded->AdventureId(), adventure.Id());
    // The entry keeps the title from before the change, which an undo would restore, though it is
    // filed under the new id.
    EXPECT_EQ(recorded->Metadata().Title(), L"Hike");
    // A second copy appends again.
    adventure.Duplicate();
    // The "1" is appended as text and not counted up: "Hike1" becomes "Hike11", not "Hike2".
    EXPECT_EQ(adventure.Title(), L"Hike11");
}

// A copy of a collection's adventure, duplicated and added: its title change was recorded
// before it joined the collection, whose registration clears its journals, so the one undo
// step is the addition. Undo takes the copy out and leaves the adventure it was made from as
// it was; redo brings the copy back.
class DuplicateInTheCollection : public CollectionTest_t
{
};

TEST_F(DuplicateInTheCollection, OneUndoTakesTheCopyOutAndLeavesTheOriginal)
{
    const glo::SmartPtr_t<adv::Adventure_t> original = NewAdventure("original");
    original->Title(L"Hike");
    adv::Manager().Add("original", original);
    const glo::SmartPtr_t<adv::Adventure_t> copy(new adv::Adventure_t(*original));
    // Has to come before the copy is added: until then it still has the id under which the
    // original is registered.
    copy->Duplicate();
    adv::Manager().Add(copy->Id(), copy);
    // Created after both additions, so the events it holds come only from the undo.
    AttachedRecorder_t recorder;

    jnl::Superjournal().Undo();
    EXPECT_TRUE(copy->IsDeleted());
    EXPECT_EQ(recorder.mEvents, std::vector<std::string>{"deleted " + copy->Id()});
    EXPECT_FALSE(original->IsDeleted());
    EXPECT_EQ(original->Id(), "original");
    EXPECT_EQ(original->Title(), L"Hike");
    // The undo must not pass through the original's own journal, which would leave a step there to
    // redo.
    EXPECT_TRUE(original->IsRedoEmpty());

    jnl::Superjournal().Redo();
    EXPECT_FALSE(copy->IsDeleted());
    EXPECT_EQ(copy->Title(), L"Hike1");
    // The redo brings back the same object and not a rebuilt one, so pointers held to the copy
    // stay good.
    EXPECT_EQ(adv::Manager().Find(copy->Id())->second.Get(), copy.Get());
}

TEST(AdventureIdentity, DuplicateOfTheDefaultTitleAppendsToTheDefaultTitle)
{
    UseTestVersionFolder();
    adv::Adventure_t adventure(TrackKey(L"Main"), EquatorTrack(2, 10), L"", "d");
    // Read from the adventure instead of being written out, so the test does not depend on the
    // wording.
    const std::wstring defaultTitle = adventure.Title();
    adventure.Duplicate();
    EXPECT_EQ(adventure.Title(), defaultTitle + L"1");
    // The default with "1" added is now a title of its own.
    EXPECT_FALSE(adventure.TitleIsDefault());
}

TEST(AdventureIdentity, PublishedStateAnnouncesChangesOnlyTransferProgressEveryTime)
{
    adv::Adventure_t adventure("a", L"/nonexistent/a.adb");
    NoticeRecorder_t notices;
    adventure.Attach(notices);
    adventure.PublishedState(adv::PublishedState_t::Unusable);
    adventure.PublishedState(adv::PublishedState_t::Unusable);
    // Two calls with the same state give one notice: the second changes nothing.
    EXPECT_EQ(notices.mKinds, std::vector<Kind>{Kind::PublishedState});

    notices.mKinds.clear();
    adv::TransferProgress_t progress;
    progress.mPercent = 40;
    adventure.ServerTransferProgress(progress);
    adventure.ServerTransferProgress(progress);
    // Progress is not compared with the value before it, so the same 40 percent is announced
    // twice.
    EXPECT_EQ(notices.mKinds, (std::vector<Kind>{Kind::TransferProgress, Kind::TransferProgress}));
    ASSERT_TRUE(adventure.ServerTransferProgress().IsKnown());
    EXPECT_EQ(adventure.ServerTransferProgress().Value().mPercent, 40u);
    // A copied adventure takes the transfer progress along.
    EXPECT_EQ(adv::Adventure_t(adventure).ServerTransferProgress().Value().mPercent, 40u);
}
} // namespace
