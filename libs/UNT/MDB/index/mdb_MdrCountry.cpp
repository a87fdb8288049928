/*
 * Steps through the country and state spell tables of an index and hands back one listed entry per
 * call. The get-first functions clear the caller's cursor and walk forward, while next and
 * previous resume one place beside it. The walks put each candidate to an accept function, skip
 * those it rejects with 3, and on a hit store the cursor and read the label into the caller's
 * buffer. The caller's struct carries the state between calls, so a step needs an earlier hit on
 * the same struct.
 */
#include "UNT/MDB/index/mdb_MdrCountry.h"

#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/index/mdb_MdrLabels.h"

namespace
{
// The language test of an entry.
bool CountryLanguage(std::uint32_t options, std::uint8_t own, std::uint8_t neutral,
                     std::uint32_t lang)
{
    // With the own-language option an own or neutral name no longer passes by itself. An own name
    // with lang 0 is listed without the option and rejected with it, because 0 never counts as a
    // match.
    const bool own_only = (options & MDB_MDR_AREA_OWN_LANGUAGE) != 0;
    return (!own_only && (own || neutral)) || (lang != 0 && lang == MDB_get_language());
}

// The option alone is not enough: without bit 0x2 in the table's flags the streets test is skipped
// and language decides alone.
bool CountryLanguageMode(std::uint32_t options, const MDB_mdr_tbl_type& spell)
{
    return (options & MDB_MDR_AREA_LANGUAGE_MODE) && (spell.flags & 0x2);
}

// Whether country spell entry n is listed: 0 yes (with its primary record), 3 no, or a status.
int CountryAccept(MDB_mdr_work_area_type* wa, const MDB_mdr_cntry_spell_sws_type* s,
                  std::uint32_t n, MDB_mdr_ucntry_alpha_spl_type* spell, std::uint32_t* primary)
{
    int status = MDB_mdr_get_cntry_alpha_spl(wa, spell, n);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *primary = spell->own_name ? n : spell->primary_rnum;
    const bool language = CountryLanguage(s->options, spell->own_name, spell->neutral, spell->lang);
    if (!language && !s->widen)
        return MDB_STATUS_NOTHING;
    if (!CountryLanguageMode(s->options, wa->cntry_spell_tbl))
        return MDB_STATUS_SUCCESS;
    // The street references are read from the primary record, through a copy, so that spell still
    // describes entry n when the caller reads its label.
    MDB_mdr_ucntry_alpha_spl_type p = *spell;
    if (*primary != n)
    {
        status = MDB_mdr_get_cntry_alpha_spl(wa, &p, *primary);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    return p.lloc_ref != 0 || p.lloc_ref2 != 0 ? MDB_STATUS_SUCCESS : MDB_STATUS_NOTHING;
}

// The cursor is written only on a hit, so running off either end returns 3 and leaves it on the
// last entry found. With 5 entries and position 5, next starts at 6, the loop body never runs and
// position stays 5. The 64-bit counter lets a walk step to 0 or past the count without wrapping.
int CountryWalk(MDB_mdr_work_area_type* wa, MDB_mdr_cntry_spell_sws_type* s, std::int64_t from,
                int direction)
{
    if (!wa || !s || !s->name || s->name_size == 0)
        return MDB_STATUS_FAILURE;
    const std::int64_t count = wa->cntry_spell_tbl.count;
    for (std::int64_t n = from; n >= 1 && n <= count; n += direction)
    {
        MDB_mdr_ucntry_alpha_spl_type spell;
        std::uint32_t primary = 0;
        const int status = CountryAccept(wa, s, static_cast<std::uint32_t>(n), &spell, &primary);
        if (status == MDB_STATUS_NOTHING)
            continue;
        if (status != MDB_STATUS_SUCCESS)
            return status;
        // Set before the label is read: if that read fails, the cursor has already moved to n.
        s->position = static_cast<std::int32_t>(n);
        s->country = static_cast<std::int32_t>(primary);
        return MDB_mdr_get_lbl(wa, &spell, MDB_MDR_LBL_CNTRY_SPELL, s->name, s->name_size,
                               MDB_MDR_LBL_INDEX_CODE_PAGE);
    }
    return MDB_STATUS_NOTHING;
}

// The name of a state's country (state spell record `spell`), empty when the index has no
// state alpha table.
int StateCountryName(MDB_mdr_work_area_type* wa, const MDB_mdr_ustate_alpha_spl_type& spell,
                     char* text, std::uint16_t size)
{
    // A caller that gives no buffer does not want the country name, which is no error.
    if (!text || size == 0)
        return MDB_STATUS_SUCCESS;
    // Emptied before the lookups, so a state without a country label does not keep the previous
    // state's country.
    text[0] = '\0';
    if (wa->state_alpha_tbl.count == 0)
        return MDB_STATUS_SUCCESS;
    MDB_mdr_ustate_alpha_type alpha;
    int status = MDB_mdr_get_state_alpha(wa, &alpha, spell.first_alpha);
    std::uint32_t label = 0;
    // The upper 16 bits select the country: 0x00050012 passes 5.
    if (status == MDB_STATUS_SUCCESS)
        status = cntry2lbl_id(wa, alpha.map_rnum, alpha.state_cntry_ndx >> 16, &label, 0);
    if (status != MDB_STATUS_SUCCESS || label == 0 || label == gcMdrNone)
        return status;
    if (wa->str_tbl.size != 0)
        return MDB_mdr_get_lbl(wa, &label, MDB_MDR_LBL_STRING, text, size,
                               MDB_MDR_LBL_INDEX_CODE_PAGE);
    // Without a string table the label number is looked up together with the map it came from.
    const MDB_mdr_omap_lbl_info_type omap{alpha.map_rnum, label};
    return MDB_mdr_get_lbl(wa, &omap, MDB_MDR_LBL_OMAP, text, size, MDB_MDR_LBL_INDEX_CODE_PAGE);
}

// Same results as CountryAccept, but a state has a single street reference to test.
int StateAccept(MDB_mdr_work_area_type* wa, const MDB_mdr_state_spell_sws_type* s, std::uint32_t n,
                MDB_mdr_ustate_alpha_spl_type* spell, std::uint32_t* primary)
{
    int status = MDB_mdr_get_state_alpha_spl(wa, spell, n);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *primary = spell->own_name ? n : spell->primary_rnum;
    const bool language = CountryLanguage(s->options, spell->own_name, spell->neutral, spell->lang);
    if (!language && !s->widen)
        return MDB_STATUS_NOTHING;
    if (!CountryLanguageMode(s->options, wa->state_spell_tbl))
        return MDB_STATUS_SUCCESS;
    MDB_mdr_ustate_alpha_spl_type p = *spell;
    if (*primary != n)
    {
        status = MDB_mdr_get_state_alpha_spl(wa, &p, *primary);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    return p.lloc_ref != 0 ? MDB_STATUS_SUCCESS : MDB_STATUS_NOTHING;
}

// Decided afresh on each call, so owner must not change between first and a later step:
// owner_position is kept up only while this holds. An index without a country state table lists
// the whole state table even when an owner is set.
bool StateOwned(const MDB_mdr_work_area_type* wa, const MDB_mdr_state_spell_sws_type* s)
{
    return s->owner != 0 && s->owner != -1 && wa->cntry_state_tbl.count > 0;
}

// Walks positions (of the owner's slice, or of the whole state spell table) from `from`.
int StateWalk(MDB_mdr_work_area_type* wa, MDB_mdr_state_spell_sws_type* s, std::int64_t from,
              int direction)
{
    // Two numberings meet here. With an owner, p counts places in the country state table and n is
    // the spell record found there; otherwise both are the same. If place 12 of slice 11 to 13
    // names record 40, owner_position becomes 12 and position 40.
    const bool owned = StateOwned(wa, s);
    const std::int64_t first = owned ? s->owner_first : 1;
    const std::int64_t last = owned ? s->owner_last : wa->state_spell_tbl.count;
    for (std::int64_t p = from; p >= first && p <= last; p += direction)
    {
        std::uint32_t n = static_cast<std::uint32_t>(p);
        int status = MDB_STATUS_SUCCESS;
        if (owned)
        {
            status = MDB_mdr_get_cntry_state_id(wa, n, &n);
            if (status != MDB_STATUS_SUCCESS)
                return status;
        }
        MDB_mdr_ustate_alpha_spl_type spell;
        std::uint32_t primary = 0;
        status = StateAccept(wa, s, n, &spell, &primary);
        if (status == MDB_STATUS_NOTHING)
            continue;
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (owned)
            s->owner_position = static_cast<std::int32_t>(p);
        s->position = static_cast<std::int32_t>(n);
        s->state = static_cast<std::int32_t>(primary);
        status = MDB_mdr_get_lbl(wa, &spell, MDB_MDR_LBL_STATE_SPELL, s->name, s->name_size,
                                 MDB_MDR_LBL_INDEX_CODE_PAGE);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        return StateCountryName(wa, spell, s->cntry_lbl, s->cntry_lbl_size);
    }
    return MDB_STATUS_NOTHING;
}

int StateStep(MDB_mdr_work_area_type* wa, MDB_mdr_state_spell_sws_type* s, int direction)
{
    // Position is below 1 until a first call has found something, so stepping before that fails.
    if (!wa || !s || !s->name || s->name_size == 0 || s->position < 1)
        return MDB_STATUS_FAILURE;
    const std::int64_t at = StateOwned(wa, s) ? s->owner_position : s->position;
    return StateWalk(wa, s, at + direction, direction);
}
} // namespace

int MDB_mdr_get_first_cntry(MDB_mdr_work_area_type* wa, MDB_mdr_cntry_spell_sws_type* s)
{
    // Cleared before the walk, so that when nothing is listed a later next or previous fails
    // instead of resuming from an old place. The null check is needed because CountryWalk tests s
    // only afterwards.
    if (s)
        s->position = s->country = 0;
    return CountryWalk(wa, s, 1, 1);
}

int MDB_mdr_get_next_cntry(MDB_mdr_work_area_type* wa, MDB_mdr_cntry_spell_sws_type* s)
{
    if (!s || s->position < 1)
        return MDB_STATUS_FAILURE;
    return CountryWalk(wa, s, std::int64_t{s->position} + 1, 1);
}

int MDB_mdr_get_prev_cntry(MDB_mdr_work_area_type* wa, MDB_mdr_cntry_spell_sws_type* s)
{
    if (!s || s->position < 1)
        return MDB_STATUS_FAILURE;
    return CountryWalk(wa, s, std::int64_t{s->position} - 1, -1);
}

int MDB_mdr_get_first_state(MDB_mdr_work_area_type* wa, MDB_mdr_state_spell_sws_type* s)
{
    if (!wa || !s || !s->name || s->name_size == 0)
        return MDB_STATUS_FAILURE;
    s->position = s->state = 0;
    s->owner_position = s->owner_first = s->owner_last = 0;
    if (StateOwned(wa, s))
    {
        std::uint32_t first = 0;
        std::uint32_t last = 0;
        const int status =
            mdb_mdr_get_cntry_state_range(wa, static_cast<std::uint32_t>(s->owner), &first, &last);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        // The slice is stored for later steps, which stop at its ends without fetching it again.
        // If first exceeds last, the walk returns 3 at once.
        s->owner_first = static_cast<std::int32_t>(first);
        s->owner_last = static_cast<std::int32_t>(last);
        return StateWalk(wa, s, first, 1);
    }
    return StateWalk(wa, s, 1, 1);
}

int MDB_mdr_get_next_state(MDB_mdr_work_area_type* wa, MDB_mdr_state_spell_sws_type* s)
{
    return StateStep(wa, s, 1);
}

int MDB_mdr_get_prev_state(MDB_mdr_work_area_type* wa, MDB_mdr_state_spell_sws_type* s)
{
    return StateStep(wa, s, -1);
}
