// The adventure collection: its entries and their states, what it sends and relays, loading
// a folder of packages, the final deletion of removed packages and the write-back.
#include "ADV/adv_Manager.h"

#include "ADV/adv_Adventure.h"
#include "ADV/adv_Exception.h"
#include "ADV/tests/adv_CollectionTestSupport.h"
#include "JNL/jnl_Superjournal.h"
#include "TST/tst_Refusals.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_FsPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
using namespace adv::test;
namespace fs = std::filesystem;
using Events_t = std::vector<std::string>;

// Adds nothing to its base. Tests of this group that need a folder make their own, while Loading
// holds one as a member.
class Collection : public CollectionTest_t
{
};

TEST_F(Collection, AddSendsTheDatabaseNoticeBeforeTheAdditionAndRefusesAnActiveId)
{
    // Attached before the addition, so that the order of its two notices is recorded.
    AttachedRecorder_t recorder;
    const auto first = NewAdventure("a");
    const auto entry = adv::Manager().Add("a", first);
    EXPECT_EQ(entry->first, "a");
    EXPECT_EQ(entry->second.Get(), first.Get());
    EXPECT_EQ(recorder.mEvents, (Events_t{"database a", "added a"}));
    // An added adventure is dirty, so the next write-back includes it.
    EXPECT_TRUE(first->Dirty());

    const auto second = NewAdventure("a");
    // The exception is caught by hand because its text is checked too; ADD_FAILURE reports an Add
    // that returns normally.
    try
    {
        adv::Manager().Add("a", second);
        ADD_FAILURE();
    }
    catch (const adv::KeyExists_t& e)
    {
        EXPECT_EQ(e.Reason(), L"a already exists.");
    }
    // The refused addition leaves the first adventure in place and sends nothing, so the two
    // earlier events are still the only ones.
    EXPECT_EQ(adv::Manager().Find("a")->second.Get(), first.Get());
    EXPECT_EQ(recorder.mEvents.size(), 2u);
}

TEST_F(Collection, RemovedEntriesStayListedAndAreReplacedByTheNextAdd)
{
    AttachedRecorder_t recorder;
    const auto old = NewAdventure("a");
    adv::Manager().Add("a", old);
    recorder.mEvents.clear();

    EXPECT_FALSE(adv::Manager().Remove("zz"));
    // The result tells whether the id is listed, not whether it was active. The second call
    // therefore returns true as well and sends its notice again; only the unknown id gives false
    // and no notice.
    EXPECT_TRUE(adv::Manager().Remove("a"));
    EXPECT_TRUE(adv::Manager().Remove("a"));
    EXPECT_EQ(recorder.mEvents, (Events_t{"deleted a", "deleted a"}));
    // Removal only marks the adventure. The entry stays in the collection and can still be found,
    // iterated and looked up by id.
    EXPECT_TRUE(old->IsDeleted());
    EXPECT_TRUE(adv::Manager().AdventureExists("a"));
    EXPECT_NE(adv::Manager().Find("a"), adv::Manager().End());
    EXPECT_EQ(std::distance(adv::Manager().Begin(), adv::Manager().End()), 1);
    EXPECT_EQ(adv::AdventureFromId(std::string("a")).Get(), old.Get());

    // Add refuses an id only while its entry is active. Over a removed entry it puts the new
    // adventure in the old one's place.
    const auto replacement = NewAdventure("a");
    EXPECT_NO_THROW(adv::Manager().Add("a", replacement));
    EXPECT_EQ(adv::Manager().Find("a")->second.Get(), replacement.Get());
    EXPECT_FALSE(replacement->IsDeleted());
}

TEST_F(Collection, ReactivateSendsAdditionAlsoForAnActiveEntry)
{
    AttachedRecorder_t recorder;
    adv::Manager().Add("a", NewAdventure("a"));
    recorder.mEvents.clear();
    EXPECT_FALSE(adv::Manager().Reactivate("zz"));
    EXPECT_TRUE(adv::Manager().Reactivate("a"));
    adv::Manager().Remove("a");
    // Forgets the notices of the steps so far, so the check below covers only the reactivation of
    // the removed entry.
    recorder.mEvents.clear();
    EXPECT_TRUE(adv::Manager().Reactivate("a"));
    EXPECT_FALSE(adv::Manager().Find("a")->second->IsDeleted());
    // Its own database notice went before the collection was attached again.
    EXPECT_EQ(recorder.mEvents, (Events_t{"added a"}));
}

TEST_F(Collection, RelaysActiveAdventuresAndNothingOfADeletedOne)
{
    AttachedRecorder_t recorder;
    const auto adventure = NewAdventure("a");
    adv::Manager().Add("a", adventure);
    NoticeRecorder_t direct;
    // A second observer, on the adventure itself, shows whether a notice was stopped there or only
    // on its way through the collection.
    adventure->Attach(direct);
    recorder.mEvents.clear();

    adventure->AuthorDisplayName(L"Ann");
    adventure->Database().transaction_complete();
    EXPECT_EQ(recorder.mEvents, (Events_t{"metadata a 9", "database a"}));

    // Sets the mark directly and not through Remove, so no deletion notice joins the recorded
    // events.
    adventure->IsDeleted(true);
    adventure->AuthorDisplayName(L"Bob");
    adventure->Database().transaction_complete();
    EXPECT_EQ(recorder.mEvents.size(), 2u);
    // The direct observer has heard only the changes made before the mark, one of each sort. So a
    // deleted adventure itself is silent; it is not the collection that filters.
    EXPECT_EQ(direct.mKinds.size(), 1u);
    EXPECT_EQ(direct.mDatabaseUpdates, 1);
    // direct is destroyed before the adventure, which was declared earlier, and must not stay
    // among its observers.
    adventure->Detach(direct);
}

TEST_F(Collection, ClearNotifiesOnceAndLeavesNoAdventureObservingIt)
{
    AttachedRecorder_t recorder;
    // Clearing an empty collection sends nothing.
    adv::Manager().Clear();
    EXPECT_TRUE(recorder.mEvents.empty());

    // This reference keeps the adventure alive after Clear, so that the changes at the end can
    // show it no longer reaches the collection.
    const auto a = NewAdventure("a");
    adv::Manager().Add("a", a);
    adv::Manager().Add("b", NewAdventure("b"));
    recorder.mEvents.clear();
    adv::Manager().Clear();
    // One notice covers both entries; there is no deletion notice for each.
    EXPECT_EQ(recorder.mEvents, (Events_t{"cleared"}));
    EXPECT_TRUE(adv::Manager().Empty());
    EXPECT_EQ(adv::Manager().Find("a"), adv::Manager().End());
    EXPECT_EQ(adv::AdventureFromId(std::string("a")).Get(), nullptr);

    // The adventure outlives the collection's reference and no longer reaches it.
    a->AuthorDisplayName(L"Ann");
    a->Database().transaction_complete();
    EXPECT_EQ(recorder.mEvents, (Events_t{"cleared"}));
}

TEST_F(Collection, AnObserverAttachedDuringANoticeHearsTheNextOne)
{
    // Attaches a further observer from within the call that delivers a notice, so the list of
    // observers changes while it is being walked.
    struct Attacher_t : CollectionRecorder_t
    {
        CollectionRecorder_t late;
        void AdventureAdded(const adv::Adventure_t& adventure) override
        {
            CollectionRecorder_t::AdventureAdded(adventure);
            adv::Manager().Attach(late);
        }
    } attacher;
    adv::Manager().Attach(attacher);
    adv::Manager().Add("a", NewAdventure("a"));
    // The newcomer is left out of the notice under way, although it was attached before Add
    // returned.
    EXPECT_TRUE(attacher.late.mEvents.empty());
    adv::Manager().Remove("a");
    EXPECT_EQ(attacher.late.mEvents, (Events_t{"deleted a"}));
    // Both observers are locals and the collection outlives them, so they are detached before the
    // test ends.
    adv::Manager().Detach(attacher.late);
    adv::Manager().Detach(attacher);
}

TEST_F(Collection, AnObserverThatThrowsEndsTheNoticeAndTheCallerSeesIt)
{
    // Throws only on a deletion, so the addition notice of the later Reactivate passes it
    // unharmed.
    struct Thrower_t : CollectionRecorder_t
    {
        void AdventureDeleted(const std::string&) override
        {
            throw glo::Exception_t(__FILE__, __LINE__, L"observer", std::string(), false);
        }
    } thrower;
    adv::Manager().Add("a", NewAdventure("a"));
    adv::Manager().Attach(thrower);
    // The exception is neither swallowed nor replaced: it travels from the observer through Remove
    // to the caller.
    EXPECT_THROW(adv::Manager().Remove("a"), glo::Exception_t);
    // The notification was closed: the next one runs.
    AttachedRecorder_t recorder;
    adv::Manager().Reactivate("a");
    EXPECT_EQ(recorder.mEvents, (Events_t{"added a"}));
    adv::Manager().Detach(thrower);
}

TEST_F(Collection, AdventureFromIdFindsActiveAndInactiveEntries)
{
    const auto adventure = NewAdventure("a");
    adv::Manager().Add("a", adventure);
    adv::Manager().Remove("a");
    EXPECT_EQ(adv::AdventureFromId(std::string("a")).Get(), adventure.Get());
    // An id wrapped in an optional gives the same answers as a plain one. Both an id that is not
    // listed and an unknown optional give a null pointer, not an exception.
    EXPECT_EQ(adv::AdventureFromId(glo::Optional_t<std::string>("a")).Get(), adventure.Get());
    EXPECT_EQ(adv::AdventureFromId(std::string("b")).Get(), nullptr);
    EXPECT_EQ(adv::AdventureFromId(glo::Optional_t<std::string>()).Get(), nullptr);
}

// ---- Loading a folder of packages ----

class Loading : public CollectionTest_t
{
protected:
    // New and empty for each test, as the framework builds a fixture object for every one.
    win::test::ScratchFolder_t mFolder;
};

TEST_F(Loading, TakesGoodPackagesAndLogsAndKeepsEveryOtherFolder)
{
    const LogTail_t log;
    const win::test::ScratchFolder_t outside;
    // A sound package outside the folder. It would load under the id "linked" if the symbolic link
    // to it were followed.
    WritePackage(outside, "elsewhere.adb", "linked");
    WritePackage(mFolder, "good.adb", "good");
    WritePackage(mFolder, "twin.adb", "good");
    WritePackage(mFolder, "notrack.adb", "lonely", {L"A", L"B"});
    // The document breaks off within its first tag and cannot be parsed, while the next one is
    // whole but has an id that would lead out of the folder.
    mFolder.Write("broken.adb/metadata.adv", "<Adventure");
    mFolder.Write("evil.adb/metadata.adv", MinimalDocument("../x"));
    // A document lying directly in the folder is no package: its id must not appear in the list.
    mFolder.Write("plain.adv", MinimalDocument("plain"));
    fs::create_directory_symlink(outside.Path("elsewhere.adb"), mFolder.Path("link.adb"));
    AttachedRecorder_t recorder;

    adv::Manager().AddFromDirectory(mFolder.W());

    std::vector<std::string> ids;
    for (auto entry = adv::Manager().Begin(); entry != adv::Manager().End(); ++entry)
        ids.push_back(entry->first);
    EXPECT_EQ(ids, (std::vector<std::string>{"good"}));
    // Unlike Add, loading sends neither a database nor an addition notice, so an observer has to
    // look through the collection itself afterwards.
    EXPECT_TRUE(recorder.mEvents.empty());
    // Of two packages with one id, the first listed is taken.
    const auto& good = adv::Manager().Find("good")->second;
    // The order in which a directory lists its entries is not specified, so either twin may win.
    // The check accepts both and keeps the answer, as the log must name the other one.
    const bool goodFirst = good->RootFolderPath() == mFolder.W("good.adb") + L"/";
    EXPECT_EQ(good->RootFolderPath(), mFolder.W(goodFirst ? "good.adb" : "twin.adb") + L"/");
    // What has just been read matches its file, so a loaded adventure is not dirty, in contrast to
    // an added one.
    EXPECT_FALSE(good->Dirty());
    // Attached: its changes are relayed.
    good->Database().transaction_complete();
    EXPECT_EQ(recorder.mEvents, (Events_t{"database good"}));

    // Skipping a package must not touch it: every folder passed over is still there, the link and
    // its target included.
    for (const char* kept :
         {"good.adb", "twin.adb", "notrack.adb", "broken.adb", "evil.adb", "link.adb"})
        EXPECT_TRUE(fs::exists(mFolder.Path(kept))) << kept;
    EXPECT_TRUE(fs::exists(outside.Path("elsewhere.adb/metadata.adv")));
    // Stands after the checks that need no log, so those have run even where the test is then
    // reported as skipped.
    if (!win::DebugServer().Enabled())
        GTEST_SKIP() << "the debug log was made before the setting was on";
    const std::string folder = glo::Utf8(mFolder.W());
    EXPECT_EQ(log.Count("Adventure has duplicate ID, skipping: \"" + folder +
                        (goodFirst ? "twin.adb\"" : "good.adb\"")),
              1u);
    EXPECT_EQ(log.Count("Adventure has no main track, skipping: \"" + folder + "notrack.adb\""),
              1u);
    // The reason's second line stays within the log's line, its line feed written as "\x0A".
    EXPECT_EQ(log.Count("Log: Failed to read adventure from " + folder +
                        "broken.adb/metadata.adv\\x0A    Reason: "),
              1u);
    EXPECT_EQ(log.Count("Log: Failed to read adventure from " + folder + "evil.adb/metadata.adv"),
              1u);
    EXPECT_EQ(
        log.Count("Adventure package is a symbolic link, skipping: \"" + folder + "link.adb\""),
        1u);
}

// A name is taken as it stands: the path helpers would read "..\beside.adb" as the package
// beside the collection's folder.
TEST_F(Loading, APackageNameHoldingABackslashIsSkippedWithALogLine)
{
    const LogTail_t log;
    // The package that a misread name would lead to. Had the backslash been taken as a separator,
    // the id "beside" would appear in the list.
    WritePackage(mFolder, "beside.adb", "beside");
    WritePackage(mFolder, "packages/good.adb", "good");
    // On this file system a backslash is an ordinary character, so this makes a single folder
    // whose name begins with two dots.
    WritePackage(mFolder, "packages/..\\beside.adb", "inner");

    adv::Manager().AddFromDirectory(mFolder.W("packages"));

    std::vector<std::string> ids;
    for (auto entry = adv::Manager().Begin(); entry != adv::Manager().End(); ++entry)
        ids.push_back(entry->first);
    EXPECT_EQ(ids, std::vector<std::string>{"good"});
    if (!win::DebugServer().Enabled())
        GTEST_SKIP() << "the debug log was made before the setting was on";
    EXPECT_EQ(log.Count("Adventure package name holds a backslash, skipping: \"" +
                        glo::Utf8(mFolder.W("packages/..\\beside.adb")) + "\""),
              1u)
        << log.Text();
}

TEST_F(Loading, AnInactiveIdCountsAsDuplicateAndAFolderThatIsNoneDoesNothing)
{
    const auto adventure = NewAdventure("good");
    adv::Manager().Add("good", adventure);
    // The entry stays listed as inactive and still holds its id. Add would replace it, but loading
    // skips the package and keeps the old adventure.
    adv::Manager().Remove("good");
    WritePackage(mFolder, "good.adb", "good");
    adv::Manager().AddFromDirectory(mFolder.W());
    EXPECT_EQ(adv::Manager().Find("good")->second.Get(), adventure.Get());

    adv::Manager().Clear();
    // Neither a path to a file nor one that does not exist throws; both leave the collection
    // empty.
    adv::Manager().AddFromDirectory(mFolder.W("good.adb/metadata.adv"));
    adv::Manager().AddFromDirectory(mFolder.W("missing"));
    EXPECT_TRUE(adv::Manager().Empty());
}

TEST_F(Loading, LoadedAdventuresAreRegisteredWithTheSuperjournalWithoutUndoSteps)
{
    WritePackage(mFolder, "good.adb", "good");
    adv::Manager().AddFromDirectory(mFolder.W());
    const auto& good = adv::Manager().Find("good")->second;
    // Reading a package must not leave a step that would undo the load, neither in the adventure's
    // own journal nor in the common one.
    EXPECT_TRUE(good->IsUndoEmpty());
    EXPECT_TRUE(jnl::Superjournal().IsUndoEmpty());
    // A change after loading does reach the common journal, which shows that the adventure is
    // registered there. Undoing it takes away the added track and leaves the one that was loaded.
    good->AddTrack(TrackKey(L"Other"), EquatorTrack(2, 10));
    good->Database().transaction_complete();
    EXPECT_FALSE(jnl::Superjournal().IsUndoEmpty());
    jnl::Superjournal().Undo();
    EXPECT_EQ(good->Database().trk_size(), 1u);
}

// ---- Dropping removed packages ----

// The ways a package is made unremovable: the immutable flag on a file of it, which binds
// root too where the file system and the process's rights allow it, and the package's folder
// shut by bits that refuse its owner too, which bind every user but root, so that as root
// the removal runs as the ordinary user.
enum class Pin_t
{
    eImmutableFlag,
    eFolderBits
};

// Each test of this group runs once for every way of pinning, which GetParam returns.
class Removal : public CollectionTest_t, public ::testing::WithParamInterface<Pin_t>
{
};

TEST_P(Removal, InactivePackagesOfTheLoadedFolderAreDeletedAndTheirEntriesDropped)
{
    const tst::ScratchFolder_t folder;
    WritePackage(folder, "kept.adb", "kept");
    WritePackage(folder, "gone.adb", "gone");
    WritePackage(folder, "stuck.adb", "stuck");
    adv::Manager().AddFromDirectory(folder.W());
    // A removed adventure whose folder is already gone stays listed.
    const auto elsewhere = NewAdventure("nofolder");
    adv::Manager().Add("nofolder", elsewhere);
    for (const char* id : {"gone", "stuck", "nofolder"})
        adv::Manager().Remove(id);

    const fs::path stuck = folder.Path("stuck.adb/data.odb");
    // The checks stand together with the removal because one branch runs them in another process:
    // the entries dropped there are dropped only in that process's copy of the collection.
    const auto remove = [&]
    {
        adv::Manager().RemoveInactivesFromDirectory();
        EXPECT_TRUE(fs::exists(folder.Path("kept.adb")));
        EXPECT_FALSE(fs::exists(folder.Path("gone.adb")));
        EXPECT_FALSE(adv::Manager().AdventureExists("gone"));
        EXPECT_TRUE(adv::Manager().AdventureExists("kept"));
        EXPECT_TRUE(adv::Manager().AdventureExists("nofolder"));
        // A package that could not be deleted keeps its entry, so the collection still matches the
        // disk, and the failure does not stop the removal of the others.
        EXPECT_TRUE(adv::Manager().AdventureExists("stuck"));
        EXPECT_TRUE(fs::exists(stuck));
    };
    const LogTail_t log;
    if (GetParam() == Pin_t::eImmutableFlag)
    {
        // Holds the flag for the length of this block only, so the scratch folder can be deleted
        // at the end. Where the flag cannot be set, the test is skipped, as the removal would then
        // succeed.
        const tst::Immutable_t pinned(stuck);
        if (!pinned.Held())
            GTEST_SKIP() << pinned.WhyNotHeld();
        remove();
    }
    else
    {
        if (const std::string why = tst::WhyTheOrdinaryUserCannotReachTheTemporaryFolder();
            !why.empty())
            GTEST_SKIP() << why;
        // Open to whoever the removal runs as, but for the stuck package.
        for (const auto& entry : fs::recursive_directory_iterator(folder.Path()))
            if (entry.is_directory())
                fs::permissions(entry.path(), fs::perms::all);
        // The iterator visits what is in the folder but not the folder itself, so that is opened
        // separately.
        fs::permissions(folder.Path(), fs::perms::all);
        // Has to follow the loop, which would open this folder again. Without write permission
        // nothing in it can be deleted, while reading and entering still work, so the check that
        // the file exists can succeed.
        fs::permissions(stuck.parent_path(), fs::perms::owner_read | fs::perms::owner_exec |
                                                 fs::perms::group_read | fs::perms::group_exec |
                                                 fs::perms::others_read | fs::perms::others_exec);
        // The log opened by the test's user, so that the removal's line reaches it from the
        // ordinary user's process too.
        win::DebugServer().PrintStr("The removal runs as the ordinary user.\n");
        tst::AsOrdinaryUser(remove);
        // Gives the owner write permission back, without which the scratch folder could not be
        // cleared away.
        fs::permissions(stuck.parent_path(), fs::perms::owner_all);
    }
    if (!win::DebugServer().Enabled())
        GTEST_SKIP() << "the debug log was made before the setting was on";
    EXPECT_EQ(
        log.Count("Log: Failed to delete: \"" + glo::Utf8(folder.W()) + "stuck.adb/\"; Reason:"),
        1u);
}

INSTANTIATE_TEST_SUITE_P(Pins, Removal,
                         ::testing::Values(Pin_t::eImmutableFlag, Pin_t::eFolderBits),
                         [](const auto& info) {
                             // The names become part of the test names, where the framework allows
                             // no spaces or punctuation.
                             return info.param == Pin_t::eImmutableFlag ? "ImmutableFlag"
                                                                        : "FolderBits";
                         });

TEST_F(Loading, OnlyPackageFoldersOfTheCollectionAreEverDeleted)
{
    // Folders that no load and no bundle path names: the folder itself, one outside, one
    // reached through "..".
    const win::test::ScratchFolder_t outside;
    // A folder that is no package. Its file shows whether a removal went outside the collection's
    // folder.
    outside.Write("precious/file", "keep");
    WritePackage(mFolder, "pkg.adb", "pkg");
    adv::Manager().AddFromDirectory(mFolder.W());
    // The third path starts inside a real package, climbs past the collection's folder and comes
    // down in the outside one. Comparing only the beginning of the path would take it for a path
    // within the collection.
    const std::wstring roots[] = {mFolder.W(), outside.W("precious"),
                                  mFolder.W("pkg.adb/../../") +
                                      win::WidePath(outside.Path().filename())};
    int n = 0;
    for (const std::wstring& root : roots)
    {
        // The ids are x0, x1 and x2, so the loop at the end can look for them by number.
        const std::string id = "x" + std::to_string(n++);
        const glo::SmartPtr_t<adv::Adventure_t> adventure(new adv::Adventure_t(id, root));
        adv::Manager().Add(id, adventure);
        adv::Manager().Remove(id);
    }
    adv::Manager().RemoveInactivesFromDirectory();
    EXPECT_EQ(outside.Read("precious/file"), "keep");
    EXPECT_TRUE(fs::exists(mFolder.Path("pkg.adb/metadata.adv")));
    // A root that is refused is treated like a failed deletion: the entry stays listed as
    // inactive.
    for (int i = 0; i < n; ++i)
        EXPECT_TRUE(adv::Manager().AdventureExists("x" + std::to_string(i)));
}

TEST_F(Collection, ShutdownDetachesEveryAdventureAndDropsTheRemovedPackagesUnderTheRoot)
{
    WithPackageRoot(
        [](const win::test::ScratchFolder_t& workspace)
        {
            const std::wstring root = workspace.W() + L"Database/1.0/Adventures/";
            // Makes an adventure without naming a folder, so that its package lands under the root
            // as "<id>.adb". It is written at once, as there must be a folder for the shutdown to
            // delete.
            auto created = [](const std::string& id)
            {
                glo::SmartPtr_t<adv::Adventure_t> adventure(
                    new adv::Adventure_t(TrackKey(L"T"), EquatorTrack(3, 100), L"", id));
                adventure->Write();
                return adventure;
            };
            const auto stays = created("stays");
            const auto goes = created("goes");
            adv::Manager().Add("stays", stays);
            adv::Manager().Add("goes", goes);
            adv::Manager().Remove("goes");
            // Attached only after the additions and the removal, so whatever it hears comes from
            // the shutdown or later.
            AttachedRecorder_t recorder;

            adv::Manager().Shutdown();
            EXPECT_TRUE(fs::exists(glo::Utf8(root + L"stays.adb/metadata.adv")));
            EXPECT_FALSE(fs::exists(glo::Utf8(root + L"goes.adb")));
            // Shutdown does not empty the collection: active entries stay listed, and only removed
            // ones whose package is deleted are dropped.
            EXPECT_TRUE(adv::Manager().AdventureExists("stays"));
            EXPECT_FALSE(adv::Manager().AdventureExists("goes"));
            // The adventure is still listed but no longer observed, so its change is not relayed.
            // The empty record also shows that dropping an entry sends no notice.
            stays->Database().transaction_complete();
            EXPECT_TRUE(recorder.mEvents.empty());
        });
}

// ---- Write-back ----

TEST_F(Collection, WritesDirtyAdventuresButNeverUnusableOnesAndStopsAtAFailure)
{
    const win::test::ScratchFolder_t folder;
    // A plain file where the second adventure needs a parent folder: "file/b.adb" cannot be
    // created, so that write fails.
    folder.Write("file", "in the way");
    auto make = [&](const std::string& id, const std::wstring& where)
    {
        glo::SmartPtr_t<adv::Adventure_t> adventure(new adv::Adventure_t(id, where));
        adventure->AddTrack(TrackKey(L"T"), EquatorTrack(2, 10));
        adv::Manager().Add(id, adventure);
        return adventure;
    };
    const auto a = make("a", folder.W("a.adb"));
    const auto b = make("b", folder.W("file/b.adb"));
    const auto c = make("c", folder.W("c.adb"));
    const auto clean = make("d", folder.W("d.adb"));
    // Cleared by hand, since adding an adventure leaves it dirty.
    clean->Dirty(false);
    adv::Manager().Remove("c");
    // A removed adventure still counts as dirty, so c is listed, while the one with its flag
    // cleared is not.
    EXPECT_EQ(adv::Manager().GetDirtyAdventures(), (std::vector<std::string>{"a", "b", "c"}));

    // The entries are written in the order of their ids. a is saved and loses its flag, b fails,
    // and the exception ends the run before c, whose flag stays set for a later attempt.
    EXPECT_THROW(adv::Manager().WriteDirtyAdventures(), adv::FailedWrite_t);
    EXPECT_FALSE(a->Dirty());
    EXPECT_TRUE(fs::exists(folder.Path("a.adb/metadata.adv")));
    EXPECT_TRUE(b->Dirty());
    EXPECT_TRUE(c->Dirty());
    EXPECT_FALSE(fs::exists(folder.Path("c.adb")));

    // Unusable adventures are never written, active or not, however dirty.
    adv::Manager().Clear();
    const auto unusable = make("u", folder.W("u.adb"));
    const auto inactive = make("i", folder.W("i.adb"));
    adv::Manager().Remove("i");
    unusable->PublishedState(adv::PublishedState_t::Unusable);
    inactive->PublishedState(adv::PublishedState_t::Unusable);
    EXPECT_TRUE(adv::Manager().GetDirtyAdventures().empty());
    adv::Manager().WriteDirtyAdventures();
    EXPECT_FALSE(fs::exists(folder.Path("u.adb")));
    // Passing over an adventure does not clear its flag: the dirty state is kept although the list
    // leaves it out.
    EXPECT_TRUE(unusable->Dirty());
}

TEST_F(Collection, ResetDirtyFlagsLeavesNothingToWrite)
{
    adv::Manager().Add("a", NewAdventure("a"));
    adv::Manager().Add("b", NewAdventure("b"));
    adv::Manager().Remove("b");
    // The removed adventure is counted too, so the reset has to reach inactive entries as well as
    // active ones.
    EXPECT_EQ(adv::Manager().GetDirtyAdventures().size(), 2u);
    adv::Manager().ResetDirtyFlags();
    EXPECT_TRUE(adv::Manager().GetDirtyAdventures().empty());
    // With nothing dirty, the write-back has nothing to do and cannot fail.
    EXPECT_NO_THROW(adv::Manager().WriteDirtyAdventures());
}
} // namespace
