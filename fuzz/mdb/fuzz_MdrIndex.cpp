// Opens arbitrary bytes as the search index (MDR) of a map set, completes it as a host does
// (huffman table), reads the first, second and last records of every table with their labels,
// searches the first accelerator tables, walks the survey records, lists the index's point and
// area types and resolves cities, states and countries, then closes. Member maps are lent by
// a host that has none, so every borrow fails and is given back. Nothing may crash, read
// outside its input, hang or leak.
#include "fuzz_Target.h"

#include "UNT/MDB/index/mdb_MdrAccel.h"
#include "UNT/MDB/index/mdb_MdrLabels.h"
#include "UNT/MDB/index/mdb_MdrPls.h"
#include "UNT/MDB/index/mdb_MdrTypeLists.h"

#include "mapwriter/mdbw_Mdr.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
// Larger inputs only make the record walks longer.
constexpr std::size_t gcFuzzMdrMaxInput = 0x10000;
// Three ways to ask for a label: plain, with the index's code page, and with both leading options
// added to that.
constexpr std::uint32_t gcFuzzMdrOptions[] = {
    0, MDB_MDR_LBL_INDEX_CODE_PAGE,
    MDB_MDR_LBL_INDEX_CODE_PAGE | MDB_MDR_LBL_LEADING_ONLY | MDB_MDR_LBL_REMOVE_LEADING};

// Record numbers worth reading of a table of count records.
std::array<std::uint32_t, 4> FuzzMdrNumbers(std::uint32_t count)
{
    // A count of 5 gives 1, 2, 5 and 6, where 6 is just past the end. An empty table gives 1, 2, 0
    // and 1, so the readers also meet number 0 and numbers with no record.
    return {1, 2, count, count + 1};
}

// The kind must match the record type passed in, since it is what tells the label reader which
// record it has been given. Feature labels are the odd case: their record is just the number.
template <typename Record_t>
void FuzzMdrLabel(MDB_mdr_work_area_type* wa, const Record_t& record, std::uint8_t kind)
{
    char text[gcMdrLabelBuffer];
    for (std::uint32_t options : gcFuzzMdrOptions)
        (void)MDB_mdr_get_lbl(wa, &record, kind, text, sizeof text, options);
}

// Reads each record before asking for its label, because a failed read leaves the record without
// usable contents. The lookups that need only a number run in either case.
void FuzzMdrAreas(MDB_mdr_work_area_type* wa)
{
    for (std::uint32_t n : FuzzMdrNumbers(wa->city_tbl.count))
    {
        MDB_mdr_ucity_type city;
        if (MDB_mdr_get_city(wa, &city, n) == 0)
        {
            FuzzMdrLabel(wa, city, MDB_MDR_LBL_CITY);
            // Needs the map number from the city just read, so it stays inside the success branch.
            std::uint32_t c = 0, s = 0, k = 0;
            (void)MDB_mdr_get_city_st_cntry(wa, city.map_rnum, n, &c, &s, &k, true);
        }
    }
    for (std::uint32_t n : FuzzMdrNumbers(wa->cntry_spell_tbl.count))
    {
        MDB_mdr_ucntry_alpha_spl_type spell;
        if (MDB_mdr_get_cntry_alpha_spl(wa, &spell, n) == 0)
            FuzzMdrLabel(wa, spell, MDB_MDR_LBL_CNTRY_SPELL);
        // Starts as null so that the free below is right on each path: after a failure, for an
        // empty range and after use. The count is tested before list[0] is touched.
        MDB_mdr_ucntry_alpha_type* list = nullptr;
        std::uint32_t count = 0, first = 0, last = 0;
        if (mdb_mdr_get_cntry_alpha_range(wa, n, &list, &count) == 0 && count > 0)
            (void)mdb_mdr_get_omap_cntry_ids_for_maps(wa, list[0].map_rnum, list, count, &first,
                                                      &last);
        std::free(list);
        (void)mdb_mdr_get_cntry_state_range(wa, n, &first, &last);
    }
    for (std::uint32_t n : FuzzMdrNumbers(wa->state_spell_tbl.count))
    {
        MDB_mdr_ustate_alpha_spl_type spell;
        if (MDB_mdr_get_state_alpha_spl(wa, &spell, n) == 0)
            FuzzMdrLabel(wa, spell, MDB_MDR_LBL_STATE_SPELL);
        std::uint32_t first = 0, count = 0;
        (void)mdb_mdr_get_state_spell_range(wa, n, &first, &count);
    }
    // The state table's count also drives the country lookups and the other lookups by number
    // below. Those tables may be shorter, so their readers have to check the number themselves.
    for (std::uint32_t n : FuzzMdrNumbers(wa->state_tbl.count))
    {
        MDB_mdr_ustate_type state;
        if (MDB_mdr_get_state(wa, &state, n) == 0)
            FuzzMdrLabel(wa, state, MDB_MDR_LBL_STATE);
        MDB_mdr_ucountry_type country;
        if (MDB_mdr_get_country(wa, &country, n) == 0)
            FuzzMdrLabel(wa, country, MDB_MDR_LBL_CNTRY);
        // One pair of words takes the result of each lookup in turn. The values are not used.
        std::uint32_t v[2];
        (void)MDB_mdr_get_cntry_city_id(wa, n, v);
        (void)MDB_mdr_get_state_city_id(wa, n, v);
        (void)MDB_mdr_get_cntry_state_id(wa, n, v);
        (void)MDB_mdr_get_cntry_pcode_fndr_id(wa, n, v);
        (void)MDB_mdr_get_state_pcode_fndr_id(wa, n, v);
        (void)MDB_mdr_get_cntry_zone(wa, n, v);
        (void)MDB_mdr_get_addr_frmt_info(wa, n, v);
    }
    // Asks for map 1 with four different kinds, reusing the outputs of the call before.
    std::uint32_t item = 0, first = 0, count = 0;
    std::uint8_t mark = 0;
    for (std::uint8_t kind : {1, 3, 9, 10})
        (void)mdb_mdr_get_omap_id_for_map(wa, 1, 1, 20, &item, kind, &mark, &first, &count);
}

// Covers the streets, postcodes, features and maps in turn, each with record numbers taken from
// its own table's count.
void FuzzMdrStreetsAndFeatures(MDB_mdr_work_area_type* wa)
{
    for (std::uint32_t n : FuzzMdrNumbers(wa->street_tbl.count))
    {
        MDB_mdr_ustreet_type street;
        if (MDB_mdr_get_street(wa, &street, n) == 0)
        {
            // One street record serves two label kinds, the whole name and its body.
            FuzzMdrLabel(wa, street, MDB_MDR_LBL_STREET);
            FuzzMdrLabel(wa, street, MDB_MDR_LBL_STREET_BODY);
        }
        (void)MDB_mdr_get_city_lloc(wa, &street, n);
        (void)MDB_mdr_get_state_lloc(wa, &street, n);
        (void)MDB_mdr_get_cntry_lloc(wa, &street, n);
        // The record number is used both as the place to read and as the last argument, with a
        // fixed start of 0 and a width of 13.
        std::uint32_t value = 0;
        (void)MDB_mdr_get_bit_pckd_city_lloc_sc_ndx(wa, &value, n, 0, 13, n);
    }
    for (std::uint32_t n : FuzzMdrNumbers(wa->pcode_tbl.count))
    {
        MDB_mdr_upcode_type pcode;
        if (MDB_mdr_get_pcode(wa, &pcode, n) == 0)
            FuzzMdrLabel(wa, pcode, MDB_MDR_LBL_PCODE);
        // The finder numbers come from the postcode table's count, so they may lie past the end of
        // the finder table.
        MDB_mdr_upcode_fndr_type finder;
        if (MDB_mdr_get_pcode_fndr(wa, &finder, n) == 0)
            FuzzMdrLabel(wa, finder, MDB_MDR_LBL_PCODE_FNDR);
    }
    for (std::uint32_t n : FuzzMdrNumbers(wa->feat_tbl.count))
    {
        // Passes the number itself and not a feature record, so the label is tried even when the
        // record below cannot be read.
        FuzzMdrLabel(wa, n, MDB_MDR_LBL_FEAT);
        MDB_mdr_ufeat_type feature;
        if (MDB_mdr_get_feat(wa, &feature, n) == 0)
        {
            std::uint32_t c = 0, s = 0, k = 0;
            (void)MDB_mdr_get_city_st_cntry(wa, feature.map_rnum, feature.city, &c, &s, &k, false);
        }
        std::uint32_t values[2], group = 0, sub = 0, position = 0;
        (void)MDB_mdr_get_feat_hdr_rec(wa, values, n);
        (void)MDB_mdr_get_feat_grp_rec(wa, values, n);
        (void)MDB_mdr_get_grp_stype_for_feat_id(wa, n, &group, &sub, &position);
    }
    for (std::uint32_t n : FuzzMdrNumbers(wa->map_tbl.count))
    {
        std::uint32_t id = 0, back = 0;
        // Turns the record number into a map id and back again. The two are not compared, because
        // arbitrary bytes may hold the same id twice.
        if (MDB_mdr_map_rnum_to_id(wa, n, &id) == 0)
            (void)MDB_mdr_map_id_to_rnum(wa, id, &back);
    }
    char text[16];
    (void)MDB_mdr_get_delims(wa, text, sizeof text);
}

// Searches up to three tables with each key, both with and without the match flag. A table that
// cannot be described is passed over, and the next one is still tried.
void FuzzMdrAccelerators(MDB_mdr_work_area_type* wa)
{
    for (std::uint32_t number = 1; number <= 3; ++number)
    {
        MDB_mdr_splfnd_tbl_type table;
        if (mdb_mdr_get_splfnd_tbl(wa, number, 1000, &table) != 0)
            continue;
        // An empty key, a single letter, a long key and one of the highest byte values aim at the
        // start, the middle and the end of a table.
        for (const char* key : {"", "A", "MAIN STREET", "\xFF\xFF"})
            for (bool matches : {false, true})
            {
                std::uint32_t first = 0, count = 0, position = 0;
                const auto length = static_cast<std::uint32_t>(std::char_traits<char>::length(key));
                // The plain search needs bit 0 of the table's format. The second search, with
                // kinds 9 and 10, runs for each table whatever its format.
                if (table.format & 1)
                    (void)mdb_mdr_accel_srch(wa, &table, &first, &count, &position, key, length,
                                             matches);
                for (std::uint8_t kind : {9, 10})
                    (void)mdb_mdr_csc_accel_srch(wa, &table, &first, &count, &position, key, length,
                                                 1, kind, matches);
            }
    }
}

// Each list has room for 16 entries, and that capacity is passed with each call. The area calls
// pass null for the masks, so both forms of that argument are used.
void FuzzMdrTypeLists(MDB_mdr_work_area_type* wa)
{
    std::uint16_t types[16];
    std::uint32_t masks[16];
    std::uint16_t count = 0;
    const mpl::Filter_t filter(mpl::FilterElement_t(0x2F, 5), mpl::Filter_t::Inclusive);
    // The cast gives both entries one type. Without it the braced list would mix nullptr with a
    // pointer, and the loop would not compile.
    for (const mpl::Filter_t* f : {static_cast<const mpl::Filter_t*>(nullptr), &filter})
        for (std::uint8_t level : {0, 2})
        {
            (void)MDB_mdr_get_pnt_flist(wa, types, 16, &count, masks, f, level);
            (void)MDB_mdr_get_area_flist(wa, types, 16, &count, nullptr, f, level);
        }
}

// The state count supplies the numbers for the township, range, section and object lookups as
// well, whatever the sizes of those tables.
void FuzzMdrPls(MDB_mdr_work_area_type* wa)
{
    for (std::uint32_t n : FuzzMdrNumbers(wa->pls[MDB_MDR_PLS_STATES].count))
    {
        MDB_mdr_pls_ustate_type state;
        std::uint32_t first = 0, last = 0;
        (void)MDB_mdr_get_pls_state(wa, n, &state);
        (void)MDB_mdr_get_pls_state_range(wa, n, &first, &last);
        (void)MDB_mdr_get_pls_township_range(wa, n, &first, &last);
        (void)MDB_mdr_get_pls_range_range(wa, n, &first, &last);
        (void)MDB_mdr_get_pls_section_range(wa, n, &first, &last);
        // Read by number alone, without using the ranges found above.
        MDB_mdr_pls_uobj_type object;
        (void)MDB_mdr_get_pls_obj(wa, n, &object);
    }
}
} // namespace

// The five walks share one opened index, and the close comes after the last of them because each
// reads through the work area.
KELVANE_FUZZ_TARGET(MdrIndex, data, size)
{
    if (size > gcFuzzMdrMaxInput)
        return 0;
    mdbw::MdrOpened_t mdr({{"FAMILY.MDR", mdbw::Bytes_t(data, data + size)}}, 256);
    // Has to outlive each label read below, since those may try to borrow a member map from it.
    mdbw::MdrMembers_t members({});
    // A huffman table that cannot be made ready leaves the index open: read it all the same.
    (void)mdr.Open();
    // Without a file handle there is nothing to read and nothing to close, so the run ends here.
    if (!mdr.Wa()->mdr_file)
        return 0;
    MDB_mdr_work_area_type* wa = mdr.Wa();
    FuzzMdrAreas(wa);
    FuzzMdrStreetsAndFeatures(wa);
    FuzzMdrAccelerators(wa);
    FuzzMdrPls(wa);
    FuzzMdrTypeLists(wa);
    MDB_mdr_close(wa);
    return 0;
}
