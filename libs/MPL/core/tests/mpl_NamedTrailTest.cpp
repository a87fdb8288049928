// Named trails of a family: the thread's trail database, the look-ups over trail databases
// made with the engine's schema, and segment lists carried on a stack.
#include "MPL/core/mpl_NamedTrail.h"

#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "TDB/tdb_ProductDir.h"
#include "TST/tst_ScratchFolder.h"
#include "UNT/MDB/sql/tests/mdb_SqlTestDb.h"
#include "WIN/tests/win_TestTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <thread>

namespace
{
// The upper 16 bits of a product id are its family id, 0x00D6 here. Each product has a family of
// its own, since the trail database is registered per family.
constexpr std::uint32_t gcTrailProduct = 0x00D60001;
constexpr std::uint32_t gcNoTrailsProduct = 0x00D70001;
constexpr std::uint32_t gcUninstalledProduct = 0x00D80001;
constexpr std::int32_t gcFarAway = 10000000;

// A trail database: trails 1-3 in a box near (0, 0), trail 4 far away; trail 1 has an icon
// and two segments.
void TrailTestDatabase(const std::filesystem::path& path, const std::string& partNumber)
{
    // Trails 2 and 3 differ just where "%" and "_" stand: as wildcards, "50%_" would also match
    // "500x", so the pair shows whether a search escapes them. The segments of trails 1 to 3 lie
    // at different distances from (500, 500), which decides the order of the nearest trails.
    mdbt::SqlTestExec(path, mdbt::SqlTestMetadata(13, partNumber) + mdbt::SqlTestTrailTables() +
                                mdbt::SqlTestTrail(1, "Loop Trail", 0, 0, 1000, 1000) +
                                mdbt::SqlTestTrail(2, "Peak 50%_ Way", 0, 0, 1000, 1000) +
                                mdbt::SqlTestTrail(3, "Peak 500x Way", 0, 0, 1000, 1000) +
                                mdbt::SqlTestTrail(4, "Far Loop", gcFarAway, gcFarAway,
                                                   gcFarAway + 1000, gcFarAway + 1000) +
                                "UPDATE trails SET icon = X'89504E470D0A' WHERE id = 1;" +
                                mdbt::SqlTestSeg(1, 77, 5, 10, 11, 100, 100) +
                                mdbt::SqlTestSeg(1, 77, 6, 11, 12, 200, 200) +
                                mdbt::SqlTestSeg(2, 77, 7, 12, 13, 500, 500) +
                                mdbt::SqlTestSeg(3, 77, 8, 13, 14, 900, 900) +
                                mdbt::SqlTestSeg(4, 78, 9, 20, 21, gcFarAway + 10, gcFarAway + 10));
}

// Registers a product in a family of its own. With an unknown trails path the family gets no
// trails entry at all, which is a different case from an entry naming a file that cannot be
// opened.
void TrailTestFamily(std::uint32_t productId, const glo::Optional_t<std::wstring>& trails)
{
    win::test::TestTree();
    tdb::ProductDir_t::AllowNoMap(true);
    tdb::Family_t family;
    family.mId = static_cast<std::uint16_t>(productId >> 16);
    if (trails.IsKnown())
        family.mExtraFiles = tdb::Family_t::ExtraFiles_t{{tdb::gcTrailsKey, trails.Value()}};
    tdb::Product_t product(L"Trails", L"", L"", L"", {}, {}, {}, false, 0, tdb::eBundle, {}, false);
    product.mId = productId;
    tdb::ProductDir().AddProduct(family, product);
}

// Takes the edges as south, west, north, east, while the box is built from its north-east corner
// first and its south-west corner second. Swapping the two would turn the box inside out.
geo::Box_t TrailTestBox(std::int32_t south, std::int32_t west, std::int32_t north,
                        std::int32_t east)
{
    return geo::Box_t(geo::Position_t(geo::Semicircle_t(north), geo::Semicircle_t(east)),
                      geo::Position_t(geo::Semicircle_t(south), geo::Semicircle_t(west)));
}

// Reduces the ids to their low 24 bits, the trail ids written to the database, because the ids a
// search returns may carry more in the top byte. Sorting makes the comparison independent of the
// order found.
std::vector<unsigned int> TrailSorted(std::vector<unsigned int> ids)
{
    for (unsigned int& id : ids)
        id &= 0x00FFFFFF;
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The databases and the product directory entries are made once for the suite, and the tests share
// them as well as the main thread's manager. A test therefore cannot assume which database the
// manager has open when it starts.
class NamedTrailTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        sFolder = new tst::ScratchFolder_t();
        TrailTestDatabase(sFolder->Path("trails.db"), "006-D1234-00");
        TrailTestDatabase(sFolder->Path("other.db"), "006-D5678-00");
        TrailTestFamily(gcTrailProduct, sFolder->W("trails.db"));
        TrailTestFamily(gcNoTrailsProduct, glo::Optional_t<std::wstring>());
    }
    static void TearDownTestSuite()
    {
        // The manager may still hold a database of the folder open, so it is closed before the
        // folder object is deleted.
        mpl::NamedTrailDbManager()->Close();
        delete sFolder;
    }
    static tst::ScratchFolder_t* sFolder;
};
tst::ScratchFolder_t* NamedTrailTest::sFolder = nullptr;
} // namespace

TEST_F(NamedTrailTest, TheManagerKeepsOneDatabasePerThread)
{
    mpl::NamedTrailDbManager_t* manager = mpl::NamedTrailDbManager();
    // An earlier test on this thread may have left a database open; closing it gives the empty
    // part number checked next.
    manager->Close();
    EXPECT_EQ(manager->DbPartNumber(), L"");
    manager->Open(sFolder->W("trails.db"));
    EXPECT_EQ(manager->DbPartNumber(), L"006-D1234-00");
    // The handle is kept for two checks: an equal handle after the second Open shows the file was
    // not opened anew, and after the switch it can still be asked whether its file was closed.
    const auto first = manager->mFileSystem.GetFileAtPath(sFolder->Path("trails.db").string());
    // The same path keeps the open database.
    manager->Open(sFolder->W("trails.db"));
    EXPECT_EQ(manager->mFileSystem.GetFileAtPath(sFolder->Path("trails.db").string()), first);
    // Another path replaces it.
    manager->Open(sFolder->W("other.db"));
    EXPECT_EQ(manager->DbPartNumber(), L"006-D5678-00");
    EXPECT_EQ(manager->mFileSystem.GetNumFiles(), 1u);
    // The handle held here does not keep the old file open: replacing the database closes it.
    EXPECT_FALSE(first->IsOpen());

    // Another thread has its own manager and database.
    std::wstring there;
    // The join ends the statement, so the thread has finished with the captured locals and written
    // its result before they are read below. It closes its own database before it ends, and the
    // manager of this thread must still show the other one afterwards.
    std::thread(
        [&]
        {
            EXPECT_NE(mpl::NamedTrailDbManager(), manager);
            there = mpl::NamedTrailDbManager()->DbPartNumber();
            mpl::NamedTrailDbManager()->Open(sFolder->W("trails.db"));
            EXPECT_EQ(mpl::NamedTrailDbManager()->DbPartNumber(), L"006-D1234-00");
            mpl::NamedTrailDbManager()->Close();
        })
        .join();
    EXPECT_EQ(there, L"");
    EXPECT_EQ(manager->DbPartNumber(), L"006-D5678-00");

    // A missing file or a folder leaves none.
    manager->Open(sFolder->W("missing.db"));
    EXPECT_EQ(manager->DbPartNumber(), L"");
    EXPECT_EQ(manager->mFileSystem.GetNumFiles(), 0u);
    // The name exists but is a folder, so a check for existence alone would let it through. The
    // last Open shows that a failed one does not stop the manager from opening a database later.
    std::filesystem::create_directories(sFolder->Path("folder.db"));
    manager->Open(sFolder->W("folder.db"));
    EXPECT_EQ(manager->DbPartNumber(), L"");
    manager->Open(sFolder->W("trails.db"));
    EXPECT_EQ(manager->DbPartNumber(), L"006-D1234-00");
}

TEST_F(NamedTrailTest, TrailsNearABoxAndByName)
{
    const mpl::NamedTrailSearch_t& search = mpl::NamedTrailSearch();
    // Trail 4 lies 10000000 semicircles away on both axes, so it stays out although the count of
    // 10 leaves room for it.
    EXPECT_EQ(TrailSorted(search.FindTrails(gcTrailProduct, TrailTestBox(0, 0, 1000, 1000), 10)),
              (std::vector<unsigned int>{1, 2, 3}));
    // Nearest to the centre first; at most the count asked for.
    const std::vector<unsigned int> nearest =
        search.FindTrails(gcTrailProduct, TrailTestBox(0, 0, 1000, 1000), 1);
    ASSERT_EQ(nearest.size(), 1u);
    // The centre of the box is (500, 500), where the segment of trail 2 lies; the segments of
    // trail 1 are at 100 and 200 and that of trail 3 at 900.
    EXPECT_EQ(nearest[0] & 0xFFFFFF, 2u);

    // A name matches anywhere in the trail's name, also across a space: "p T" is found in "Loop
    // Trail". The default box sets no limit here, so "Loop" finds the far trail 4 as well. "_"
    // finds trail 2 alone, where a wildcard would match all four.
    const struct
    {
        const wchar_t* name;
        std::vector<unsigned int> trails;
    } cases[] = {
        {L"Loop", {1, 4}}, {L"Trail", {1}}, {L"p T", {1}},     {L"50%_", {2}},
        {L"50%", {2}},     {L"_", {2}},     {L"Peak", {2, 3}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrailSorted(search.FindTrailsByName(gcTrailProduct, geo::Box_t(), c.name, 10)),
                  c.trails)
            << glo::Utf8(c.name);
    // The backslash is escaped like "%" and "_"; left alone, it would act as the escape of the
    // character after it. The percent signs at both ends are the pattern's own and let the text
    // match anywhere.
    EXPECT_EQ(mpl::TrailNamePattern(L"a\\b%c_d"), "%a\\\\b\\%c\\_d%");
}

// More trails than the first room of ids holds, asked for without a bound: every one comes,
// nearest first, and only as many ids as found are held.
TEST_F(NamedTrailTest, IdsGrowWithTheTrailsFound)
{
    constexpr std::uint32_t gcManyTrailsProduct = 0x00D90001;
    constexpr std::uint32_t gcManyTrails = 150;
    std::string sql = mdbt::SqlTestMetadata(13, "006-D9999-00") + mdbt::SqlTestTrailTables();
    for (std::uint32_t id = 1; id <= gcManyTrails; ++id)
    {
        // The segment of trail n lies at (10n, 10n) and the box is centred on (0, 0), so the
        // distance grows with the id and the nearest order is 1, 2, ... 150. The farthest, at
        // 1500, is still inside the edge at 2000.
        const auto at = static_cast<std::int32_t>(10 * id);
        sql += mdbt::SqlTestTrail(id, "Ridge " + std::to_string(id), 0, 0, 5000, 5000) +
               mdbt::SqlTestSeg(id, 77, id, id, id + 1, at, at);
    }
    mdbt::SqlTestExec(sFolder->Path("many.db"), sql);
    TrailTestFamily(gcManyTrailsProduct, sFolder->W("many.db"));
    const mpl::NamedTrailSearch_t& search = mpl::NamedTrailSearch();
    const geo::Box_t box = TrailTestBox(-2000, -2000, 2000, 2000);
    std::vector<unsigned int> expected(gcManyTrails);
    for (std::uint32_t i = 0; i < gcManyTrails; ++i)
        expected[i] = i + 1;
    const std::uint32_t unbounded = std::numeric_limits<std::uint32_t>::max();

    // These ids are masked but not sorted, because their order is part of what is checked. The
    // search by name further down is compared sorted, so no order is claimed for it.
    std::vector<unsigned int> near = search.FindTrails(gcManyTrailsProduct, box, unbounded);
    for (unsigned int& id : near)
        id &= 0x00FFFFFF;
    EXPECT_EQ(near, expected);
    // With 150 trails to find, the count asked for is what ends the list, here and in the search
    // by name with 65.
    EXPECT_EQ(search.FindTrails(gcManyTrailsProduct, box, 100).size(), 100u);
    EXPECT_EQ(TrailSorted(search.FindTrailsByName(gcManyTrailsProduct, box, L"Ridge", unbounded)),
              expected);
    EXPECT_EQ(search.FindTrailsByName(gcManyTrailsProduct, box, L"Ridge", 65).size(), 65u);
}

TEST_F(NamedTrailTest, SegmentsInformationAndIcon)
{
    const mpl::NamedTrailSearch_t& search = mpl::NamedTrailSearch();
    const std::vector<unsigned int> loop =
        search.FindTrailsByName(gcTrailProduct, geo::Box_t(), L"Loop Trail", 1);
    ASSERT_EQ(loop.size(), 1u);
    // The id is passed on just as the search returned it, top byte included; only comparisons with
    // the database's own ids mask it.
    const std::vector<MDB_trail_seg_type> segments =
        search.FindTrailSegments(gcTrailProduct, loop[0]);
    ASSERT_EQ(segments.size(), 2u);
    // The two link ids are 5 and 6. Their sum, 11, holds in whichever order the segments come.
    EXPECT_EQ(segments[0].link_id + segments[1].link_id, 11u);

    MDB_trail_type info;
    // The bytes are filled with a non-zero value so that the string checks depend on terminators
    // GetTrailInfo wrote, not on zeros that were there before.
    std::memset(&info, 0x55, sizeof info);
    ASSERT_TRUE(search.GetTrailInfo(gcTrailProduct, loop[0], info));
    EXPECT_STREQ(info.name, "Loop Trail");
    EXPECT_STREQ(info.desc, "About Loop Trail");

    // The three bytes already present must be replaced, not added to: the result is the six bytes
    // of the icon, not nine.
    std::vector<unsigned char> icon{1, 2, 3};
    ASSERT_TRUE(search.GetTrailIcon(gcTrailProduct, loop[0], icon));
    EXPECT_EQ(icon, (std::vector<unsigned char>{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A}));
    // No icon: false, the vector kept.
    const std::vector<unsigned int> peak =
        search.FindTrailsByName(gcTrailProduct, geo::Box_t(), L"50%_", 1);
    ASSERT_EQ(peak.size(), 1u);
    EXPECT_FALSE(search.GetTrailIcon(gcTrailProduct, peak[0], icon));
    EXPECT_EQ(icon.size(), 6u);
}

TEST_F(NamedTrailTest, FamiliesWithoutTrailsFindNothing)
{
    const mpl::NamedTrailSearch_t& search = mpl::NamedTrailSearch();
    // The first product is in the directory but its family names no trails; the second was never
    // added. Both must give empty lists and false, without an exception.
    for (const std::uint32_t product : {gcNoTrailsProduct, gcUninstalledProduct})
    {
        EXPECT_FALSE(search.OpenTrailDb(product));
        EXPECT_TRUE(search.FindTrails(product, TrailTestBox(0, 0, 1000, 1000), 10).empty());
        EXPECT_TRUE(search.FindTrailsByName(product, geo::Box_t(), L"Loop", 10).empty());
        EXPECT_TRUE(search.FindTrailSegments(product, 1).empty());
        MDB_trail_type info{};
        EXPECT_FALSE(search.GetTrailInfo(product, 1, info));
        // The byte 7 must survive, as a failed look-up leaves the caller's vector as it was.
        std::vector<unsigned char> icon{7};
        EXPECT_FALSE(search.GetTrailIcon(product, 1, icon));
        EXPECT_EQ(icon, std::vector<unsigned char>{7});
    }
}

TEST(TrailSegments, ASegmentListTravelsOnAStackInOrder)
{
    mpl::TrailSegments_t sent;
    // Distinct values, some of them negative, make a swapped field or a lost sign show up in the
    // byte comparison below.
    sent.mSegments = {{1, 2, 3, 4, 5, -6, 7, 8, -9}, {10, 20, 30, 40, 50, 60, -70, 80, 90}};
    thr::Stack_t stack;
    sent.Push(stack);
    // The stack gives back the last list pushed first, so the empty list, sent second, is received
    // before the two segments. It also shows that an empty list takes up its own place on the
    // stack.
    mpl::TrailSegments_t empty;
    empty.Push(stack);

    mpl::TrailSegments_t received;
    // Pop must replace what the list held: the three segments put here have to be gone after the
    // empty list is received.
    received.mSegments.resize(3);
    received.Pop(stack);
    EXPECT_TRUE(received.mSegments.empty());
    received.Pop(stack);
    ASSERT_EQ(received.mSegments.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_EQ(
            std::memcmp(&received.mSegments[i], &sent.mSegments[i], sizeof(MDB_trail_seg_type)), 0)
            << i;
    // A count larger than the stack holds is reported by the stack.
    thr::Stack_t cut;
    // Only a count is pushed, with no segments under it. Pop takes the count first, so it goes on
    // to read segments that are not there, and must end in an exception instead of a list of a
    // million entries.
    cut << std::uint32_t{1000000};
    EXPECT_THROW(received.Pop(cut), glo::Exception_t);
}
