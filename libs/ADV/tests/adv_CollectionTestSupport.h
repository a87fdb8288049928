#pragma once
// The adventure collection for the tests: the one collection of the process, emptied before
// and after each test, and an observer that notes what the collection sends, in order.

#include "ADV/adv_Adventure.h"
#include "ADV/adv_Manager.h"
#include "ADV/adv_ManagerObserver.h"
#include "ADV/tests/adv_PackageTestSupport.h"
#include "ADV/tests/adv_TestSettings.h"
#include "GLO/glo_SmartPtr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace adv::test
{
class CollectionTest_t : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseTestVersionFolder();
        adv::Manager().Clear();
    }
    void TearDown() override { adv::Manager().Clear(); }

    // A new adventure of one track, journaling, in the bundle folder of the id.
    static glo::SmartPtr_t<adv::Adventure_t> NewAdventure(const std::string& id)
    {
        return glo::SmartPtr_t<adv::Adventure_t>(
            new adv::Adventure_t(TrackKey(L"T"), EquatorTrack(3, 100), L"", id));
    }
};

// Notes every notice as "<event> <id>" ("added a", "deleted a", "database a",
// "metadata a 3", "cleared").
class CollectionRecorder_t : public adv::ManagerObserver_t
{
public:
    void AdventureAdded(const adv::Adventure_t& adventure) override
    {
        mEvents.push_back("added " + adventure.Id());
    }
    void AdventureDeleted(const std::string& id) override { mEvents.push_back("deleted " + id); }
    void ClearAdventureCollection() override { mEvents.push_back("cleared"); }
    void DatabaseUpdated(const adv::Adventure_t& adventure) override
    {
        mEvents.push_back("database " + adventure.Id());
    }
    void MetadataUpdated(const adv::Adventure_t& adventure, adv::MetadataType_t kind) override
    {
        mEvents.push_back("metadata " + adventure.Id() + " " +
                          std::to_string(static_cast<unsigned>(kind)));
    }

    std::vector<std::string> mEvents;
};

// Attached to the collection for its life.
class AttachedRecorder_t : public CollectionRecorder_t
{
public:
    AttachedRecorder_t() { adv::Manager().Attach(*this); }
    ~AttachedRecorder_t() override { adv::Manager().Detach(*this); }
    AttachedRecorder_t(const AttachedRecorder_t&) = delete;
    AttachedRecorder_t& operator=(const AttachedRecorder_t&) = delete;
};
} // namespace adv::test
