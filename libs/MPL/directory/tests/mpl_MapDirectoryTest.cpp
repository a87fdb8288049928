/*
 * Exercises map directories and the per-thread table of them against tiny index and sort files
 * that the mdbw writers build and scratch folders hold. Most single-directory tests describe an
 * index in MapDirTestIndex_t, turn it into bytes with MapDirTestBytes and check what the opened
 * directory answers. Label offsets come back through a vector, since labels are later asked for by
 * offset. The table tests share a fixture whose opener counts its calls, which tells a kept
 * directory from a newly opened one. The last test fills the global product directory and so runs
 * in a fresh process.
 */
#include "MPL/directory/mpl_MapDirectory.h"
#include "MPL/directory/mpl_MapDirectoryTable.h"

#include "MPL/core/mpl_Exception.h"
#include "MPL/databases/mpl_FolderMapsDatabase.h"
#include "MPL/databases/mpl_StandardStrategy.h"
#include "MPL/host/tests/mpl_TestMaps.h"

#include "FIL/fil_Exception.h"
#include "TDB/tdb_ProductDir.h"
#include "TST/tst_FreshProcess.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/tests/win_TestTree.h"

#include "mapwriter/mdbw_Mdr.h"
#include "mapwriter/mdbw_MdrSpell.h"
#include "mapwriter/mdbw_Srt.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{
// A folder database that lists the sort and directory files it is given (with their
// extensions and sorted, as every maps database lists them).
class MapDirTestDatabase_t : public mplt::FolderDatabase_t
{
public:
    // Nothing compares the lists with the folder, so a test can hide a file that is there: the
    // table fixture lists no directory file for family 7 although FAMILY.MDR lies in the same
    // folder.
    MapDirTestDatabase_t(const tst::ScratchFolder_t& folder, std::vector<std::wstring> sorts,
                         std::vector<std::wstring> directories)
        : mplt::FolderDatabase_t(folder), mSorts(std::move(sorts)),
          mDirectories(std::move(directories))
    {
    }
    std::vector<std::wstring> FindAllSort() const override { return mSorts; }
    std::vector<std::wstring> FindAllDirectories() const override { return mDirectories; }

private:
    std::vector<std::wstring> mSorts;
    std::vector<std::wstring> mDirectories;
};

// The code page is all that differs between two of these sort files, so a test tells by it which
// file a directory loaded.
mdbw::Bytes_t MapDirTestSort(std::uint16_t codePage)
{
    mdbw::SrtTable_t t;
    t.code_page = codePage;
    // The first value rises with the letter: 'A' gets 10, 'B' 11 and 'Z' 35.
    for (std::uint8_t c = 'A'; c <= 'Z'; ++c)
        t.chars[c] = {{{static_cast<std::uint16_t>(10 + c - 'A'), 1, 1, 0, 0}}};
    return mdbw::SrtFile({t});
}

struct MapDirTestIndex_t
{
    // Record numbers count from 1, so record 1 holds id 0, which a lookup by record refuses, and
    // records 2 and 3 hold 0x50002 and 0x50003.
    std::vector<std::uint32_t> mapIds = {0, 0x50002, 0x50003};
    std::vector<std::string> labels;
    // Feature-group header records: (kind, first feature).
    std::vector<std::pair<std::uint8_t, std::uint32_t>> groups;
    // Only the number of features matters here: their records are written as zeros, and 0 leaves
    // the table out.
    std::uint32_t features = 0;
};

// Appends one offset per label to offsets, in label order, without clearing it first. The pointer
// is used only when there are labels, so null will do for an index without any.
mdbw::Bytes_t MapDirTestBytes(const MapDirTestIndex_t& index, std::vector<std::uint32_t>* offsets)
{
    mdbw::MdrWriter_t w;
    mdbw::Bytes_t maps;
    for (std::uint32_t id : index.mapIds)
    {
        const mdbw::Bytes_t r = mdbw::Le32(id);
        maps.insert(maps.end(), r.begin(), r.end());
    }
    w.PutTable(29, maps, 4);
    if (!index.labels.empty())
    {
        mdbw::MdrStrings_t strings;
        for (const std::string& label : index.labels)
            offsets->push_back(strings.Add(label));
        // The bytes are taken after the last Add, so that the block holds every label whose offset
        // was handed out.
        w.PutStrings(strings.Bytes());
    }
    if (!index.groups.empty())
    {
        mdbw::Bytes_t records;
        for (const auto& [kind, first] : index.groups)
        {
            // One byte of kind and three of first feature make the 4-byte record that PutTable is
            // told of below: {2, 4} becomes the byte 2 and then 4 in three bytes.
            const mdbw::Bytes_t r = mdbw::Concat({{kind}, mdbw::MdrLe(first, 3)});
            records.insert(records.end(), r.begin(), r.end());
        }
        w.PutTable(141, records, 4);
    }
    // Nine bytes a feature, so 5 features give a table of 45 zero bytes.
    if (index.features != 0)
        w.PutTable(167, mdbw::Bytes_t(9 * index.features, 0), 9, 0x1 | 0x10);
    return w.Bytes();
}

// A directory opened from a scratch folder holding FAMILY.MDR and the sort files given.
struct MapDirTestOpened_t
{
    MapDirTestOpened_t(const MapDirTestIndex_t& index,
                       const std::map<std::string, std::uint16_t>& sorts = {})
    {
        mplt::WriteFiles(folder, {{"FAMILY.MDR", MapDirTestBytes(index, &offsets)}});
        std::vector<std::wstring> names;
        // The map iterates in name order, which gives the database its names sorted as it needs
        // them.
        for (const auto& [name, codePage] : sorts)
        {
            mplt::WriteFiles(folder, {{name + ".SRT", MapDirTestSort(codePage)}});
            // Widens byte by byte, which is right for ASCII names only; the test of names outside
            // ASCII writes its own files and uses the real folder database instead.
            names.emplace_back(name.begin(), name.end());
            names.back() += L".SRT";
        }
        database = mpl::MapsDatabase_t(new MapDirTestDatabase_t(folder, names, {L"FAMILY.MDR"}));
        directory.Open(5, database, L"FAMILY.MDR");
    }

    // Members are destroyed in reverse order: the directory goes first, then the database, and the
    // folder with the files last. Keep this order when adding members.
    tst::ScratchFolder_t folder;
    std::vector<std::uint32_t> offsets;
    mpl::MapsDatabase_t database;
    mpl::MapDirectory_t directory;
};

TEST(MapDirectoryTest, OpenChoosesTheSortFile)
{
    // A sort file named like the index wins, and otherwise a single one is taken whatever its
    // name. Two strangers leave the choice open, so none is used, as when there is no sort file.
    // No file here has code page 1252, so that value shows the fallback.
    struct Case_t
    {
        std::map<std::string, std::uint16_t> sorts;
        std::uint16_t codePage;
        bool sortOpen;
    } cases[] = {
        {{{"FAMILY", 1250}, {"OTHER", 1251}}, 1250, true},
        {{{"OTHER", 1251}}, 1251, true},
        {{{"ONE", 1250}, {"TWO", 1251}}, 1252, false},
        {{}, 1252, false},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.codePage);
        MapDirTestOpened_t opened(MapDirTestIndex_t{}, c.sorts);
        ASSERT_TRUE(opened.directory.IsOpen());
        EXPECT_EQ(5, opened.directory.FamilyId());
        EXPECT_EQ(c.codePage, opened.directory.SortWorkArea().code_page);
        EXPECT_EQ(win::EncodingOfWindowsCodePage(c.codePage), opened.directory.Locale());
        // The code page alone would not tell the fallback from a loaded sort file of code page
        // 1252; the image is null only when no sort file was opened.
        EXPECT_EQ(c.sortOpen, opened.directory.SortWorkArea().image != nullptr);
        EXPECT_EQ(3u, opened.directory.MapCount());
    }
}

TEST(MapDirectoryTest, OurFolderDatabaseListsSortFilesSortedWithExtensions)
{
    tst::ScratchFolder_t folder;
    std::vector<std::uint32_t> offsets;
    // Written out of name order, so that a listing in order of creation would fail the sorted
    // check.
    mplt::WriteFiles(folder, {{"ZULU.SRT", MapDirTestSort(1250)},
                              {"ALPHA.SRT", MapDirTestSort(1252)},
                              {"MIKE.SRT", MapDirTestSort(1251)},
                              {"ZULU.MDR", MapDirTestBytes(MapDirTestIndex_t{}, &offsets)}});
    const mpl::MapsDatabase_t database(new mpl::FolderMapsDatabase_t(folder.W()));
    const std::vector<std::wstring> names = database.FindAllSort();
    ASSERT_EQ(3u, names.size());
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));

    // ZULU.SRT comes last in the sorted list, so code page 1250 shows that the match with ZULU.MDR
    // decides and not the position.
    const mpl::MapDirectory_t directory(9, database, database.FindAllDirectories().at(0));
    EXPECT_EQ(1250, directory.SortWorkArea().code_page);
}

// An index and its sort file named outside ASCII, as our folder database lists them, open and
// read as their ASCII twins: the sort file named like the index, or the only one.
TEST(MapDirectoryTest, NamesOutsideAsciiOpenAsTheirAsciiTwin)
{
    struct Case_t
    {
        const char* index;
        const char* sort;
    } cases[] = {
        {"FAMILY", "FAMILY"},
        {"Famille_\u00e9", "Famille_\u00e9"},
        {"\u6771\u4eac", "\u6771\u4eac"},
        {"\u6771\u4eac", "\u00d6sterr"},
        {"Topo_\u00d6", "OTHER"},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(std::string(c.index) + " " + c.sort);
        tst::ScratchFolder_t folder;
        std::vector<std::uint32_t> offsets;
        mplt::WriteFiles(folder, {{std::string(c.index) + ".MDR",
                                   MapDirTestBytes(MapDirTestIndex_t{}, &offsets)},
                                  {std::string(c.sort) + ".SRT", MapDirTestSort(1250)}});
        const mpl::MapsDatabase_t database(new mpl::FolderMapsDatabase_t(folder.W()));
        const mpl::MapDirectory_t directory(9, database, database.FindAllDirectories().at(0));
        ASSERT_TRUE(directory.IsOpen());
        EXPECT_EQ(3u, directory.MapCount());
        // 1250 differs from the 1252 used without a sort file, so a name that failed to open would
        // show here.
        EXPECT_EQ(1250, directory.SortWorkArea().code_page);
        EXPECT_NE(nullptr, directory.SortWorkArea().image);
        // The work area keeps the sort file's name without its extension, and in the last two
        // cases that differs from the index's name.
        EXPECT_EQ(c.sort, std::string(directory.WorkArea().srt_base_name));
    }
}

// The engine holds 10 bytes of an index's name: a longer name is refused, not cut to the name
// of another index beside it.
TEST(MapDirectoryTest, AnIndexNameTheEngineWouldCutIsRefused)
{
    tst::ScratchFolder_t folder;
    // The first name is exactly 10 letters long and fits; the second has 12, and its first 10 are
    // the whole of the first name.
    mplt::WriteFiles(folder, {{"ABCDEFGHIJ.MDR", MapDirTestBytes(MapDirTestIndex_t{}, nullptr)},
                              {"ABCDEFGHIJKL.MDR", MapDirTestBytes(MapDirTestIndex_t{}, nullptr)}});
    const mpl::MapsDatabase_t database(new mpl::FolderMapsDatabase_t(folder.W()));
    EXPECT_TRUE(mpl::MapDirectory_t(9, database, L"ABCDEFGHIJ.MDR").IsOpen());
    EXPECT_THROW(mpl::MapDirectory_t(9, database, L"ABCDEFGHIJKL.MDR"), mpl::Exception_t);
}

TEST(MapDirectoryTest, MapIdsAndTheirFailures)
{
    MapDirTestOpened_t opened(MapDirTestIndex_t{});
    const mpl::MapDirectory_t& d = opened.directory;
    EXPECT_EQ(0x50003u, d.ConvertMapRNumToId(3));
    EXPECT_EQ(2u, d.ConvertMapIdToRNum(0x50002));
    // Record 1 exists but holds id 0, so the refusal is about the result and its text names the
    // record. The whole text is checked, since the type alone would not tell this from other
    // failures.
    try
    {
        d.ConvertMapRNumToId(1);
        ADD_FAILURE() << "map id 0 accepted";
    }
    catch (const mpl::Exception_t& e)
    {
        EXPECT_NE(std::wstring::npos, e.Reason().find(L"RecNum: 1\nBad map id result\n"));
    }
    // Record 4 lies past the last of three, and 0x50009 is in no record: these failures have the
    // type MdbException_t.
    EXPECT_THROW(d.ConvertMapRNumToId(4), mpl::MdbException_t);
    EXPECT_THROW(d.ConvertMapIdToRNum(0x50009), mpl::MdbException_t);
    // The 77 must be gone afterwards: GetMapIds replaces what the set held. Id 0 is among the
    // results, although ConvertMapRNumToId refuses it.
    std::set<std::uint32_t> ids = {77};
    d.GetMapIds(ids);
    EXPECT_EQ((std::set<std::uint32_t>{0, 0x50002, 0x50003}), ids);
}

TEST(MapDirectoryTest, LabelsAndNames)
{
    MapDirTestIndex_t index;
    // The second label has a short form after the 0x1d character, the first has none, so both ways
    // of GetLabelAbbrOrText are taken.
    index.labels = {"MAIN STREET", "UNITED STATES\x1dUSA"};
    MapDirTestOpened_t opened(index);
    const mpl::MapDirectory_t& d = opened.directory;
    ASSERT_TRUE(d.HasLabelTable());
    const std::uint32_t street = opened.offsets[0];
    const std::uint32_t country = opened.offsets[1];
    EXPECT_EQ(L"MAIN STREET", d.GetLabel(street, 0));
    // The same offset gives the stored capitals with flags 0 and capitalized words with 0x800.
    EXPECT_EQ(L"Main Street", d.GetLabel(street, 0x800));
    // States and countries treat 0x880 differently: a state name comes as GetLabelAbbrOrText gives
    // it, a country name as GetLabel does. For a country it takes 0x80 without 0x800 to get the
    // former.
    EXPECT_EQ(d.GetLabelAbbrOrText(country), d.StateName(country, 0x880));
    EXPECT_EQ(d.GetLabel(country, 0x880), d.CountryName(country, 0x880));
    EXPECT_EQ(d.GetLabelAbbrOrText(country), d.CountryName(country, 0x80));
    // Without a short form the text itself is returned, in the same case as with 0x800.
    EXPECT_EQ(L"Main Street", d.GetLabelAbbrOrText(street));

    // Without a label table the engine is not asked (an unknown label would fail there).
    MapDirTestOpened_t bare(MapDirTestIndex_t{});
    EXPECT_FALSE(bare.directory.HasLabelTable());
    EXPECT_EQ(L"", bare.directory.GetLabel(12345, 0));
    // A directory that was never opened answers with empty text, false or 0 instead of throwing.
    const mpl::MapDirectory_t empty;
    EXPECT_FALSE(empty.IsOpen());
    EXPECT_EQ(L"", empty.GetLabel(1, 0x800));
    EXPECT_FALSE(empty.HasStateTable());
    EXPECT_EQ(0u, empty.CityFeatureCount());
}

TEST(MapDirectoryTest, CityFeatureCount)
{
    // Cities are the group of kind 1, which runs up to the next group or to the last feature. With
    // 5 features, a lone group from 1 has 5; if kind 2 starts at 4, features 1 to 3 remain, so 4 -
    // 1 = 3. No group of kind 1 means 0.
    struct Case_t
    {
        std::vector<std::pair<std::uint8_t, std::uint32_t>> groups;
        std::uint32_t expected;
    } cases[] = {
        {{}, 0},
        {{{2, 1}}, 0},
        {{{1, 1}}, 5},
        {{{1, 1}, {2, 4}}, 3},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.expected);
        MapDirTestIndex_t index;
        index.groups = c.groups;
        index.features = 5;
        MapDirTestOpened_t opened(index);
        EXPECT_EQ(c.expected, opened.directory.CityFeatureCount());
        EXPECT_EQ(c.expected != 0, opened.directory.HasFeatureCityTable());
    }
}

// The index returned counts within the city group from 1, and 0 means not found. BREMEN is the
// fourth feature listed but the third city, so it gives 3; BOULANGERIE is in the index but in
// another group, so it gives 0 like the unknown Zagreb. Case does not matter, even with no sort
// file listed.
TEST(MapDirectoryTest, CityGroupIndexForString)
{
    tst::ScratchFolder_t folder;
    mdbw::MdrSpellSpec_t spec;
    spec.cities = {{"AA", 1}};
    spec.feats.features = {
        {"BERLIN", 1, 1, 0}, {"BONN", 1, 1, 0}, {"BOULANGERIE", 1, 2, 0}, {"BREMEN", 1, 1, 0}};
    mplt::WriteFiles(folder, {{"FAMILY.MDR", mdbw::MdrSpellIndex(spec)}});
    const mpl::MapDirectory_t directory(
        9, mpl::MapsDatabase_t(new MapDirTestDatabase_t(folder, {}, {L"FAMILY.MDR"})),
        L"FAMILY.MDR");
    EXPECT_EQ(3u, directory.CityFeatureCount());
    EXPECT_EQ(2u, directory.CityGroupIndexForString(L"bonn"));
    EXPECT_EQ(3u, directory.CityGroupIndexForString(L"Bremen"));
    EXPECT_EQ(0u, directory.CityGroupIndexForString(L"Boulangerie"));
    EXPECT_EQ(0u, directory.CityGroupIndexForString(L"Zagreb"));
}

// A table over a product directory of families 5 (an index), 6 (none) and 7 (an index that
// lists no directory file), counting the opener's calls.
class MapDirectoryTableTest : public ::testing::Test
{
protected:
    MapDirectoryTableTest()
    {
        mplt::WriteFiles(folder, {{"FAMILY.MDR", MapDirTestBytes(MapDirTestIndex_t{}, &offsets)}});
        // A static setting, not one of this fixture's product directory, so the destructor must
        // put it back for the tests that follow.
        tdb::ProductDir_t::AllowNoMap(true);
        std::map<std::uint16_t, tdb::Family_t> families;
        for (std::uint16_t id : {5, 6, 7})
        {
            tdb::Family_t f;
            f.mId = id;
            // Without a path to an index the table must not call the opener at all for family 6.
            if (id != 6)
                f.mMdrPath = folder.W();
            families[id] = f;
        }
        // Made before the table, which is handed a reference to it, and declared before it too, so
        // that it is destroyed after it.
        products = std::make_unique<tdb::ProductDir_t>(
            families, std::map<std::uint32_t, tdb::ProductInfo_t>{});
        table = std::make_unique<mpl::MapDirectoryTable_t>(
            *products,
            [this](const tdb::Family_t& family)
            {
                // Counted before the database is made, so an attempt that ends in an exception
                // counts as well. Calls from other threads need no lock, because OnOtherThread
                // waits for its thread to end.
                ++opens[family.mId];
                std::vector<std::wstring> names;
                if (family.mId == 5)
                    names = {L"FAMILY.MDR"};
                return mpl::MapsDatabase_t(new MapDirTestDatabase_t(folder, {}, names));
            });
    }
    // The table goes first, while all that its opener reaches through this still exists: opens is
    // declared after the table and would otherwise be destroyed before it.
    ~MapDirectoryTableTest() override
    {
        table.reset();
        tdb::ProductDir_t::AllowNoMap(false);
    }

    // Returns once the thread has ended; the shared pointer keeps the directory alive beyond it.
    // Ask only for families that open: an exception leaving a thread's function ends the whole
    // process, so family 7 would not merely fail the test.
    std::shared_ptr<mpl::MapDirectory_t> OnOtherThread(std::uint16_t family)
    {
        std::shared_ptr<mpl::MapDirectory_t> got;
        std::thread([&] { got = table->Get(family); }).join();
        return got;
    }

    tst::ScratchFolder_t folder;
    std::vector<std::uint32_t> offsets;
    std::unique_ptr<tdb::ProductDir_t> products;
    std::unique_ptr<mpl::MapDirectoryTable_t> table;
    std::map<std::uint16_t, int> opens;
};

TEST_F(MapDirectoryTableTest, EmptyDirectoriesPerThread)
{
    // Family 0 and unknown families share one empty directory per thread, while a known family
    // without an index gets an empty one of its own. The pointers are held while they are
    // compared, so a reused address cannot pass for the same directory.
    const auto zero = table->Get(0);
    EXPECT_FALSE(zero->IsOpen());
    EXPECT_EQ(zero, table->Get(0));
    EXPECT_EQ(zero, table->Get(42)); // not a family of the products
    EXPECT_NE(zero, OnOtherThread(0));

    const auto none = table->Get(6);
    EXPECT_FALSE(none->IsOpen());
    EXPECT_NE(zero, none);
    EXPECT_EQ(none, table->Get(6));
    EXPECT_EQ(0, opens[6]);
}

TEST_F(MapDirectoryTableTest, IndexWithoutDirectoryFileIsAskedAgain)
{
    // A failed opening is not remembered: the second Get asks the opener again, hence 2 calls for
    // two exceptions.
    EXPECT_THROW(table->Get(7), mpl::MapException_t);
    EXPECT_THROW(table->Get(7), mpl::MapException_t);
    EXPECT_EQ(2, opens[7]);
}

TEST_F(MapDirectoryTableTest, RemovalDropsTheFamilyOfEveryThread)
{
    const auto mine = table->Get(5);
    ASSERT_TRUE(mine->IsOpen());
    EXPECT_EQ(mine, table->Get(5));
    const auto theirs = OnOtherThread(5);
    EXPECT_NE(mine, theirs);
    const auto zero = table->Get(0);
    const auto none = table->Get(6);
    // One opening for each of the two threads; this thread's second Get was answered from the
    // table.
    EXPECT_EQ(2, opens[5]);

    // The high 16 bits choose the family: 5 << 16 | 3 is 0x50003, so removing product 3 drops the
    // whole of family 5.
    table->ProductRemoved(5u << 16 | 3);
    // Whoever still holds the old directory goes on using it.
    EXPECT_TRUE(theirs->IsOpen());
    EXPECT_EQ(0x50002u, theirs->ConvertMapRNumToId(2));
    const auto again = table->Get(5);
    EXPECT_NE(mine, again);
    EXPECT_TRUE(again->IsOpen());
    // The third opening is this thread's own; the other thread's family was dropped but not asked
    // for again.
    EXPECT_EQ(3, opens[5]);
    EXPECT_EQ(zero, table->Get(0));
    EXPECT_EQ(none, table->Get(6));

    // Id 0 belongs to family 0, so the shared empty directory is replaced too.
    table->ProductRemoved(0);
    EXPECT_NE(zero, table->Get(0));
}

TEST_F(MapDirectoryTableTest, RemovalWhileAnotherThreadSearches)
{
    const auto theirs = OnOtherThread(5);
    // The thread gets its own copy of the shared pointer, so the directory outlives its removal
    // from the table. The 200 rounds make it likely, though not certain, that the removal falls
    // within the search.
    std::thread searcher(
        [directory = theirs]
        {
            std::set<std::uint32_t> ids;
            for (int i = 0; i < 200; ++i)
                directory->GetMapIds(ids);
        });
    table->ProductRemoved(5u << 16);
    // Joined before the directory is used here, so that two threads never work with it at once.
    searcher.join();
    EXPECT_TRUE(theirs->IsOpen());
}

// A family is searchable only with both a directory file in its MDR folder and an existing map
// index; the map id's high 16 bits name the family. A directory folder that is gone is the
// caller's to handle.
TEST(MapDirectoryTest, SearchSupportNeedsADirectoryAndAMapIndex)
{
    tst::InFreshProcess(
        []
        {
            win::test::TestTree();
            tdb::ProductDir_t::AllowNoMap(true);
            mpl::RegisterStandardStrategies();
            const tst::ScratchFolder_t folder;
            // The contents are no real index: only the presence of a directory file counts, so
            // nothing here may need to open it.
            folder.Write("full/FAMILY.MDR", "any");
            folder.Write("empty/NOTES.TXT", "no directory here");
            const std::wstring idx = folder.Write("family.idx", "Midx");
            const glo::Optional_t<std::wstring> none;
            struct Case_t
            {
                std::uint16_t family;
                glo::Optional_t<std::wstring> mdr;
                glo::Optional_t<std::wstring> idx;
                bool supported;
            };
            // Each row after the first spoils one thing: no directory folder, no map index path, a
            // folder without a directory file, an index path that leads nowhere, and a folder that
            // does not exist.
            const std::vector<Case_t> cases = {
                {0x31, folder.W("full"), idx, true},
                {0x32, none, idx, false},
                {0x33, folder.W("full"), none, false},
                {0x34, folder.W("empty"), idx, false},
                {0x35, folder.W("full"), folder.W("missing.idx"), false},
                {0x36, folder.W("gone"), idx, false},
            };
            for (const Case_t& c : cases)
            {
                tdb::Family_t family;
                family.mId = c.family;
                family.mFileSystemType = mpl::gcBundleFileSystem;
                family.mMdrPath = c.mdr;
                family.mIdxPath = c.idx;
                // Family 0x31 gets product 0x310001. The map ids asked about below share only the
                // high half with it, as in 0x311234.
                tdb::ProductDir().AddProduct(family,
                                             tdb::Product_t(std::uint32_t{c.family} << 16 | 1));
            }
            for (const Case_t& c : cases)
            {
                const std::uint32_t mapId = std::uint32_t{c.family} << 16 | 0x1234;
                if (c.family == 0x36)
                    EXPECT_THROW(mpl::MapDirectorySearchSupported(mapId), fil::MediaUnavailable_t);
                else
                    EXPECT_EQ(c.supported, mpl::MapDirectorySearchSupported(mapId)) << c.family;
            }
            // Family 0x37 was never added, which is an ordinary no and not an error.
            EXPECT_FALSE(mpl::MapDirectorySearchSupported(0x370001));
        });
}
} // namespace
