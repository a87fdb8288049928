/*
 * Searches the index's city names for the entry nearest to a typed text, steps on to the next or
 * previous city, and finds the run of records that stand for one city. A search narrows its range
 * by accelerator or binary search, picks a start by mode, and walks until an entry passes the
 * filters; that entry is then settled into the caller's state. Stepping resumes from this state,
 * so a search must have succeeded first. Positions count from 0, while record and list numbers
 * count from 1, hence the many offsets of one.
 */
#include "UNT/MDB/index/mdb_MdrCityFind.h"

#include "UNT/MDB/core/mdb_BinarySearch.h"
#include "UNT/MDB/core/mdb_Srt.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/index/mdb_MdrAccel.h"
#include "UNT/MDB/index/mdb_MdrLabels.h"
#include "UNT/MDB/index/mdb_MdrLloc.h"

#include <algorithm>
#include <cstring>

namespace
{
// Longest name compared whole (more than any buffer holds).
constexpr std::uint32_t gcCityFindWhole = 0xFFFF;

// One city search call: the state, whether positions run through a state's or country's list
// of city record numbers, the user's language, and the record loaded last.
struct CityFind_t
{
    MDB_mdr_work_area_type* wa;
    MDB_mdr_city_sws_type* s;
    bool ids;
    std::uint8_t lang;
    // Overwritten by each load, including the probes of a binary search, so after a search it need
    // not hold the entry at the position that was returned.
    MDB_mdr_ucity_type city;
    // The city's own record number even when positions run through a list, since the label, area
    // and group lookups need the record and not its place in the list.
    std::uint32_t rnum;
};

// Turns a position into a record and reads its name. Position 0 is record 1 or, with `ids` set,
// entry 1 of the owner's list, which in turn gives the record number. The city and its number stay
// in `f` for the filters and for CityFindSettle.
int CityFindLoad(CityFind_t* f, std::int32_t position, char* name, std::uint16_t size)
{
    std::uint32_t rnum = static_cast<std::uint32_t>(position) + 1;
    if (f->ids)
    {
        const bool country = f->s->range_kind == gcMdrCityRangeCountry;
        const int status = country ? MDB_mdr_get_cntry_city_id(f->wa, rnum, &rnum)
                                   : MDB_mdr_get_state_city_id(f->wa, rnum, &rnum);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    f->rnum = rnum;
    const int status = MDB_mdr_get_city(f->wa, &f->city, rnum);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    return MDB_mdr_get_lbl(f->wa, &f->city, MDB_MDR_LBL_CITY, name, size,
                           MDB_MDR_LBL_INDEX_CODE_PAGE);
}

// Adapter that lets the shared binary search read names by position. It goes through CityFindLoad,
// so each probe replaces the city held in the context.
int CityFindProbe(void* context, std::int32_t position, char* name, std::uint16_t size)
{
    return CityFindLoad(static_cast<CityFind_t*>(context), position, name, size);
}

// The state and country names of a city record (empty where it has none).
// The label of the city's state or country (id 0 or none: empty): by number from the index's
// own label table when it has one, else from the city's member map.
int CityFindAreaName(MDB_mdr_work_area_type* wa, const MDB_mdr_ucity_type& city, std::uint32_t id,
                     char* text, std::uint16_t size)
{
    // Written before any lookup, so `size` has to be at least 1; an absent state or country then
    // reads as an empty string with a success status.
    text[0] = '\0';
    if (id == 0 || id == gcMdrNone)
        return MDB_STATUS_SUCCESS;
    if (wa->str_tbl.size != 0)
        return MDB_mdr_get_lbl(wa, &id, MDB_MDR_LBL_STRING, text, size,
                               MDB_MDR_LBL_INDEX_CODE_PAGE);
    const MDB_mdr_omap_lbl_info_type label{city.map_rnum, id};
    return MDB_mdr_get_lbl(wa, &label, MDB_MDR_LBL_OMAP, text, size, MDB_MDR_LBL_INDEX_CODE_PAGE);
}

// The label ids of the city's state and country.
int CityFindAreaIds(MDB_mdr_work_area_type* wa, const MDB_mdr_ucity_type& city, std::uint32_t rnum,
                    std::uint32_t* state, std::uint32_t* country)
{
    std::uint32_t own = 0;
    return MDB_mdr_get_city_st_cntry(wa, city.map_rnum, rnum, &own, state, country, true);
}

// Fills whichever of the two buffers the caller supplied; a null pointer or a size of 0 means that
// name is not wanted. With neither wanted it succeeds without reading the index.
int CityFindAreaNames(MDB_mdr_work_area_type* wa, const MDB_mdr_ucity_type& city,
                      std::uint32_t rnum, char* state, std::uint16_t state_size, char* country,
                      std::uint16_t country_size)
{
    if ((!state || state_size == 0) && (!country || country_size == 0))
        return MDB_STATUS_SUCCESS;
    std::uint32_t ids[2] = {};
    int status = CityFindAreaIds(wa, city, rnum, &ids[0], &ids[1]);
    char* texts[2] = {state, country};
    const std::uint16_t sizes[2] = {state_size, country_size};
    // Index 0 is the state and 1 the country in all three arrays. The first failing read ends the
    // loop, so a failed state name leaves the country buffer untouched.
    for (int i = 0; i < 2 && status == MDB_STATUS_SUCCESS; ++i)
        if (texts[i] && sizes[i] != 0)
            status = CityFindAreaName(wa, city, ids[i], texts[i], sizes[i]);
    return status;
}

// Compares with the index's own sort tables rather than byte by byte, and over the whole length,
// so a name that merely begins with the other is not taken as equal.
bool CityFindSame(const MDB_mdr_work_area_type* wa, const char* a, const char* b)
{
    return mdb_chr_strncmp_lvls(&wa->srt_wa, a, b, gcCityFindWhole, 0) == 0;
}

// The city's state and country numbers: a country region names the country; a state region
// names the state, whose country the index's state table gives.
int CityFindAreaNumbers(MDB_mdr_work_area_type* wa, const MDB_mdr_ucity_type& city,
                        std::uint32_t* state, std::uint32_t* country)
{
    *state = *country = gcMdrNone;
    if (city.region_ref == 0)
        return MDB_STATUS_SUCCESS;
    // Bit 0x4000 tells the two kinds of reference apart and the low 14 bits hold the number:
    // 0x4005 is country 5 with no state, while 0x0012 is state 18, whose country still has to be
    // looked up.
    if (city.region_ref & 0x4000)
    {
        *country = city.region_ref & 0x3FFF;
        return MDB_STATUS_SUCCESS;
    }
    *state = city.region_ref;
    const int status = mdb_mdr_get_state_cntry(wa, city.map_rnum, *state, country);
    // A state without a country entry is no error here. Passed on as it is, NOTHING would read as
    // a rejection by the filter before any number had been compared.
    return status == MDB_STATUS_NOTHING ? MDB_STATUS_SUCCESS : status;
}

// Applies the caller's state or country restriction: success when the city lies in the area,
// NOTHING when it does not. A kind of none, or one beyond the known kinds, restricts nothing.
int CityFindArea(CityFind_t* f, const MDB_mdr_ucity_type& city, std::uint32_t rnum)
{
    const MDB_mdr_city_area_type& a = f->s->area;
    if (a.kind == MDB_MDR_CITY_AREA_NONE || a.kind > MDB_MDR_CITY_AREA_STATE_NAME)
        return MDB_STATUS_SUCCESS;
    if (a.kind == MDB_MDR_CITY_AREA_STATE_NUM || a.kind == MDB_MDR_CITY_AREA_CNTRY_NUM)
    {
        std::uint32_t state = 0;
        std::uint32_t country = 0;
        const int status = CityFindAreaNumbers(f->wa, city, &state, &country);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        // `value2` holds the country and `value1` the state. A state search compares both, so a
        // state number alone is not enough to pass.
        const bool pass =
            country == a.value2 && (a.kind == MDB_MDR_CITY_AREA_CNTRY_NUM || state == a.value1);
        return pass ? MDB_STATUS_SUCCESS : MDB_STATUS_NOTHING;
    }
    char state[gcMdrLabelBuffer];
    char country[gcMdrLabelBuffer];
    const int status =
        CityFindAreaNames(f->wa, city, rnum, state, sizeof state, country, sizeof country);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // By name, `text3` is the country and `text2` the state. A text that the chosen kind needs but
    // that is null rejects the city instead of matching everything.
    bool pass = a.text3 && CityFindSame(f->wa, a.text3, country);
    if (a.kind == MDB_MDR_CITY_AREA_STATE_NAME)
        pass = pass && a.text2 && CityFindSame(f->wa, a.text2, state);
    return pass ? MDB_STATUS_SUCCESS : MDB_STATUS_NOTHING;
}

// Whether the city (on the record that holds its primary name) has streets.
int CityFindHasStreets(CityFind_t* f, const MDB_mdr_ucity_type& city, std::uint32_t rnum)
{
    MDB_mdr_work_area_type* wa = f->wa;
    MDB_mdr_ucity_type primary = city;
    std::uint32_t primary_rnum = rnum;
    // A record that does not carry the primary name points to the one that does. Both street tests
    // below use that record, so an alternative name gives the same answer as the primary one.
    if (!city.own_name)
    {
        primary_rnum = city.primary_rnum;
        const int status = MDB_mdr_get_city(wa, &primary, primary_rnum);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    if ((wa->city_tbl.flags & 0x100) && primary.lloc_rnum != 0)
        return MDB_STATUS_SUCCESS;
    if ((wa->city_tbl.flags & 0x800) && (wa->city_lloc_tbl.flags & 0x40000))
    {
        MDB_mdr_city_lloc_blk_info_type block;
        const int status = MDB_mdr_get_city_lloc_blk_info(wa, primary_rnum, &block);
        if (status == MDB_STATUS_SUCCESS && block.entries >= 1)
            return MDB_STATUS_SUCCESS;
    }
    return MDB_STATUS_NOTHING;
}

// 0 when the record passes the search's filters, 3 when one rejects it, else a read status.
int CityFindAccept(CityFind_t* f, const MDB_mdr_ucity_type& city, std::uint32_t rnum)
{
    const MDB_mdr_city_sws_type* s = f->s;
    // The member map filter is off when the count is 0 or the list is null. It comes first because
    // it needs nothing beyond the loaded record, whereas the street and area tests may read
    // further tables.
    if (s->map_count > 0 && s->maps &&
        std::find(s->maps, s->maps + s->map_count, city.map_rnum) == s->maps + s->map_count)
        return MDB_STATUS_NOTHING;
    const bool own_only = (s->hdr.options & MDB_MDR_SPL_OWN_LANGUAGE) != 0;
    // Without the own-language option, primary and neutral names pass in any language, and other
    // names pass when their language is the user's. With the option only the language match
    // counts, and a record with language 0 cannot pass.
    const bool language =
        (!own_only && (city.own_name || city.neutral)) || (city.lang != 0 && city.lang == f->lang);
    if (!language)
        return MDB_STATUS_NOTHING;
    if (s->hdr.options & MDB_MDR_SPL_STREETS_ONLY)
    {
        const int status = CityFindHasStreets(f, city, rnum);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    // The shift binds tighter than the mask, so this takes two bits of the options. 1 demands
    // marked cities, 2 demands unmarked ones, and 0 or 3 leaves the mark out of the test.
    const std::uint32_t mark = s->hdr.options >> MDB_MDR_SPL_MARK_SHIFT & 3;
    if ((mark == 1 && !city.mark) || (mark == 2 && city.mark))
        return MDB_STATUS_NOTHING;
    return CityFindArea(f, city, rnum);
}

// Loads the entry at a position and tests it: 0 accepted, 3 rejected, else a status.
int CityFindTry(CityFind_t* f, std::int32_t position, char* name)
{
    // The size is that of the caller's name buffer whatever `name` points to, so any buffer passed
    // here must hold at least `hdr.name_size` bytes.
    const int status = CityFindLoad(f, position, name, f->s->hdr.name_size);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    return CityFindAccept(f, f->city, f->rnum);
}

// Walks from `from` (not tested) by one in the direction until an entry passes; 3 at an end
// without wrap or back at the start.
int CityFindWalk(CityFind_t* f, std::int32_t from, int direction, bool wrap, std::int32_t first,
                 std::int32_t last, std::int32_t* found)
{
    std::int32_t p = from;
    // Bounds the walk even when `from` lies outside the range and the test for coming back to it
    // never fires. The count is taken in 64 bits so that the subtraction cannot overflow.
    for (std::int64_t steps = 0; steps <= std::int64_t{last} - first + 1; ++steps)
    {
        p += direction;
        if (p > last || p < first)
        {
            if (!wrap)
                return MDB_STATUS_NOTHING;
            // Going round: in the range 0 to 4 a forward walk from 3 tries 4, 0, 1 and 2, then
            // reaches 3 again and gives up.
            p = p > last ? first : last;
        }
        if (p == from)
            return MDB_STATUS_NOTHING;
        // Polls at positions divisible by 16, so that a long walk over rejected entries can be
        // ended early without paying for a poll at each step. Any status other than success ends
        // the walk and goes to the caller.
        if ((p & 15) == 0)
        {
            const int status = mdb_mdr_splfnd_poll(f->wa);
            if (status != MDB_STATUS_SUCCESS)
                return status;
        }
        const int status = CityFindTry(f, p, f->s->hdr.name);
        if (status == MDB_STATUS_SUCCESS)
        {
            *found = p;
            return status;
        }
        if (status != MDB_STATUS_NOTHING)
            return status;
    }
    return MDB_STATUS_NOTHING;
}

// Makes the loaded entry at `position` the current one: its group, labels and name.
int CityFindSettle(CityFind_t* f, std::int32_t position)
{
    MDB_mdr_city_sws_type* s = f->s;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    // `f` must hold the entry at `position`, because the group is sought around `f->rnum`. The
    // state keeps the accepted record in `city`, but `rnum` becomes the first record of its group,
    // which may be an earlier one.
    int status = MDB_mdr_find_exact_city_matches(f->wa, f->rnum, &first, &count);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (count == 0)
    {
        first = f->rnum;
        count = 1;
    }
    s->city = f->city;
    s->rnum = static_cast<std::int32_t>(first);
    s->exact_matches = static_cast<std::int32_t>(count);
    s->primary_rnum = static_cast<std::int32_t>(f->city.primary_rnum);
    // In a list the position is the place in the list, and stepping goes on from it. Over the
    // whole table it follows from the group's first record, so record 21 gives position 20.
    if (f->ids)
    {
        s->range_position = position;
        s->hdr.position = position;
    }
    else
        s->hdr.position = s->rnum - 1;
    status = CityFindAreaNames(f->wa, f->city, f->rnum, s->state_lbl, s->state_lbl_size,
                               s->cntry_lbl, s->cntry_lbl_size);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // Read again because the name may have been loaded into another buffer: CityFindStep walks
    // with a local one, and this is where the caller's buffer receives the new name.
    return MDB_mdr_get_lbl(f->wa, &f->city, MDB_MDR_LBL_CITY, s->hdr.name, s->hdr.name_size,
                           MDB_MDR_LBL_INDEX_CODE_PAGE);
}

// The search's first range of candidates: the accelerator's run when the city table has one
// (over the whole table), then a binary search inside it.
int CityFindRun(CityFind_t* f, const char* typed, std::uint32_t elements, std::int32_t first,
                std::int32_t last, std::int32_t* position, std::uint32_t* count,
                bool count_run = true)
{
    MDB_mdr_work_area_type* wa = f->wa;
    // Bits 5 to 7 of the flags number the accelerator table, 0 meaning none: flags of 0x40 select
    // table 2. It is passed over for list searches, whose positions are places in a list and not
    // records of the city table.
    const std::uint32_t number = wa->city_tbl.flags >> 5 & 7;
    if (number != 0 && !f->ids && elements > 0)
    {
        MDB_mdr_splfnd_tbl_type table;
        std::uint32_t at = 0;
        std::uint32_t n = 0;
        int status = mdb_mdr_get_splfnd_tbl(wa, number, wa->city_tbl.count, &table);
        if (status == MDB_STATUS_SUCCESS)
            status = mdb_mdr_accel_srch(wa, &table, &at, &n, nullptr, typed, elements, false);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (n != 0)
        {
            // The accelerator's run starts at record `at`, counted from 1, and is clipped to the
            // caller's range. With `at` 11 and `n` 5 it covers positions 10 to 14. The 64-bit sums
            // keep the offsets from overflowing before the clipping.
            const std::int32_t lo =
                static_cast<std::int32_t>(std::max<std::int64_t>(first, std::int64_t{at} - 1));
            const std::int32_t hi =
                static_cast<std::int32_t>(std::min<std::int64_t>(last, std::int64_t{at} + n - 2));
            const std::uint32_t key_length = (table.format >> 8 & 0xF) + 1;
            char name[gcMdrLabelBuffer];
            // Keys at least as long as the typed part have already told apart everything that was
            // typed, so one name read confirms the run. With shorter keys the run is only a
            // narrower range, which is searched in full.
            if (key_length >= elements && lo <= hi)
            {
                // The run is the answer when its first name matches the key (a key between
                // two entries takes the run before it).
                status = CityFindLoad(f, lo, name, sizeof name);
                if (status != MDB_STATUS_SUCCESS)
                    return status;
                if (mdb_mdr_splfnd_cmp(wa, typed, elements, name) == 0)
                {
                    *position = lo;
                    *count = static_cast<std::uint32_t>(hi - lo + 1);
                    return MDB_STATUS_SUCCESS;
                }
            }
            else if (lo <= hi)
            {
                const mdb_mdr_splfnd_probe_type probe{CityFindProbe, f};
                status = mdb_mdr_splfnd_srch(wa, probe, typed, elements, lo, hi, name, sizeof name,
                                             position, count, count_run);
                if (status != MDB_STATUS_SUCCESS || *count != 0)
                    return status;
            }
        }
    }
    // Reached without an accelerator, when its run is empty after clipping, or when nothing in the
    // run matched. The whole range is then searched, which also yields a position for a text that
    // no name begins with.
    const mdb_mdr_splfnd_probe_type probe{CityFindProbe, f};
    char name[gcMdrLabelBuffer];
    return mdb_mdr_splfnd_srch(wa, probe, typed, elements, first, last, name, sizeof name, position,
                               count, count_run);
}

// Checks the arguments and prepares the context for one call. Positions run through a list only if
// an owner is set and the kind is state or country; otherwise they run through the whole city
// table.
int CityFindStart(MDB_mdr_work_area_type* wa, MDB_mdr_city_sws_type* s, CityFind_t* f)
{
    if (!wa || !s || !s->hdr.name || s->hdr.name_size == 0)
        return MDB_STATUS_FAILURE;
    *f = {wa, s, false, MDB_get_language(), {}, 0};
    f->ids = s->range_owner != -1 &&
             (s->range_kind == gcMdrCityRangeState || s->range_kind == gcMdrCityRangeCountry);
    return MDB_STATUS_SUCCESS;
}

// The range of the search: positions in the whole table or in the owner's list.
int CityFindRange(CityFind_t* f, std::int32_t* first, std::int32_t* last)
{
    MDB_mdr_city_sws_type* s = f->s;
    if (!f->ids)
    {
        *first = 0;
        *last = static_cast<std::int32_t>(f->wa->city_tbl.count) - 1;
        return MDB_STATUS_SUCCESS;
    }
    const std::uint32_t owner = static_cast<std::uint32_t>(s->range_owner);
    const int status = s->range_kind == gcMdrCityRangeCountry
                           ? mdb_mdr_get_cntry_city_range(f->wa, owner, first, last)
                           : mdb_mdr_get_state_city_range(f->wa, owner, first, last);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // List ranges come back counted from 1 with both ends included, so entries 40 to 54 become
    // positions 39 to 53. They are stored because CityFindStep takes its limits from the state and
    // does not look the owner up again.
    s->range_first = --*first;
    s->range_last = --*last;
    return *last < *first ? MDB_STATUS_NOTHING : MDB_STATUS_SUCCESS;
}

// Moves from the current city to the nearest accepted entry in one direction, without wrapping. If
// no entry qualifies, the current city stays as it was and NOTHING is returned.
int CityFindStep(MDB_mdr_work_area_type* wa, MDB_mdr_city_sws_type* s, int direction)
{
    CityFind_t f;
    int status = CityFindStart(wa, s, &f);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The search sets `rnum` to -1 before it looks for anything, so a search that found nothing
    // leaves no city to step from.
    if (s->rnum < 1)
        return MDB_STATUS_FAILURE;
    const bool exact = (s->hdr.options & MDB_MDR_SPL_MODE_MASK) == MDB_MDR_SPL_MODE_EXACT;
    char previous[gcMdrLabelBuffer] = {};
    if (exact)
    {
        // The current city's name has to be read before the walk, as exact mode compares the entry
        // found with it over the typed length and ends the stepping once the names part.
        status = MDB_mdr_get_lbl(wa, &s->city, MDB_MDR_LBL_CITY, previous, sizeof previous,
                                 MDB_MDR_LBL_INDEX_CODE_PAGE);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    std::int32_t first = 0;
    std::int32_t last = 0;
    std::int32_t from = 0;
    if (f.ids)
    {
        first = s->range_first;
        last = s->range_last;
        from = s->range_position;
    }
    else
    {
        last = static_cast<std::int32_t>(wa->city_tbl.count) - 1;
        // Steps over the whole group of records of the current city. With `rnum` 21 and 3 matches
        // the group fills positions 20 to 22: forward starts from 22 and tries 23 first, backward
        // starts from 20 and tries 19.
        from = direction > 0 ? s->rnum + s->exact_matches - 2 : s->rnum - 1;
    }
    std::int32_t found = 0;
    char name[gcMdrLabelBuffer];
    // The walk writes the name of every entry it tries, rejected ones too. A local buffer takes
    // them, and the header is put back before any return, so the caller's name changes only once a
    // city is settled.
    MDB_mdr_splfnd_hdr_type saved = s->hdr;
    s->hdr.name = name;
    s->hdr.name_size = sizeof name;
    status = CityFindWalk(&f, from, direction, false, first, last, &found);
    s->hdr = saved;
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (exact && mdb_mdr_splfnd_cmp(wa, previous, s->hdr.typed_len, name) != 0)
        return MDB_STATUS_NOTHING;
    return CityFindSettle(&f, found);
}

// Finds the part of the city list that belongs to one state or country, as entries counted from 1
// with both ends included. Owner gcMdrNone gives -1 for both with success, and an owner without
// cities gives NOTHING.
int CityFindSpellRange(MDB_mdr_work_area_type* wa, bool country, std::uint32_t owner,
                       std::int32_t* first, std::int32_t* last)
{
    if (!wa || !first || !last)
        return MDB_STATUS_FAILURE;
    *first = *last = -1;
    if (owner == gcMdrNone)
        return MDB_STATUS_SUCCESS;
    const MDB_mdr_tbl_type& spell = country ? wa->cntry_spell_tbl : wa->state_spell_tbl;
    const MDB_mdr_tbl_type& list = country ? wa->cntry_city_tbl : wa->state_city_tbl;
    const auto start = [&](std::uint32_t n, std::uint32_t* value)
    {
        if (country)
        {
            MDB_mdr_ucntry_alpha_spl_type s;
            const int status = MDB_mdr_get_cntry_alpha_spl(wa, &s, n);
            *value = s.city_list_start;
            return status;
        }
        MDB_mdr_ustate_alpha_spl_type s;
        const int status = MDB_mdr_get_state_alpha_spl(wa, &s, n);
        *value = s.city_list_start;
        return status;
    };
    std::uint32_t value = 0;
    int status = start(owner, &value);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (value == 0)
        return MDB_STATUS_NOTHING;
    *first = static_cast<std::int32_t>(value);
    *last = static_cast<std::int32_t>(list.count);
    // Only the start of each list is stored, so the end comes from the next owner that has one.
    // With starts 40, 0 and 55 for owners 5, 6 and 7, owner 5 gets 40 to 54. If no later owner has
    // cities, the range runs to the end of the list table.
    for (std::uint32_t n = owner + 1; n <= spell.count; ++n)
    {
        std::uint32_t next = 0;
        status = start(n, &next);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (next != 0)
        {
            *last = static_cast<std::int32_t>(next) - 1;
            break;
        }
    }
    return MDB_STATUS_SUCCESS;
}

// The exact-match search of one city's records: name, then state and country names. With the
// index's own label table a name is known by its label number: a city of another number is
// another city (ordered by record number), and a state or country of the same number matches
// without its name being read.
struct CityFindExact_t
{
    MDB_mdr_work_area_type* wa;
    std::uint32_t rnum;
    // Set when the index has its own label table. Label numbers then mean the same for every
    // member map; otherwise a label is found by map and number together, and equal numbers of two
    // maps prove nothing.
    bool by_number;
    std::uint32_t str_offset;
    std::uint32_t area_ids[2];
    // `name` and `areas` point to buffers of the caller, which must be filled before the first
    // comparison and outlive this struct.
    const char* name;
    const char* areas[2];
    int status;
};

// Compares the wanted city with the record at an index counted from 0. BEFORE means the wanted
// city sorts ahead of that record. A failed read returns the extra value 3, which is neither a
// match nor an order, and leaves the reason in `status`.
mdb_bscf_rslt_type CityFindExactCompare(void* context, std::int32_t index)
{
    auto* e = static_cast<CityFindExact_t*>(context);
    const auto stop = static_cast<mdb_bscf_rslt_type>(3);
    const std::uint32_t rnum = static_cast<std::uint32_t>(index) + 1;
    MDB_mdr_ucity_type city;
    e->status = MDB_mdr_get_city(e->wa, &city, rnum);
    if (e->status != MDB_STATUS_SUCCESS)
        return stop;
    const MDB_srt_wa_tag_type* srt = &e->wa->srt_wa;
    int c = 0;
    if (e->by_number)
    {
        if (city.str_offset != e->str_offset)
            return rnum > e->rnum ? MDB_BSCF_BEFORE : MDB_BSCF_AFTER;
    }
    else
    {
        char name[gcMdrLabelBuffer];
        e->status = MDB_mdr_get_lbl(e->wa, &city, MDB_MDR_LBL_CITY, name, sizeof name,
                                    MDB_MDR_LBL_INDEX_CODE_PAGE);
        if (e->status != MDB_STATUS_SUCCESS)
            return stop;
        c = mdb_chr_strncmp_lvls(srt, e->name, name, gcCityFindWhole, 0);
    }
    if (c == 0)
    {
        std::uint32_t ids[2] = {};
        e->status = CityFindAreaIds(e->wa, city, rnum, &ids[0], &ids[1]);
        for (int i = 0; i < 2 && c == 0 && e->status == MDB_STATUS_SUCCESS; ++i)
        {
            // Equal label numbers settle the matter without a read. Different numbers do not prove
            // different names, so the text is still compared.
            if (e->by_number && ids[i] == e->area_ids[i])
                continue;
            char area[gcMdrLabelBuffer];
            e->status = CityFindAreaName(e->wa, city, ids[i], area, sizeof area);
            if (e->status == MDB_STATUS_SUCCESS)
                c = mdb_chr_strncmp_lvls(srt, e->areas[i], area, gcCityFindWhole, 0);
        }
        if (e->status != MDB_STATUS_SUCCESS)
            return stop;
    }
    return c == 0 ? MDB_BSCF_MATCH : c < 0 ? MDB_BSCF_BEFORE : MDB_BSCF_AFTER;
}
} // namespace

// Gives the first record and the number of records that share the city's name, state and country,
// the record itself included. Both results are 0 if a read fails.
int MDB_mdr_find_exact_city_matches(MDB_mdr_work_area_type* wa, std::uint32_t rnum,
                                    std::uint32_t* first, std::uint32_t* count)
{
    if (!wa || !first || !count)
        return MDB_STATUS_FAILURE;
    *first = *count = 0;
    MDB_mdr_ucity_type city;
    int status = MDB_mdr_get_city(wa, &city, rnum);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t total = wa->city_tbl.count;
    if (wa->city_tbl.flags & 0x10)
    {
        std::uint32_t start = rnum;
        MDB_mdr_ucity_type c = city;
        // With flag 0x10 each group's first record carries the bit 0x800000, so no names are
        // compared. If records 7 and 10 carry it, record 8 leads back to 7 and on to 10, giving
        // first 7 and count 3. Record 1 ends the way back even without the bit.
        while (!(c.map_lbl & 0x800000) && start > 1)
        {
            status = MDB_mdr_get_city(wa, &c, --start);
            if (status != MDB_STATUS_SUCCESS)
                return status;
        }
        std::uint32_t end = rnum + 1;
        for (; end <= total; ++end)
        {
            status = MDB_mdr_get_city(wa, &c, end);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            if (c.map_lbl & 0x800000)
                break;
        }
        *first = start;
        *count = end - start;
        return MDB_STATUS_SUCCESS;
    }
    char name[gcMdrLabelBuffer];
    char state[gcMdrLabelBuffer];
    char country[gcMdrLabelBuffer];
    CityFindExact_t e{wa, rnum, wa->str_tbl.size != 0, city.str_offset,
                      {}, name, {state, country},      MDB_STATUS_SUCCESS};
    status = MDB_mdr_get_lbl(wa, &city, MDB_MDR_LBL_CITY, name, sizeof name,
                             MDB_MDR_LBL_INDEX_CODE_PAGE);
    if (status == MDB_STATUS_SUCCESS)
        status = CityFindAreaIds(wa, city, rnum, &e.area_ids[0], &e.area_ids[1]);
    for (int i = 0; i < 2 && status == MDB_STATUS_SUCCESS; ++i)
        status = CityFindAreaName(wa, city, e.area_ids[i], i == 0 ? state : country,
                                  static_cast<std::uint16_t>(sizeof state));
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The records of one city lie together, at most one per member map, in map order: the
    // window that can hold them.
    const std::int64_t lo = std::max<std::int64_t>(1, std::int64_t{rnum} - city.map_rnum);
    const std::int64_t hi =
        std::min<std::int64_t>(total, std::int64_t{rnum} + wa->map_tbl.count - city.map_rnum);
    // The group lies around the record: its neighbours are compared outwards (a city's group
    // is a few records, where a search of the window would probe more).
    std::int64_t low = rnum;
    std::int64_t high = rnum;
    while (low > lo &&
           CityFindExactCompare(&e, static_cast<std::int32_t>(low - 2)) == MDB_BSCF_MATCH)
        --low;
    // The status is checked before another comparison, because each comparison sets it anew and
    // would hide a read error that ended the backward loop. The index `high` stands for record
    // `high` + 1, as `low` - 2 stands for record `low` - 1.
    while (e.status == MDB_STATUS_SUCCESS && high < hi &&
           CityFindExactCompare(&e, static_cast<std::int32_t>(high)) == MDB_BSCF_MATCH)
        ++high;
    if (e.status != MDB_STATUS_SUCCESS)
        return e.status;
    *first = static_cast<std::uint32_t>(low);
    *count = static_cast<std::uint32_t>(high - low + 1);
    return MDB_STATUS_SUCCESS;
}

// The ends are list entries counted from 1, not city records; MDB_mdr_get_state_city_id turns an
// entry into its record.
int mdb_mdr_get_state_city_range(MDB_mdr_work_area_type* wa, std::uint32_t owner,
                                 std::int32_t* first, std::int32_t* last)
{
    return CityFindSpellRange(wa, false, owner, first, last);
}

// The same for a country, whose entries go through MDB_mdr_get_cntry_city_id.
int mdb_mdr_get_cntry_city_range(MDB_mdr_work_area_type* wa, std::uint32_t owner,
                                 std::int32_t* first, std::int32_t* last)
{
    return CityFindSpellRange(wa, true, owner, first, last);
}

// Finds the city nearest to the typed text and makes it the current one. The mode, filters and
// wrap come from the header in `s`; the separate `options` argument only decides whether the run
// kept from an earlier call may be used again.
int MDB_mdr_splfnd_nrst_city(MDB_mdr_work_area_type* wa, const char* typed,
                             MDB_mdr_city_sws_type* s, std::uint32_t options)
{
    CityFind_t f;
    int status = CityFindStart(wa, s, &f);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    char key[152];
    status = mdb_mdr_splfnd_prep_text(typed, key);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // Cleared before the range is worked out, since CityFindRange stores the list limits in these
    // same fields.
    s->rnum = -1;
    s->exact_matches = 0;
    s->range_first = s->range_last = s->range_position = -1;
    s->hdr.count = static_cast<std::int32_t>(wa->city_tbl.count);
    if (wa->city_tbl.count == 0)
        return MDB_STATUS_NOTHING;
    std::int32_t first = 0;
    std::int32_t last = 0;
    status = CityFindRange(&f, &first, &last);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t o = s->hdr.options;
    const std::uint32_t mode = o & MDB_MDR_SPL_MODE_MASK;
    const std::uint32_t len = s->hdr.typed_len;
    const bool wrap = (o & MDB_MDR_SPL_WRAP) != 0;
    // The narrowing pass, over the whole table only.
    if (s->range_owner == -1 && len > 0 && mode != MDB_MDR_SPL_MODE_AT &&
        (len > 1 || mode == MDB_MDR_SPL_MODE_EXACT))
    {
        // One element less than typed, so the run also holds the neighbours of a text that matches
        // nothing itself. Going from "BERL" to "BERN" leaves "BER" the same, and the kept run can
        // serve again. Exact mode needs no neighbours and uses the full length.
        const std::uint32_t shortened = mode == MDB_MDR_SPL_MODE_EXACT ? len : len - 1;
        MDB_mdr_splfnd_cache_type& cache = wa->city_cache;
        const bool reuse = (options & MDB_MDR_SPL_INCREMENTAL) && cache.valid &&
                           cache.length == shortened && cache.table_count == wa->city_tbl.count &&
                           mdb_mdr_splfnd_cmp(wa, cache.text, shortened, key) == 0;
        if (!reuse)
        {
            std::int32_t at = 0;
            std::uint32_t n = 0;
            // Marked invalid first, so a search that fails or finds nothing does not leave an old
            // run behind. The run is found without any filter, which lets later calls with other
            // filters share it.
            cache.valid = 0;
            status = CityFindRun(&f, key, shortened, first, last, &at, &n);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            if (n == 0)
                return MDB_STATUS_NOTHING;
            cache = {{}, static_cast<std::uint8_t>(shortened), 1, wa->city_tbl.count,
                     at, static_cast<std::int32_t>(n)};
            std::memcpy(cache.text, key, sizeof cache.text);
        }
        // From here on the walks and any wrap stay inside this run and no longer cover the whole
        // table.
        first = cache.first;
        last = cache.first + cache.count - 1;
    }
    status = mdb_mdr_splfnd_poll(wa);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    std::int32_t at = 0;
    std::uint32_t n = 0;
    status = CityFindRun(&f, key, len, first, last, &at, &n, mode == MDB_MDR_SPL_MODE_AFTER);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (mode == MDB_MDR_SPL_MODE_EXACT && n == 0)
        return MDB_STATUS_NOTHING;
    // The mode turns the run, or the place where the text would belong, into a starting position.
    // The filters have not been applied yet, so the entry there may still be rejected.
    const std::int32_t fixed = mdb_mdr_splfnd_apply_mode(o, at, n, first, last);
    std::int32_t p = fixed;
    const int direction = mode == MDB_MDR_SPL_MODE_BEFORE ? -1 : 1;
    status = CityFindTry(&f, p, s->hdr.name);
    if (status == MDB_STATUS_NOTHING)
    {
        status = CityFindWalk(&f, fixed, direction, wrap, first, last, &p);
        // Without wrap, the entries on the other side of the start have not been tried yet. A
        // wrapping walk has already been through the whole range.
        if (status == MDB_STATUS_NOTHING && !wrap)
            status = CityFindWalk(&f, fixed, -direction, false, first, last, &p);
    }
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const bool last_of_run = (o & MDB_MDR_SPL_LAST_OF_RUN) != 0;
    if (len > 0 && ((mode == MDB_MDR_SPL_MODE_BEFORE && !last_of_run) ||
                    (last_of_run && mode != MDB_MDR_SPL_MODE_BEFORE)))
    {
        // The first (or last) entry that begins like the found name.
        char prefix[gcMdrLabelBuffer];
        std::memcpy(prefix, s->hdr.name, std::min<std::size_t>(sizeof prefix, s->hdr.name_size));
        prefix[sizeof prefix - 1] = '\0';
        std::int32_t g = 0;
        std::uint32_t gn = 0;
        status = CityFindRun(&f, prefix, len, first, last, &g, &gn);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (gn != 0)
        {
            // Starts at the wanted end of the run and moves towards `p` until an entry passes. For
            // a run of 30 to 34 with `p` at 32, the last-of-run option tries 34, then 33. Since
            // `p` was accepted before, the loop ends there at the latest.
            std::int32_t target = last_of_run ? g + static_cast<std::int32_t>(gn) - 1 : g;
            const int back = target < p ? 1 : -1;
            while (target != p)
            {
                status = CityFindTry(&f, target, s->hdr.name);
                if (status == MDB_STATUS_SUCCESS)
                    break;
                if (status != MDB_STATUS_NOTHING)
                    return status;
                target += back;
            }
            p = target;
        }
        // The searches and tries above have replaced the loaded city, and CityFindSettle works on
        // whatever is loaded, so the chosen entry is read once more.
        status = CityFindTry(&f, p, s->hdr.name);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    return CityFindSettle(&f, p);
}

// Goes to the next accepted city after the current group or, in a state's or country's list, after
// the current list entry.
int MDB_mdr_splfnd_nxt_city(MDB_mdr_work_area_type* wa, MDB_mdr_city_sws_type* s)
{
    return CityFindStep(wa, s, 1);
}

// Over the whole table this can arrive at the last record of the preceding group; settling then
// sets `rnum` to that group's first record, so another step back leaves the group.
int MDB_mdr_splfnd_prev_city(MDB_mdr_work_area_type* wa, MDB_mdr_city_sws_type* s)
{
    return CityFindStep(wa, s, -1);
}
