#include "UNT/MDB/index/mdb_MdrAffix.h"

#include "UNT/MDB/core/mdb_BinarySearch.h"
#include "UNT/MDB/core/mdb_Srt.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/index/mdb_MdrLabels.h"
#include "UNT/MDB/index/mdb_MdrStreetFind.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace
{
// Codes above this exponent are counted from the group instead of the field's width.
constexpr std::uint32_t gcAffixExponentMax = 9;

// The extra field's bytes N and prefix bits P of a level.
void AffixField(const MDB_mdr_work_area_type* wa, std::uint8_t level, std::uint32_t* n,
                std::uint32_t* p)
{
    const std::uint32_t sf = wa->street_tbl.flags;
    const std::uint32_t street_n = (sf & 0x4000) ? 0 : sf >> 6 & 7;
    const std::uint32_t street_p = sf >> 9 & 0x1F;
    const std::uint32_t cf = wa->city_lloc_tbl.flags;
    if (level == gcMdrLevelStreet || (level == gcMdrLevelCity && !(cf & 0x20000) && (cf & 0x800)))
    {
        *n = street_n;
        *p = street_p;
        return;
    }
    if (level == gcMdrLevelCity && !(cf & 0x20000))
    {
        *n = cf >> 3 & 7;
        *p = cf >> 6 & 0x1F;
        if (*p == 0)
            *p = street_p;
        return;
    }
    const bool state = level == gcMdrLevelState || wa->state_lloc_tbl.count != 0;
    const std::uint32_t uf = state ? wa->state_lloc_tbl.flags : wa->cntry_lloc_tbl.flags;
    if (uf & 0x1000)
    {
        *n = street_n;
        *p = street_p;
        return;
    }
    *n = uf >> 3 & 7;
    *p = uf >> 6 & 0x1F;
}

struct AffixBody_t
{
    MDB_mdr_work_area_type* wa;
    MDB_mdr_prefix_suffix_sws_type* s;
    const char* body;
    int status;
};

mdb_bscf_rslt_type AffixBodyCompare(void* context, std::int32_t index)
{
    auto* b = static_cast<AffixBody_t*>(context);
    MDB_mdr_ustreet_type street;
    char name[gcMdrLabelBuffer];
    b->status = mdb_mdr_street_read(b->wa, b->s->level, b->s->block_mode, &b->s->block, index, true,
                                    &street, name, sizeof name);
    if (b->status != MDB_STATUS_SUCCESS)
        return static_cast<mdb_bscf_rslt_type>(3);
    const int c = mdb_chr_strncmp_lvls(&b->wa->srt_wa, b->body, name, 0xFFFF, 0);
    return c == 0 ? MDB_BSCF_MATCH : c < 0 ? MDB_BSCF_BEFORE : MDB_BSCF_AFTER;
}

// The body group (0-based, within the slice) of the record at `position`.
int AffixGroup(MDB_mdr_work_area_type* wa, MDB_mdr_prefix_suffix_sws_type* s, std::int32_t position,
               std::int32_t first, std::int32_t last, std::int32_t* lo, std::int32_t* hi)
{
    const std::uint32_t cf = wa->city_lloc_tbl.flags;
    const bool search = s->level == gcMdrLevelCity && (s->block_mode || (cf & 0x20800));
    MDB_mdr_ustreet_type street;
    char name[gcMdrLabelBuffer];
    if (search)
    {
        int status = mdb_mdr_street_read(wa, s->level, s->block_mode, &s->block, position, true,
                                         &street, name, sizeof name);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        AffixBody_t b{wa, s, name, MDB_STATUS_SUCCESS};
        const std::uint32_t n = mdb_binary_search(AffixBodyCompare, &b, first, last, lo);
        if (b.status != MDB_STATUS_SUCCESS)
            return b.status;
        if (n == 0)
            return MDB_STATUS_FAILURE;
        *hi = *lo + static_cast<std::int32_t>(n) - 1;
        return MDB_STATUS_SUCCESS;
    }
    const std::uint32_t flags = mdb_mdr_lloc_tbl(wa, s->level)->flags;
    const bool marks = s->level == gcMdrLevelStreet ? (flags >> 6 & 7) != 0 && !(flags & 0x4000)
                                                    : (flags >> 3 & 7) != 0;
    if (!marks)
        return MDB_STATUS_FAILURE;
    const auto flagged = [&](std::int32_t p, bool* out)
    {
        const int status = MDB_mdr_get_lloc_rec(wa, &street, static_cast<std::uint32_t>(p) + 1,
                                                s->level, 0, nullptr);
        *out = street.group_flag != 0;
        return status;
    };
    bool mark = false;
    *lo = position;
    int status = flagged(*lo, &mark);
    while (status == MDB_STATUS_SUCCESS && !mark && *lo > first)
        status = flagged(--*lo, &mark);
    *hi = position;
    while (status == MDB_STATUS_SUCCESS && *hi < last)
    {
        status = flagged(*hi + 1, &mark);
        if (status != MDB_STATUS_SUCCESS || mark)
            break;
        ++*hi;
    }
    return status;
}

int AffixLabel(MDB_mdr_work_area_type* wa, MDB_mdr_prefix_suffix_sws_type* s, std::uint8_t kind)
{
    MDB_mdr_ustreet_type street;
    const int status = MDB_mdr_get_lloc_rec(wa, &street, static_cast<std::uint32_t>(s->rnum),
                                            s->level, s->block_mode, &s->block);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t options =
        MDB_MDR_LBL_INDEX_CODE_PAGE | (kind == MDB_MDR_AFFIX_PREFIX ? MDB_MDR_LBL_LEADING_ONLY : 0);
    return MDB_mdr_get_lbl(wa, &street, MDB_MDR_LBL_STREET, s->name, s->name_size, options);
}

int AffixFirst(MDB_mdr_work_area_type* wa, std::int32_t rnum, MDB_mdr_prefix_suffix_sws_type* s,
               std::uint8_t kind)
{
    if (!wa || !s || !s->name || s->name_size == 0 || rnum < 1)
        return MDB_STATUS_FAILURE;
    s->name[0] = '\0';
    s->block_mode = 0;
    s->list.clear();
    std::int32_t owner = s->owner;
    int status =
        mdb_mdr_street_owner_level(wa, &owner, s->owner_kind, &s->level, &s->block_mode, &s->block);
    if (status != MDB_STATUS_SUCCESS)
        return MDB_STATUS_FAILURE;
    std::uint32_t n = 0;
    std::uint32_t p = 0;
    AffixField(wa, s->level, &n, &p);
    if (n == 0 || n * 8 < p + 1)
        return MDB_STATUS_FAILURE;
    std::int32_t first = 0;
    std::int32_t last = 0;
    status = mdb_mdr_street_slice(wa, owner, s->level, s->block_mode, &s->block, &first, &last);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (rnum - 1 < first || rnum - 1 > last)
        return MDB_STATUS_FAILURE;
    MDB_mdr_ustreet_type given;
    status = MDB_mdr_get_lloc_rec(wa, &given, static_cast<std::uint32_t>(rnum), s->level,
                                  s->block_mode, &s->block);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    std::int32_t lo = 0;
    std::int32_t hi = 0;
    status = AffixGroup(wa, s, rnum - 1, first, last, &lo, &hi);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    s->group_first = lo + 1;
    s->group_last = hi + 1;
    const bool prefix = kind == MDB_MDR_AFFIX_PREFIX;
    const std::uint32_t exponent = prefix ? p : n * 8 - p - 1;
    // The first record of the group with each code, in code order; codes from the group, so
    // that a large code in the data costs no more than a small one.
    const std::uint64_t limit =
        exponent < gcAffixExponentMax ? std::uint64_t{1} << exponent : ~std::uint64_t{0};
    const bool same_other = (s->options & MDB_MDR_AFFIX_SAME_OTHER) != 0;
    const std::uint32_t given_other = prefix ? given.extra_value : given.bit_set;
    std::vector<std::pair<std::uint32_t, std::int32_t>> codes;
    for (std::int32_t r = lo; r <= hi; ++r)
    {
        MDB_mdr_ustreet_type street;
        status = MDB_mdr_get_lloc_rec(wa, &street, static_cast<std::uint32_t>(r) + 1, s->level,
                                      s->block_mode, &s->block);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        const std::uint32_t code = prefix ? street.bit_set : street.extra_value;
        const std::uint32_t other = prefix ? street.extra_value : street.bit_set;
        if (code >= limit || (same_other && other != given_other))
            continue;
        if (s->map_count > 0 && s->maps &&
            std::find(s->maps, s->maps + s->map_count, street.map_rnum) == s->maps + s->map_count)
            continue;
        codes.emplace_back(code, r + 1);
    }
    std::stable_sort(codes.begin(), codes.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (i == 0 || codes[i].first != codes[i - 1].first)
            s->list.push_back(codes[i].second);
    if (s->list.empty())
        return MDB_STATUS_FAILURE;
    s->rnum = s->list.front();
    return AffixLabel(wa, s, kind);
}

int AffixStep(MDB_mdr_work_area_type* wa, MDB_mdr_prefix_suffix_sws_type* s, std::uint8_t kind,
              int direction)
{
    if (!wa || !s || !s->name || s->name_size == 0 || kind > MDB_MDR_AFFIX_SUFFIX)
        return MDB_STATUS_FAILURE;
    const auto at = std::find(s->list.begin(), s->list.end(), s->rnum);
    if (at == s->list.end())
        return MDB_STATUS_FAILURE;
    std::int64_t i = (at - s->list.begin()) + direction;
    const std::int64_t count = static_cast<std::int64_t>(s->list.size());
    if (i < 0 || i >= count)
    {
        if (!(s->options & MDB_MDR_AFFIX_WRAP))
            return MDB_STATUS_NOTHING;
        i = i < 0 ? count - 1 : 0;
    }
    s->rnum = s->list[static_cast<std::size_t>(i)];
    return AffixLabel(wa, s, kind);
}
} // namespace

int MDB_mdr_splfnd_first_prefix(MDB_mdr_work_area_type* wa, std::int32_t rnum,
                                MDB_mdr_prefix_suffix_sws_type* s)
{
    return AffixFirst(wa, rnum, s, MDB_MDR_AFFIX_PREFIX);
}

int MDB_mdr_splfnd_first_suffix(MDB_mdr_work_area_type* wa, std::int32_t rnum,
                                MDB_mdr_prefix_suffix_sws_type* s)
{
    return AffixFirst(wa, rnum, s, MDB_MDR_AFFIX_SUFFIX);
}

int MDB_mdr_splfnd_nxt_prefix_suffix(MDB_mdr_work_area_type* wa, MDB_mdr_prefix_suffix_sws_type* s,
                                     std::uint8_t kind)
{
    return AffixStep(wa, s, kind, 1);
}

int MDB_mdr_splfnd_prev_prefix_suffix(MDB_mdr_work_area_type* wa, MDB_mdr_prefix_suffix_sws_type* s,
                                      std::uint8_t kind)
{
    return AffixStep(wa, s, kind, -1);
}

int MDB_mdr_splfnd_nxt_prefix(MDB_mdr_work_area_type* wa, MDB_mdr_prefix_suffix_sws_type* s)
{
    return AffixStep(wa, s, MDB_MDR_AFFIX_PREFIX, 1);
}

int MDB_mdr_splfnd_prev_prefix(MDB_mdr_work_area_type* wa, MDB_mdr_prefix_suffix_sws_type* s)
{
    return AffixStep(wa, s, MDB_MDR_AFFIX_PREFIX, -1);
}

int MDB_mdr_splfnd_nxt_suffix(MDB_mdr_work_area_type* wa, MDB_mdr_prefix_suffix_sws_type* s)
{
    return AffixStep(wa, s, MDB_MDR_AFFIX_SUFFIX, 1);
}

int MDB_mdr_splfnd_prev_suffix(MDB_mdr_work_area_type* wa, MDB_mdr_prefix_suffix_sws_type* s)
{
    return AffixStep(wa, s, MDB_MDR_AFFIX_SUFFIX, -1);
}
