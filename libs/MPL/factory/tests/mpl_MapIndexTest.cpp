// The family map index: its file read and written, look-ups, and the index of each thread
// loaded for a family of the product directory (in processes of their own, since the product
// directory lives until the process ends).
#include "MPL/factory/mpl_MapIndex.h"

#include "GLO/glo_String.h"
#include "TDB/tdb_Exception.h"
#include "TDB/tdb_ProductDir.h"
#include "TST/tst_FreshProcess.h"
#include "TST/tst_LeBytes.h"
#include "TST/tst_ScratchFolder.h"

#include "WIN/tests/win_TestTree.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace
{
#if defined(__SANITIZE_ADDRESS__)
// Read only by the huge-count test, which leaves out its address-space limit in a sanitized build.
// A compiler that offers neither the macro nor __has_feature counts as unsanitized.
constexpr bool gcMapIndexTestSanitized = true;
#elif defined(__has_feature)
constexpr bool gcMapIndexTestSanitized = __has_feature(address_sanitizer);
#else
constexpr bool gcMapIndexTestSanitized = false;
#endif

using MapIndexTestPairs_t = std::vector<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>>;

// Builds the bytes of an index file: a 14-byte header (4 of text, 2 of the value 100, 4 of record
// size, 4 of count), then 12 bytes a record. recordSize changes the header field alone; the
// records keep their 12 bytes. A count of 0xFFFFFFFF means the real number of records, so a test
// that wants that very value in the header has to patch it in.
tst::LeBytes_t MapIndexTestFile(const MapIndexTestPairs_t& records, std::uint32_t recordSize = 12,
                                std::uint32_t count = 0xFFFFFFFF)
{
    tst::LeBytes_t bytes;
    bytes.Text("Midx")
        .U16(100)
        .U32(recordSize)
        .U32(count == 0xFFFFFFFF ? static_cast<std::uint32_t>(records.size()) : count);
    for (const auto& [mapId, productId, mapNumber] : records)
        bytes.U32(mapId).U32(productId).U32(mapNumber);
    return bytes;
}

// An empty idx stands for a family that names no index file. The name is made from the id, and the
// bad-file test expects it back as the product name of the error.
tdb::Family_t MapIndexTestFamily(std::uint16_t id, const glo::Optional_t<std::wstring>& idx)
{
    tdb::Family_t family;
    family.mId = id;
    family.mName = L"Family " + std::to_wstring(id);
    family.mIdxPath = idx;
    return family;
}

// Flattens the index in iteration order, so a comparison with a list checks the sorting as well as
// the records.
MapIndexTestPairs_t MapIndexTestContents(const mpl::MapIndex_t& index)
{
    MapIndexTestPairs_t pairs;
    for (const auto& [mapId, mapped] : index)
        pairs.emplace_back(mapId, mapped.mProductId, mapped.mMapNumber);
    return pairs;
}

// Passes the bytes through a real file and Open, and copies the records out while the folder and
// the index still exist.
MapIndexTestPairs_t MapIndexTestRead(const tst::LeBytes_t& bytes)
{
    const tst::ScratchFolder_t folder;
    mpl::MapIndex_t index;
    index.Open(MapIndexTestFamily(1, folder.Write("f.idx", bytes.Str())));
    return MapIndexTestContents(index);
}
} // namespace

TEST(MapIndex, ReadsEveryCompleteRecordWhateverTheHeaderSays)
{
    const MapIndexTestPairs_t three = {{5, 0x10001, 7}, {2, 0x10002, 1}, {5, 0x10003, 3}};
    // Ordered by map id, then by map number and not by product or file position: of the two
    // records for map 5, number 3 comes before number 7 although its product id is the higher and
    // it stands later in the file.
    const MapIndexTestPairs_t sorted = {{2, 0x10002, 1}, {5, 0x10003, 3}, {5, 0x10001, 7}};
    // The cut case keeps the 14 header bytes, two whole records and 11 of the third's 12 bytes, so
    // {5, 0x10003, 3} drops out without an error. The counts of 0 and 0xFFFFFFFE show that the end
    // of the file, not the header, ends the reading.
    const struct
    {
        const char* name;
        tst::LeBytes_t bytes;
        MapIndexTestPairs_t pairs;
    } cases[] = {
        {"as written", MapIndexTestFile(three), sorted},
        {"record size 16 read as 12", MapIndexTestFile(three, 16), sorted},
        {"count 0", MapIndexTestFile(three, 12, 0), sorted},
        {"count 0xFFFFFFFE", MapIndexTestFile(three, 12, 0xFFFFFFFE), sorted},
        {"last record cut",
         MapIndexTestFile(three).Cut(14 + 2 * 12 + 11),
         {{2, 0x10002, 1}, {5, 0x10001, 7}}},
        {"header only", MapIndexTestFile({}), {}},
        {"product 0 skipped, 0x2C0000 read as 0x2C0001",
         MapIndexTestFile({{9, 0, 1}, {8, 0x2C0000, 2}}),
         {{8, 0x2C0001, 2}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.pairs, MapIndexTestRead(c.bytes));
    }
}

TEST(MapIndex, BadFilesNameTheFamilyAndTheFile)
{
    const tst::ScratchFolder_t folder;
    const std::wstring missing = folder.W("missing.idx");
    // Opening a pipe for plain reading blocks until a writer comes, and none ever does here: an
    // Open that waited would hang the test instead of failing it.
    ASSERT_EQ(0, ::mkfifo(folder.Path("pipe.idx").c_str(), 0600));
    const std::wstring pipe = folder.W("pipe.idx");
    // A link is not followed, even to a good index.
    folder.Write("good.idx", MapIndexTestFile({{1, 2, 3}}).Str());
    std::filesystem::create_symlink(folder.Path("good.idx"), folder.Path("link.idx"));
    const std::wstring link = folder.W("link.idx");
    // The number in the expected text is the first four bytes read as a little-endian integer:
    // "Xidx" is 58 69 64 78 in hex, so 0x78646958, which is 2019846488.
    const std::wstring cookie =
        folder.Write("cookie.idx", MapIndexTestFile({{1, 2, 3}}).PatchU8(0, 'X').Str());
    // One byte below the 12 a record needs. The size is refused even though no record follows,
    // whereas the larger 16 is accepted in the reading test.
    const std::wstring shortRecords = folder.Write("short.idx", MapIndexTestFile({}, 11).Str());
    // Six bytes hold the text and the 16-bit value but end before the record size, and this is
    // reported like a size that is too small.
    const std::wstring cut = folder.Write("cut.idx", MapIndexTestFile({}).Cut(6).Str());
    const struct
    {
        glo::Optional_t<std::wstring> path;
        std::wstring text;
    } cases[] = {
        {{}, L"TDB Family with unknown index file"},
        {missing, L"Failed to open index file: " + missing + L"\n"},
        {pipe, L"Failed to open index file: " + pipe + L"\n"},
        {link, L"Failed to open index file: " + link + L"\n"},
        {folder.W(), L"Failed to open index file: " + folder.W() + L"\n"},
        {cookie, L"Invalid cookie (2019846488) in index file: " + cookie + L"\n"},
        {shortRecords, L"Invalid record size in map index file: " + shortRecords + L"\n"},
        {cut, L"Invalid record size in map index file: " + cut + L"\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(glo::Utf8(c.text));
        mpl::MapIndex_t index;
        try
        {
            index.Open(MapIndexTestFamily(3, c.path));
            // Records the missing exception without leaving the test, so the remaining cases still
            // run.
            ADD_FAILURE();
        }
        catch (const tdb::BadProductInstallation_t& e)
        {
            EXPECT_EQ(c.text, e.Reason());
            EXPECT_EQ(L"Family 3", e.ProductName());
            EXPECT_EQ(L"", e.ProductFolder());
        }
        // A failed Open leaves the index closed.
        EXPECT_FALSE(index.IsOpen());
    }
}

TEST(MapIndex, FindsTheLowestMapNumberAndWritesWhatItReads)
{
    mpl::MapIndex_t index;
    EXPECT_EQ(index.end(), index.find(1));
    EXPECT_FALSE(index.IsOpen());
    // Inserting is enough to make the index open; no file or family is involved. The records are
    // inserted out of order on purpose, map 1 last and the higher map number of map 4 first.
    index.insert({4, {0x10001, 7}});
    index.insert({4, {0x10002, 3}});
    index.insert({1, {0x10003, 9}});
    EXPECT_TRUE(index.IsOpen());
    ASSERT_NE(index.end(), index.find(4));
    EXPECT_EQ((mpl::ProductMap_t{0x10002, 3}), index.find(4)->second);
    EXPECT_EQ(index.begin(), index.find(1));
    // Ids below, between and above the stored 1 and 4, and the largest possible one.
    for (const unsigned absent : {0u, 2u, 5u, 0xFFFFFFFFu})
        EXPECT_EQ(index.end(), index.find(absent)) << absent;
    // Searches by product and map number instead of map id, within the range given. A miss returns
    // the end of that range: the first record alone is {1, {0x10003, 9}}, so the second search
    // yields begin() + 1, not end().
    const auto at7 = mpl::MapIndex_t::find_by_mapped(index.begin(), index.end(), {0x10001, 7});
    EXPECT_EQ(4u, at7->first);
    EXPECT_EQ(index.begin() + 1,
              mpl::MapIndex_t::find_by_mapped(index.begin(), index.begin() + 1, {0x10001, 7}));

    const tst::ScratchFolder_t folder;
    index.WriteMdxFile(folder.W("out.idx"));
    // The written file carries the records in index order, with record size 12 and the true count
    // of 3.
    EXPECT_EQ(MapIndexTestFile({{1, 0x10003, 9}, {4, 0x10002, 3}, {4, 0x10001, 7}}).Str(),
              folder.Read("out.idx"));
    mpl::MapIndex_t again;
    again.Open(MapIndexTestFamily(1, folder.W("out.idx")));
    EXPECT_EQ(MapIndexTestContents(index), MapIndexTestContents(again));
    index.Close();
    EXPECT_FALSE(index.IsOpen());
    EXPECT_EQ(0, index.FamilyId());
}

TEST(MapIndex, AHugeRecordCountAllocatesOnlyForTheRecordsPresent)
{
    // The limit set below holds for the whole process and lowers the hard limit too, which an
    // ordinary process cannot raise again.
    tst::InFreshProcess(
        []
        {
            const tst::ScratchFolder_t folder;
            // The helper turns a count of 0xFFFFFFFF into 3, hence the patch at offset 10, where
            // the count follows 4 + 2 + 4 bytes.
            const std::wstring path = folder.Write(
                "huge.idx", MapIndexTestFile({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, 12, 0xFFFFFFFF)
                                .PatchU32(10, 0xFFFFFFFF)
                                .Str());
            // Room for 0xFFFFFFFF records (48 GiB) would fail within these 4 GiB (the
            // address sanitizer's shadow memory alone needs more).
            if (!gcMapIndexTestSanitized)
            {
                const rlimit limit{4ull << 30, 4ull << 30};
                ASSERT_EQ(0, ::setrlimit(RLIMIT_AS, &limit));
            }
            mpl::MapIndex_t index;
            index.Open(MapIndexTestFamily(1, path));
            EXPECT_EQ(3, std::distance(index.begin(), index.end()));
        });
}

namespace
{
// A product directory of families 1 (index file), 2 (no index file named), 3 (index file
// missing) and 4 (bad cookie), one product each.
struct MapIndexTestDirectory_t
{
    MapIndexTestDirectory_t()
    {
        const std::filesystem::path maps =
            win::test::TestTree().Root() / "data" / "Orvelt" / "Maps";
        std::filesystem::remove_all(maps);
        std::filesystem::create_directories(maps);
        tdb::ProductDir_t::AllowNoMap(true);
        one = folder.Write("one.idx", MapIndexTestFile({{0x10000, 0x10001, 1}}).Str());
        // Spoils the second letter of the header text, so the file exists and opens but is refused
        // for its cookie.
        const std::wstring bad =
            folder.Write("bad.idx", MapIndexTestFile({{1, 2, 3}}).PatchU8(1, 'X').Str());
        const glo::Optional_t<std::wstring> none;
        // The product id has the family in its upper 16 bits and 1 below: family 3 gets 0x30001.
        // The id is widened to 32 bits before the shift.
        for (const auto& [id, idx] :
             std::vector<std::pair<std::uint16_t, glo::Optional_t<std::wstring>>>{
                 {1, one}, {2, none}, {3, folder.W("missing.idx")}, {4, bad}})
            tdb::ProductDir().AddProduct(MapIndexTestFamily(id, idx),
                                         tdb::Product_t(std::uint32_t{id} << 16 | 1));
    }

    tst::ScratchFolder_t folder;
    std::wstring one;
};
} // namespace

TEST(MapIndex, EachFamilyIsLoadedOnceInARow)
{
    tst::InFreshProcess(
        []
        {
            MapIndexTestDirectory_t directory;
            // Family 0 is not in the directory, yet asking for it gives an empty index, while the
            // unknown family 77 throws.
            EXPECT_FALSE(mpl::MapIndex(0).IsOpen());
            EXPECT_EQ(0, mpl::MapIndex(0).FamilyId());

            mpl::MapIndex_t& index = mpl::MapIndex(1);
            EXPECT_EQ(MapIndexTestPairs_t({{0x10000, 0x10001, 1}}), MapIndexTestContents(index));
            // A new file is not read while family 1 is asked for again ...
            directory.folder.Write("one.idx", MapIndexTestFile({{0x10000, 0x10002, 2}}).Str());
            EXPECT_EQ(0x10001u, mpl::MapIndex(1).find(0x10000)->second.mProductId);
            // ... but after another family.
            for (const std::uint16_t other : {2, 3})
            {
                // Open throws for a family without an index path and for a missing file, but
                // MapIndex gives an empty index for both and remembers the family asked for.
                EXPECT_FALSE(mpl::MapIndex(other).IsOpen());
                EXPECT_EQ(other, mpl::MapIndex(other).FamilyId());
            }
            EXPECT_EQ(0x10002u, mpl::MapIndex(1).find(0x10000)->second.mProductId);

            // A failed load keeps the family: asking again gives the empty index, no error.
            EXPECT_THROW(mpl::MapIndex(4), tdb::BadProductInstallation_t);
            EXPECT_EQ(4, mpl::MapIndex(4).FamilyId());
            EXPECT_FALSE(mpl::MapIndex(4).IsOpen());

            try
            {
                mpl::MapIndex(77);
                ADD_FAILURE();
            }
            catch (const tdb::Exception_t& e)
            {
                EXPECT_EQ(L"Looking for Family ID: 77", e.Reason());
            }
            EXPECT_EQ(0, mpl::MapIndex(0).FamilyId());
        });
}

TEST(MapIndex, ThreadsAskingForTwoFamiliesEachGetTheirOwn)
{
    tst::InFreshProcess(
        []
        {
            MapIndexTestDirectory_t directory;
            // Family 3's file now exists.
            directory.folder.Write("missing.idx", MapIndexTestFile({{0x10000, 0x30001, 3}}).Str());
            std::vector<std::thread> threads;
            // Each thread counts in its own element, and the sum is read after both have been
            // joined, so no lock is needed.
            std::vector<int> wrong(2, 0);
            for (int t = 0; t < 2; ++t)
                threads.emplace_back(
                    [&wrong, t]
                    {
                        const std::uint16_t family = t == 0 ? 1 : 3;
                        const std::uint32_t product = t == 0 ? 0x10001 : 0x30001;
                        for (int i = 0; i < 200; ++i)
                        {
                            // Asking for family 0 in between makes every even turn load the
                            // family's file anew, 100 times a thread, while the other thread does
                            // the same with its own family. Both files hold map 0x10000, so a
                            // mix-up would show as the other family's product id.
                            mpl::MapIndex_t& index = mpl::MapIndex(i % 2 == 0 ? family : 0);
                            if (i % 2 == 1)
                                continue;
                            const auto found = index.find(0x10000);
                            if (found == index.end() || found->second.mProductId != product)
                                ++wrong[t];
                        }
                    });
            for (std::thread& thread : threads)
                thread.join();
            EXPECT_EQ(std::vector<int>(2, 0), wrong);
        });
}
