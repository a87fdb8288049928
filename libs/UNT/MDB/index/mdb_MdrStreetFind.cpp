/*
 * Finds streets by typed text and steps through them, over the whole street table or the slice of
 * one owner. The nearest call works out the owner's level and slice, searches the street bodies,
 * applies the mode and map list, and settles on a run of records with equal full names. It leaves
 * all this in the caller's state, which the next and previous calls need, so it must succeed
 * before them. Positions inside are 0-based, while the state's rnum is 1-based and is -1 after a
 * nearest call that failed past its argument checks.
 */
#include "UNT/MDB/index/mdb_MdrStreetFind.h"

#include "UNT/MDB/core/mdb_Srt.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/index/mdb_MdrAccel.h"
#include "UNT/MDB/index/mdb_MdrLabels.h"

#include <algorithm>
#include <cstring>

namespace
{
// An element count far above a typed length, used where names must be compared to their ends and
// not just over a prefix.
constexpr std::uint32_t gcStreetFindWhole = 0xFFFF;

// The context handed to the probes. Each street probe overwrites street, so after a search it
// holds the last record probed, which need not be the one found; callers read the chosen record
// again.
struct StreetFind_t
{
    MDB_mdr_work_area_type* wa;
    MDB_mdr_street_sws_type* s;
    MDB_mdr_ustreet_type street;
};

// Loads the body of the name, without its leading part, so the binary search relies on the slice
// being sorted by body.
int StreetFindProbe(void* context, std::int32_t position, char* name, std::uint16_t size)
{
    auto* f = static_cast<StreetFind_t*>(context);
    return mdb_mdr_street_read(f->wa, f->s->level, f->s->block_mode, &f->s->block, position, true,
                               &f->street, name, size);
}

bool StreetFindOwned(const MDB_mdr_street_sws_type* s)
{
    // Both 0 and -1 stand for no owner; mdb_mdr_street_owner_level sets -1 itself when an owner
    // has no usable location list.
    return s->owner != 0 && s->owner != -1;
}

bool StreetFindMapPasses(const MDB_mdr_street_sws_type* s, std::uint32_t map)
{
    // The map list filters only searches without an owner. An owner's slice passes whole, and so
    // does everything when the list is empty.
    if (StreetFindOwned(s) || s->map_count <= 0 || !s->maps)
        return true;
    return std::find(s->maps, s->maps + s->map_count, map) != s->maps + s->map_count;
}

int StreetFindNdxProbe(void* context, std::int32_t position, char* name, std::uint16_t size)
{
    auto* f = static_cast<StreetFind_t*>(context);
    // Search positions count from 0, index entries from 1.
    return mdb_mdr_get_lloc_ndx_key(f->wa, static_cast<std::uint32_t>(position) + 1, name, size);
}

// The street range (0-based) that the name index gives for the text.
int StreetFindNdxRange(StreetFind_t* f, const char* typed, std::uint32_t elements, std::int32_t* lo,
                       std::int32_t* hi)
{
    MDB_mdr_work_area_type* wa = f->wa;
    const mdb_mdr_splfnd_probe_type probe{StreetFindNdxProbe, f};
    char key[256];
    std::int32_t at = 0;
    std::uint32_t n = 0;
    int status = mdb_mdr_splfnd_srch(wa, probe, typed, elements, 0,
                                     static_cast<std::int32_t>(wa->lloc_ndx_tbl.count) - 1, key,
                                     sizeof key, &at, &n);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // 1-based entries: the one before the run (or before the insertion point) to the run's last.
    const std::int64_t last_entry = n == 0 ? at : std::int64_t{at} + n;
    // As a 1-based number, at is the entry just before the run. With at 5 and n 3 the run is
    // entries 6 to 8, so entries 5 to 8 are taken; with n 0 only entry 5 is, whose block would
    // hold the text.
    const std::int64_t first_entry = std::max<std::int64_t>(1, at);
    // The text sorts before the first entry, so only the first street is offered; if it does not
    // match, the caller goes on to search its full range.
    if (last_entry < 1)
    {
        *lo = *hi = 0;
        return MDB_STATUS_SUCCESS;
    }
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
    status =
        mdb_mdr_get_lloc_ndx_lloc_ids(wa, static_cast<std::uint32_t>(first_entry), &begin, &end);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *lo = static_cast<std::int32_t>(begin) - 1;
    // The first call gave the start of the range, this one gives its end. The ids are 1-based and
    // inclusive, hence the - 1 on both.
    status =
        mdb_mdr_get_lloc_ndx_lloc_ids(wa, static_cast<std::uint32_t>(last_entry), &begin, &end);
    *hi = static_cast<std::int32_t>(end) - 1;
    return status;
}

// The search of a slice for the typed text: through the level's accelerator when it has one
// (the owner's entries at the state and country levels), then by binary search.
int StreetFindSrch(StreetFind_t* f, const char* typed, std::uint32_t elements, std::int32_t first,
                   std::int32_t last, std::int32_t* position, std::uint32_t* count,
                   bool count_run = true)
{
    MDB_mdr_work_area_type* wa = f->wa;
    const mdb_mdr_splfnd_probe_type probe{StreetFindProbe, f};
    char name[gcMdrLabelBuffer];
    const std::uint32_t number = mdb_mdr_get_lloc_acc_tbl_num(wa, f->s->level);
    // Block entries are searched directly, and without typed elements there is no prefix to look
    // up.
    if (number != 0 && elements > 0 && !f->s->block_mode)
    {
        const auto owner = static_cast<std::uint32_t>(f->s->owner);
        std::int32_t lo = 0;
        std::int32_t hi = 0;
        int status = mdb_mdr_lloc_accel_range(wa, f->s->level, owner, typed, elements, &lo, &hi);
        // Finding nothing in the accelerator is not an answer yet; the search goes on below.
        if (status != MDB_STATUS_SUCCESS && status != MDB_STATUS_NOTHING)
            return status;
        // The caller may already have narrowed first to last in an earlier pass, so the
        // accelerator's range must not reach outside it.
        lo = std::max(first, lo);
        hi = std::min(last, hi);
        if (status == MDB_STATUS_SUCCESS && lo <= hi)
        {
            status = mdb_mdr_splfnd_srch(wa, probe, typed, elements, lo, hi, name, sizeof name,
                                         position, count, count_run);
            // Only a match ends the search here. On a miss the position is an insertion point
            // within the narrowed range alone, and callers need the one for the whole of first to
            // last, so the wider search overwrites it.
            if (status != MDB_STATUS_SUCCESS || *count != 0)
                return status;
        }
    }
    if (number == 0 && f->s->level == gcMdrLevelStreet && wa->lloc_ndx_tbl.count >= 2 &&
        elements > 0)
    {
        // The street name index narrows the range: the entries whose prefixes begin with the
        // text, widened by the entry before them (its block may end with matches).
        std::int32_t lo = first;
        std::int32_t hi = last;
        int status = StreetFindNdxRange(f, typed, elements, &lo, &hi);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        lo = std::max(lo, first);
        hi = std::min(hi, last);
        if (lo <= hi)
        {
            status = mdb_mdr_splfnd_srch(wa, probe, typed, elements, lo, hi, name, sizeof name,
                                         position, count, count_run);
            if (status != MDB_STATUS_SUCCESS || *count != 0)
                return status;
        }
    }
    // The last resort and the only search that may report a count of 0: its position is then valid
    // as an insertion point for the full range.
    return mdb_mdr_splfnd_srch(wa, probe, typed, elements, first, last, name, sizeof name, position,
                               count, count_run);
}

// The typed text searched with its delimiters interchangeable: at each delimiter after the
// first character, the text up to the next delimiter is searched (exactly) inside the current
// range with each character of the set in the delimiter's place, in the set's order; the first
// that matches narrows the range. Without a match for some delimiter, the plain search runs.
int StreetFindIgnoreDelims(StreetFind_t* f, const char* typed, std::uint32_t elements,
                           std::int32_t first, std::int32_t last, std::int32_t* position,
                           std::uint32_t* count)
{
    const char* set = f->s->delims;
    const MDB_srt_wa_tag_type* srt = &f->wa->srt_wa;
    char work[152];
    std::memcpy(work, typed, sizeof work);
    const std::size_t length = strnlen(work, gcMdrTypedMax);
    const auto delimiter = [&](std::size_t at)
    {
        // The bound on at comes first because strchr also finds the set's own terminator, so a
        // zero byte would count as a delimiter.
        while (at < length && !std::strchr(set, work[at]))
            ++at;
        return at;
    };
    std::int32_t lo = first;
    std::int32_t hi = last;
    bool narrowed = false;
    // Take the text St-Jean Rd and a set of hyphen and space. The first round tries St-Jean, then
    // St Jean; if the second matches at 10 to 14, the next round tries St Jean-Rd and St Jean Rd
    // inside 10 to 14 only. An empty set finds no delimiter, and the loop does not run.
    for (std::size_t at = length == 0 ? 0 : delimiter(1); at < length;)
    {
        const std::size_t next = delimiter(at + 1);
        // The last segment is compared over the typed length (which may count an end marker).
        std::uint32_t segment = elements;
        if (next < length)
        {
            char cut[152];
            std::memcpy(cut, work, next);
            cut[next] = '\0';
            // The length must be in collation elements, not bytes, so the text is cut at the next
            // delimiter and measured.
            segment = mdb_chr_strlen(srt, cut, nullptr);
        }
        bool found = false;
        for (const char* c = set; *c != '\0' && !found; ++c)
        {
            // The loop stops at the first match, which leaves the matching character in work;
            // later segments are then searched with it as part of their prefix.
            work[at] = *c;
            std::int32_t run = 0;
            std::uint32_t n = 0;
            // The run has to be counted in full here, because its end becomes the upper bound for
            // the next segment.
            const int status = StreetFindSrch(f, work, segment, lo, hi, &run, &n);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            if (n != 0)
            {
                found = true;
                lo = run;
                hi = run + static_cast<std::int32_t>(n) - 1;
            }
        }
        // One delimiter without a match drops all narrowing: the text is searched again as typed,
        // over the original range.
        if (!found)
            return StreetFindSrch(f, typed, elements, first, last, position, count);
        narrowed = true;
        at = next;
    }
    if (!narrowed)
        return StreetFindSrch(f, typed, elements, first, last, position, count);
    *position = lo;
    *count = static_cast<std::uint32_t>(hi - lo + 1);
    return MDB_STATUS_SUCCESS;
}

// The run of equal full names that holds the record at `position`: by the run marks, a run of
// one in block mode, else by comparing the neighbours' full names.
int StreetFindRun(StreetFind_t* f, std::int32_t position, std::int32_t* first, std::uint32_t* count)
{
    MDB_mdr_street_sws_type* s = f->s;
    MDB_mdr_work_area_type* wa = f->wa;
    if (s->block_mode)
    {
        *first = position;
        *count = 1;
        return MDB_STATUS_SUCCESS;
    }
    // With this flag the table marks its runs, so no neighbouring names need to be read.
    if (mdb_mdr_lloc_tbl(wa, s->level)->flags & 0x2)
    {
        const int status = mdb_mdr_find_exact_strt_mtch_msb(
            wa, static_cast<std::uint32_t>(position) + 1, s->level, first, count);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        // The run within the slice.
        const std::int32_t end =
            std::min(*first + static_cast<std::int32_t>(*count) - 1, s->range_last);
        *first = std::max(*first, s->range_first);
        *count = static_cast<std::uint32_t>(end - *first + 1);
        return MDB_STATUS_SUCCESS;
    }
    MDB_mdr_ustreet_type street;
    char key[gcMdrLabelBuffer];
    char name[gcMdrLabelBuffer];
    int status =
        mdb_mdr_street_read(wa, s->level, 0, nullptr, position, false, &street, key, sizeof key);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    std::int32_t lo = position;
    std::int32_t hi = position;
    for (int direction : {-1, 1})
    {
        // end refers to lo on the way down and to hi on the way up, so one loop widens the run on
        // both sides. It stops at the slice's edge or at the first different name.
        std::int32_t& end = direction < 0 ? lo : hi;
        while (end + direction >= s->range_first && end + direction <= s->range_last)
        {
            status = mdb_mdr_street_read(wa, s->level, 0, nullptr, end + direction, false, &street,
                                         name, sizeof name);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            if (mdb_chr_strncmp_lvls(&wa->srt_wa, key, name, gcStreetFindWhole, 0) != 0)
                break;
            end += direction;
        }
    }
    *first = lo;
    *count = static_cast<std::uint32_t>(hi - lo + 1);
    return MDB_STATUS_SUCCESS;
}

// Makes the run that holds `position` current and writes the name.
int StreetFindSettle(StreetFind_t* f, std::int32_t position, bool body_name, bool last_of_run)
{
    MDB_mdr_street_sws_type* s = f->s;
    std::int32_t first = 0;
    std::uint32_t count = 0;
    int status = StreetFindRun(f, position, &first, &count);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // For a run at 10 to 12, rnum becomes 11 with length 3, or 13 with length 1 when the last
    // record is wanted. In both cases rnum + run_length - 2 is 12, the position from which a
    // forward step starts.
    s->rnum = first + 1;
    s->run_length = static_cast<std::int32_t>(count);
    if (last_of_run)
    {
        s->rnum = first + static_cast<std::int32_t>(count);
        s->run_length = 1;
    }
    status = mdb_mdr_street_read(f->wa, s->level, s->block_mode, &s->block, s->rnum - 1, body_name,
                                 &f->street, s->hdr.name, s->hdr.name_size);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    s->cur_map = static_cast<std::int32_t>(f->street.map_rnum);
    // Filled only while it is -1, so a label already set by the caller or an earlier call stays.
    // The low 22 bits of map_lbl are kept.
    if (s->street_lbl == -1)
        s->street_lbl = static_cast<std::int32_t>(f->street.map_lbl & 0x3FFFFF);
    s->hdr.position = s->rnum - 1;
    return MDB_STATUS_SUCCESS;
}

// Walks one record at a time from `from` (not tested) to the first record that passes the map
// list; 3 at the slice's end without wrap or back at the start.
int StreetFindWalk(StreetFind_t* f, std::int32_t from, int direction, bool wrap,
                   std::int32_t* found, char* name, std::uint16_t size)
{
    MDB_mdr_street_sws_type* s = f->s;
    std::int32_t p = from;
    // Bounds the walk by the slice's size, so that it ends even if it never meets its start again.
    // In a slice of 0 to 2, a wrapping forward walk from 1 tests 2 and 0, then stops on reaching
    // 1.
    for (std::int64_t steps = 0; steps <= std::int64_t{s->range_last} - s->range_first + 1; ++steps)
    {
        p += direction;
        if (p > s->range_last || p < s->range_first)
        {
            if (!wrap)
                return MDB_STATUS_NOTHING;
            p = p > s->range_last ? s->range_first : s->range_last;
        }
        if (p == from)
            return MDB_STATUS_NOTHING;
        // The callback is polled at positions divisible by 16, which lets a long walk through
        // filtered records be stopped without a call for every record.
        if ((p & 15) == 0)
        {
            const int status = mdb_mdr_splfnd_poll(f->wa);
            if (status != MDB_STATUS_SUCCESS)
                return status;
        }
        const int status = mdb_mdr_street_read(f->wa, s->level, s->block_mode, &s->block, p, true,
                                               &f->street, name, size);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (StreetFindMapPasses(s, f->street.map_rnum))
        {
            *found = p;
            return MDB_STATUS_SUCCESS;
        }
    }
    return MDB_STATUS_NOTHING;
}

// Moves to the nearest record outside the current run that passes the map list. The walk and the
// comparison use local buffers, so when nothing is found the state and the caller's name still
// describe the old entry.
int StreetFindStep(MDB_mdr_work_area_type* wa, MDB_mdr_street_sws_type* s, int direction)
{
    if (!wa || !s || !s->hdr.name || s->hdr.name_size == 0)
        return MDB_STATUS_FAILURE;
    // No nearest call has succeeded, so there is no entry to step from.
    if (s->rnum < 1)
        return MDB_STATUS_FAILURE;
    StreetFind_t f{wa, s, {}};
    const bool exact = (s->hdr.options & MDB_MDR_SPL_MODE_MASK) == MDB_MDR_SPL_MODE_EXACT;
    char previous[gcMdrLabelBuffer] = {};
    int status = MDB_STATUS_SUCCESS;
    if (exact)
    {
        // The typed text is not passed in here, so in exact mode the current body stands in for
        // it: its first typed_len elements are what the new body must share.
        status = mdb_mdr_street_read(wa, s->level, s->block_mode, &s->block, s->rnum - 1, true,
                                     &f.street, previous, sizeof previous);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    // Forward starts at the run's last record and backward at its first, so records with the same
    // full name are not offered again. With rnum 11 and run_length 3 these are positions 12 and
    // 10.
    const std::int32_t from = direction > 0 ? s->rnum + s->run_length - 2 : s->rnum - 1;
    std::int32_t found = 0;
    char name[gcMdrLabelBuffer];
    status = StreetFindWalk(&f, from, direction, false, &found, name, sizeof name);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (exact && mdb_mdr_splfnd_cmp(wa, previous, s->hdr.typed_len, name) != 0)
        return MDB_STATUS_NOTHING;
    return StreetFindSettle(&f, found, false, false);
}

// Whether the level's table marks the first record of each body group.
bool StreetFindGroupFlags(const MDB_mdr_work_area_type* wa, std::uint8_t level)
{
    // The shift binds before the mask: bits 6 to 8 must not all be 0, and bit 14 must be clear.
    // Flags of 0x40 give true, 0x4040 false.
    if (level == gcMdrLevelStreet)
        return (wa->street_tbl.flags >> 6 & 7) != 0 && !(wa->street_tbl.flags & 0x4000);
    return (mdb_mdr_lloc_tbl(wa, level)->flags >> 3 & 7) != 0;
}

// The run of records of the slice whose body equals the body of the record at `position`.
int StreetFindBodyRun(StreetFind_t* f, std::int32_t position, std::int32_t* first,
                      std::uint32_t* count)
{
    MDB_mdr_street_sws_type* s = f->s;
    char body[gcMdrLabelBuffer];
    int status = mdb_mdr_street_read(f->wa, s->level, s->block_mode, &s->block, position, true,
                                     &f->street, body, sizeof body);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // One element more than the body takes in its terminator, so only equal bodies match: Oak is
    // compared over 4 elements and Oakland falls out.
    const std::uint32_t whole = mdb_chr_strlen(&f->wa->srt_wa, body, nullptr) + 1;
    status = StreetFindSrch(f, body, whole, s->range_first, s->range_last, first, count);
    // If the search misses the very record it started from, that record is taken as a run of its
    // own, so callers can rely on a count of at least 1.
    if (status == MDB_STATUS_SUCCESS && *count == 0)
    {
        *first = position;
        *count = 1;
    }
    return status;
}

// Steps to the first record of the next or previous group with another body. Where the level's
// table flags its groups it walks to a flagged record, otherwise it finds the edges of the body
// runs by binary search.
int StreetFindBodyStep(MDB_mdr_work_area_type* wa, MDB_mdr_street_sws_type* s, int direction)
{
    if (!wa || !s || !s->hdr.name || s->hdr.name_size == 0 || s->hdr.name[0] == '\0' || s->rnum < 1)
        return MDB_STATUS_FAILURE;
    // The owner's level is worked out again into local variables, which serve only the checks
    // below; the state keeps what the nearest call stored.
    std::int32_t owner = s->owner;
    std::uint8_t level = gcMdrLevelStreet;
    if (StreetFindOwned(s))
    {
        std::uint8_t block_mode = 0;
        MDB_mdr_city_lloc_blk_info_type block;
        int status =
            mdb_mdr_street_owner_level(wa, &owner, s->owner_kind, &level, &block_mode, &block);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (level == gcMdrLevelCity && !s->block_mode &&
            (!(wa->city_tbl.flags & 0x100) || wa->city_lloc_tbl.count == 0))
            return MDB_STATUS_FAILURE;
    }
    // The whole street table is stepped by body only when its records carry group flags.
    if (level == gcMdrLevelStreet && !StreetFindGroupFlags(wa, level))
        return MDB_STATUS_FAILURE;
    StreetFind_t f{wa, s, {}};
    char name[gcMdrLabelBuffer];
    std::int32_t result = 0;
    int status = MDB_STATUS_SUCCESS;
    if (StreetFindGroupFlags(wa, s->level) && !s->block_mode)
    {
        const std::int32_t from = direction > 0 ? s->rnum + s->run_length - 2 : s->rnum - 1;
        std::int32_t p = from;
        for (;;)
        {
            p += direction;
            if (p < s->range_first || p > s->range_last || p == from)
                return MDB_STATUS_NOTHING;
            // Assigns the status within the condition, so that a stop from the callback is what
            // the call returns.
            if ((p & 15) == 0 && (status = mdb_mdr_splfnd_poll(wa)) != MDB_STATUS_SUCCESS)
                return status;
            status = mdb_mdr_street_read(wa, s->level, 0, nullptr, p, true, &f.street, name,
                                         sizeof name);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            // Both tests are made on the same record, so a group counts only if its flagged first
            // record belongs to a listed map.
            if (f.street.group_flag && StreetFindMapPasses(s, f.street.map_rnum))
                break;
        }
        result = p;
    }
    else
    {
        std::int32_t first = 0;
        std::uint32_t count = 0;
        status = StreetFindBodyRun(&f, s->rnum - 1, &first, &count);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        // If the current body fills 4 to 6, the next group starts at 7. Backward, position 3
        // belongs to the group before, and a second search finds where that one starts, say at 1.
        if (direction > 0)
            result = first + static_cast<std::int32_t>(count);
        else
        {
            if (first - 1 < s->range_first)
                return MDB_STATUS_NOTHING;
            status = StreetFindBodyRun(&f, first - 1, &result, &count);
            if (status != MDB_STATUS_SUCCESS)
                return status;
        }
        // Going forward from the slice's last group gives range_last + 1, which is caught here
        // before any read.
        if (result < s->range_first || result > s->range_last)
            return MDB_STATUS_NOTHING;
        if ((result & 15) == 0 && (status = mdb_mdr_splfnd_poll(wa)) != MDB_STATUS_SUCCESS)
            return status;
    }
    status = mdb_mdr_street_read(wa, s->level, s->block_mode, &s->block, result, true, &f.street,
                                 s->hdr.name, s->hdr.name_size);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    s->rnum = result + 1;
    // A body step does not look for equal full names, so the current entry is a single record.
    s->run_length = 1;
    s->hdr.position = result;
    s->cur_map = static_cast<std::int32_t>(f.street.map_rnum);
    return MDB_STATUS_SUCCESS;
}
} // namespace

int mdb_mdr_street_read(MDB_mdr_work_area_type* wa, std::uint8_t level, std::uint8_t block_mode,
                        const MDB_mdr_city_lloc_blk_info_type* block, std::int32_t position,
                        bool body, MDB_mdr_ustreet_type* street, char* name, std::uint16_t size)
{
    // Rejects negative positions before the cast to an unsigned record number; the upper end is
    // left to the record reader.
    if (position < 0)
        return MDB_STATUS_FAILURE;
    const int status = MDB_mdr_get_lloc_rec(wa, street, static_cast<std::uint32_t>(position) + 1,
                                            level, block_mode, block);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The search and the filters use the body; the full name is read for comparing runs and,
    // unless the body was asked for, for the name handed back.
    const std::uint32_t options =
        MDB_MDR_LBL_INDEX_CODE_PAGE | (body ? MDB_MDR_LBL_REMOVE_LEADING : 0u);
    return MDB_mdr_get_lbl(wa, street, body ? MDB_MDR_LBL_STREET_BODY : MDB_MDR_LBL_STREET, name,
                           size, options);
}

int mdb_mdr_street_owner_level(MDB_mdr_work_area_type* wa, std::int32_t* owner, std::int32_t kind,
                               std::uint8_t* level, std::uint8_t* block_mode,
                               MDB_mdr_city_lloc_blk_info_type* block)
{
    *level = gcMdrLevelStreet;
    *block_mode = 0;
    *block = {};
    // The outputs are already set for the whole street table, which is what a search without an
    // owner uses.
    if (*owner == 0 || *owner == -1)
        return MDB_STATUS_SUCCESS;
    if (kind == gcMdrOwnerCountry || kind == gcMdrOwnerState)
    {
        const bool country = kind == gcMdrOwnerCountry;
        const MDB_mdr_tbl_type& spell = country ? wa->cntry_spell_tbl : wa->state_spell_tbl;
        const MDB_mdr_tbl_type& lloc = country ? wa->cntry_lloc_tbl : wa->state_lloc_tbl;
        // Without the flag or any location records the owner is changed to -1 and the level stays
        // at the street table. The nearest call passes the state's own field, so from then on the
        // search counts as unowned and the map list applies to it.
        if ((spell.flags & 0x2) && lloc.count != 0)
            *level = country ? gcMdrLevelCountry : gcMdrLevelState;
        else
            *owner = -1;
        return MDB_STATUS_SUCCESS;
    }
    if (kind != gcMdrOwnerCity)
        return MDB_STATUS_FAILURE;
    *level = gcMdrLevelCity;
    // Bits 17 and 18 must both be set for the bit-packed blocks; with only one of them the city's
    // records are read as ordinary ones.
    if ((wa->city_lloc_tbl.flags & 0x60000) != 0x60000)
        return MDB_STATUS_SUCCESS;
    *block_mode = 1;
    return MDB_mdr_get_city_lloc_blk_info(wa, static_cast<std::uint32_t>(*owner), block);
}

int mdb_mdr_street_slice(MDB_mdr_work_area_type* wa, std::int32_t owner, std::uint8_t level,
                         std::uint8_t block_mode, const MDB_mdr_city_lloc_blk_info_type* block,
                         std::int32_t* first, std::int32_t* last)
{
    if (block_mode)
    {
        *first = 0;
        *last = static_cast<std::int32_t>(block->entries) - 1;
        // An empty block has last at -1, so the status must be checked before the bounds are used.
        // The street table below works the same way.
        return block->entries == 0 ? MDB_STATUS_NOTHING : MDB_STATUS_SUCCESS;
    }
    if (level == gcMdrLevelStreet)
    {
        *first = 0;
        *last = static_cast<std::int32_t>(wa->street_tbl.count) - 1;
        return wa->street_tbl.count == 0 ? MDB_STATUS_NOTHING : MDB_STATUS_SUCCESS;
    }
    return MDB_mdr_get_csc_lloc_range(wa, static_cast<std::uint32_t>(owner), level, first, last);
}

int MDB_mdr_splfnd_nrst_street(MDB_mdr_work_area_type* wa, const char* typed,
                               MDB_mdr_street_sws_type* s, std::uint32_t options)
{
    if (!wa || !s || !s->hdr.name || s->hdr.name_size == 0)
        return MDB_STATUS_FAILURE;
    char key[152];
    int status = mdb_mdr_splfnd_prep_text(typed, key);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // Set before anything else can fail, so that after an unsuccessful search the step calls
    // refuse to run instead of continuing from an old entry.
    s->rnum = -1;
    s->block_mode = 0;
    status = mdb_mdr_street_owner_level(wa, &s->owner, s->owner_kind, &s->level, &s->block_mode,
                                        &s->block);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    status = mdb_mdr_street_slice(wa, s->owner, s->level, s->block_mode, &s->block, &s->range_first,
                                  &s->range_last);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    s->range_copy[0] = s->range_first;
    s->range_copy[1] = s->range_last;
    // The size of the level's whole table, not of the owner's slice.
    s->hdr.count = static_cast<std::int32_t>(mdb_mdr_lloc_tbl(wa, s->level)->count);
    StreetFind_t f{wa, s, {}};
    const std::uint32_t o = s->hdr.options;
    const std::uint32_t mode = o & MDB_MDR_SPL_MODE_MASK;
    const std::uint32_t len = s->hdr.typed_len;
    const bool wrap = (o & MDB_MDR_SPL_WRAP) != 0;
    std::int32_t first = s->range_first;
    std::int32_t last = s->range_last;
    // Narrows the range in which the mode may move. Exact mode keeps the entries that begin with
    // the whole text, the after and before modes those that share all but its last element. With
    // Elm typed, the range becomes the entries that begin with El, and wrapping or clamping then
    // stays among them.
    if (len > 0 && mode != MDB_MDR_SPL_MODE_AT && (len > 1 || mode == MDB_MDR_SPL_MODE_EXACT))
    {
        std::int32_t at = 0;
        std::uint32_t n = 0;
        status = StreetFindSrch(&f, key, mode == MDB_MDR_SPL_MODE_EXACT ? len : len - 1, first,
                                last, &at, &n);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (n == 0)
            return MDB_STATUS_NOTHING;
        first = at;
        last = at + static_cast<std::int32_t>(n) - 1;
    }
    status = mdb_mdr_splfnd_poll(wa);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    std::int32_t at = 0;
    std::uint32_t n = 0;
    // This flag comes from the argument, whereas the mode and wrap bits come from the state's
    // header.
    if ((options & MDB_MDR_SPL_IGNORE_DELIMS) && s->delims)
        status = StreetFindIgnoreDelims(&f, key, len, first, last, &at, &n);
    else
        status = StreetFindSrch(&f, key, len, first, last, &at, &n, mode == MDB_MDR_SPL_MODE_AFTER);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // In the default mode a miss is fine, as its insertion point is the nearest entry; the other
    // modes are defined by a match.
    if (mode != MDB_MDR_SPL_MODE_AT && n == 0)
        return MDB_STATUS_NOTHING;
    // The insertion point can be last + 1, when every entry sorts before the text, so even the
    // default mode needs this before the read below.
    const std::int32_t fixed = mdb_mdr_splfnd_apply_mode(o, at, n, first, last);
    std::int32_t p = fixed;
    char name[gcMdrLabelBuffer];
    status = mdb_mdr_street_read(wa, s->level, s->block_mode, &s->block, p, true, &f.street, name,
                                 sizeof name);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (!StreetFindMapPasses(s, f.street.map_rnum))
    {
        // The walk follows the mode's direction and may leave the narrowed range, since it is
        // bounded by the slice.
        const int direction = mode == MDB_MDR_SPL_MODE_BEFORE ? -1 : 1;
        status = StreetFindWalk(&f, fixed, direction, wrap, &p, name, sizeof name);
        // Without wrap the first walk covered only one side of the start, so the other side is
        // tried before giving up.
        if (status == MDB_STATUS_NOTHING && !wrap)
            status = StreetFindWalk(&f, fixed, -direction, false, &p, name, sizeof name);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    // The before mode ignores the option and settles on the start of its run.
    const bool last_of_run = (o & MDB_MDR_SPL_LAST_OF_RUN) && mode != MDB_MDR_SPL_MODE_BEFORE;
    return StreetFindSettle(&f, p, (options & MDB_MDR_SPL_BODY_NAME) != 0, last_of_run);
}

int MDB_mdr_splfnd_nxt_street(MDB_mdr_work_area_type* wa, MDB_mdr_street_sws_type* s)
{
    // Goes on from the end of the current run, without wrapping at the slice's end.
    return StreetFindStep(wa, s, 1);
}

int MDB_mdr_splfnd_prev_street(MDB_mdr_work_area_type* wa, MDB_mdr_street_sws_type* s)
{
    // Goes back from rnum and settles on the first record of the run it reaches.
    return StreetFindStep(wa, s, -1);
}

int MDB_mdr_splfnd_nxt_body(MDB_mdr_work_area_type* wa, MDB_mdr_street_sws_type* s)
{
    // Also needs a name in the state's buffer, as left by an earlier successful call.
    return StreetFindBodyStep(wa, s, 1);
}

int MDB_mdr_splfnd_prev_body(MDB_mdr_work_area_type* wa, MDB_mdr_street_sws_type* s)
{
    // On success the buffer holds the body alone, unlike after a step by full name.
    return StreetFindBodyStep(wa, s, -1);
}
