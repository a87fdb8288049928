#include "UNT/MDB/index/mdb_MdrMatch.h"

#include "UNT/MDB/core/mdb_BinarySearch.h"
#include "UNT/MDB/core/mdb_Srt.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/index/mdb_MdrLabels.h"
#include "UNT/MDB/index/mdb_MdrStreetFind.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr std::uint32_t gcMatchWhole = 0xFFFF;

// Level, owner and record of a selector.
struct MatchChoice_t
{
    std::uint8_t level = gcMdrLevelStreet;
    std::int32_t owner = -1;
    std::uint32_t rnum = 0;
};

int MatchChoose(MDB_mdr_work_area_type* wa, std::uint32_t rnum,
                const MDB_mdr_area_sel_type* selector, MatchChoice_t* c)
{
    *c = {gcMdrLevelStreet, -1, rnum};
    if (!selector || selector->rnum == 0 || selector->rnum == gcMdrNone)
        return MDB_STATUS_SUCCESS;
    const std::int32_t owner = static_cast<std::int32_t>(selector->rnum);
    switch (selector->kind)
    {
    case MDB_MDR_SEL_CNTRY:
        if (wa->cntry_lloc_tbl.count != 0)
            *c = {gcMdrLevelCountry, owner, rnum};
        return MDB_STATUS_SUCCESS;
    case MDB_MDR_SEL_STATE:
        if (wa->state_lloc_tbl.count != 0)
            *c = {gcMdrLevelState, owner, rnum};
        return MDB_STATUS_SUCCESS;
    case MDB_MDR_SEL_CITY:
        break;
    default:
        return MDB_STATUS_SUCCESS;
    }
    const std::uint32_t f = wa->city_lloc_tbl.flags;
    if (!(f & 0x40000))
    {
        if (wa->city_lloc_tbl.count != 0)
            *c = {gcMdrLevelCity, owner, rnum};
        return MDB_STATUS_SUCCESS;
    }
    if (!(f & 0x20000))
        return MDB_STATUS_FAILURE;
    // Block mode: the record is an entry of the city's block of upper street locations.
    MDB_mdr_city_lloc_blk_info_type block;
    int status = MDB_mdr_get_city_lloc_blk_info(wa, selector->rnum, &block);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (rnum == 0 || rnum > block.entries || block.owner == 0)
        return MDB_STATUS_FAILURE;
    std::uint32_t value = 0;
    status = MDB_mdr_get_bit_pckd_city_lloc_sc_ndx(wa, &value, block.start, 0, block.entry_bits,
                                                   rnum - 1);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint8_t level = wa->state_lloc_tbl.count != 0   ? gcMdrLevelState
                               : wa->cntry_lloc_tbl.count != 0 ? gcMdrLevelCountry
                                                               : gcMdrLevelStreet;
    if (level == gcMdrLevelStreet)
        return MDB_STATUS_FAILURE;
    *c = {level, static_cast<std::int32_t>(block.owner), block.base + value};
    return MDB_STATUS_SUCCESS;
}

int MatchRead(MDB_mdr_work_area_type* wa, std::uint8_t level, std::int32_t position,
              MDB_mdr_ustreet_type* street, char* text, std::uint32_t options, std::uint8_t kind)
{
    const int status = MDB_mdr_get_lloc_rec(wa, street, static_cast<std::uint32_t>(position) + 1,
                                            level, 0, nullptr);
    if (status != MDB_STATUS_SUCCESS || !text)
        return status;
    return MDB_mdr_get_lbl(wa, street, kind, text, gcMdrLabelBuffer,
                           options | MDB_MDR_LBL_INDEX_CODE_PAGE);
}

struct MatchBody_t
{
    MDB_mdr_work_area_type* wa;
    std::uint8_t level;
    const char* body;
    int status;
};

mdb_bscf_rslt_type MatchBodyCompare(void* context, std::int32_t index)
{
    auto* b = static_cast<MatchBody_t*>(context);
    MDB_mdr_ustreet_type street;
    char name[gcMdrLabelBuffer];
    b->status = MatchRead(b->wa, b->level, index, &street, name, MDB_MDR_LBL_REMOVE_LEADING,
                          MDB_MDR_LBL_STREET_BODY);
    if (b->status != MDB_STATUS_SUCCESS)
        return static_cast<mdb_bscf_rslt_type>(3);
    const int c = mdb_chr_strncmp_lvls(&b->wa->srt_wa, b->body, name, gcMatchWhole, 0);
    return c == 0 ? MDB_BSCF_MATCH : c < 0 ? MDB_BSCF_BEFORE : MDB_BSCF_AFTER;
}

struct MatchRound_t
{
    MDB_mdr_strt_mtch_type* entries;
    std::uint32_t* count;
    std::uint32_t capacity;
    std::uint32_t round_start;
    const std::uint32_t* filter;
    std::uint32_t filter_count;
    bool without_prefix;
};

// Adds the record at a position as the list's next entry when it passes; 2 when the list is
// full.
int MatchTake(MDB_mdr_work_area_type* wa, std::uint8_t level, std::int32_t position, bool exact,
              MatchRound_t* r)
{
    MDB_mdr_ustreet_type street;
    const int status = MatchRead(wa, level, position, &street, nullptr, 0, 0);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const bool start = street.name_start != 0;
    if (r->without_prefix && start)
        return MDB_STATUS_SUCCESS;
    if (!start)
    {
        if (r->filter_count > 0 && r->filter &&
            std::find(r->filter, r->filter + r->filter_count, street.map_rnum) ==
                r->filter + r->filter_count)
            return MDB_STATUS_SUCCESS;
        for (std::uint32_t i = r->round_start; i < *r->count; ++i)
            if (r->entries[i].map_rnum == street.map_rnum && !r->entries[i].name_start)
                return MDB_STATUS_SUCCESS;
    }
    if (*r->count >= r->capacity)
        return MDB_STATUS_LIMIT;
    r->entries[(*r->count)++] = {street.map_rnum, street.map_lbl & 0x3FFFFF,
                                 static_cast<std::uint8_t>(exact && r->without_prefix ? 1 : 0),
                                 static_cast<std::uint8_t>(start ? 1 : 0),
                                 static_cast<std::uint8_t>(start ? 1 : 0)};
    return MDB_STATUS_SUCCESS;
}

// One round of the list: the exact run of the record, then (unless exact only) the rest of its
// body run before and after it.
int MatchRoundOf(MDB_mdr_work_area_type* wa, const MatchChoice_t& c, std::uint32_t rnum,
                 bool exact_only, MatchRound_t* round)
{
    std::int32_t body_first = 0;
    std::uint32_t body_count = 0;
    std::int32_t exact_first = 0;
    std::uint32_t exact_count = 0;
    int status = mdb_mdr_find_street_matches(wa, rnum, c.level, c.owner, &body_first, &body_count,
                                             &exact_first, &exact_count, !round->without_prefix,
                                             nullptr, nullptr);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (exact_count == 0)
        exact_first = body_first;
    const std::int32_t exact_end = exact_first + static_cast<std::int32_t>(exact_count);
    for (std::int32_t p = exact_first; status == MDB_STATUS_SUCCESS && p < exact_end; ++p)
        status = MatchTake(wa, c.level, p, true, round);
    if (exact_only)
        return status;
    for (std::int32_t p = body_first; status == MDB_STATUS_SUCCESS && p < exact_first; ++p)
        status = MatchTake(wa, c.level, p, false, round);
    const std::int32_t body_end = body_first + static_cast<std::int32_t>(body_count);
    for (std::int32_t p = exact_end; status == MDB_STATUS_SUCCESS && p < body_end; ++p)
        status = MatchTake(wa, c.level, p, false, round);
    return status;
}

// Looks the label with the character at `at` replaced up exactly, in the selector's state or
// country: the record found, or 3.
int MatchVariant(MDB_mdr_work_area_type* wa, const MatchChoice_t& c, const char* label,
                 std::size_t at, char replacement, std::uint32_t* found)
{
    char typed[gcMdrLabelBuffer + 1];
    const std::size_t length = strnlen(label, gcMdrLabelBuffer - 1);
    if (length + 1 > gcMdrTypedMax)
        return MDB_STATUS_NOTHING;
    std::memcpy(typed, label, length);
    typed[at] = replacement;
    typed[length] = '\x01'; // the whole name, not a longer one
    typed[length + 1] = '\0';
    char name[gcMdrLabelBuffer];
    MDB_mdr_street_sws_type s{};
    s.hdr = {
        name,        static_cast<std::uint8_t>(mdb_chr_strlen(&wa->srt_wa, label, nullptr) + 1),
        sizeof name, MDB_MDR_SPL_MODE_EXACT,
        0,           0};
    s.street_lbl = -1;
    s.owner = c.level == gcMdrLevelStreet ? -1 : c.owner;
    s.owner_kind = c.level == gcMdrLevelCountry ? gcMdrOwnerCountry : gcMdrOwnerState;
    const int status = MDB_mdr_splfnd_nrst_street(wa, typed, &s, 0);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (s.level != c.level)
        return MDB_STATUS_NOTHING;
    *found = static_cast<std::uint32_t>(s.rnum);
    return MDB_STATUS_SUCCESS;
}
} // namespace

int mdb_mdr_find_street_matches(MDB_mdr_work_area_type* wa, std::uint32_t rnum, std::uint8_t level,
                                std::int32_t owner, std::int32_t* body_first,
                                std::uint32_t* body_count, std::int32_t* exact_first,
                                std::uint32_t* exact_count, bool body_without_prefix,
                                const char* body_text, const char* full_text)
{
    if (!wa || !body_first || !body_count || !exact_first || !exact_count ||
        level > gcMdrLevelCountry)
        return MDB_STATUS_FAILURE;
    *body_first = *exact_first = -1;
    *body_count = *exact_count = 0;
    char body[gcMdrLabelBuffer];
    char full[gcMdrLabelBuffer];
    const bool given = body_text && full_text;
    MDB_mdr_ustreet_type key{};
    int status = MDB_STATUS_SUCCESS;
    if (!given)
    {
        if (rnum == 0)
            return MDB_STATUS_FAILURE;
        status = MatchRead(wa, level, static_cast<std::int32_t>(rnum) - 1, &key, full, 0,
                           MDB_MDR_LBL_STREET);
        if (status == MDB_STATUS_SUCCESS)
            status = body_without_prefix
                         ? MatchRead(wa, level, static_cast<std::int32_t>(rnum) - 1, &key, body,
                                     MDB_MDR_LBL_REMOVE_LEADING, MDB_MDR_LBL_STREET_BODY)
                         : MatchRead(wa, level, static_cast<std::int32_t>(rnum) - 1, &key, body, 0,
                                     MDB_MDR_LBL_STREET);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        body_text = body;
        full_text = full;
    }
    std::int32_t first = 0;
    std::int32_t last = 0;
    status =
        MDB_mdr_get_csc_lloc_range(wa, static_cast<std::uint32_t>(owner), level, &first, &last);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The level's accelerator narrows the slice to the records that begin like the body.
    std::int32_t lo = 0;
    std::int32_t hi = 0;
    status = mdb_mdr_lloc_accel_range(wa, level, static_cast<std::uint32_t>(owner), body_text,
                                      mdb_chr_strlen(&wa->srt_wa, body_text, nullptr), &lo, &hi);
    if (status == MDB_STATUS_SUCCESS)
    {
        first = std::max(first, lo);
        last = std::min(last, hi);
        if (last < first)
            return MDB_STATUS_SUCCESS;
    }
    else if (status != MDB_STATUS_NOTHING)
        return status;
    MatchBody_t b{wa, level, body_text, MDB_STATUS_SUCCESS};
    *body_count = mdb_binary_search(MatchBodyCompare, &b, first, last, body_first);
    if (b.status != MDB_STATUS_SUCCESS)
        return b.status;
    if (*body_count == 0)
        return MDB_STATUS_SUCCESS;
    if (!given && (mdb_mdr_lloc_tbl(wa, level)->flags & 0x2) && key.name_start == 0)
        return mdb_mdr_find_exact_strt_mtch_msb(wa, rnum, level, exact_first, exact_count);
    // The first run of equal full names inside the body run.
    const std::int32_t end = *body_first + static_cast<std::int32_t>(*body_count);
    for (std::int32_t p = *body_first; p < end; ++p)
    {
        MDB_mdr_ustreet_type street;
        char name[gcMdrLabelBuffer];
        status = MatchRead(wa, level, p, &street, name, 0, MDB_MDR_LBL_STREET);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        const bool same = mdb_chr_strncmp_lvls(&wa->srt_wa, full_text, name, gcMatchWhole, 0) == 0;
        if (same && *exact_count == 0)
            *exact_first = p;
        if (same)
            ++*exact_count;
        else if (*exact_count != 0)
            break;
    }
    return MDB_STATUS_SUCCESS;
}

int MDB_mdr_get_max_street_mtch_cnt(MDB_mdr_work_area_type* wa, std::uint32_t rnum, std::uint32_t,
                                    const MDB_mdr_area_sel_type* selector, bool plain,
                                    std::uint32_t* count)
{
    if (!wa || !count)
        return MDB_STATUS_FAILURE;
    *count = wa->map_tbl.count;
    const bool starts = (wa->street_tbl.flags & 0x20) || (wa->state_lloc_tbl.flags & 0x4) ||
                        (wa->cntry_lloc_tbl.flags & 0x4);
    if (!mdb_srt_is_open(&wa->srt_wa) || plain || !starts)
        return MDB_STATUS_SUCCESS;
    MatchChoice_t c;
    int status = MatchChoose(wa, rnum, selector, &c);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    std::int32_t body_first = 0;
    std::uint32_t body_count = 0;
    std::int32_t exact_first = 0;
    std::uint32_t exact_count = 0;
    status = mdb_mdr_find_street_matches(wa, c.rnum, c.level, c.owner, &body_first, &body_count,
                                         &exact_first, &exact_count, true, nullptr, nullptr);
    for (std::uint32_t i = 0; status == MDB_STATUS_SUCCESS && i < body_count; ++i)
    {
        MDB_mdr_ustreet_type street;
        status = MatchRead(wa, c.level, body_first + static_cast<std::int32_t>(i), &street, nullptr,
                           0, 0);
        if (status == MDB_STATUS_SUCCESS && street.name_start != 0)
            ++*count;
    }
    return status;
}

int MDB_mdr_get_street_mtch_list(MDB_mdr_work_area_type* wa, std::uint32_t rnum,
                                 MDB_mdr_strt_mtch_type* entries, std::uint32_t* entry_count,
                                 std::uint32_t capacity, const std::uint32_t* map_filter,
                                 std::uint32_t filter_count, bool exact_only,
                                 const MDB_mdr_area_sel_type* selector, bool without_prefix,
                                 const char* delimiters)
{
    if (!wa || !entries || !entry_count)
        return MDB_STATUS_FAILURE;
    *entry_count = 0;
    MatchChoice_t c;
    int status = MatchChoose(wa, rnum, selector, &c);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    MatchRound_t round{entries, entry_count, capacity, 0, map_filter, filter_count, without_prefix};
    status = MatchRoundOf(wa, c, c.rnum, exact_only, &round);
    // Name variants with one delimiter replaced by another: each one found is a further round.
    // A city's street locations are not searched for variants.
    if (status != MDB_STATUS_SUCCESS || !delimiters || std::strlen(delimiters) < 2 ||
        c.level == gcMdrLevelCity)
        return status;
    char label[gcMdrLabelBuffer];
    MDB_mdr_ustreet_type street;
    status = MatchRead(wa, c.level, static_cast<std::int32_t>(c.rnum) - 1, &street, label, 0,
                       MDB_MDR_LBL_STREET);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::size_t length = strnlen(label, sizeof label - 2);
    for (std::size_t at = length; at-- > 0 && status == MDB_STATUS_SUCCESS;)
    {
        const char* own = std::strchr(delimiters, label[at]);
        if (label[at] == '\0' || !own)
            continue;
        for (const char* d = own + 1; *d != '\0' && status == MDB_STATUS_SUCCESS; ++d)
        {
            std::uint32_t found = 0;
            status = MatchVariant(wa, c, label, at, *d, &found);
            if (status == MDB_STATUS_NOTHING)
            {
                status = MDB_STATUS_SUCCESS;
                continue;
            }
            if (status != MDB_STATUS_SUCCESS)
                break;
            round.round_start = *entry_count;
            status = MatchRoundOf(wa, c, found, exact_only, &round);
        }
    }
    return status;
}
