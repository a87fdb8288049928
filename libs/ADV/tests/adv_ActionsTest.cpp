// The collection's undo actions: what undoing them does to the collection, the redo that
// follows from the inverse each records, unknown ids and clones.
#include "ADV/adv_Actions.h"

#include "ADV/adv_Adventure.h"
#include "ADV/adv_Exception.h"
#include "ADV/adv_Manager.h"
#include "ADV/tests/adv_CollectionTestSupport.h"
#include "JNL/jnl_Superjournal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace adv::test;
using Events_t = std::vector<std::string>;

class CollectionActions : public CollectionTest_t
{
};

TEST_F(CollectionActions, UndoOfAnAdditionRemovesAndRedoReactivatesTheSameAdventure)
{
    const auto adventure = NewAdventure("a");
    adv::Manager().Add("a", adventure);
    // Attached after the addition, so the recorded events begin with those of the undo.
    AttachedRecorder_t recorder;

    ASSERT_FALSE(jnl::Superjournal().IsUndoEmpty());
    jnl::Superjournal().Undo();
    EXPECT_TRUE(adventure->IsDeleted());
    // The undo marks the adventure deleted but leaves its entry in the collection: Find still
    // gives the same object, which the redo below brings back instead of making a new one.
    EXPECT_EQ(adv::Manager().Find("a")->second.Get(), adventure.Get());
    EXPECT_EQ(recorder.mEvents, (Events_t{"deleted a"}));
    // The inverse is held by the adventure's own journal, although the undo was started through
    // the superjournal.
    EXPECT_FALSE(adventure->IsRedoEmpty());

    jnl::Superjournal().Redo();
    EXPECT_FALSE(adventure->IsDeleted());
    EXPECT_EQ(adv::Manager().Find("a")->second.Get(), adventure.Get());
    // The playback's own transaction ends after the collection is attached again.
    EXPECT_EQ(recorder.mEvents, (Events_t{"deleted a", "added a", "database a"}));
    // And round again: the redo recorded the removal's undo.
    jnl::Superjournal().Undo();
    EXPECT_TRUE(adventure->IsDeleted());
}

TEST_F(CollectionActions, MarkingDeletedIsUndoneByReactivation)
{
    const auto adventure = NewAdventure("a");
    adv::Manager().Add("a", adventure);
    // Drops what the addition recorded, so that the single Undo below meets the deletion mark and
    // not the addition.
    adventure->ClearUndoJournal();
    adventure->IsDeleted(true);
    adventure->Undo();
    EXPECT_FALSE(adventure->IsDeleted());
    adventure->Redo();
    EXPECT_TRUE(adventure->IsDeleted());
}

TEST_F(CollectionActions, UndoOfAnAdditionAlreadyDeletedRecordsNothingButStillTellsTheObservers)
{
    const auto adventure = NewAdventure("a");
    adv::Manager().Add("a", adventure);
    adv::Manager().Remove("a");
    // Emptied here so that the check for an empty journal below speaks for the action run by hand
    // and not for Add and Remove.
    adventure->ClearUndoJournal();
    AttachedRecorder_t recorder;
    // Undone directly, outside a journal's playback. The adventure is deleted already, so there is
    // no change to invert, yet the observers are told as if it had just gone.
    adv::AddedAdventure_t("a").Undo();
    EXPECT_TRUE(adventure->IsUndoEmpty());
    EXPECT_EQ(recorder.mEvents, (Events_t{"deleted a"}));
}

TEST_F(CollectionActions, UnknownIdsThrowForTheCollectionActionsAndAreIgnoredForMetadata)
{
    // The id ends in a character of two UTF-8 bytes, C3 A9, which the exception's wide text has to
    // show as the one character U+00E9. The cases thus check the conversion of the id as well as
    // the throw.
    const struct
    {
        const char* name;
        std::unique_ptr<jnl::Action_t> action;
    } cases[] = {{"added", std::make_unique<adv::AddedAdventure_t>("gone-\xc3\xa9")},
                 {"deleted", std::make_unique<adv::DeletedAdventure_t>("gone-\xc3\xa9")}};
    for (const auto& c : cases)
        try
        {
            c.action->Undo();
            // Reached when Undo returns without throwing; the failure is recorded and the loop
            // goes on to the next case.
            ADD_FAILURE() << c.name;
        }
        catch (const adv::KeyNotFound_t& e)
        {
            EXPECT_EQ(e.Reason(), L"gone-\u00e9 does not exist.") << c.name;
        }

    // A real adventure stands beside the unknown id, to show that the ignored change neither lands
    // on another entry nor leaves a record in its journal.
    const auto adventure = NewAdventure("a");
    adv::Manager().Add("a", adventure);
    adventure->ClearUndoJournal();
    adv::AdventureMetadata_t other;
    other.Title(L"Other");
    EXPECT_NO_THROW(adv::MetadataChanged_t("gone", other, adv::MetadataType_t::Title).Undo());
    EXPECT_TRUE(adventure->TitleIsDefault());
    EXPECT_TRUE(adventure->IsUndoEmpty());
}

TEST_F(CollectionActions, UndoOfAMetadataChangeHandsTheRecordBackAndRecordsTheInverse)
{
    const auto adventure = NewAdventure("a");
    adv::Manager().Add("a", adventure);
    adventure->ClearUndoJournal();
    NoticeRecorder_t notices;
    adventure->Attach(notices);
    adv::AdventureMetadata_t before = adventure->Metadata();
    before.Title(L"Before");
    before.Tags({L"x"});

    // The record differs from the current one in title and tags, but the kind says Tags. Both
    // values come back, so the undo restores the whole record; the kind merely tells the observers
    // what changed.
    adv::MetadataChanged_t("a", before, adv::MetadataType_t::Tags).Undo();
    EXPECT_EQ(adventure->Title(), L"Before");
    EXPECT_EQ(adventure->Tags(), std::vector<std::wstring>{L"x"});
    EXPECT_EQ(notices.mKinds, std::vector<adv::MetadataType_t>{adv::MetadataType_t::Tags});
    // The inverse went onto the recording journal, in a transaction left open.
    ASSERT_FALSE(adventure->IsUndoEmpty());
    // The newest record is at the back. The cast gives null for another type of action, which the
    // assertion below catches before it is used.
    const auto* recorded =
        dynamic_cast<const adv::MetadataChanged_t*>(adventure->UndoJournal().back());
    ASSERT_NE(recorded, nullptr);
    // The inverse holds the record as it was just before the undo, when the adventure had no title
    // yet; it does not hold the title "Before" that the undo put in.
    EXPECT_TRUE(recorded->Metadata().Title().empty());
    EXPECT_EQ(recorded->Kind(), adv::MetadataType_t::Tags);
    // The recorder is declared after the adventure and so is destroyed before it; detaching first
    // keeps the adventure from being left with an observer that is gone.
    adventure->Detach(notices);
}

TEST(CollectionActionClones, HoldTheSameValues)
{
    adv::AdventureMetadata_t metadata;
    metadata.Title(L"T");
    metadata.Difficulty(4);
    const adv::MetadataChanged_t changed("id", metadata, adv::MetadataType_t::Difficulty);
    // Clone hands over ownership, so the result goes straight into a unique_ptr.
    const std::unique_ptr<jnl::Action_t> clone(changed.Clone());
    const auto* copy = dynamic_cast<const adv::MetadataChanged_t*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->AdventureId(), "id");
    EXPECT_EQ(copy->Metadata().Title(), L"T");
    EXPECT_EQ(copy->Metadata().Difficulty(), 4u);
    EXPECT_EQ(copy->Kind(), adv::MetadataType_t::Difficulty);

    const std::unique_ptr<jnl::Action_t> added(adv::AddedAdventure_t("a").Clone());
    const std::unique_ptr<jnl::Action_t> deleted(adv::DeletedAdventure_t("d").Clone());
    // A cast to a reference throws std::bad_cast on a wrong type, so a clone of the wrong class
    // fails the test without a null check.
    EXPECT_EQ(dynamic_cast<const adv::AddedAdventure_t&>(*added).AdventureId(), "a");
    EXPECT_EQ(dynamic_cast<const adv::DeletedAdventure_t&>(*deleted).AdventureId(), "d");
    // These actions are no playback markers: they answer false to both questions, and so must be
    // seen through their clones too.
    for (const jnl::Action_t* action : {clone.get(), added.get(), deleted.get()})
    {
        EXPECT_FALSE(action->StartPlayback());
        EXPECT_FALSE(action->StopPlayback());
    }
}
} // namespace
