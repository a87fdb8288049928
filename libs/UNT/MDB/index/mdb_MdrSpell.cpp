/*
 * Holds the shared steps of a type-ahead search: the typed text is copied into a bounded buffer, a
 * binary search finds where it falls among entries that a probe loads one at a time, and the
 * position found is then moved by the mode and wrapped or clamped. The search knows nothing of the
 * table behind the probe and relies on the entries being sorted in the order of
 * mdb_mdr_splfnd_cmp.
 */
#include "UNT/MDB/index/mdb_MdrSpell.h"

#include "UNT/MDB/core/mdb_BinarySearch.h"
#include "UNT/MDB/core/mdb_Srt.h"
#include "UNT/MDB/core/mdb_Status.h"

#include <cstring>

namespace
{
struct MdrSpellSearch_t
{
    MDB_mdr_work_area_type* wa;
    const mdb_mdr_splfnd_probe_type* probe;
    const char* typed;
    std::uint32_t elements;
    char* name;
    std::uint16_t size;
    int status;
};

mdb_bscf_rslt_type MdrSpellCompare(void* context, std::int32_t index)
{
    auto* s = static_cast<MdrSpellSearch_t*>(context);
    s->status = s->probe->load(s->probe->context, index, s->name, s->size);
    // An ordering cannot carry a load failure, so the status stays in the context, where both
    // search paths pick it up.
    if (s->status != MDB_STATUS_SUCCESS)
        return static_cast<mdb_bscf_rslt_type>(3);
    const int c = mdb_mdr_splfnd_cmp(s->wa, s->typed, s->elements, s->name);
    return c == 0 ? MDB_BSCF_MATCH : c < 0 ? MDB_BSCF_BEFORE : MDB_BSCF_AFTER;
}
} // namespace

int mdb_mdr_splfnd_prep_text(const char* typed, char work[152])
{
    if (!typed)
        return MDB_STATUS_FAILURE;
    // Looking one byte past the limit tells a text of exactly 150 bytes from a longer one. At 150
    // bytes the two terminators fill bytes 150 and 151, the last of the buffer.
    const std::size_t n = strnlen(typed, gcMdrTypedMax + 1);
    if (n > gcMdrTypedMax)
        return MDB_STATUS_FAILURE;
    std::memcpy(work, typed, n);
    work[n] = '\0';
    work[n + 1] = '\0';
    if (n > 0 && work[n - 1] == '\x01')
        work[n - 1] = '\0';
    return MDB_STATUS_SUCCESS;
}

int mdb_mdr_splfnd_cmp(const MDB_mdr_work_area_type* wa, const char* typed, std::uint32_t elements,
                       const char* name)
{
    // With nothing typed every name matches, so a counting search gives the whole range as the
    // run.
    if (elements == 0)
        return 0;
    return mdb_chr_strncmp_lvls(&wa->srt_wa, typed, name, elements, 0);
}

int mdb_mdr_splfnd_poll(MDB_mdr_work_area_type* wa)
{
    if (wa->prg_cb && wa->prg_cb(0, 0, wa->prg_user) == 0)
        return MDB_STATUS_STOPPED;
    return MDB_STATUS_SUCCESS;
}

int mdb_mdr_splfnd_srch(MDB_mdr_work_area_type* wa, const mdb_mdr_splfnd_probe_type& probe,
                        const char* typed, std::uint32_t elements, std::int32_t first,
                        std::int32_t last, char* name, std::uint16_t size, std::int32_t* position,
                        std::uint32_t* count, bool count_run)
{
    MdrSpellSearch_t s{wa, &probe, typed, elements, name, size, MDB_STATUS_SUCCESS};
    if (count_run)
    {
        *count = mdb_binary_search(MdrSpellCompare, &s, first, last, position);
        return s.status;
    }
    // The first entry that does not sort before the text, and whether it begins with it (the
    // last probe that did not send the search higher lay there).
    std::int64_t low = first;
    // 64 bits hold last + 1 for any last. With Ash, Elm, Elmwood and Oak at 0 to 3 and the text
    // Elm, the probes go 2, 1, 0 and leave position 1 with count 1. An empty range gives first and
    // count 0.
    std::int64_t high = std::int64_t{last} + 1;
    bool matched = false;
    while (low < high)
    {
        const std::int64_t middle = low + (high - low) / 2;
        const mdb_bscf_rslt_type said = MdrSpellCompare(&s, static_cast<std::int32_t>(middle));
        if (s.status != MDB_STATUS_SUCCESS)
            return s.status;
        if (said == MDB_BSCF_AFTER)
            low = middle + 1;
        else
        {
            high = middle;
            matched = said == MDB_BSCF_MATCH;
        }
    }
    *position = static_cast<std::int32_t>(low);
    *count = matched ? 1 : 0;
    return MDB_STATUS_SUCCESS;
}

std::int32_t mdb_mdr_splfnd_fit(bool wrap, std::int32_t position, std::int32_t first,
                                std::int32_t last)
{
    if (position > last)
        return wrap ? first : last;
    if (position < first)
        return wrap ? last : first;
    return position;
}

std::int32_t mdb_mdr_splfnd_apply_mode(std::uint32_t options, std::int32_t position,
                                       std::uint32_t count, std::int32_t first, std::int32_t last)
{
    std::int64_t p = position;
    const std::uint32_t mode = options & MDB_MDR_SPL_MODE_MASK;
    // Position 5 with a count of 3 moves to 8; if last is 7, wrapping gives first and clamping
    // gives 7.
    if (mode == MDB_MDR_SPL_MODE_AFTER)
        p += count;
    else if (mode == MDB_MDR_SPL_MODE_BEFORE)
        p -= 1;
    const bool wrap = (options & MDB_MDR_SPL_WRAP) != 0;
    if (p > last)
        return wrap ? first : last;
    if (p < first)
        return wrap ? last : first;
    return static_cast<std::int32_t>(p);
}
