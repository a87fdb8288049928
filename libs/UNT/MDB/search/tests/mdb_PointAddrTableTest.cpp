/*
 * Checks the search for a map's point address table in the side files of its family, and the way
 * from a link to its data there. A fake host keeps the side files in a map by handle, and the
 * fixture puts its functions into the engine's hook table. Opening the search work area then walks
 * the files through these hooks until one holds the wanted map. The last test passes the opened
 * work area to the address header reader, which follows a link's reference into the side file.
 */
#include "UNT/MDB/sidefiles/mdb_PointAddrTable.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/search/mdb_AdrHeader.h"
#include "UNT/MDB/tile/mdb_NetLinks.h"

#include "mapwriter/mdbw_AdrHeader.h"
#include "mapwriter/mdbw_Sid.h"
#include "mdb_AdrTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace
{
// The family's side files the fake host knows, in iteration order by handle.
std::map<MDB_sid_hndl_type, mdbw::Bytes_t>& PointTableFiles()
{
    // The hooks are plain functions without a context argument, so they reach the files through
    // this one static map. Its content outlives a test, which is why SetUp clears it.
    static std::map<MDB_sid_hndl_type, mdbw::Bytes_t> files;
    return files;
}

int PointTableOpen(MDB_sid_hndl_type sid, MDB_file_hndl_type* file)
{
    auto it = PointTableFiles().find(sid);
    if (it == PointTableFiles().end())
        return MDB_STATUS_FAILURE;
    *file =
        mdbw::OpenMemoryFile(it->second.data(), static_cast<std::uint32_t>(it->second.size()), 32);
    return MDB_STATUS_SUCCESS;
}

int PointTableClose(MDB_sid_hndl_type*, MDB_sid_wa_type* work_area)
{
    mdb_fclose(&work_area->sid_file);
    return MDB_STATUS_SUCCESS;
}

// Only kind 1 has files here; another kind, or an empty family, ends the iteration at once.
int PointTableFirst(std::uint8_t kind, MDB_sid_hndl_type* sid)
{
    if (kind != 1 || PointTableFiles().empty())
        return MDB_STATUS_NOTHING;
    *sid = PointTableFiles().begin()->first;
    return MDB_STATUS_SUCCESS;
}

// Needs no cursor: the next file is the one with the smallest handle above the current one, so 3
// leads to 4, 4 to 9, and 9 to MDB_STATUS_NOTHING.
int PointTableNext(std::uint8_t, MDB_sid_hndl_type* sid)
{
    auto it = PointTableFiles().upper_bound(*sid);
    if (it == PointTableFiles().end())
        return MDB_STATUS_NOTHING;
    *sid = it->first;
    return MDB_STATUS_SUCCESS;
}

mdbw::Bytes_t PointTableSid(const mdbw::AdrPointTable_t& table, std::uint16_t type = 1)
{
    mdbw::SidSpec_t spec;
    spec.content_type = type;
    spec.content = mdbw::AdrPointPayload(table);
    return mdbw::SidFile(spec);
}

// Replaces four hooks for the length of a test and keeps the other slots of the engine's table as
// they were.
class PointAddrTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mSaved = MDB_get_host_hooks();
        MDB_host_hooks_type hooks = mSaved;
        hooks.sid_open = PointTableOpen;
        hooks.sid_close = PointTableClose;
        hooks.sid_iterate_first = PointTableFirst;
        hooks.sid_iterate_next = PointTableNext;
        MDB_set_host_hooks(&hooks);
        PointTableFiles().clear();
        mdb_apt_init_adr_srch_wa(&mWa);
    }
    void TearDown() override
    {
        // The close must come first: it releases the side file a test left open, which the count
        // then expects to be gone, and it has to run while the fixture's own close hook is still
        // installed. It also runs after an open that found nothing.
        mdb_apt_close_adr_srch_wa(&mWa);
        EXPECT_EQ(mdbw::TileHost_t::OpenFiles(), 0);
        MDB_set_host_hooks(&mSaved);
    }

    mdb_apt_adr_srch_wa_type mWa{};
    // The engine's hook table before the fixture's own slots.
    MDB_host_hooks_type mSaved{};
};
} // namespace

TEST_F(PointAddrTableTest, AFamilyWithoutSideFilesHasNoPointAddresses)
{
    EXPECT_EQ(mdb_apt_open_adr_srch_wa(5, &mWa), MDB_STATUS_NOTHING);
    EXPECT_EQ(mWa.sid.sid_file, nullptr);
}

TEST_F(PointAddrTableTest, FindsTheMapInTheSideFileThatHoldsIt)
{
    // A routing side file first (skipped), then a table of one map (h1 = 0), then the map's.
    mdbw::AdrPointTable_t other;
    other.maps = {{40, 1 | 1 << 1, 0, 1, {0}}};
    // A map's flags hold a bit that switches its table on and, above it, the width of an entry in
    // bytes. Map 42 has 1 | 3 << 1 = 7, so it is on with three bytes an entry; map 77 has 10,
    // whose lowest bit is clear.
    mdbw::AdrPointTable_t table;
    table.maps = {
        {10, 1 | 2 << 1, 0, 2, {0}}, {42, 1 | 3 << 1, 100, 3, {0, 0x000201}}, {77, 10, 0, 1, {5}}};
    table.address_data = mdbw::Bytes_t(700, 0);
    // The same table is stored twice, here under content type 2 and at handle 4 under type 1.
    // Finding map 40 at handle 4 later shows that the type decides, although handle 3 comes first.
    PointTableFiles()[3] = PointTableSid(other, 2);
    PointTableFiles()[4] = PointTableSid(other);
    PointTableFiles()[9] = PointTableSid(table);
    ASSERT_EQ(mdb_apt_open_adr_srch_wa(42, &mWa), 0);
    EXPECT_EQ(mWa.sid.sid_hndl, 9u);
    EXPECT_EQ(mWa.entry_width, 3);
    std::uint32_t offset = 0;
    ASSERT_EQ(mdb_apt_get_link_address_data_offset(&mWa, 1, &offset), 0);
    // Entry 1 of the link table is 0x201 = 513, and the map's own base of 100 is added, giving
    // 613.
    EXPECT_EQ(offset, 513u + 100);
    // Beyond the link table: the read fails rather than wandering off.
    EXPECT_NE(mdb_apt_get_link_address_data_offset(&mWa, 100000, &offset), 0);
    mdb_apt_close_adr_srch_wa(&mWa);
    // The map of the single-record table, and a map whose table is switched off (flags 10).
    ASSERT_EQ(mdb_apt_open_adr_srch_wa(40, &mWa), 0);
    EXPECT_EQ(mWa.sid.sid_hndl, 4u);
    mdb_apt_close_adr_srch_wa(&mWa);
    EXPECT_EQ(mdb_apt_open_adr_srch_wa(77, &mWa), MDB_STATUS_NOTHING);
    EXPECT_EQ(mWa.sid.sid_file, nullptr);
    // Map 43 is in no table, though it lies between 42 and 77, so a neighbouring map must not be
    // taken for it.
    EXPECT_EQ(mdb_apt_open_adr_srch_wa(43, &mWa), MDB_STATUS_NOTHING);
}

TEST_F(PointAddrTableTest, Format2LinksFollowTheirReferenceIntoTheSideFile)
{
    mdbw::AdrPoints2_t points;
    // The header holds only a reference into the side file; the stream of two bytes is in the side
    // block.
    points.here = false;
    points.reference = 1;
    points.stream = mdbw::Bytes_t{5, 6};
    points.coordinates = mdbw::Bytes_t{1};
    const mdbw::Bytes_t block = mdbw::AdrSideBlock(points);
    mdbw::AdrPointTable_t table;
    mdbw::Bytes_t data(3, 0);
    data.insert(data.end(), block.begin(), block.end());
    table.address_data = data;
    // Link 1's block at offset 3; link 2's at the data's end (invalid).
    table.maps = {{42, 1 | 1 << 1, 0, 1, {0, 3, static_cast<std::uint64_t>(data.size())}}};
    PointTableFiles()[1] = PointTableSid(table);
    ASSERT_EQ(mdb_apt_open_adr_srch_wa(42, &mWa), 0);

    mdbt::AdrWorkArea_t wa;
    mdbw::AdrHeader2Spec_t spec;
    spec.points = points;
    const mdbw::Bytes_t good = mdbw::AdrHeader2(spec);
    mdbt::AdrMemoryFile_t net(good);
    // Release hands the file to the work area, so the test has to close it itself further down
    // before it stores the second one; otherwise the handle would be overwritten with its file
    // still open.
    wa->net.net_file = net.Release();
    wa->net.value67_size = static_cast<std::uint32_t>(good.size());
    MDB_ulnk_hdr_type link{};
    link.adr_flag = 1;
    link.frmt2_ref = 0xFFFFFFFF;
    const mdb_lnk_loc_type loc{0, 0, 1, 1};
    mdb_uadr_hdr_type h;
    ASSERT_EQ(mdb_get_adr_hdr(wa.Get(), &link, &h, &loc, &mWa), 0);
    EXPECT_EQ(h.points_in_side_file, 1);
    EXPECT_EQ(h.points.bytes_left, 2);
    // The block begins 3 bytes into the address data, and its stream follows 5 bytes of fields, so
    // the position is 8 bytes past the start of that data.
    const std::uint32_t data_at =
        mWa.sid.content_header_offset + mWa.header[7] + 3 + 5; // size, Q, S, R, length
    EXPECT_EQ(static_cast<std::uint32_t>(h.points.position), data_at);
    // Without the side file the reference is passed over.
    ASSERT_EQ(mdb_get_adr_hdr(wa.Get(), &link, &h, &loc, nullptr), 0);
    EXPECT_EQ(h.points.bytes_left, 0);

    // Reference 2 leads to the entry that equals the size of the data, so no block can begin there
    // and the header read fails instead of reading on.
    spec.points->reference = 2;
    mdbt::AdrMemoryFile_t bad(mdbw::AdrHeader2(spec));
    mdb_fclose(&wa->net.net_file);
    wa->net.net_file = bad.Release();
    EXPECT_EQ(mdb_get_adr_hdr(wa.Get(), &link, &h, &loc, &mWa), MDB_STATUS_FAILURE);
}
