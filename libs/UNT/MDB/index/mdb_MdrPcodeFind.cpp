/*
 * Finds the postcode finder nearest to a typed text and steps to its neighbours, either over the
 * whole finder table or over the slice that belongs to one state or country. Both paths read
 * through one loader, which turns a search position into a table record and its name, so the
 * search need not know which list it walks. The nearest search fills the caller's state, and the
 * steps continue from the record number and list position kept there, so it has to succeed first.
 * Whole-table searches also share a cached block of matching positions in the work area, which
 * narrows the next search while the user goes on typing.
 */
#include "UNT/MDB/index/mdb_MdrPcodeFind.h"

#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/index/mdb_MdrLabels.h"

#include <cstring>

namespace
{
// Context handed to the search as the probe's pointer. Its finder and rnum hold whichever record
// was loaded last, not necessarily the result.
struct PcodeFind_t
{
    MDB_mdr_work_area_type* wa;
    MDB_mdr_pcode_fndr_sws_type* s;
    // Positions run through the owner's finder list.
    bool ids;
    MDB_mdr_upcode_fndr_type finder;
    std::uint32_t rnum;
};

// An owner without one of the two range kinds does not count: the search then runs over the whole
// table.
bool PcodeFindOwned(const MDB_mdr_pcode_fndr_sws_type* s)
{
    return s->range_owner != -1 &&
           (s->range_kind == gcMdrFndrRangeState || s->range_kind == gcMdrFndrRangeCountry);
}

// Loads the finder at a 0-based position (of the table, or of the owner's list).
int PcodeFindLoad(PcodeFind_t* f, std::int32_t position, char* name, std::uint16_t size)
{
    // Record numbers start at 1, so position 0 is record 1. In an owner's list this is first the
    // list entry's number, which the lookup below replaces with the finder's table number.
    std::uint32_t rnum = static_cast<std::uint32_t>(position) + 1;
    if (f->ids)
    {
        const int status = f->s->range_kind == gcMdrFndrRangeCountry
                               ? MDB_mdr_get_cntry_pcode_fndr_id(f->wa, rnum, &rnum)
                               : MDB_mdr_get_state_pcode_fndr_id(f->wa, rnum, &rnum);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    f->rnum = rnum;
    const int status = MDB_mdr_get_pcode_fndr(f->wa, &f->finder, rnum);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    return MDB_mdr_get_lbl(f->wa, &f->finder, MDB_MDR_LBL_PCODE_FNDR, name, size,
                           MDB_MDR_LBL_INDEX_CODE_PAGE);
}

int PcodeFindProbe(void* context, std::int32_t position, char* name, std::uint16_t size)
{
    return PcodeFindLoad(static_cast<PcodeFind_t*>(context), position, name, size);
}

// A spell record stores just the start of its slice, 0 meaning none. The end is found from the
// next record with a start: with starts 10, 0, 14 the first owner has 10 to 13 and the second
// none. The last owner's slice runs to the end of the list.
int PcodeFindRange(MDB_mdr_work_area_type* wa, bool country, std::uint32_t owner,
                   std::int32_t* first, std::int32_t* last)
{
    if (!wa || !first || !last)
        return MDB_STATUS_FAILURE;
    *first = *last = -1;
    const MDB_mdr_tbl_type& spell = country ? wa->cntry_spell_tbl : wa->state_spell_tbl;
    const MDB_mdr_tbl_type& list = country ? wa->cntry_pcode_fndr_tbl : wa->state_pcode_fndr_tbl;
    const auto start = [&](std::uint32_t n, std::uint32_t* value)
    {
        if (country)
        {
            MDB_mdr_ucntry_alpha_spl_type s;
            const int status = MDB_mdr_get_cntry_alpha_spl(wa, &s, n);
            *value = s.pcode_fndr_start;
            return status;
        }
        MDB_mdr_ustate_alpha_spl_type s;
        const int status = MDB_mdr_get_state_alpha_spl(wa, &s, n);
        *value = s.pcode_fndr_start;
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
    // Owners without finders are skipped, as their 0 would otherwise be taken for the end of the
    // slice.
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
    // A start beyond the end of the list also counts as no finders.
    return *last < *first ? MDB_STATUS_NOTHING : MDB_STATUS_SUCCESS;
}

// Checks what both entry paths rely on; a name_size of 0 would make the later name_size - 1 wrap
// around.
int PcodeFindStart(MDB_mdr_work_area_type* wa, MDB_mdr_pcode_fndr_sws_type* s, PcodeFind_t* f)
{
    if (!wa || !s || !s->hdr.name || s->hdr.name_size == 0)
        return MDB_STATUS_FAILURE;
    *f = {wa, s, PcodeFindOwned(s), {}, 0};
    return MDB_STATUS_SUCCESS;
}

int PcodeFindStep(MDB_mdr_work_area_type* wa, MDB_mdr_pcode_fndr_sws_type* s, int direction)
{
    PcodeFind_t f;
    int status = PcodeFindStart(wa, s, &f);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // Without an earlier successful search there is no record to step from.
    if (s->rnum < 1)
        return MDB_STATUS_FAILURE;
    const bool exact = (s->hdr.options & MDB_MDR_SPL_MODE_MASK) == MDB_MDR_SPL_MODE_EXACT;
    char previous[gcMdrLabelBuffer] = {};
    if (exact)
    {
        // The old name is read again from the record, because hdr.name may have been cut to the
        // caller's buffer.
        status = MDB_mdr_get_lbl(wa, &s->finder, MDB_MDR_LBL_PCODE_FNDR, previous, sizeof previous,
                                 MDB_MDR_LBL_INDEX_CODE_PAGE);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    // Never wrapped, whatever the options say.
    std::int64_t p = 0;
    if (f.ids)
    {
        // Widened to 64 bits so that adding the direction cannot overflow before the bounds check.
        p = std::int64_t{s->range_position} + direction;
        if (p < s->range_first || p > s->range_last)
            return MDB_STATUS_NOTHING;
    }
    else
    {
        p = std::int64_t{s->rnum} + direction;
        if (p < 1 || p > static_cast<std::int64_t>(wa->pcode_fndr_tbl.count))
            return MDB_STATUS_NOTHING;
    }
    // Polls at each sixteenth position only, such as 16, 32 and 48, to keep single steps cheap.
    if ((p & 15) == 0)
    {
        status = mdb_mdr_splfnd_poll(wa);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    char name[gcMdrLabelBuffer];
    status = PcodeFindLoad(&f, static_cast<std::int32_t>(p - 1), name, sizeof name);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // In mode 3 a name that no longer begins like the old one leaves the state as it was.
    if (exact && mdb_mdr_splfnd_cmp(wa, previous, s->hdr.typed_len, name) != 0)
        return MDB_STATUS_NOTHING;
    // The state changes only from here on, after every check has passed, so a failed step can be
    // repeated or reversed from the same finder.
    s->finder = f.finder;
    s->rnum = static_cast<std::int32_t>(f.rnum);
    // Always the 0-based position in the whole table, even when stepping through an owner's list;
    // range_position holds the place in that list.
    s->hdr.position = s->rnum - 1;
    if (f.ids)
        s->range_position = static_cast<std::int32_t>(p);
    std::strncpy(s->hdr.name, name, s->hdr.name_size - 1u);
    s->hdr.name[s->hdr.name_size - 1u] = '\0';
    return MDB_STATUS_SUCCESS;
}
} // namespace

int mdb_mdr_get_cntry_pcode_fndr_range(MDB_mdr_work_area_type* wa, std::uint32_t owner,
                                       std::int32_t* first, std::int32_t* last)
{
    return PcodeFindRange(wa, true, owner, first, last);
}

int mdb_mdr_get_state_pcode_fndr_range(MDB_mdr_work_area_type* wa, std::uint32_t owner,
                                       std::int32_t* first, std::int32_t* last)
{
    return PcodeFindRange(wa, false, owner, first, last);
}

bool is_pcode_fnd_avail(MDB_mdr_work_area_type* wa, const MDB_mdr_pcode_fndr_sws_type* s)
{
    if (!wa || !s)
        return false;
    if (!PcodeFindOwned(s))
        return wa->pcode_fndr_tbl.count != 0;
    std::int32_t first = 0;
    std::int32_t last = 0;
    const auto owner = static_cast<std::uint32_t>(s->range_owner);
    const int status = s->range_kind == gcMdrFndrRangeCountry
                           ? mdb_mdr_get_cntry_pcode_fndr_range(wa, owner, &first, &last)
                           : mdb_mdr_get_state_pcode_fndr_range(wa, owner, &first, &last);
    // Any failure to read the range also counts as unavailable.
    return status == MDB_STATUS_SUCCESS;
}

int MDB_mdr_splfnd_nrst_pcode_fndr(MDB_mdr_work_area_type* wa, const char* typed,
                                   MDB_mdr_pcode_fndr_sws_type* s)
{
    PcodeFind_t f;
    int status = PcodeFindStart(wa, s, &f);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    char key[152];
    status = mdb_mdr_splfnd_prep_text(typed, key);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t total = wa->pcode_fndr_tbl.count;
    s->hdr.position = 0;
    // The size of the whole table, also for a search within an owner's range.
    s->hdr.count = static_cast<std::int32_t>(total);
    s->equal_entries = 0;
    if (total == 0)
        return MDB_STATUS_NOTHING;
    const std::uint32_t o = s->hdr.options;
    const std::uint32_t mode = o & MDB_MDR_SPL_MODE_MASK;
    const std::uint32_t len = s->hdr.typed_len;
    std::int32_t first = 0;
    std::int32_t last = static_cast<std::int32_t>(total) - 1;
    if (f.ids)
    {
        const auto owner = static_cast<std::uint32_t>(s->range_owner);
        status = s->range_kind == gcMdrFndrRangeCountry
                     ? mdb_mdr_get_cntry_pcode_fndr_range(wa, owner, &first, &last)
                     : mdb_mdr_get_state_pcode_fndr_range(wa, owner, &first, &last);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        // The state keeps 1-based positions while the search takes 0-based ones: a slice 10 to 13
        // is stored as such and searched as 9 to 12.
        s->range_first = first--;
        s->range_last = last--;
    }
    else if (s->range_owner == -1 && len > 0 && mode != MDB_MDR_SPL_MODE_AT &&
             (len > 1 || mode == MDB_MDR_SPL_MODE_EXACT))
    {
        // Narrowing uses all but the last typed element, so changing only that element reuses the
        // block: "AB1" and "AB2" both search within "AB". A single element would leave nothing to
        // narrow by, hence the length test above. Exact mode narrows by the full text.
        const std::uint32_t shortened = mode == MDB_MDR_SPL_MODE_EXACT ? len : len - 1;
        MDB_mdr_splfnd_cache_type& cache = wa->pcode_fndr_cache;
        // The block holds table positions, so it is reused only for the same length, the same
        // leading text and an unchanged table size.
        const bool reuse = cache.valid && cache.length == shortened && cache.table_count == total &&
                           mdb_mdr_splfnd_cmp(wa, cache.text, shortened, key) == 0;
        if (!reuse)
        {
            std::int32_t at = 0;
            std::uint32_t n = 0;
            char name[gcMdrLabelBuffer];
            // Stays invalid if the search below fails or finds nothing.
            cache.valid = 0;
            const mdb_mdr_splfnd_probe_type probe{PcodeFindProbe, &f};
            status = mdb_mdr_splfnd_srch(wa, probe, key, shortened, first, last, name, sizeof name,
                                         &at, &n);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            // Without a finder that begins with the shortened text the whole-table search ends
            // here, even in modes that would otherwise settle for a near one.
            if (n == 0)
                return MDB_STATUS_NOTHING;
            cache = {{}, static_cast<std::uint8_t>(shortened), 1, total,
                     at, static_cast<std::int32_t>(n)};
            std::memcpy(cache.text, key, sizeof cache.text);
        }
        // A block starting at 40 with 6 entries limits the final search to 40 to 45.
        first = cache.first;
        last = cache.first + cache.count - 1;
    }
    status = mdb_mdr_splfnd_poll(wa);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    std::int32_t at = 0;
    std::uint32_t n = 0;
    char name[gcMdrLabelBuffer];
    const mdb_mdr_splfnd_probe_type probe{PcodeFindProbe, &f};
    status = mdb_mdr_splfnd_srch(wa, probe, key, len, first, last, name, sizeof name, &at, &n);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    s->equal_entries = static_cast<std::int32_t>(n);
    if (mode == MDB_MDR_SPL_MODE_EXACT && n == 0)
        return MDB_STATUS_NOTHING;
    // Clamped, never wrapped.
    const std::int32_t p = mdb_mdr_splfnd_apply_mode(o & ~MDB_MDR_SPL_WRAP, at, n, first, last);
    // Loaded again because the probes left f at the last position they tried, which need not be p.
    status = PcodeFindLoad(&f, p, s->hdr.name, s->hdr.name_size);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    s->finder = f.finder;
    s->rnum = static_cast<std::int32_t>(f.rnum);
    s->hdr.position = s->rnum - 1;
    // Back to the 1-based list position from which the steps continue.
    if (f.ids)
        s->range_position = p + 1;
    return MDB_STATUS_SUCCESS;
}

int MDB_mdr_splfnd_nxt_pcode_fndr(MDB_mdr_work_area_type* wa, MDB_mdr_pcode_fndr_sws_type* s)
{
    return PcodeFindStep(wa, s, 1);
}

int MDB_mdr_splfnd_prev_pcode_fndr(MDB_mdr_work_area_type* wa, MDB_mdr_pcode_fndr_sws_type* s)
{
    return PcodeFindStep(wa, s, -1);
}
