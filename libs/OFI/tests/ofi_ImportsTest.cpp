// Whole databases into and out of the library: files and databases imported as lists, a second
// library merged list by list, the special lists, the databases of a list and of a folder,
// recent trips, the trip-day fields and device adventure lists.
#include "OFI/ofi_Database.h"

#include "ADV/adv_Adventure.h"
#include "BIN/bin_stringstream.h"
#include "GUI/gui_AlertPresenter.h"
#include "ODB/routes/odb_Route.h"
#include "OFI/ofi_ListDataCriteria.h"
#include "OFI/ofi_ListNameCriteria.h"
#include "OFI/ofi_ListUnreadCriteria.h"
#include "OFI/ofi_TripDayActions.h"
#include "OFI/ofi_TripDayList.h"
#include "OFI/tests/ofi_TestLibrary.h"
#include "THR/thr_CancelRequested.h"
#include "WIN/tests/win_TestTree.h"
#include "WIN/win_FsPath.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
using namespace ofi;
using namespace ofi::test;
namespace fs = std::filesystem;
using NameSet_t = std::set<std::wstring>;

// Answers every notice with OK and keeps its text.
class NoticePresenter_t : public gui::AlertPresenterIntf_t
{
public:
    int RunAlert(const gui::AlertContent_t& content) override
    {
        texts.push_back(content.text);
        return 1;
    }
    // Timed notices go into the same list as plain ones, so a test that expects no notice, or
    // exactly one, counts both kinds.
    int RunTimed(const gui::AlertContent_t& content, double) override
    {
        texts.push_back(content.text);
        return 0;
    }
    // Grows for the whole life of a fixture. A test that checks the notices of one step clears it
    // first.
    std::vector<std::wstring> texts;
};

// The names of the database's waypoints, routes and tracks.
NameSet_t RecordNames(const odb::Database_t& db)
{
    // One set serves all three kinds, so a waypoint and a track of equal name count as one entry.
    // Overlays are left out.
    NameSet_t names;
    for (auto w = db.wpt_begin(); w != db.wpt_end(); ++w)
        names.insert(w->first.Name());
    for (auto r = db.rte_begin(); r != db.rte_end(); ++r)
        names.insert(r->first.Name());
    for (auto t = db.trk_begin(); t != db.trk_end(); ++t)
        names.insert(t->first.Name());
    return names;
}

// Base classes are built before members and destroyed after them, so what FilledGeographic_t sets
// up is there before library is constructed and outlives it.
class ImportsTest : public ::testing::Test, protected FilledGeographic_t
{
protected:
    // The presenter is registered by address. Members are complete when the constructor's body
    // runs, so notices already exists here.
    ImportsTest() { gui::SetAlertPresenter(&notices); }
    // A destructor's body runs before the members go, so the address of notices is withdrawn while
    // it is still valid. Left in place, it would dangle into the next test.
    ~ImportsTest() override { gui::SetAlertPresenter(nullptr); }

    // A database of two waypoints, a route through them, a track and both overlays.
    static void FillTrip(odb::Database_t& trip)
    {
        // Both waypoints go in ahead of the route, because Through is handed this database
        // together with their keys.
        trip.wpt_insert(Key(L"P"), odb::Waypoint_t(At(5000, 5000)));
        trip.wpt_insert(Key(L"Q"), odb::Waypoint_t(At(5000, 6000)));
        trip.rte_insert_noAutoname(Named(L"PQ"), odb::test::Through(trip, {Key(L"P"), Key(L"Q")}));
        trip.trk_insert(TrackKey(L"Climb"), odb::test::Along({At(7, 7), At(8, 8)}));
        trip.kovl_insert(Kml(L"Sketch"), odb::KmlOverlayData_t(), odb::GroundOverlayMap_t());
        trip.jovl_insert(Jnx(L"Relief"), odb::JnxOverlayData_t());
        trip.transaction_complete();
    }
    // Trip.odb in the scratch folder, saved by the database itself.
    std::wstring SaveTrip() const
    {
        odb::Database_t trip(odb::Name_t(L"Trip"), 32);
        FillTrip(trip);
        const thr::CancelRequestedFunctor_t never(nullptr);
        const std::wstring path = win::WidePath(scratch.Path("Trip.odb"));
        trip.Save(path, never);
        return path;
    }
    NameSet_t ListNames(List_t::ListType_t type) const
    {
        // Equal names fall together in the set, so a test tells lists apart here by their names,
        // not by how many there are.
        NameSet_t names;
        for (const std::int32_t id : library.FindListsOfType(type))
            names.insert(library.GetList(id)->Name().Str());
        return names;
    }
    OdbKeys_t Contents(std::int32_t list) const
    {
        OdbKeys_t keys;
        library.GetListContents(list, keys.mRoutes, keys.mWaypoints, keys.mTracks,
                                keys.mKmlOverlays, keys.mJnxOverlays);
        return keys;
    }
    std::int32_t TheList(List_t::ListType_t type) const
    {
        const auto ids = library.FindListsOfType(type);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns one. The test therefore goes on, and the next line must cope with
        // an empty result.
        EXPECT_EQ(ids.size(), 1u);
        // Dereferencing begin() of an empty set is undefined, so -2 stands in when no list of the
        // type exists. With several lists the first is returned and the failed count above reports
        // it.
        return ids.empty() ? -2 : *ids.begin();
    }

    win::test::ScratchFolder_t scratch;
    NoticePresenter_t notices;
    // Declared last and so destroyed first: the library goes while notices and the scratch folder
    // still exist.
    Database_t library{geographic};
};

TEST_F(ImportsTest, AFileBecomesAListNamedAfterIt)
{
    const std::wstring path = SaveTrip();
    library.ImportFile(path, false);
    const std::int32_t list = TheList(List_t::eImported);
    EXPECT_EQ(library.GetList(list)->Name().Str(), L"Trip.odb");
    const OdbKeys_t keys = Contents(list);
    EXPECT_EQ(odb::test::Names(keys.mWaypoints), (NameSet_t{L"P", L"Q"}));
    EXPECT_EQ(odb::test::Names(keys.mRoutes), (NameSet_t{L"PQ"}));
    EXPECT_EQ(odb::test::Names(keys.mTracks), (NameSet_t{L"Climb"}));
    EXPECT_EQ(keys.mKmlOverlays.size(), 1u);
    EXPECT_EQ(keys.mJnxOverlays.size(), 1u);
    EXPECT_TRUE(notices.texts.empty());

    // The same file with false adds a second list beside the first, and the taken name gets a
    // number: "Trip.odb", then "Trip.odb 2".
    library.ImportFile(path, false);
    EXPECT_EQ(ListNames(List_t::eImported), (NameSet_t{L"Trip.odb", L"Trip.odb 2"}));
    EXPECT_EQ(library.AllData().wpt_find(Key(L"P1")), library.AllData().wpt_end())
        << "equal records are not copied again";
    // With true the lists of earlier imports give way to the new one. "Trip.odb 2" disappears and
    // the plain name is free again.
    library.ImportFile(path, true);
    EXPECT_EQ(ListNames(List_t::eImported), (NameSet_t{L"Trip.odb"}));
    // The import is one undo step.
    library.Undo();
    // A single Undo has to take back the new list and the removal of the old ones together, or
    // "Trip.odb 2" would still be absent here.
    EXPECT_EQ(ListNames(List_t::eImported), (NameSet_t{L"Trip.odb", L"Trip.odb 2"}));
}

TEST_F(ImportsTest, AFileThatCannotBeImportedIsToldAndImportsNothing)
{
    const std::wstring good = SaveTrip();
    const fs::path truncated = scratch.Path("Broken.odb");
    {
        std::ifstream in(win::FsPath(good), std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
        // Both streams close at the end of this block, so the shortened file is fully written
        // before the import reads it.
        std::ofstream out(truncated, std::ios::binary);
        // Keeps the first two thirds of the file: of 900 bytes, 600. Multiplying before dividing
        // keeps the rounding loss below one byte.
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size() * 2 / 3));
    }
    const fs::path link = scratch.Path("Link.odb");
    // The link points to the file that imports well elsewhere, so a refusal can come from the link
    // alone and not from the contents.
    fs::create_symlink(win::FsPath(good), link);
    const fs::path pipe = scratch.Path("Pipe.odb");
    // Opening a pipe for reading normally waits until somebody opens it for writing. Nobody does
    // here, so an import that opened it in that way would hang instead of telling.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::wstring missing = win::WidePath(scratch.Path("Missing.odb"));
    // Each case pairs a path with the exact notice. A missing file, one that is refused at opening
    // and one that fails while being read are told in different words.
    const struct
    {
        std::wstring path;
        std::wstring told;
    } cases[] = {
        {missing, missing + L" could not be found."},
        {win::WidePath(link), win::WidePath(link) + L" could not be opened."},
        {win::WidePath(pipe), win::WidePath(pipe) + L" could not be opened."},
        {win::WidePath(truncated),
         win::WidePath(truncated) + L" corrupt and could not be imported."},
    };
    for (const auto& c : cases)
    {
        notices.texts.clear();
        library.ImportFile(c.path, false);
        // Comparing the whole vector demands exactly one notice per import, not merely that the
        // expected text is among them.
        EXPECT_EQ(notices.texts, std::vector<std::wstring>{c.told});
        // The four cases share one library, so a list left behind by an earlier case would fail
        // the later ones as well.
        EXPECT_EQ(library.ListCount(), 0u) << c.told;
        // Matters most for the truncated file, where records could have been read before the
        // damage was met. None of them may stay behind.
        EXPECT_EQ(library.AllData().wpt_find(Key(L"P")), library.AllData().wpt_end()) << c.told;
    }
}

TEST_F(ImportsTest, DatabasesLandInTheListTheirTypeNames)
{
    odb::Database_t trip(odb::Name_t(L"Trip"), 32);
    FillTrip(trip);
    const std::int32_t read = library.ImportDatabase(trip, List_t::eReadFromSource, L"Unit", false);
    EXPECT_EQ(library.GetList(read)->Name().Str(), L"Recently Read from Unit");
    const std::int32_t shared = library.ImportDatabase(trip, List_t::eSingleImport, L"One", false);
    // A second single import goes into the list that the first one made. The id stays the same,
    // and so does the name: "One" is kept and "Other" is not used.
    EXPECT_EQ(library.ImportDatabase(trip, List_t::eSingleImport, L"Other", false), shared);
    EXPECT_EQ(library.GetList(shared)->Name().Str(), L"One");

    odb::Database_t empty(odb::Name_t(L"Empty"), 32);
    // An empty database still makes its list. Contrast the merge of the same database into an
    // existing list further down, which records nothing.
    const std::int32_t made = library.ImportDatabase(empty, List_t::eImported, L"Nothing", false);
    EXPECT_TRUE(library.IsEmpty(made));
    // An empty merge leaves even the redo journal alone.
    library.Undo();
    // Undoing the import is what fills the redo journal. Were it empty already, the check after
    // the merge would blame the merge for it, so the test stops here.
    ASSERT_FALSE(library.IsRedoEmpty());
    library.MergeDatabaseToList(empty, read, true);
    EXPECT_FALSE(library.IsRedoEmpty());

    // Into no list: the records arrive, no list holds them.
    odb::Database_t loose(odb::Name_t(L"Loose"), 32);
    loose.wpt_insert(Key(L"Loose"), odb::Waypoint_t(At(9, 9)));
    library.MergeDatabaseToList(loose, gcAllData, true);
    EXPECT_NE(library.AllData().wpt_find(Key(L"Loose")), library.AllData().wpt_end());
    EXPECT_FALSE(library.WaypointIsInAList(Key(L"Loose")));
}

TEST_F(ImportsTest, ARecordWhoseKeyIsTakenIsListedUnderItsNewKey)
{
    odb::Database_t other(odb::Name_t(L"Other"), 32);
    // The library already has an A at another place, so this one is a different record that cannot
    // share the key.
    other.wpt_insert(Key(L"A"), odb::Waypoint_t(At(900000, 900000)));
    const std::int32_t list = library.ImportDatabase(other, List_t::eImported, L"Other", false);
    const NameSet_t listed = odb::test::Names(Contents(list).mWaypoints);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_NE(*listed.begin(), L"A");
    // ImportDatabase changes its source too: the waypoint in other now carries the new key. Keys
    // taken from a source before an import may therefore no longer find their records afterwards.
    EXPECT_EQ(odb::test::Names(WaypointIds_t{other.wpt_begin()->first}), listed)
        << "the source follows the key its record took";
}

TEST_F(ImportsTest, ASecondLibraryMergesInListByListAndTripByTrip)
{
    // The library holds Trips/Alps and Away/Dolomites, the source Trips/Alps and Trips/Dolomites.
    // Alps agrees in its whole path, Dolomites in its name alone.
    const std::int32_t trips = AddNamedFolder(library, L"Trips");
    const std::int32_t alps = AddNamedList(library, L"Alps", trips);
    const std::int32_t away = AddNamedFolder(library, L"Away");
    AddNamedList(library, L"Dolomites", away);
    Settle(library);

    Database_t source;
    FillTrip(source.AllData());
    const std::int32_t sourceTrips = AddNamedFolder(source, L"Trips");
    source.AddWaypointToList(Key(L"P"), AddNamedList(source, L"Alps", sourceTrips));
    const std::int32_t dolomites = AddNamedList(source, L"Dolomites", sourceTrips);
    source.AddTrackToList(TrackKey(L"Climb"), dolomites);
    const std::int32_t tour = AddNamedFolder(source, L"Tour", gcAllData, Folder_t::eTrip);
    const std::int32_t hub = AddNamedFolder(source, L"Hub", tour, Folder_t::eHub);
    // The day itself names "Other" as its trip although it will lie below the folder Tour. The
    // merged day must report Tour, which shows that the enclosing trip folder decides.
    const std::int32_t day = source.AddList(
        TripDayList_t(odb::Name_t(L"Tour - Day 1"), odb::Name_t(L"Other"), 1, {}, 1));
    source.MoveListToIndexInFolder(day, hub, -1);
    source.AddRouteToList(Named(L"PQ"), day);
    Settle(source);

    library.MergeDatabaseAndListsByName(source, true);
    EXPECT_EQ(odb::test::Names(Contents(alps).mWaypoints), (NameSet_t{L"P"})) << "matched by path";
    const auto dolomitesHere = library.ListNameId(L"Dolomites");
    ASSERT_EQ(dolomitesHere.size(), 2u) << "the one elsewhere does not match";
    // Ids in the set ascend and the newly made list has the higher one, so the last is the merged
    // list and the first the one in Away.
    const std::int32_t added = *dolomitesHere.rbegin();
    // An unmatched list lands at the top level, even though the library has a folder Trips like
    // the one it came from.
    EXPECT_EQ(library.GetList(added)->ParentFolderId(), gcAllData);
    EXPECT_EQ(odb::test::Names(Contents(added).mTracks), (NameSet_t{L"Climb"}));
    // The trip day goes to the trip folder, made here, at its end; no hub is made.
    const auto tours = library.FolderNameId(L"Tour");
    ASSERT_EQ(tours.size(), 1u);
    EXPECT_TRUE(library.FolderNameId(L"Hub").empty());
    const auto days = library.FindListsOfType(List_t::eTripDay);
    ASSERT_EQ(days.size(), 1u);
    // A cast to a reference throws if the list has lost its trip-day type in the merge, which
    // fails the test at once.
    const auto& merged = dynamic_cast<const TripDayList_t&>(*library.GetList(*days.begin()));
    EXPECT_EQ(merged.ParentFolderId(), *tours.begin());
    EXPECT_EQ(merged.TripName().Str(), L"Tour");
    EXPECT_EQ(odb::test::Names(Contents(*days.begin()).mRoutes), (NameSet_t{L"PQ"}));

    // Merged again: the trip folder matches now.
    library.MergeDatabaseAndListsByName(source, true);
    // A second Tour would mean that the folder made by the first merge was not recognised by the
    // next one.
    EXPECT_EQ(library.FolderNameId(L"Tour").size(), 1u);
    EXPECT_EQ(library.ListNameId(L"Alps").size(), 1u);
}

TEST_F(ImportsTest, AMergedSmartListKeepsItsCriteriaBoundToThisLibrary)
{
    Database_t source;
    FillTrip(source.AllData());
    odb::Waypoint_t seven(At(5000, 7000));
    // None of the waypoints from FillTrip is given this symbol, so S alone can satisfy the
    // criterion below.
    seven.Symbol(7);
    source.AllData().wpt_insert(Key(L"S"), seven);
    const std::int32_t sevens =
        source.AddList(List_t(odb::Name_t(L"Sevens"), List_t::eUserSmartList));
    // The last argument says whether all criteria must match. False is passed here and read back
    // after the merge, so a lost setting would show.
    source.UpdateListCriterias(sevens, {ListCriteriaPtr_t(new ListWptSymbolCriteria_t(7, eIs))},
                               false);
    const std::int32_t named =
        source.AddList(List_t(odb::Name_t(L"Like Alps"), List_t::eUserSmartList));
    // This criterion is built against source, which has no list Alps. The library does have one,
    // holding E, so finding E after the merge proves that the criterion now looks there.
    source.UpdateListCriterias(
        named, {ListCriteriaPtr_t(new ListNameCriteria_t(odb::Name_t(L"Alps"), source))}, true);
    // A criterion its list data file held that no build here reads: a terrain of 9 stars.
    bin::stringstream terrain;
    terrain << std::uint32_t(eGeocacheTerrain) << 9.0f << std::int32_t(eIs);
    const std::int32_t unread =
        source.AddList(List_t(odb::Name_t(L"Sevens and hard"), List_t::eUserSmartList));
    // All criteria must match. S passes the symbol test, so it would turn up in this list if the
    // unread criterion were dropped or ignored, and the list must stay empty.
    source.UpdateListCriterias(unread,
                               {ListCriteriaPtr_t(new ListWptSymbolCriteria_t(7, eIs)),
                                ListCriteriaPtr_t(new ListUnreadCriteria_t(terrain.Written(), 1))},
                               true);
    Settle(source);
    const std::int32_t alps = AddNamedList(library, L"Alps");
    library.AddWaypointToList(Key(L"E"), alps);
    Settle(library);

    library.MergeDatabaseAndListsByName(source, true);
    const std::int32_t here = *library.ListNameId(L"Sevens").begin();
    // ASSERT, because the next line indexes the first element.
    ASSERT_EQ(library.GetListCriterias(here).size(), 1u);
    EXPECT_EQ(library.GetListCriterias(here)[0]->CriteriaType(), eWaypointSymbol);
    EXPECT_FALSE(library.GetUserSmartListMatchAllCriteria(here));
    EXPECT_EQ(odb::test::Names(Contents(here).mWaypoints), (NameSet_t{L"S"}));
    EXPECT_TRUE(Contents(here).mRoutes.empty());
    // A list-name criterion names a list of this library.
    const std::int32_t like = *library.ListNameId(L"Like Alps").begin();
    EXPECT_EQ(odb::test::Names(Contents(like).mWaypoints), (NameSet_t{L"E"}));
    // One it could not read comes as it was and wants nothing.
    const std::int32_t hard = *library.ListNameId(L"Sevens and hard").begin();
    const ListCriterias_t& kept = library.GetListCriterias(hard);
    ASSERT_EQ(kept.size(), 2u);
    // The pointer cast gives null if the criterion arrived as another kind, which is checked
    // before its bytes are compared with those written above.
    const auto* copy = dynamic_cast<const ListUnreadCriteria_t*>(kept[1].Get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Record(), terrain.Buffer());
    EXPECT_TRUE(Contents(hard).mWaypoints.empty());
}

TEST_F(ImportsTest, AnImportedFileIsOpenedOnce)
{
    // Saved before the watch is set up, so the opens made by saving are not counted.
    const std::wstring path = SaveTrip();
    // Without IN_NONBLOCK the read below would wait for ever if the import caused no event. With
    // it the read returns -1 and the test fails instead.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // Closes in between keep two opens from being merged into one event.
    ASSERT_GE(inotify_add_watch(watch, win::FsPath(path).c_str(), IN_OPEN | IN_CLOSE), 0);
    library.ImportFile(path, false);
    // Events of a watched file carry no name, so each takes the 16 bytes of the bare structure and
    // the buffer has room for 256.
    std::vector<char> events(4096);
    const ssize_t got = ::read(watch, events.data(), events.size());
    ::close(watch);
    // Checked after the descriptor is closed, because a failed ASSERT leaves the function at once.
    ASSERT_GT(got, 0);
    int opens = 0;
    for (ssize_t at = 0; at < got;)
    {
        const auto* event = reinterpret_cast<const inotify_event*>(events.data() + at);
        opens += (event->mask & IN_OPEN) != 0 ? 1 : 0;
        // Records vary in length: the fixed part plus len bytes of name. An open and a close
        // without names lie at 0 and 16, and the loop ends at 32.
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
    EXPECT_EQ(opens, 1) << "read from the descriptor it checked";
    EXPECT_EQ(ListNames(List_t::eImported), (NameSet_t{L"Trip.odb"}));
}

TEST_F(ImportsTest, SpecialListsAreMadeOnceOrAnew)
{
    const std::int32_t photos = library.CreateRecentPhotosList();
    // Gives the first list some content, so that the emptiness of the second shows it to be a new
    // list and not the old one handed back.
    library.AddWaypointToList(Key(L"A"), photos);
    const std::int32_t again = library.CreateRecentPhotosList();
    EXPECT_EQ(library.FindListsOfType(List_t::eRecentPhotos), (Database_t::ListIds_t{again}));
    EXPECT_TRUE(library.IsEmpty(again));
    EXPECT_EQ(library.GetList(again)->Name().Str(), L"Recently Imported Photos");

    const std::int32_t downloads = library.GetRecentDownloadsList();
    // Unlike the photos list, this one is kept: asking again returns the same id.
    EXPECT_EQ(library.GetRecentDownloadsList(), downloads);
    EXPECT_EQ(library.GetList(downloads)->ListType(), List_t::eRecentDownloads);

    // An unlisted-data list of another name is renamed, refreshed and moved last, once.
    const std::int32_t unlisted =
        library.AddList(List_t(odb::Name_t(L"Unlisted"), List_t::eUnlistedData));
    const std::int32_t after = AddNamedList(library, L"After");
    // B is now in a list and C is in none. After refreshes the unlisted list must therefore hold C
    // and leave out B.
    library.AddWaypointToList(Key(L"B"), after);
    Settle(library);
    EXPECT_EQ(library.GetUnlistedDataList(), unlisted);
    EXPECT_EQ(library.GetList(unlisted)->Name().Str(), L"Unlisted Data");
    const OrderedItems_t& root = library.OrderedChildren(gcAllData);
    EXPECT_EQ(root[root.size() - 1], ItemId_t::List(unlisted));
    const NameSet_t held = odb::test::Names(Contents(unlisted).mWaypoints);
    EXPECT_TRUE(held.count(L"C") && !held.count(L"B"));
    EXPECT_EQ(library.GetUnlistedDataList(), unlisted);
}

TEST_F(ImportsTest, AListDatabaseHoldsCopiesAndPurgesDanglingIdsOnce)
{
    const std::int32_t hike = AddNamedList(library, L"Hike");
    library.AddRouteToList(Named(L"AB"), hike);
    library.AddWaypointToList(Key(L"E"), hike);
    library.AddTrackToList(TrackKey(L"Walk"), hike);
    // A second track, erased only after the first purge, lets the test see what happens to a
    // dangling id later on.
    geographic.trk_insert(TrackKey(L"Run"), odb::test::Along({At(1, 1), At(2, 2)}));
    library.AddTrackToList(TrackKey(L"Run"), hike);
    Settle(library);
    // Tracks erased unheard, as by a library that was not following.
    const auto eraseUnheard = [&](const wchar_t* name)
    {
        // With notification off the library does not hear of the erasure and keeps the id in its
        // list. It is switched on again at once, as later steps rely on it.
        geographic.broadcaster().SetNotifyEnabled(false);
        geographic.trk_erase(TrackKey(name));
        geographic.broadcaster().SetNotifyEnabled(true);
    };
    eraseUnheard(L"Walk");
    // Filling the list left undo steps. Clearing them makes the later check speak of
    // GetListDatabase alone.
    library.ClearUndoJournal();
    ListObserver_t observer;
    library.Attach(observer);
    odb::Database_t target(odb::Name_t(L"Target"), 32);
    library.GetListDatabase(hike, target);
    library.Detach(observer);
    // A and B are not in the list themselves; they come along because the route AB passes through
    // them. Walk is missing, as its record no longer exists.
    EXPECT_EQ(RecordNames(target), (NameSet_t{L"A", L"B", L"E", L"AB", L"Run"}));
    EXPECT_FALSE(library.KeyIsInList(TrackKey(L"Walk"), hike)) << "purged";
    EXPECT_TRUE(library.IsUndoEmpty());
    EXPECT_TRUE(observer.events.empty());
    EXPECT_TRUE(library.WptIsViaOnlyForList(Key(L"A"), hike));

    eraseUnheard(L"Run");
    library.GetListDatabase(hike, target);
    // The id of Run stays in the list, yet the database below lacks the track: an id without a
    // record yields nothing to copy.
    EXPECT_TRUE(library.KeyIsInList(TrackKey(L"Run"), hike)) << "purged once per list";
    EXPECT_EQ(RecordNames(target), (NameSet_t{L"A", L"B", L"E", L"AB"})) << "emptied first";
    // After the purge the library notifies and records again.
    library.Attach(observer);
    // An ordinary change after the purge. If the purge left notifying or recording switched off,
    // the event or the undo step would be missing.
    library.AddWaypointToList(Key(L"F"), hike);
    library.Detach(observer);
    EXPECT_EQ(observer.events.size(), 1u);
    EXPECT_FALSE(library.IsUndoEmpty());
}

TEST_F(ImportsTest, AFolderDatabaseHoldsSharedRecordsOnce)
{
    const std::int32_t folder = AddNamedFolder(library, L"Trips");
    for (const wchar_t* name : {L"Alps", L"Dolomites"})
        library.AddWaypointToList(Key(L"A"), AddNamedList(library, name, folder));
    // B lies in a list outside the folder, so its absence from the result shows that the lists of
    // the folder alone are gathered.
    library.AddWaypointToList(Key(L"B"), AddNamedList(library, L"Outside"));
    odb::Database_t target(odb::Name_t(L"Target"), 32);
    library.GetFolderDatabase(folder, target);
    EXPECT_EQ(RecordNames(target), (NameSet_t{L"A"}));
    // No folder has the id 42. The target still holds A from the call before, so finding it empty
    // shows that it is cleared even then.
    library.GetFolderDatabase(42, target);
    EXPECT_TRUE(target.empty());
}

TEST_F(ImportsTest, RecentTripsLatestFirstEveryOneOfTheSameSecond)
{
    const auto trip = [&](const wchar_t* name, std::int32_t seconds)
    {
        Folder_t folder(odb::Name_t(name), Folder_t::eTrip);
        folder.ModifiedTime(glo::Time_t(seconds));
        return library.AddFolder(folder);
    };
    // Early is added first, so an order by id alone would put it at the front. By time it comes
    // last: 36005, 36005, 36000.
    trip(L"Early", 36000);
    const std::int32_t late = trip(L"Late", 36005);
    const std::int32_t lateToo = trip(L"Late too", 36005);
    // A folder that is not a trip, which must not appear among the results.
    AddNamedFolder(library, L"Plain");
    const std::int32_t early = *library.FolderNameId(L"Early").begin();
    EXPECT_EQ(library.GetRecentTrips(), (std::vector<std::int32_t>{late, lateToo, early}))
        << "trips of one second by id";
}

TEST_F(ImportsTest, TripDayFieldsUndoAndRedo)
{
    const std::int32_t day =
        library.AddList(TripDayList_t(odb::Name_t(L"Day 1"), odb::Name_t(L"Alps"), 1, {}, 1));
    const std::int32_t plain = AddNamedList(library, L"Plain");
    Settle(library);
    // This reference is used through every update, undo and redo below, so those must change the
    // list in place and not put another object in its stead.
    const auto& fields = dynamic_cast<const TripDayList_t&>(*library.GetList(day));
    library.UpdateTripDayListDayNum(day, 4);
    library.UpdateTripDayListDate(day, glo::Time_t(86400L));
    library.UpdateTripDayListTripName(day, odb::Name_t(L"Dolomites"));
    library.UpdateTripDayListRouteId(day, Named(L"AB"));
    // Closes the four updates as one transaction, so a single Undo takes back number, date and
    // trip name together.
    library.TransactionComplete();
    const auto check = [&](std::uint32_t number, bool dated, const wchar_t* trip)
    {
        EXPECT_EQ(fields.DayNumber(), number);
        EXPECT_EQ(fields.Date().IsKnown(), dated);
        EXPECT_EQ(fields.TripName().Str(), trip);
    };
    check(4, true, L"Dolomites");
    library.Undo();
    check(1, false, L"Alps");
    EXPECT_EQ(fields.RouteId().Value().Name(), L"AB") << "the route id is not recorded";
    library.Redo();
    check(4, true, L"Dolomites");
    EXPECT_TRUE(fields.Date().Equal(glo::Time_t(86400L)));

    // Other lists and unknown ids: nothing changes, nothing is recorded.
    library.ClearUndoJournal();
    // One id belongs to a list of another type and the other to no list at all. Both must be
    // ignored by all four updates.
    for (const std::int32_t id : {plain, 42})
    {
        library.UpdateTripDayListDayNum(id, 9);
        library.UpdateTripDayListDate(id, glo::Time_t(1L));
        library.UpdateTripDayListTripName(id, odb::Name_t(L"X"));
        library.UpdateTripDayListRouteId(id, Named(L"AB"));
    }
    EXPECT_TRUE(library.IsUndoEmpty());
    // An action's clone undoes as the action does.
    const UpdateTripDayListDayNum_t action(library, day, 2);
    // The caller owns what Clone returns, hence the unique_ptr.
    std::unique_ptr<jnl::Action_t> clone(action.Clone());
    clone->Undo();
    EXPECT_EQ(fields.DayNumber(), 2u);
}

TEST_F(ImportsTest, AnAdventureIsFoundByItsExactId)
{
    adv::Adventure_t adventure{"Dev-1", L"/nonexistent/Dev-1.adb"};
    adventure.Database().trk_insert(TrackKey(L"Ridge"), odb::test::Along({At(0, 0), At(9, 9)}));
    // A device list with no adventure behind it, which the search has to pass over.
    library.AddList(List_t(odb::Name_t(L"Not one"), List_t::eDeviceAdventure));
    const std::int32_t device = library.AddUniqueNewDeviceAdventureList(L"Ridge", adventure);
    // A value that no search here returns. It must survive the failed searches, so callers may
    // rely on found only after a true result.
    std::int32_t found = -7;
    // Differs from the real id in case alone, and the next one is merely its beginning. Neither
    // counts as a match.
    EXPECT_FALSE(library.AdventureWithGuidExistsOnDevice("dev-1", found));
    EXPECT_FALSE(library.AdventureWithGuidExistsOnDevice("Dev-", found));
    EXPECT_EQ(found, -7);
    EXPECT_TRUE(library.AdventureWithGuidExistsOnDevice("Dev-1", found));
    EXPECT_EQ(found, device);
}
} // namespace
