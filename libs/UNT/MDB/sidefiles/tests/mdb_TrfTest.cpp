/*
 * Checks that TRF files built from a spec open, load their header and map table, and give back
 * country records with derived offsets and counts. TrfTestOpen serves the bytes by name from a
 * shared map, and the fixture installs it for the length of one test. An open that fails on the
 * version keeps its file until TRF_close or the next TRF_open, so the teardown closes what is left
 * before it counts open files.
 */
#include "UNT/MDB/sidefiles/mdb_Trf.h"
#include "UNT/MDB/core/mdb_Status.h"

#include "mapwriter/mdbw_TileHost.h"
#include "mapwriter/mdbw_Trf.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{
std::map<std::string, mdbw::Bytes_t>& TrfTestFiles()
{
    static std::map<std::string, mdbw::Bytes_t> files;
    return files;
}

int TrfTestOpen(MDB_user_hndl_type_struct*, MDB_file_hndl_type* file, const char* name)
{
    auto it = TrfTestFiles().find(name);
    // A handle that is already set is refused, so TRF_open must close and clear the old file
    // before it asks for a new one.
    if (!file || *file || it == TrfTestFiles().end())
        return MDB_STATUS_FAILURE;
    *file =
        mdbw::OpenMemoryFile(it->second.data(), static_cast<std::uint32_t>(it->second.size()), 32);
    return MDB_STATUS_SUCCESS;
}

class TrfTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mSaved = MDB_get_host_hooks();
        MDB_host_hooks_type hooks = mSaved;
        hooks.standard_fopen = TrfTestOpen;
        MDB_set_host_hooks(&hooks);
        TrfTestFiles().clear();
        TRF_init_work_area(&mWa);
    }
    void TearDown() override
    {
        if (mWa.trf_file)
            TRF_close(&mWa);
        EXPECT_EQ(mdbw::TileHost_t::OpenFiles(), 0);
        MDB_set_host_hooks(&mSaved);
    }

    int Open(const mdbw::TrfSpec_t& spec)
    {
        TrfTestFiles()["T.TRF"] = mdbw::TrfFile(spec);
        return TRF_open(&mWa, "T.TRF", nullptr);
    }

    // The index goes in through the record itself and the lookup fills in the rest. Only the
    // status is checked here, so the fields returned after an expected failure should not be
    // relied on.
    trf_cntry_tbl_rec_type Country(std::uint16_t index, int expected = MDB_STATUS_SUCCESS)
    {
        trf_cntry_tbl_rec_type r{};
        r.index = index;
        EXPECT_EQ(trf_get_cntry_rec(&mWa, &r), expected) << index;
        return r;
    }

    TRF_wa_type mWa;
    // The engine's hook table before the fixture's own slots.
    MDB_host_hooks_type mSaved{};
};

// Two countries: locations, roads and areas of 10, 8 and 6 bytes.
mdbw::TrfSpec_t TrfTwoCountries(std::uint32_t loc_tbl_size)
{
    mdbw::TrfSpec_t spec;
    spec.loc_tbl_size = loc_tbl_size;
    mdbw::TrfCountry_t a;
    a.code1 = 0xAB;
    a.code2 = 0x3F;
    a.code3 = 0x9;
    a.count = 4;
    a.values[0] = 0x123456;
    a.values[3] = 0xFFFFFF;
    // A section ends where the next begins: locations 0 to 100 at 10 bytes, roads 100 to 180 at 8
    // and areas 180 to 240 at 6 give 10 records of each.
    a.loc_offset = 0;
    a.road_offset = 100;
    a.area_offset = 180;
    a.loc_rec_size = 10;
    a.road_rec_size = 8;
    a.area_rec_size = 6;
    a.byte7 = 0x5A;
    a.info_offsets[0] = 1;
    a.info_offsets[2] = 99;
    // The second country keeps the first's record sizes, and its areas have no section after them,
    // so they run from 258 to the end of the table.
    mdbw::TrfCountry_t b = a;
    b.count = 1;
    b.loc_offset = 240;
    b.road_offset = 250;
    b.area_offset = 258;
    spec.countries = {a, b};
    return spec;
}

TEST_F(TrfTest, ReadsCountryRecordsWithOffsetsOfTheTablesWidth)
{
    // 300 gives offsets of 2 bytes, 70,000 of 3.
    for (std::uint32_t size : {300u, 70000u})
    {
        SCOPED_TRACE(size);
        ASSERT_EQ(Open(TrfTwoCountries(size)), MDB_STATUS_SUCCESS);
        EXPECT_EQ(mWa.cntry_count, 2);
        const trf_cntry_tbl_rec_type a = Country(0);
        EXPECT_EQ(a.code1, 0xAB);
        EXPECT_EQ(a.code2, 0x3F);
        EXPECT_EQ(a.code3, 0x9);
        EXPECT_EQ(a.count, 4);
        EXPECT_EQ(a.values[0], 0x12345600u); // 24 bits held left-aligned
        EXPECT_EQ(a.values[3], 0xFFFFFF00u);
        EXPECT_EQ(a.byte7, 0x5A);
        // Stored offsets count from the start of the location table and come back with
        // loc_tbl_offset added.
        EXPECT_EQ(a.loc_offset, mWa.loc_tbl_offset);
        EXPECT_EQ(a.road_offset, mWa.loc_tbl_offset + 100);
        EXPECT_EQ(a.area_offset, mWa.loc_tbl_offset + 180);
        EXPECT_EQ(a.loc_count, 10u);
        EXPECT_EQ(a.road_count, 10u);
        EXPECT_EQ(a.area_count, 10u); // up to the next country's locations
        EXPECT_EQ(a.info_offsets[0], 1u);
        EXPECT_EQ(a.info_offsets[2], 99u);

        const trf_cntry_tbl_rec_type b = Country(1);
        EXPECT_EQ(b.count, 1); // stored as 0
        EXPECT_EQ(b.loc_count, 1u);
        EXPECT_EQ(b.road_count, 1u);
        // With 300 bytes that is 42 / 6 = 7; with 70,000 it is 69,742 / 6 = 11,623, and the 4
        // bytes left over are dropped.
        EXPECT_EQ(b.area_count, (size - 258) / 6); // the last ends with the table
        // Index 2 equals the record count and gives the status for nothing found, which differs
        // from that of a failed read.
        Country(2, MDB_STATUS_NOTHING);
        EXPECT_EQ(TRF_close(&mWa), MDB_STATUS_SUCCESS);
    }
}

TEST_F(TrfTest, ValuesOfThirtyTwoBitsAreKeptAsStored)
{
    mdbw::TrfSpec_t spec = TrfTwoCountries(300);
    spec.coord_bits = 32;
    spec.countries[0].values[1] = 0x89ABCDEF;
    ASSERT_EQ(Open(spec), MDB_STATUS_SUCCESS);
    EXPECT_EQ(Country(0).values[1], 0x89ABCDEFu);
    // Wider values make the first record longer, so the second is found only if the record length
    // follows coord_bits.
    EXPECT_EQ(Country(1).area_count, (300u - 258) / 6);
}

TEST_F(TrfTest, ReadsTheHeaderAndLoadsTheMapTable)
{
    mdbw::TrfSpec_t spec = TrfTwoCountries(300);
    spec.header_length = 80; // read as 73
    spec.held_byte22 = 7;
    spec.held_word39 = 0x1234;
    spec.held_word69 = 0xCAFEF00D;
    spec.map_rec_size = 3;
    spec.map_table = {1, 2, 3, 4, 5, 6, 7}; // two records; the seventh byte is left
    ASSERT_EQ(Open(spec), MDB_STATUS_SUCCESS);
    EXPECT_EQ(mWa.version, 2);
    EXPECT_EQ(mWa.header_length, 80);
    EXPECT_EQ(mWa.coord_bits, 24);
    EXPECT_EQ(mWa.held_byte22, 7);
    EXPECT_EQ(mWa.held_word39, 0x1234);
    EXPECT_EQ(mWa.held_word69, 0xCAFEF00Du);
    EXPECT_EQ(mWa.map_count, 2);
    ASSERT_NE(mWa.map_tbl, nullptr);
    EXPECT_EQ(mWa.map_tbl[5], 6);

    // Opening again closes the first file.
    spec.map_rec_size = 0; // no map table
    ASSERT_EQ(Open(spec), MDB_STATUS_SUCCESS);
    EXPECT_EQ(mWa.map_count, 0);
    EXPECT_EQ(mWa.map_tbl, nullptr);
    EXPECT_EQ(mdbw::TileHost_t::OpenFiles(), 1);
}

TEST_F(TrfTest, RefusesBadHeadersAndTablesOutsideTheFile)
{
    for (std::uint16_t version : {0, 3})
    {
        mdbw::TrfSpec_t spec = TrfTwoCountries(300);
        spec.version = version;
        EXPECT_EQ(Open(spec), MDB_STATUS_FAILURE) << version;
        EXPECT_NE(mWa.trf_file, nullptr); // open until closed
    }
    TrfTestFiles()["T.TRF"] = mdbw::TrfFile(TrfTwoCountries(300));
    TrfTestFiles()["T.TRF"][5] = 'X';
    EXPECT_EQ(TRF_open(&mWa, "T.TRF", nullptr), MDB_STATUS_FAILURE);
    EXPECT_EQ(TRF_open(&mWa, "NONE.TRF", nullptr), MDB_STATUS_FAILURE);
    // The open of the unknown name closed the file before it and opened none, which leaves nothing
    // to close.
    EXPECT_EQ(TRF_close(&mWa), MDB_STATUS_FAILURE);

    // A map table that runs past the end of the file is not loaded.
    mdbw::TrfSpec_t spec = TrfTwoCountries(300);
    spec.map_table = {1, 2, 3, 4};
    mdbw::Bytes_t bytes = mdbw::TrfFile(spec);
    bytes[65] = 0xF0; // map table size
    bytes[66] = 0xFF;
    TrfTestFiles()["T.TRF"] = bytes;
    EXPECT_EQ(TRF_open(&mWa, "T.TRF", nullptr), MDB_STATUS_FAILURE);
    EXPECT_EQ(mWa.map_tbl, nullptr);

    // Offsets that run backwards, and more coordinate bits than a value holds.
    spec = TrfTwoCountries(300);
    // Roads at 50 and locations at 60 would make a length of -10, which wraps to a huge count in
    // unsigned arithmetic.
    spec.countries[0].road_offset = 50;
    spec.countries[0].loc_offset = 60;
    ASSERT_EQ(Open(spec), MDB_STATUS_SUCCESS);
    Country(0, MDB_STATUS_FAILURE);
    // Set in the work area directly, so the limit of 32 is met by the record lookup and not by the
    // open.
    mWa.coord_bits = 33;
    Country(1, MDB_STATUS_FAILURE);

    // A country table longer than the file: its records past the end fail to read.
    bytes = mdbw::TrfFile(TrfTwoCountries(300));
    bytes[56] = 0x40; // country table size
    TrfTestFiles()["T.TRF"] = bytes;
    ASSERT_EQ(TRF_open(&mWa, "T.TRF", nullptr), MDB_STATUS_SUCCESS);
    // The open has succeeded, so it is the read of the last counted record that must notice the
    // end of the file.
    Country(static_cast<std::uint16_t>(mWa.cntry_count - 1), MDB_STATUS_FAILURE);
}
} // namespace
