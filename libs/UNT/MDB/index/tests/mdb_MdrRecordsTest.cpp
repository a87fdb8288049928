/*
 * Writes search indexes in memory, opens them and checks what the record readers return. A test
 * fills an MdrWriter_t with tables, where the flags word given with a table decides which fields
 * its records hold, and RecordsTestOpen turns the finished writer into an opened index whose work
 * area goes to the readers. Reference widths can follow the record counts of other tables, so some
 * tests write a neighbouring table to fix a width. Record numbers start at 1, and the tests keep
 * status 1, a refused request, apart from status 3, nothing there.
 */
#include "UNT/MDB/index/mdb_MdrRecords.h"

#include "mapwriter/mdbw_LocalFields.h"
#include "mapwriter/mdbw_Mdr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
using mdbw::Bytes_t;
using mdbw::Concat;
using mdbw::MdrLe;

// The index the writer made, opened.
std::unique_ptr<mdbw::MdrOpened_t> RecordsTestOpen(const mdbw::MdrWriter_t& w)
{
    auto mdr = std::make_unique<mdbw::MdrOpened_t>(
        std::map<std::string, Bytes_t>{{"FAMILY.MDR", w.Bytes()}});
    // EXPECT and not ASSERT, because an ASSERT macro needs a function that returns void. After a
    // failed open the test goes on with the returned object.
    EXPECT_EQ(mdr->Open(), 0);
    return mdr;
}

Bytes_t RecordsTestRepeat(const Bytes_t& record, unsigned n)
{
    Bytes_t bytes;
    for (unsigned i = 0; i < n; ++i)
        bytes.insert(bytes.end(), record.begin(), record.end());
    return bytes;
}

// With flags 0 a city takes 1 + 1 + 3 = 5 bytes: map, index and label. Fields that no flag
// announces get defaults: no string offset, an own and neutral name, and the record itself as
// primary.
TEST(MdrAreaRecords, ReadsACityOfFlags0)
{
    mdbw::MdrWriter_t w;
    w.PutTable(85, Concat({MdrLe(2, 1), MdrLe(9, 1), MdrLe(0x123456, 3)}), 5, 0);
    auto mdr = RecordsTestOpen(w);
    MDB_mdr_ucity_type c;
    ASSERT_EQ(MDB_mdr_get_city(mdr->Wa(), &c, 1), 0);
    EXPECT_EQ(c.map_rnum, 2u);
    EXPECT_EQ(c.city_ndx, 9u);
    EXPECT_EQ(c.map_lbl, 0x123456u);
    EXPECT_EQ(c.str_offset, gcMdrNone);
    EXPECT_EQ(c.own_name, 1);
    EXPECT_EQ(c.neutral, 1);
    EXPECT_EQ(c.primary_rnum, 1u);
    for (std::uint32_t n : {0u, 2u})
    {
        EXPECT_EQ(MDB_mdr_get_city(mdr->Wa(), &c, n), 1) << n;
        EXPECT_EQ(c.str_offset, gcMdrNone);
    }
}

// The fields stand in the order map, index, label, region, string offset, location reference,
// spell reference, info byte: 1 + 2 + 3 + 2 + 3 + 1 + 1 + 1 = 14 bytes. A changed width shifts the
// fields after it and the size given to PutTable.
TEST(MdrAreaRecords, ReadsTheCityFieldsItsFlagsAnnounce)
{
    // Flags: 2-byte index with a mark bit (9), region (2), string offset (3), location
    // reference (8, with 11 ignored), spell reference (10), info byte (12), address format
    // (13) with one address format record: no bytes.
    const std::uint32_t flags = 0x1 | 0x200 | 0x4 | 0x8 | 0x100 | 0x800 | 0x400 | 0x1000 | 0x2000;
    const Bytes_t own = Concat({MdrLe(1, 1), MdrLe(0x8007, 2), MdrLe(0xABCDEF, 3), MdrLe(0x4003, 2),
                                MdrLe(0x10, 3), MdrLe(0, 1), MdrLe(1, 1), MdrLe(0x85, 1)});
    // Another name of record 1: its info byte's bit 7 clear, so the reference is the primary.
    const Bytes_t other =
        Concat({MdrLe(1, 1), MdrLe(0x0007, 2), MdrLe(0xABCDEF, 3), MdrLe(0x4003, 2), MdrLe(0x11, 3),
                MdrLe(1, 1), MdrLe(1, 1), MdrLe(0x42, 1)});
    mdbw::MdrWriter_t w;
    w.PutTable(85, Concat({own, other}), 14, flags);
    w.PutStrings(Bytes_t(0x20, 'x'));
    w.PutTable(412, Bytes_t(4, 0), 4); // one country spell record: 1-byte spell references
    w.PutPhoneTable(624, MdrLe(5, 4), 4, 1);
    auto mdr = RecordsTestOpen(w);
    MDB_mdr_ucity_type c;
    ASSERT_EQ(MDB_mdr_get_city(mdr->Wa(), &c, 1), 0);
    EXPECT_EQ(c.city_ndx, 7u);
    EXPECT_EQ(c.mark, 1);
    EXPECT_EQ(c.region_ref, 0x4003u);
    EXPECT_EQ(c.str_offset, 0x10u);
    EXPECT_EQ(c.lloc_rnum, 0u);
    EXPECT_EQ(c.lloc_pos, 0u);
    EXPECT_EQ(c.spell_rnum, 1u);
    EXPECT_EQ(c.own_name, 1);
    EXPECT_EQ(c.lang, 5);
    // No byte of the record holds this number; 1 names the single address format record.
    EXPECT_EQ(c.addr_frmt, 1u);
    EXPECT_EQ(c.primary_rnum, 1u);
    ASSERT_EQ(MDB_mdr_get_city(mdr->Wa(), &c, 2), 0);
    EXPECT_EQ(c.mark, 0);
    EXPECT_EQ(c.own_name, 0);
    EXPECT_EQ(c.neutral, 1);
    EXPECT_EQ(c.lang, 2);
    // The byte that is the location reference in record 1 holds 1 here and names the primary
    // record, which is why lloc_rnum stays 0.
    EXPECT_EQ(c.primary_rnum, 1u);
    EXPECT_EQ(c.lloc_rnum, 0u);
}

TEST(MdrAreaRecords, RefusesAFieldThatRunsPastItsRecord)
{
    mdbw::MdrWriter_t w;
    // Map, index, label and string offset need 1 + 1 + 3 + 3 = 8 bytes, exactly the two 4-byte
    // records together. The read would stay inside the table, so the refusal has to come from the
    // record size.
    w.PutTable(85, Bytes_t(8, 1), 4, 0x8); // a string offset announced, no room for it
    auto mdr = RecordsTestOpen(w);
    MDB_mdr_ucity_type c;
    EXPECT_EQ(MDB_mdr_get_city(mdr->Wa(), &c, 1), 1);
}

TEST(MdrAreaRecords, WidensTheCountryLocationReferenceWithFlagBit7)
{
    // 300 country spell records: 2-byte spell numbers; a 1-record country lloc table.
    const std::uint32_t flags = 0x2 | 0x80;
    const Bytes_t spell = Concat({MdrLe(1, 1), MdrLe(0x0102, 2), MdrLe(0x80, 1)});
    mdbw::MdrWriter_t w;
    // One byte cannot number 300 records. This count widens the reference, since the location
    // table below has a single record.
    w.PutTable(412, RecordsTestRepeat(spell, 300), 4, flags);
    w.PutTable(342, Bytes_t(6, 0), 6);
    w.PutTable(314, Bytes_t(4, 0), 4);
    auto mdr = RecordsTestOpen(w);
    MDB_mdr_ucntry_alpha_spl_type s;
    ASSERT_EQ(MDB_mdr_get_cntry_alpha_spl(mdr->Wa(), &s, 300), 0);
    EXPECT_EQ(s.lloc_ref, 0x0102u);
    EXPECT_EQ(s.own_name, 1);
    EXPECT_EQ(s.primary_rnum, 0u);
}

TEST(MdrAreaRecords, ReadsStatesCountriesAlphasAndIdLists)
{
    mdbw::MdrWriter_t w;
    w.PutTable(195, Concat({MdrLe(3, 1), MdrLe(4, 2), MdrLe(5, 2), MdrLe(0x20, 3)}), 8);
    w.PutTable(209, Concat({MdrLe(3, 1), MdrLe(6, 2), MdrLe(0x30, 3)}), 6);
    w.PutTable(328, Concat({MdrLe(2, 1), MdrLe(4, 2), MdrLe(5, 2), MdrLe(0x777, 3)}), 8);
    w.PutTable(370, Concat({MdrLe(9, 2), MdrLe(0x1234, 2)}), 2);
    auto mdr = RecordsTestOpen(w);
    MDB_mdr_ustate_type st;
    ASSERT_EQ(MDB_mdr_get_state(mdr->Wa(), &st, 1), 0);
    // The two 16-bit indexes are packed into one value, the second in the upper half: 5 << 16 | 4.
    EXPECT_EQ(st.state_cntry_ndx, 0x50004u);
    EXPECT_EQ(st.str_offset, 0x20u);
    MDB_mdr_ucountry_type co;
    ASSERT_EQ(MDB_mdr_get_country(mdr->Wa(), &co, 1), 0);
    EXPECT_EQ(co.cntry_ndx, 6u);
    MDB_mdr_ustate_alpha_type sa;
    ASSERT_EQ(MDB_mdr_get_state_alpha(mdr->Wa(), &sa, 1), 0);
    EXPECT_EQ(sa.map_lbl, 0x777u);
    std::uint32_t id = 0;
    ASSERT_EQ(MDB_mdr_get_cntry_state_id(mdr->Wa(), 2, &id), 0);
    EXPECT_EQ(id, 0x1234u);
    EXPECT_EQ(MDB_mdr_get_cntry_state_id(mdr->Wa(), 3, &id), 1);
    std::uint32_t v[2];
    // The writer put no zone table and no address format table here. A missing table answers 3, a
    // number outside an existing one 1.
    EXPECT_EQ(MDB_mdr_get_cntry_zone(mdr->Wa(), 1, v), 3);
    EXPECT_EQ(MDB_mdr_get_addr_frmt_info(mdr->Wa(), 1, v), 3);
}

TEST(MdrAreaRecords, ReadsBitPackedPostcodeFinderLists)
{
    // 5-bit entries 3, 17, 30, least significant bit first.
    mdbw::LsbBits_t bits;
    // The bits make the bytes 0x23 and 0x7A. The second entry lies across them: its low three bits
    // end the first byte, its high two begin the second.
    bits.Put(3, 5).Put(17, 5).Put(30, 5);
    mdbw::MdrWriter_t w;
    w.PutBitTable(540, bits.Bytes(), 15, 5);
    auto mdr = RecordsTestOpen(w);
    std::uint32_t v = 0;
    for (const auto& [n, want] : {std::pair{1u, 3u}, std::pair{2u, 17u}, std::pair{3u, 30u}})
    {
        ASSERT_EQ(MDB_mdr_get_state_pcode_fndr_id(mdr->Wa(), n, &v), 0);
        EXPECT_EQ(v, want);
    }
    EXPECT_EQ(MDB_mdr_get_state_pcode_fndr_id(mdr->Wa(), 4, &v), 1);
}

// Country spell records (first alpha record; G bits 1 and 9: location references): 1 a zone
// country (no reference, second reference 1), 2 and 3 plain countries; alpha records of maps
// 5 and 2 (country 2) and 5 (country 3); zone records (zone, member) as given.
mdbw::MdrWriter_t RecordsTestZones(const Bytes_t& zones)
{
    const std::uint32_t g = 0x2 | 0x200;
    mdbw::MdrWriter_t w;
    // A plain country's alpha records run up to where the next country's begin, so country 2 has
    // records 1 and 2, and country 3 has record 3.
    w.PutTable(412,
               Concat({MdrLe(1, 1), MdrLe(0, 1), MdrLe(1, 1), MdrLe(1, 1), MdrLe(1, 1), MdrLe(0, 1),
                       MdrLe(3, 1), MdrLe(1, 1), MdrLe(0, 1)}),
               3, g);
    // The maps stand in the order 5, 2, 5, so a test can tell a list sorted by map from one in
    // table order.
    w.PutTable(342,
               Concat({MdrLe(5, 1), MdrLe(1, 2), MdrLe(0xA, 3), MdrLe(2, 1), MdrLe(1, 2),
                       MdrLe(0xB, 3), MdrLe(5, 1), MdrLe(2, 2), MdrLe(0xC, 3)}),
               6);
    w.PutTable(314, Bytes_t(4, 0), 4);
    w.PutPhoneTable(644, zones, 2, 3);
    return w;
}

TEST(MdrAreaRecords, RefusesAZoneThatNamesAMemberTwice)
{
    auto mdr = RecordsTestOpen(RecordsTestZones(
        Concat({MdrLe(1, 1), MdrLe(2, 1), MdrLe(1, 1), MdrLe(2, 1), MdrLe(1, 1), MdrLe(3, 1)})));
    MDB_mdr_ucntry_alpha_type* list = nullptr;
    std::uint32_t count = 0;
    // The repeated member fails the whole request, and the list pointer stays null, so there is
    // nothing to free.
    EXPECT_EQ(mdb_mdr_get_cntry_alpha_range(mdr->Wa(), 1, &list, &count), 1);
    EXPECT_EQ(list, nullptr);
}

TEST(MdrAreaRecords, ListsAZoneCountrysAlphaRecordsByMap)
{
    auto mdr = RecordsTestOpen(
        RecordsTestZones(Concat({MdrLe(1, 1), MdrLe(2, 1), MdrLe(1, 1), MdrLe(3, 1)})));
    MDB_mdr_ucntry_alpha_type* list = nullptr;
    std::uint32_t count = 0;
    ASSERT_EQ(mdb_mdr_get_cntry_alpha_range(mdr->Wa(), 1, &list, &count), 0);
    ASSERT_EQ(count, 3u);
    EXPECT_EQ(list[0].map_rnum, 2u);
    EXPECT_EQ(list[1].map_rnum, 5u);
    EXPECT_EQ(list[2].map_rnum, 5u);
    std::uint32_t first = 0, last = 0;
    // The range is given as positions from 0 in the list, both ends included. A map that the list
    // lacks answers 3.
    ASSERT_EQ(mdb_mdr_get_omap_cntry_ids_for_maps(mdr->Wa(), 5, list, count, &first, &last), 0);
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(last, 2u);
    EXPECT_EQ(mdb_mdr_get_omap_cntry_ids_for_maps(mdr->Wa(), 4, list, count, &first, &last), 3);
    // The list belongs to the caller, and the pointer is used again by the next call, so it is
    // freed first.
    std::free(list);
    // A plain country: its own alpha records in table order.
    ASSERT_EQ(mdb_mdr_get_cntry_alpha_range(mdr->Wa(), 2, &list, &count), 0);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(list[1].map_lbl, 0xBu);
    std::free(list);
}

TEST(MdrAreaRecords, FindsAMapsRecordsInASortedRun)
{
    // Cities of maps 1, 3, 3, 3, 7 (2-byte index with the mark bit, flag bit 9).
    mdbw::MdrWriter_t w;
    Bytes_t cities;
    const std::pair<std::uint32_t, std::uint32_t> rows[] = {
        {1, 10}, {3, 0x8011}, {3, 12}, {3, 13}, {7, 14}};
    for (const auto& [map, index] : rows)
        cities = Concat({cities, MdrLe(map, 1), MdrLe(index, 2), MdrLe(0, 3)});
    w.PutTable(85, cities, 6, 0x201);
    auto mdr = RecordsTestOpen(w);
    std::uint32_t item = 0, first = 0, count = 0;
    std::uint8_t mark = 0;
    // The search covers records 1 to 5 and relies on their order by map. Map 3 fills records 2 to
    // 4, so first is 2 and count is 3. The item and its mark come from the run's first record:
    // 0x8011 is index 0x11 with the mark.
    ASSERT_EQ(mdb_mdr_get_omap_id_for_map(mdr->Wa(), 3, 1, 5, &item, MDB_MDR_OMAP_CITY, &mark,
                                          &first, &count),
              0);
    EXPECT_EQ(item, 0x11u);
    EXPECT_EQ(mark, 1);
    EXPECT_EQ(first, 2u);
    EXPECT_EQ(count, 3u);
    // A map without cities is no error: the status stays 0, and the empty run shows as gcMdrNone
    // and count 0.
    ASSERT_EQ(mdb_mdr_get_omap_id_for_map(mdr->Wa(), 4, 1, 5, &item, MDB_MDR_OMAP_CITY, &mark,
                                          &first, &count),
              0);
    EXPECT_EQ(item, gcMdrNone);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(mdb_mdr_get_omap_id_for_map(mdr->Wa(), 3, 1, 5, &item, 2, &mark, &first, &count), 1);
}

TEST(MdrStreetRecords, ReadsStreetsAndTheirExtraField)
{
    // Flags: extra field of 1 byte (bits 6-8 = 1), P = 3 (bits 9-13).
    const std::uint32_t flags = 1u << 6 | 3u << 9;
    mdbw::MdrWriter_t w;
    // The last byte is read from its low end: bit 0 is the group flag, the next P = 3 bits, 010,
    // are the bit set, and the remaining 1011 are the extra value.
    w.PutTable(113, Concat({MdrLe(1, 1), MdrLe(0x800010, 3), MdrLe(0b1011'0101, 1)}), 5, flags);
    auto mdr = RecordsTestOpen(w);
    MDB_mdr_ustreet_type s;
    ASSERT_EQ(MDB_mdr_get_street(mdr->Wa(), &s, 1), 0);
    EXPECT_EQ(s.map_lbl, 0x800010u);
    EXPECT_EQ(s.group_flag, 1u);
    EXPECT_EQ(s.bit_set, 0b010u);
    EXPECT_EQ(s.extra_value, 0b1011u);
    EXPECT_EQ(s.str_offset, gcMdrNone);
    EXPECT_EQ(s.name_start, 0u);
}

TEST(MdrStreetRecords, ReadsCompactAndBitPackedLocationRecords)
{
    {
        mdbw::MdrWriter_t w;
        // Two flag bits lie below the reference: 0b1110 >> 2 = 0b11 is the reference, and of the
        // low bits 10 the second flag is set, reported as 0b100.
        w.PutTable(286, MdrLe(0b1110, 2), 2, 0x800 | 0x8000 | 0x10000);
        // One flag bit lies below the reference here, so 0b101 gives the reference 0b10 and the
        // set bit is reported as 0b10.
        w.PutTable(300, MdrLe(0b101, 1), 1, 0x1000 | 0x20000); // second flag bit only
        auto mdr = RecordsTestOpen(w);
        MDB_mdr_ustreet_type s;
        ASSERT_EQ(MDB_mdr_get_city_lloc(mdr->Wa(), &s, 1), 0);
        EXPECT_EQ(s.ref_flags, 0b100u);
        EXPECT_EQ(s.ref, 0b11u);
        ASSERT_EQ(MDB_mdr_get_state_lloc(mdr->Wa(), &s, 1), 0);
        EXPECT_EQ(s.ref_flags, 0b10u);
        EXPECT_EQ(s.ref, 0b10u);
    }
    // Bits 17 and 18: entries of 32 bits, and of 31 bits (the second spans five bytes).
    mdbw::LsbBits_t bits;
    bits.Put(0xDEADBEEF, 32).Put(0x12345678, 32);
    mdbw::LsbBits_t odd;
    // The last two bits fill up the 8 bytes. The second entry runs from bit 31, in byte 3, to bit
    // 61, in byte 7.
    odd.Put(0x7FFFFFFF, 31).Put(0x5A5A5A5A, 31).Put(0, 2);
    mdbw::MdrWriter_t w;
    w.PutTable(286, Concat({bits.Bytes(), odd.Bytes()}), 1, 0x60000);
    auto mdr = RecordsTestOpen(w);
    MDB_mdr_ustreet_type s;
    // With both flag bits set the table holds bit entries and not byte records, so the plain
    // record reader refuses it.
    EXPECT_EQ(MDB_mdr_get_city_lloc(mdr->Wa(), &s, 1), 1);
    std::uint32_t v = 0;
    // Entries are addressed by a start byte, a width in bits and an index from 0. The 31-bit
    // entries below start at byte 8, after the two 32-bit ones.
    ASSERT_EQ(MDB_mdr_get_bit_pckd_city_lloc_sc_ndx(mdr->Wa(), &v, 0, 0, 32, 1), 0);
    EXPECT_EQ(v, 0x12345678u);
    ASSERT_EQ(MDB_mdr_get_bit_pckd_city_lloc_sc_ndx(mdr->Wa(), &v, 8, 0, 31, 1), 0);
    EXPECT_EQ(v, 0x5A5A5A5Au);
    EXPECT_EQ(MDB_mdr_get_bit_pckd_city_lloc_sc_ndx(mdr->Wa(), &v, 0, 0, 33, 0), 1);
    // Entry 2 would start at bit 62 after byte 8 and run past the table's 16 bytes.
    EXPECT_EQ(MDB_mdr_get_bit_pckd_city_lloc_sc_ndx(mdr->Wa(), &v, 8, 0, 31, 2), 1);
    EXPECT_EQ(v, 0u);
}

TEST(MdrStreetRecords, ReadsFullLocationRecordsWithTheirOwnFlagBits)
{
    // String offset (bit 0), name start (bit 2), a 1-byte extra field (bits 3-5), P = 2.
    const std::uint32_t flags = 0x1 | 0x4 | 1u << 3 | 2u << 6;
    mdbw::MdrWriter_t w;
    // 1 + 3 + 3 + 1 + 1 = 9 bytes. The extra field splits as a street's does, here with P = 2:
    // 0b11010111 is group flag 1, bit set 11 and extra value 11010.
    w.PutTable(
        314,
        Concat({MdrLe(1, 1), MdrLe(0x10, 3), MdrLe(0x20, 3), MdrLe(4, 1), MdrLe(0b1101'0111, 1)}),
        9, flags);
    auto mdr = RecordsTestOpen(w);
    MDB_mdr_ustreet_type s;
    ASSERT_EQ(MDB_mdr_get_cntry_lloc(mdr->Wa(), &s, 1), 0);
    EXPECT_EQ(s.str_offset, 0x20u);
    EXPECT_EQ(s.name_start, 4u);
    EXPECT_EQ(s.group_flag, 1u);
    EXPECT_EQ(s.bit_set, 0b11u);
    EXPECT_EQ(s.extra_value, 0b11010u);
    EXPECT_EQ(MDB_mdr_get_cntry_lloc(mdr->Wa(), &s, 2), 1);
}

TEST(MdrAreaRecords, SlicesTheCountryStateTableByCountry)
{
    // Country spell records with a 1-byte state list start (G bit 3): 1, none, 4.
    mdbw::MdrWriter_t w;
    // A list runs up to the next start that is not 0: country 1 gets 1 to 3, since country 2 has
    // no list, and country 3 runs to the table's end at 5.
    w.PutTable(
        412, Concat({MdrLe(0, 1), MdrLe(1, 1), MdrLe(0, 1), MdrLe(0, 1), MdrLe(0, 1), MdrLe(4, 1)}),
        2, 0x8);
    w.PutTable(370, Bytes_t{1, 2, 3, 4, 5}, 1);
    auto mdr = RecordsTestOpen(w);
    const struct
    {
        std::uint32_t country;
        int status;
        std::uint32_t first, last;
    } cases[] = {{1, 0, 1, 3},
                 {2, 3, 0, 0},
                 {3, 0, 4, 5},
                 {gcMdrNone, 0, gcMdrNone, gcMdrNone},
                 {4, 1, 0, 0}};
    for (const auto& c : cases)
    {
        // Preset to 7, which no case expects, so the checks show that the call writes both ends
        // even when it fails.
        std::uint32_t first = 7, last = 7;
        EXPECT_EQ(mdb_mdr_get_cntry_state_range(mdr->Wa(), c.country, &first, &last), c.status)
            << c.country;
        EXPECT_EQ(first, c.first) << c.country;
        EXPECT_EQ(last, c.last) << c.country;
    }
}

TEST(MdrStreetRecords, ReadsPostcodesAndPostcodeFinders)
{
    mdbw::MdrWriter_t w;
    w.PutTable(99, Concat({MdrLe(2, 1), MdrLe(0x0305, 2), MdrLe(0x44, 3)}), 6, 0x1 | 0x4);
    // Finder: block number (1 bit for 2 blocks), key byte, extra bit (flag bit 1).
    mdbw::LsbBits_t finder;
    // The block number counts from 0, so 1 names the second 6-bit block, the one with map 3 and
    // index 11.
    finder.Put(1, 1).Put(0x9C, 8).Put(1, 1);
    // Blocks: map (2 bits for 3 maps), finder index (B & 0x1F) + 1 = 4 bits, region (bit
    // length of the state spell count: 0 here).
    mdbw::LsbBits_t blocks;
    blocks.Put(1, 2).Put(5, 4).Put(3, 2).Put(11, 4);
    w.PutTable(29, Bytes_t(12, 0), 4);
    w.PutBitTable(512, finder.Bytes(), 10, 10, 0x2);
    w.PutBitTable(526, blocks.Bytes(), 12, 6, 3);
    auto mdr = RecordsTestOpen(w);
    MDB_mdr_upcode_type p;
    ASSERT_EQ(MDB_mdr_get_pcode(mdr->Wa(), &p, 1), 0);
    EXPECT_EQ(p.pcode_ndx, 0x0305u);
    EXPECT_EQ(p.str_offset, 0x44u);
    MDB_mdr_upcode_fndr_type f;
    ASSERT_EQ(MDB_mdr_get_pcode_fndr(mdr->Wa(), &f, 1), 0);
    EXPECT_EQ(f.key_byte, 0x9Cu);
    EXPECT_EQ(f.extra_bit, 1u);
    EXPECT_EQ(f.map_rnum, 3u);
    EXPECT_EQ(f.fndr_ndx, 11u);
    EXPECT_EQ(f.str_offset, gcMdrNone);
    EXPECT_EQ(MDB_mdr_get_pcode_fndr(mdr->Wa(), &f, 2), 1);
}

// Features of 1-byte map, 3-byte type, 3-byte label, 2-byte city field (flag bit 0), and a
// 1-byte link (flag bits 14-16 = 1).
mdbw::MdrWriter_t RecordsTestFeatures(const std::vector<std::uint32_t>& links,
                                      std::uint32_t label = 0x000010)
{
    // The record takes 1 + 3 + 3 + 2 + 1 = 10 bytes, the size given to PutTable below.
    const std::uint32_t flags = 0x1 | 1u << 14;
    Bytes_t records;
    for (std::uint32_t link : links)
        records = Concat({records, MdrLe(1, 1), Bytes_t{0x2F, 0x01, 0x06}, MdrLe(label, 3),
                          MdrLe(0x8005, 2), MdrLe(link, 1)});
    mdbw::MdrWriter_t w;
    w.PutTable(167, records, 10, flags);
    return w;
}

TEST(MdrFeatureRecords, RepacksTypeAndWidensTheLabel)
{
    auto mdr = RecordsTestOpen(RecordsTestFeatures({0}, 0x812345));
    MDB_mdr_ufeat_type f;
    ASSERT_EQ(MDB_mdr_get_feat(mdr->Wa(), &f, 1), 0);
    // The third and second stored bytes move to the upper half, and the first stays lowest with a
    // zero byte above it: 0x2F, 0x01, 0x06 become 0x0601002F.
    EXPECT_EQ(f.type, 0x0601002Fu);
    // Bit 23 of the stored label moves to bit 31, so 0x812345 becomes 0x80012345.
    EXPECT_EQ(f.map_lbl, 0x80012345u);
    EXPECT_EQ(f.city, 0x8005u);
    EXPECT_EQ(f.link, 0u);
    EXPECT_EQ(f.own_name, 1);
}

TEST(MdrFeatureRecords, FollowsLinksAndStopsALoop)
{
    auto chain = RecordsTestOpen(RecordsTestFeatures({2, 3, 0}));
    MDB_mdr_ufeat_type f;
    // With false the links are not followed, and record 1 shows its own link 2. MDB_mdr_get_feat
    // goes from 1 to 2 to 3 and ends at link 0.
    ASSERT_EQ(MDB_mdr_get_feat_ex(chain->Wa(), &f, 1, false), 0);
    EXPECT_EQ(f.link, 2u);
    ASSERT_EQ(MDB_mdr_get_feat(chain->Wa(), &f, 1), 0);
    EXPECT_EQ(f.link, 0u);
    auto loop = RecordsTestOpen(RecordsTestFeatures({2, 1}));
    EXPECT_EQ(MDB_mdr_get_feat(loop->Wa(), &f, 1), 1);
    EXPECT_EQ(MDB_mdr_get_feat_ex(loop->Wa(), &f, 1, false), 0);
}

TEST(MdrFeatureRecords, ReplacesALabelFromTheFeatureLabelTable)
{
    // Flag bit 11 with a 4-byte type (bit 8) and info byte (bit 10); label bit 22 names
    // record 2 of the feature label table.
    const std::uint32_t flags = 0x100 | 0x400 | 0x800;
    mdbw::MdrWriter_t w;
    // The type 0x0012F10A keeps its low byte 0x0A, the hex digit 1 above it becomes a byte of its
    // own, and 0x12F goes to the upper half: 0x012F010A.
    w.PutTable(167, Concat({MdrLe(1, 1), MdrLe(0x0012F10A, 4), MdrLe(0x400002, 3), MdrLe(0x81, 1)}),
               9, flags);
    // Record 2 supplies the label and also the info byte. 0x47 has bit 7 clear and language 7,
    // where the feature's own 0x81 would mean an own name with language 1.
    w.PutTable(498, Concat({MdrLe(0x111111, 3), MdrLe(0, 1), MdrLe(0x800042, 3), MdrLe(0x47, 1)}),
               4);
    auto mdr = RecordsTestOpen(w);
    MDB_mdr_ufeat_type f;
    ASSERT_EQ(MDB_mdr_get_feat(mdr->Wa(), &f, 1), 0);
    EXPECT_EQ(f.type, 0x012F010Au);
    EXPECT_EQ(f.map_lbl, 0x80000042u);
    EXPECT_EQ(f.own_name, 0);
    EXPECT_EQ(f.neutral, 1);
    EXPECT_EQ(f.lang, 7);
}

TEST(MdrFeatureRecords, FindsTheGroupAndSubTypeOfAFeature)
{
    mdbw::MdrWriter_t w = RecordsTestFeatures({0, 0, 0, 0});
    // Groups: type 0x2F from position 1 (features 3, 1), type 0x30 from position 3 (2, 4);
    // group records are 1 + 1 byte (twice 4 features fits a byte), top bit the run mark.
    w.PutTable(141, Concat({MdrLe(0x2F, 1), MdrLe(1, 1), MdrLe(0x30, 1), MdrLe(3, 1)}), 2);
    // Without the mark, positions 1 to 4 name features 1, 3, 2 and 4. Feature 3 is at position 2,
    // before position 3 where type 0x30 begins, so its group is 0x2F; feature 4 at position 4
    // belongs to 0x30.
    w.PutTable(155,
               Concat({MdrLe(7, 1), MdrLe(0x81, 1), MdrLe(8, 1), MdrLe(3, 1), MdrLe(9, 1),
                       MdrLe(0x82, 1), MdrLe(5, 1), MdrLe(4, 1)}),
               0);
    auto mdr = RecordsTestOpen(w);
    std::uint32_t group = 0, sub = 0, position = 0;
    ASSERT_EQ(MDB_mdr_get_grp_stype_for_feat_id(mdr->Wa(), 3, &group, &sub, &position), 0);
    EXPECT_EQ(group, 0x2Fu);
    EXPECT_EQ(sub, 8u);
    EXPECT_EQ(position, 2u);
    ASSERT_EQ(MDB_mdr_get_grp_stype_for_feat_id(mdr->Wa(), 4, &group, &sub, &position), 0);
    EXPECT_EQ(group, 0x30u);
    EXPECT_EQ(sub, 5u);
    EXPECT_EQ(MDB_mdr_get_grp_stype_for_feat_id(mdr->Wa(), 5, &group, &sub, &position), 1);
}
} // namespace
