/*
 * Checks how G2S files are read: segment id lists of adjacencies and lines, the map and part
 * number lists, and the refusal of damaged input. Tests describe their files as G2sSpec_t values,
 * and the fixture keeps the resulting bytes. Those bytes reach the shared work area either by a
 * direct OpenFile call or through an opener callback, which hands out the files in order when a
 * lookup asks for one. The expected values are worked out from the small numbers in the builder
 * functions, so a change there has to be carried into the tests.
 */
#include "UNT/MDB/sidefiles/mdb_G2s.h"
#include "UNT/MDB/core/mdb_Status.h"

#include "mapwriter/mdbw_G2s.h"
#include "mapwriter/mdbw_TileHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
mdbw::G2sEntry_t G2sTestEntry(std::uint64_t id, bool direction, std::uint32_t fraction = 0,
                              std::uint32_t position = 0, std::uint64_t info = 0)
{
    mdbw::G2sEntry_t e;
    e.id = id;
    e.direction = direction;
    e.fraction = fraction;
    e.position = position;
    e.info = info;
    return e;
}

// Fractions 64 and 32 of 8 bits, then the end entry; ids 1, 2, 3 in directions 0, 1, 0.
mdbw::G2sList_t G2sTestList()
{
    mdbw::G2sList_t list;
    list.entries = {G2sTestEntry(1, false, 64, 0, 0x1D), G2sTestEntry(2, true, 32),
                    G2sTestEntry(3, false)};
    return list;
}

// Holds two adjacencies, link 10 with one list and link 11 with a list for each orientation, so
// that both ways of answering an orientation can be tested.
mdbw::G2sBlock_t G2sTestBlock(std::uint32_t map_id, std::uint32_t block_id)
{
    mdbw::G2sBlock_t b;
    b.map_id = map_id;
    b.block_id = block_id;
    b.format.id_bits = 40;
    b.format.ssid_base = 0x7FFFFFFFFFFFFFF0ull; // the sum wraps within 63 bits
    b.format.info_bits = 5;
    b.format.info_mask_bits = 3;
    b.format.info_base = 100;
    mdbw::G2sAdjacency_t a;
    a.link = 10;
    a.from = 20;
    a.to = 30;
    a.list = G2sTestList();
    // The value needs 37 bits, so it fits the 40 id bits. Added to the base it gives
    // 0x800000123456788A, and without the top bit 0x123456788A.
    a.list.entries[1].id = 0x123456789Aull; // above 32 bits
    b.adjacencies.push_back(a);
    a.link = 11;
    // The rest of the record is carried over from link 10, so link 11 has the same nodes and the
    // same first list.
    a.forward = false;
    a.has_second = true;
    a.second.entries = {G2sTestEntry(7, true, 128), G2sTestEntry(8, true)};
    b.adjacencies.push_back(a);
    return b;
}

// The files of a test, opened into a G2S work area through an opener that walks them.
class G2sTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MDB_g2s_init_wa(&mWa);
        mOpener = {G2sTestOpener, this};
    }
    void TearDown() override
    {
        // The work area has to be closed before the count is taken, as it may still hold the last
        // file opened.
        MDB_g2s_close_wa(&mWa);
        EXPECT_EQ(mdbw::TileHost_t::OpenFiles(), 0);
    }

    void Add(const mdbw::G2sSpec_t& spec) { mFiles.push_back(mdbw::G2sFile(spec)); }

    // Goes around the opener and leaves mNext as it is, so a later call of the opener still begins
    // with file 0.
    int OpenFile(std::size_t i)
    {
        MDB_file_hndl_type file = mdbw::OpenMemoryFile(
            mFiles[i].data(), static_cast<std::uint32_t>(mFiles[i].size()), 16);
        return MDB_g2s_open_wa(file, &mWa);
    }

    static int G2sTestOpener(MDB_g2s_wa_type*, bool retry, void* user)
    {
        auto* self = static_cast<G2sTest*>(user);
        self->mRetries.push_back(retry);
        // With no file left the opener returns 2, a value the tests can recognise when a lookup
        // passes it on.
        if (self->mNext >= self->mFiles.size())
            return 2;
        return self->OpenFile(self->mNext++);
    }

    int Adjacency(std::uint32_t link, bool forward, bool orientation, MDB_g2s_ssid_list_type* list,
                  std::uint32_t map_id = 5, std::uint32_t block = 9)
    {
        // The nodes are named in the order of travel: a backward query asks from 30 to 20, while
        // the records store 20 and 30 in both cases.
        const std::uint32_t from = forward ? 20 : 30;
        const std::uint32_t to = forward ? 30 : 20;
        return MDB_g2s_get_ssids_for_adjacency(&mWa, &mOpener, map_id, link, forward, orientation,
                                               from, to, block, list);
    }

    std::vector<mdbw::Bytes_t> mFiles;
    std::size_t mNext = 0;
    // One element for each call of the opener, so its size tells how often a file was asked for
    // and its values whether the call was a retry.
    std::vector<bool> mRetries;
    MDB_g2s_wa_type mWa;
    MDB_g2s_opener_type mOpener;
};

std::vector<std::uint64_t> G2sTestIds(const MDB_g2s_ssid_list_type& list)
{
    std::vector<std::uint64_t> ids;
    for (unsigned i = 0; i < list.count; ++i)
        ids.push_back(list.entries[i].ssid);
    return ids;
}

// The top bit of a segment id carries the direction and the lower 63 bits the id. The base must
// equal ssid_base in G2sTestBlock.
constexpr std::uint64_t gcG2sTestDir = 0x8000000000000000ull;
constexpr std::uint64_t gcG2sTestBase = 0x7FFFFFFFFFFFFFF0ull;

TEST_F(G2sTest, ReadsTheSegmentIdsOfAnAdjacency)
{
    mdbw::G2sSpec_t spec;
    spec.blocks = {G2sTestBlock(5, 9)};
    Add(spec);
    auto list = std::make_unique<MDB_g2s_ssid_list_type>();
    ASSERT_EQ(Adjacency(10, true, true, list.get()), MDB_STATUS_SUCCESS);
    ASSERT_EQ(list->count, 3);
    EXPECT_EQ(list->entries[0].fraction, 16384);
    EXPECT_EQ(list->entries[1].fraction, 8192);
    // The last entry gets what the others leave of 0xFFFF: 65535 - 16384 - 8192 = 40959. Its own
    // stored fraction of 0 is not used.
    EXPECT_EQ(list->entries[2].fraction, 40959);
    EXPECT_EQ(list->entries[0].ssid, gcG2sTestBase + 1);
    EXPECT_EQ(list->entries[1].ssid,
              ((gcG2sTestBase + 0x123456789Aull) & ~gcG2sTestDir) | gcG2sTestDir);
    // Only the 3 mask bits of the info count: 0x1D & 7 is 5, which with the base of 100 gives 105.
    EXPECT_EQ(list->entries[0].info, 100 + (0x1D & 7));
    EXPECT_EQ(list->entries[2].info, 100);
    EXPECT_EQ(mRetries, std::vector<bool>{false}); // the first file came from the opener
}

TEST_F(G2sTest, GivesTheWantedOrientation)
{
    mdbw::G2sSpec_t spec;
    spec.blocks = {G2sTestBlock(5, 9)};
    Add(spec);
    ASSERT_EQ(OpenFile(0), MDB_STATUS_SUCCESS);
    const std::uint64_t b = gcG2sTestBase, d = gcG2sTestDir;
    const std::uint64_t id2 = (b + 0x123456789Aull) & ~d;
    // With a single list, the opposite orientation reverses the order and flips each direction: 1,
    // 2 with the bit, 3 becomes 3 with the bit, 2, 1 with the bit. Link 11 has a second list for
    // that case, and it comes back as stored, neither reversed nor flipped.
    const struct
    {
        std::uint32_t link;
        bool forward, orientation;
        std::vector<std::uint64_t> ids;
    } cases[] = {
        {10, true, true, {b + 1, id2 | d, b + 3}},
        {10, true, false, {(b + 3) | d, id2, (b + 1) | d}},
        {11, false, false, {b + 1, id2 | d, b + 3}},
        {11, false, true, {(b + 7) | d, (b + 8) | d}},
    };
    for (const auto& c : cases)
    {
        auto list = std::make_unique<MDB_g2s_ssid_list_type>();
        const int status = Adjacency(c.link, c.forward, c.orientation, list.get());
        ASSERT_EQ(status, MDB_STATUS_SUCCESS) << c.link << c.forward << c.orientation;
        EXPECT_EQ(G2sTestIds(*list), c.ids) << c.link << c.forward << c.orientation;
    }
}
} // namespace

namespace
{
TEST_F(G2sTest, RefusesBadListsAndArguments)
{
    mdbw::G2sSpec_t spec;
    spec.blocks = {G2sTestBlock(5, 9)};
    // 50 entries are read, 51 refused.
    spec.blocks[0].adjacencies[0].list.entries.assign(50, G2sTestEntry(4, false, 1));
    spec.blocks[0].adjacencies[1].list.entries.assign(51, G2sTestEntry(4, false, 1));
    Add(spec);
    // The spec is changed after the first Add, so the two files differ only in this width.
    spec.blocks[0].format.info_mask_bits = 6; // wider than the info
    Add(spec);
    ASSERT_EQ(OpenFile(0), MDB_STATUS_SUCCESS);
    auto list = std::make_unique<MDB_g2s_ssid_list_type>();
    ASSERT_EQ(Adjacency(10, true, true, list.get()), MDB_STATUS_SUCCESS);
    EXPECT_EQ(list->count, 50);
    // A fraction of 1 in 8 bits is 256 in 16 bits. The 49 entries before the last take 12544,
    // which leaves 52991.
    EXPECT_EQ(list->entries[49].fraction, 0xFFFF - 49 * 256);
    EXPECT_EQ(Adjacency(11, false, false, list.get()), MDB_STATUS_FAILURE);

    // Each row spoils one of the three ids of a query that would otherwise succeed. The opener is
    // null, so the answer has to come without another file.
    const struct
    {
        std::uint32_t map, block, link;
    } absent[] = {{0, 9, 10}, {5, 0xFFFFFFFF, 10}, {5, 9, 0xFFFFFFFF}};
    for (const auto& c : absent)
        EXPECT_EQ(MDB_g2s_get_ssids_for_adjacency(&mWa, nullptr, c.map, c.link, true, true, 20, 30,
                                                  c.block, list.get()),
                  MDB_STATUS_NOTHING);
    EXPECT_EQ(MDB_g2s_get_ssids_for_adjacency(&mWa, nullptr, 5, 10, true, true, 0xFFFFFFFF, 30, 9,
                                              list.get()),
              MDB_STATUS_NOTHING);

    // Both files hold block 9 of map 5. The failure therefore also shows that the block kept from
    // the first file is not used after the second is opened.
    ASSERT_EQ(OpenFile(1), MDB_STATUS_SUCCESS);
    EXPECT_EQ(Adjacency(10, true, true, list.get()), MDB_STATUS_FAILURE);
}

TEST_F(G2sTest, AsksTheOpenerForTheFileThatHoldsTheBlock)
{
    mdbw::G2sSpec_t spec;
    // A file holds the blocks of its own maps: the record of another map tells it.
    spec.blocks = {G2sTestBlock(6, 1), G2sTestBlock(6, 9)};
    Add(spec);
    spec.blocks = {G2sTestBlock(5, 9)};
    Add(spec);
    auto list = std::make_unique<MDB_g2s_ssid_list_type>();
    ASSERT_EQ(Adjacency(10, true, true, list.get()), MDB_STATUS_SUCCESS);
    EXPECT_EQ(mRetries, (std::vector<bool>{false, true}));
    EXPECT_EQ(list->count, 3);
    // A block no file holds ends with the opener's own status.
    EXPECT_EQ(Adjacency(10, true, true, list.get(), 8, 9), 2);
}

TEST_F(G2sTest, KeepsTheLast32BlocksMostRecentFirst)
{
    mdbw::G2sSpec_t spec;
    for (std::uint32_t i = 0; i < 33; ++i)
        spec.blocks.push_back(G2sTestBlock(5, 100 + i));
    Add(spec);
    ASSERT_EQ(OpenFile(0), MDB_STATUS_SUCCESS);
    // The open file holds all 33 blocks, so no opener is needed. Reading 100 to 132 in turn puts
    // 132 in front and pushes 100 out.
    for (std::uint32_t i = 0; i < 33; ++i)
        ASSERT_EQ(MDB_g2s_find_wa_for_map_node_block(&mWa, nullptr, 5, 100 + i),
                  MDB_STATUS_SUCCESS);
    ASSERT_EQ(mWa.block_count, 32);
    EXPECT_EQ(mWa.blocks[0].block_id, 132u);
    EXPECT_EQ(mWa.blocks[31].block_id, 101u); // 100 was dropped
    // A hit moves to the front without dropping anything.
    ASSERT_EQ(MDB_g2s_find_wa_for_map_node_block(&mWa, nullptr, 5, 110), MDB_STATUS_SUCCESS);
    EXPECT_EQ(mWa.blocks[0].block_id, 110u);
    EXPECT_EQ(mWa.blocks[1].block_id, 132u);
    EXPECT_EQ(mWa.blocks[31].block_id, 101u);
    // Block 100 has to be read from the file again, and it takes the place of 101, the least
    // recently used.
    ASSERT_EQ(MDB_g2s_find_wa_for_map_node_block(&mWa, nullptr, 5, 100), MDB_STATUS_SUCCESS);
    EXPECT_EQ(mWa.blocks[0].block_id, 100u);
    EXPECT_EQ(mWa.blocks[31].block_id, 102u);
}

mdbw::G2sMap_t G2sTestMap()
{
    mdbw::G2sMap_t m;
    m.map_id = 5;
    m.first_region = 2;
    mdbw::G2sRegion_t r;
    r.first_line = 1;
    r.format.fraction_bits = 20; // scaled down to 16 bits
    mdbw::G2sLine_t line;
    line.list.entries = {G2sTestEntry(1, false, 0x10000, 7), G2sTestEntry(2, true)};
    line.list.final_position = 9;
    r.lines.push_back(line);
    line.has_second = true;
    line.second.entries = {G2sTestEntry(3, true, 0x80000, 4), G2sTestEntry(4, false)};
    line.second.final_position = 1;
    r.lines.push_back(line);
    m.regions = {r, r};
    return m;
}

TEST_F(G2sTest, ReadsTheSegmentIdsOfALine)
{
    mdbw::G2sSpec_t spec;
    spec.maps = {G2sTestMap()};
    mdbw::G2sMap_t other = G2sTestMap();
    other.map_id = 77;
    spec.maps.push_back(other);
    Add(spec);
    ASSERT_EQ(OpenFile(0), MDB_STATUS_SUCCESS);
    const std::uint64_t d = gcG2sTestDir;
    // The first element receives the list for the line's own orientation, the second the one for
    // the opposite.
    MDB_g2s_ssid_list_type lists[2];
    // Region 3, line 1 (the first of the region).
    ASSERT_EQ(MDB_g2s_get_ssids_for_line(&mWa, nullptr, 5, 0x32001, false, lists),
              MDB_STATUS_SUCCESS);
    ASSERT_EQ(lists[0].count, 2);
    EXPECT_EQ(lists[0].entries[0].position, 7);
    // From 20 bits to 16 the value loses its low 4 bits: 0x10000 becomes 0x1000.
    EXPECT_EQ(lists[0].entries[0].fraction, 0x1000);
    EXPECT_EQ(lists[0].entries[1].position, 0xFFFF);
    // Unlike in an adjacency, the last entry of a line gets the full 0xFFFF, not the rest left by
    // the entries before it. Its position is 0xFFFF as well, and the real end is in
    // final_position.
    EXPECT_EQ(lists[0].entries[1].fraction, 0xFFFF);
    EXPECT_EQ(lists[0].final_position, 9);
    // Here the directions are flipped but the order stays, whereas an adjacency with one list is
    // also reversed.
    EXPECT_EQ(G2sTestIds(lists[1]), (std::vector<std::uint64_t>{1 | d, 2}));
    EXPECT_EQ(lists[1].final_position, 9);

    // Line 2 has its own list for the opposite orientation.
    ASSERT_EQ(MDB_g2s_get_ssids_for_line(&mWa, nullptr, 77, 0x22002, false, lists),
              MDB_STATUS_SUCCESS);
    EXPECT_EQ(G2sTestIds(lists[1]), (std::vector<std::uint64_t>{3 | d, 4}));
    EXPECT_EQ(lists[1].entries[0].fraction, 0x8000);
    EXPECT_EQ(lists[1].final_position, 1);
    // A marker value: with the flag set to true only the first list is filled, so the count must
    // survive the call.
    lists[1].count = 99;
    ASSERT_EQ(MDB_g2s_get_ssids_for_line(&mWa, nullptr, 77, 0x22002, true, lists),
              MDB_STATUS_SUCCESS);
    EXPECT_EQ(lists[1].count, 99); // left alone

    // A region outside the map means there is nothing to find, but a bad line number inside a
    // valid region is an error.
    const struct
    {
        std::uint32_t map, line;
        int status;
    } cases[] = {
        {5, 0x30001, MDB_STATUS_NOTHING}, // bit 13 clear
        {5, 0xFFFFFFFF, MDB_STATUS_NOTHING}, {0, 0x32001, MDB_STATUS_NOTHING},
        {5, 0x12001, MDB_STATUS_NOTHING}, // a region below the first
        {5, 0x32000, MDB_STATUS_FAILURE}, // a line below the first
    };
    for (const auto& c : cases)
        EXPECT_EQ(MDB_g2s_get_ssids_for_line(&mWa, nullptr, c.map, c.line, false, lists), c.status)
            << std::hex << c.line;
}

TEST_F(G2sTest, ListsMapsAndPartNumbers)
{
    mdbw::G2sSpec_t spec;
    spec.map_id_base = 1000;
    spec.map_list = {1000, 1005, 4000};
    spec.part_numbers = {"006-D0001-00", "006-D0002-01"};
    Add(spec);
    ASSERT_EQ(OpenFile(0), MDB_STATUS_SUCCESS);
    std::vector<std::uint32_t> ids;
    std::uint32_t iterator = 0, id = 0;
    for (int s = MDB_g2s_map_info_get_first(&mWa, &id, &iterator); s == MDB_STATUS_SUCCESS;
         s = MDB_g2s_map_info_get_next(&mWa, &id, &iterator))
        ids.push_back(id);
    EXPECT_EQ(ids, spec.map_list);
    std::vector<std::string> numbers;
    // A part number such as 006-D0001-00 has 12 characters, and the last byte is for the
    // terminator.
    char text[13];
    // The iterator still stands at the end of the map list, so the first call has to reset it.
    for (int s = MDB_g2s_htf_part_number_get_first(&mWa, text, &iterator); s == MDB_STATUS_SUCCESS;
         s = MDB_g2s_htf_part_number_get_next(&mWa, text, &iterator))
        numbers.push_back(text);
    EXPECT_EQ(numbers, spec.part_numbers);

    // From here on the fields of the open work area are changed directly, which spares building a
    // damaged file for each case.
    mWa.part_number_rec_size = 11;
    EXPECT_EQ(MDB_g2s_htf_part_number_get_first(&mWa, text, &iterator), MDB_STATUS_FAILURE);
    // The record size is still 11, so the result shows that an empty list is reported before the
    // size is checked.
    mWa.part_number_count = 0;
    EXPECT_EQ(MDB_g2s_htf_part_number_get_first(&mWa, text, &iterator), MDB_STATUS_NOTHING);
    mWa.map_list_record_bits = 31;
    EXPECT_EQ(MDB_g2s_map_info_get_first(&mWa, &id, &iterator), MDB_STATUS_FAILURE);
    // Records past the end of the file.
    mWa.map_list_record_bits = 32;
    mWa.map_list_count = 0x7FFFFFFF;
    // The iterator is below the count, so the walk does not simply end. At 4 bytes a record the
    // offset would also exceed 32 bits.
    iterator = 0x7FFFFFF0;
    EXPECT_EQ(MDB_g2s_map_info_get_next(&mWa, &id, &iterator), MDB_STATUS_FAILURE);
}

TEST_F(G2sTest, RefusesBadHeaders)
{
    const struct
    {
        // Offset of the one byte that is overwritten. Each case starts from a newly built file, so
        // the changes do not add up.
        unsigned at;
        std::uint8_t value;
    } cases[] = {{12, 2}, {2, 'X'}, {43, 2}, {45, 0xFF}};
    for (const auto& c : cases)
    {
        mdbw::G2sSpec_t spec;
        spec.blocks = {G2sTestBlock(5, 9)};
        mFiles = {mdbw::G2sFile(spec)};
        mFiles[0][c.at] = c.value;
        // OpenFile keeps no handle of its own, so the count in TearDown also shows that refused
        // files do not stay open.
        EXPECT_EQ(OpenFile(0), MDB_STATUS_FAILURE) << c.at;
    }
    mFiles[0].resize(50);
    EXPECT_EQ(OpenFile(0), MDB_STATUS_FAILURE);
}
} // namespace
