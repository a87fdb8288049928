#include "UNT/MDB/index/mdb_MdrFeatFind.h"

#include "UNT/MDB/core/mdb_Srt.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/index/mdb_MdrAccel.h"
#include "UNT/MDB/index/mdb_MdrCityFind.h"
#include "UNT/MDB/index/mdb_MdrLabels.h"
#include "UNT/MDB/index/mdb_MdrRead.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace
{
// Longest name compared whole (more than any buffer holds).
constexpr std::uint32_t gcFeatFindWhole = 0xFFFF;
// City fields from here on may name index cities (area filter kinds 1 and 2).
constexpr std::uint32_t gcFeatFindIndexCity = 16385;
// Rejected candidates after which a walk in mode 3 tests the name it stands on.
constexpr std::uint32_t gcFeatFindRejectCheck = 10;

// One feature search call: the state and the feature loaded last.
struct FeatFind_t
{
    MDB_mdr_work_area_type* wa;
    MDB_mdr_feat_sws_type* s;
    MDB_mdr_ufeat_type feat;
};

const MDB_mdr_tbl_type& FeatFindTable(const MDB_mdr_work_area_type* wa)
{
    return wa->fbn ? wa->fbn->feat_tbl : wa->feat_tbl;
}

std::uint32_t FeatFindMode(const MDB_mdr_feat_sws_type* s)
{
    return s->hdr.options & MDB_MDR_SPL_MODE_MASK;
}

bool FeatFindExact(const MDB_mdr_feat_sws_type* s)
{
    return FeatFindMode(s) == MDB_MDR_SPL_MODE_EXACT;
}

// The top bit of a field of `bytes` bytes (1-4).
std::uint32_t FeatFindTopBit(std::uint32_t bytes)
{
    return bytes >= 4 ? 0x80000000u : 1u << (8 * bytes - 1);
}

int FeatFindName(MDB_mdr_work_area_type* wa, std::uint32_t rnum, char* name, std::uint16_t size)
{
    return MDB_mdr_get_lbl(wa, &rnum, MDB_MDR_LBL_FEAT, name, size, MDB_MDR_LBL_INDEX_CODE_PAGE);
}

int FeatFindProbe(void* context, std::int32_t position, char* name, std::uint16_t size)
{
    auto* f = static_cast<FeatFind_t*>(context);
    return FeatFindName(f->wa, static_cast<std::uint32_t>(position) + 1, name, size);
}

bool FeatFindSame(const MDB_mdr_work_area_type* wa, const char* a, const char* b)
{
    return a && mdb_chr_strncmp_lvls(&wa->srt_wa, a, b, gcFeatFindWhole, 0) == 0;
}

// The city, state and country names of a feature (empty where it has none).
int FeatFindAreaNames(MDB_mdr_work_area_type* wa, const MDB_mdr_ufeat_type& feat,
                      char names[3][gcMdrLabelBuffer])
{
    std::uint32_t ids[3] = {};
    int status =
        MDB_mdr_get_city_st_cntry(wa, feat.map_rnum, feat.city, &ids[0], &ids[1], &ids[2], false);
    for (int i = 0; i < 3 && status == MDB_STATUS_SUCCESS; ++i)
    {
        names[i][0] = '\0';
        const std::uint32_t id = ids[i];
        if (id == 0 || id == gcMdrNone)
            continue;
        if (wa->str_tbl.size != 0)
            status = MDB_mdr_get_lbl(wa, &id, MDB_MDR_LBL_STRING, names[i], gcMdrLabelBuffer,
                                     MDB_MDR_LBL_INDEX_CODE_PAGE);
        else
        {
            const MDB_mdr_omap_lbl_info_type label{feat.map_rnum, id};
            status = MDB_mdr_get_lbl(wa, &label, MDB_MDR_LBL_OMAP, names[i], gcMdrLabelBuffer,
                                     MDB_MDR_LBL_INDEX_CODE_PAGE);
        }
    }
    return status;
}

// The state and country numbers of a feature: its region (the region of the index city its
// field names, else the field itself) names a country (0x4000 | country) or a state, whose
// country the index's state table gives.
int FeatFindAreaNumbers(MDB_mdr_work_area_type* wa, const MDB_mdr_ufeat_type& feat,
                        std::uint32_t* state, std::uint32_t* country)
{
    *state = *country = gcMdrNone;
    const std::uint32_t top = FeatFindTopBit((FeatFindTable(wa).flags >> 2 & 3) + 2);
    std::uint32_t region = feat.city;
    if (region & top)
    {
        MDB_mdr_ucity_type city;
        const int status = MDB_mdr_get_city(wa, &city, region & ~top);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        region = city.region_ref;
    }
    if (region == 0)
        return MDB_STATUS_SUCCESS;
    if (region & 0x4000)
    {
        *country = region & 0x3FFF;
        return MDB_STATUS_SUCCESS;
    }
    *state = region;
    const int status = mdb_mdr_get_state_cntry(wa, feat.map_rnum, *state, country);
    return status == MDB_STATUS_NOTHING ? MDB_STATUS_SUCCESS : status;
}

// 0 when the feature passes the area filter, 3 when not, else a status.
int FeatFindArea(FeatFind_t* f, const MDB_mdr_ufeat_type& feat)
{
    MDB_mdr_work_area_type* wa = f->wa;
    const MDB_mdr_feat_area_type& a = f->s->area;
    const std::uint32_t flags = FeatFindTable(wa).flags;
    const std::uint32_t top = FeatFindTopBit((flags >> 2 & 3) + 2);
    const auto in = [](std::uint32_t v, std::uint32_t lo, std::uint32_t hi)
    { return v >= lo && v <= hi ? MDB_STATUS_SUCCESS : MDB_STATUS_NOTHING; };
    switch (a.kind)
    {
    case MDB_MDR_FEAT_AREA_NONE:
        return MDB_STATUS_SUCCESS;
    case MDB_MDR_FEAT_AREA_CITY_RANGE:
        if ((flags & 0x11) != 0x11)
            return MDB_STATUS_FAILURE;
        if (feat.city < gcFeatFindIndexCity)
            return MDB_STATUS_NOTHING;
        return in(feat.city & ~top, a.v2, a.v3);
    case MDB_MDR_FEAT_AREA_STATE_NUM:
    case MDB_MDR_FEAT_AREA_CNTRY_NUM:
    {
        std::uint32_t state = 0;
        std::uint32_t country = 0;
        const int status = FeatFindAreaNumbers(wa, feat, &state, &country);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        const bool pass =
            country == a.v2 && (a.kind == MDB_MDR_FEAT_AREA_CNTRY_NUM || state == a.v1);
        return pass ? MDB_STATUS_SUCCESS : MDB_STATUS_NOTHING;
    }
    case MDB_MDR_FEAT_AREA_CNTRY_LIST:
        if (a.list_count == 0 || !a.list)
            return MDB_STATUS_NOTHING;
        break;
    case MDB_MDR_FEAT_AREA_CITY:
        if (a.v5 != 0 && feat.city >= gcFeatFindIndexCity)
            return in(feat.city & ~top, a.v4, a.v5);
        break;
    case MDB_MDR_FEAT_AREA_STATE_NAME:
    case MDB_MDR_FEAT_AREA_CNTRY_NAME:
        break;
    default:
        return MDB_STATUS_FAILURE;
    }
    char names[3][gcMdrLabelBuffer];
    const int status = FeatFindAreaNames(wa, feat, names);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    bool pass = false;
    if (a.kind == MDB_MDR_FEAT_AREA_CNTRY_LIST)
    {
        for (std::uint32_t i = 0; i < a.list_count && !pass; ++i)
            pass = FeatFindSame(wa, a.list[i], names[2]);
    }
    else
    {
        pass = FeatFindSame(wa, a.text3, names[2]);
        if (a.kind != MDB_MDR_FEAT_AREA_CNTRY_NAME)
            pass = pass && FeatFindSame(wa, a.text2, names[1]);
        if (a.kind == MDB_MDR_FEAT_AREA_CITY)
            pass = pass && FeatFindSame(wa, a.text1, names[0]);
    }
    return pass ? MDB_STATUS_SUCCESS : MDB_STATUS_NOTHING;
}

// 0 when the feature passes the map set, the area filter and the language, 3 when one
// rejects it, else a status.
int FeatFindAccept(FeatFind_t* f, const MDB_mdr_ufeat_type& feat)
{
    const MDB_mdr_feat_sws_type* s = f->s;
    if (s->map_count > 0 && s->maps &&
        std::find(s->maps, s->maps + s->map_count, feat.map_rnum) == s->maps + s->map_count)
        return MDB_STATUS_NOTHING;
    const int status = FeatFindArea(f, feat);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const bool own_only = (s->hdr.options & MDB_MDR_SPL_OWN_LANGUAGE) != 0;
    const bool language =
        (!own_only && (feat.neutral || feat.own_name)) || feat.lang == 0 || feat.lang == s->lang;
    return language ? MDB_STATUS_SUCCESS : MDB_STATUS_NOTHING;
}

// Loads feature rnum and tests it.
int FeatFindTry(FeatFind_t* f, std::uint32_t rnum)
{
    const int status = MDB_mdr_get_feat(f->wa, &f->feat, rnum);
    return status == MDB_STATUS_SUCCESS ? FeatFindAccept(f, f->feat) : status;
}

// Whether the name of feature rnum begins like `reference` over the typed length: 0, 3, or a
// status.
int FeatFindStillTyped(FeatFind_t* f, const char* reference, std::uint32_t rnum)
{
    char name[gcMdrLabelBuffer];
    const int status = FeatFindName(f->wa, rnum, name, sizeof name);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    return mdb_mdr_splfnd_cmp(f->wa, reference, f->s->hdr.typed_len, name) == 0
               ? MDB_STATUS_SUCCESS
               : MDB_STATUS_NOTHING;
}

// The features range (0-based) that the feature index gives for the text: the blocks from the
// entry before the matching entries (or before the insertion point) to the last of them.
int FeatFindNdxKey(void* context, std::int32_t position, char* name, std::uint16_t size)
{
    auto* f = static_cast<FeatFind_t*>(context);
    const MDB_mdr_tbl_type& t = f->wa->feat_ndx_tbl;
    const std::uint32_t length = std::min<std::uint32_t>(t.flags >> 8 & 0xFF, t.rec_size);
    mdb_mdr_detail::Record_t r;
    const int status = mdb_mdr_detail::ReadRecord(f->wa, f->wa->mdr_file, t,
                                                  static_cast<std::uint32_t>(position) + 1, &r);
    if (status != MDB_STATUS_SUCCESS || size == 0)
        return status;
    const std::uint32_t n = std::min<std::uint32_t>(length, size - 1u);
    std::memcpy(name, r.bytes, n);
    name[n] = '\0';
    return MDB_STATUS_SUCCESS;
}

int FeatFindNdxFirst(MDB_mdr_work_area_type* wa, std::uint32_t entry, std::uint32_t* feature)
{
    const MDB_mdr_tbl_type& t = wa->feat_ndx_tbl;
    if (entry > t.count)
    {
        *feature = FeatFindTable(wa).count + 1;
        return MDB_STATUS_SUCCESS;
    }
    mdb_mdr_detail::Record_t r;
    const int status = mdb_mdr_detail::ReadRecord(wa, wa->mdr_file, t, entry, &r);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t length = t.flags >> 8 & 0xFF;
    r.at = std::min<std::uint32_t>(length, r.length);
    *feature = r.Take(std::min<std::uint32_t>(4, t.rec_size - r.at));
    // A feature number (1-based, one past the last at most) outside the feature table is a
    // damaged record.
    if (r.bad || *feature == 0 || *feature > std::uint64_t{FeatFindTable(wa).count} + 1)
        return MDB_STATUS_FAILURE;
    return MDB_STATUS_SUCCESS;
}

int FeatFindNdxRange(FeatFind_t* f, const char* typed, std::uint32_t elements, std::int32_t* lo,
                     std::int32_t* hi)
{
    MDB_mdr_work_area_type* wa = f->wa;
    const mdb_mdr_splfnd_probe_type probe{FeatFindNdxKey, f};
    char key[256];
    std::int32_t at = 0;
    std::uint32_t n = 0;
    // Keys are prefixes: the text is compared over their length at most.
    const std::uint32_t length = std::max<std::uint32_t>(1, wa->feat_ndx_tbl.flags >> 8 & 0xFF);
    int status = mdb_mdr_splfnd_srch(wa, probe, typed, std::min(elements, length), 0,
                                     static_cast<std::int32_t>(wa->feat_ndx_tbl.count) - 1, key,
                                     sizeof key, &at, &n);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // 1-based entries: the one before the run (or before the insertion point) to the run's last.
    const std::uint32_t first_entry = static_cast<std::uint32_t>(std::max(1, at));
    const std::uint32_t last_entry = static_cast<std::uint32_t>(at) + n;
    std::uint32_t begin = 1;
    if (last_entry >= 1)
        status = FeatFindNdxFirst(wa, first_entry, &begin);
    std::uint32_t end = 0;
    if (status == MDB_STATUS_SUCCESS)
        status = FeatFindNdxFirst(wa, std::max<std::uint32_t>(last_entry, 1) + 1, &end);
    // 0-based, in the signed range of the searches (a table of 2^31 features or more reaches
    // no further than its first 2^31).
    constexpr std::int64_t top = std::numeric_limits<std::int32_t>::max();
    *lo = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{begin} - 1, top));
    *hi = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{end} - 2, top));
    return status;
}

// The search of a range of the feature table for the typed text (feat_srch): through the
// accelerator of the feature table when it has one, else through the feature index, then by
// binary search.
int FeatFindSrch(FeatFind_t* f, const char* typed, std::uint32_t elements, std::int32_t first,
                 std::int32_t last, std::int32_t* position, std::uint32_t* count,
                 bool count_run = true)
{
    MDB_mdr_work_area_type* wa = f->wa;
    const mdb_mdr_splfnd_probe_type probe{FeatFindProbe, f};
    char name[gcMdrLabelBuffer];
    const MDB_mdr_tbl_type& table = FeatFindTable(wa);
    const std::uint32_t number = table.flags >> 5 & 7;
    std::int32_t lo = first;
    std::int32_t hi = last;
    bool narrowed = false;
    if (number != 0 && elements > 0)
    {
        MDB_mdr_splfnd_tbl_type acc;
        std::uint32_t at = 0;
        std::uint32_t n = 0;
        int status = wa->fbn ? mdb_fbn_get_splfnd_tbl(wa, number, table.count, &acc)
                             : mdb_mdr_get_splfnd_tbl(wa, number, table.count, &acc);
        if (status == MDB_STATUS_SUCCESS)
            status = wa->fbn
                         ? mdb_fbn_accel_srch(wa, &acc, &at, &n, nullptr, typed, elements, false)
                         : mdb_mdr_accel_srch(wa, &acc, &at, &n, nullptr, typed, elements, false);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (n != 0)
        {
            lo = std::max(first, static_cast<std::int32_t>(at) - 1);
            hi = std::min(last, static_cast<std::int32_t>(at + n) - 2);
            narrowed = true;
            const std::uint32_t key_length = (acc.format >> 8 & 0xF) + 1;
            if (key_length >= elements && lo <= hi)
            {
                // The run is the answer when its first name matches the key.
                status = FeatFindName(wa, static_cast<std::uint32_t>(lo) + 1, name, sizeof name);
                if (status != MDB_STATUS_SUCCESS)
                    return status;
                if (mdb_mdr_splfnd_cmp(wa, typed, elements, name) == 0)
                {
                    *position = lo;
                    *count = static_cast<std::uint32_t>(hi - lo + 1);
                    return MDB_STATUS_SUCCESS;
                }
            }
        }
    }
    else if (wa->feat_ndx_tbl.count > 0 && !wa->fbn && elements > 0)
    {
        std::int32_t a = 0;
        std::int32_t b = 0;
        const int status = FeatFindNdxRange(f, typed, elements, &a, &b);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        lo = std::max(first, a);
        hi = std::min(last, b);
        narrowed = true;
    }
    if (narrowed && lo <= hi)
    {
        const int status = mdb_mdr_splfnd_srch(wa, probe, typed, elements, lo, hi, name,
                                               sizeof name, position, count, count_run);
        // A run that reaches the slice's end may go on after it: search the whole range.
        if (status != MDB_STATUS_SUCCESS ||
            (*count != 0 &&
             (!count_run || hi == last || *position + static_cast<std::int32_t>(*count) <= hi)))
            return status;
    }
    return mdb_mdr_splfnd_srch(wa, probe, typed, elements, first, last, name, sizeof name, position,
                               count, count_run);
}

bool FeatFindWrap(std::uint32_t options)
{
    return (options >> 3 & 7) == 1;
}

// Loads feature rnum as the current one: its number, position and name.
int FeatFindSettle(FeatFind_t* f, std::uint32_t rnum)
{
    MDB_mdr_feat_sws_type* s = f->s;
    s->feature = static_cast<std::int32_t>(rnum);
    s->hdr.position = static_cast<std::int32_t>(rnum) - 1;
    return FeatFindName(f->wa, rnum, s->hdr.name, s->hdr.name_size);
}

int FeatFindStart(MDB_mdr_work_area_type* wa, MDB_mdr_feat_sws_type* s, FeatFind_t* f)
{
    if (!wa || !s || !s->hdr.name || s->hdr.name_size == 0 || s->element_count < 0 ||
        (s->element_count > 0 && !s->elements))
        return MDB_STATUS_FAILURE;
    *f = {wa, s, {}};
    return MDB_STATUS_SUCCESS;
}

// get_next_prev_all_grp: from feature `from`, the next (previous) feature that passes, without
// wrap. In mode 3 it must still begin like the current name.
int FeatFindWalkAll(FeatFind_t* f, std::uint32_t from, int direction, std::uint32_t* found)
{
    MDB_mdr_feat_sws_type* s = f->s;
    const std::int64_t count = FeatFindTable(f->wa).count;
    const bool exact = FeatFindExact(s);
    char reference[gcMdrLabelBuffer] = {};
    int status = MDB_STATUS_SUCCESS;
    if (exact)
    {
        status = FeatFindName(f->wa, from, reference, sizeof reference);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    std::uint32_t rejected = 0;
    for (std::int64_t c = std::int64_t{from} + direction; c >= 1 && c <= count; c += direction)
    {
        const auto rnum = static_cast<std::uint32_t>(c);
        if ((rnum & 15) == 0)
        {
            status = mdb_mdr_splfnd_poll(f->wa);
            if (status != MDB_STATUS_SUCCESS)
                return status;
        }
        status = FeatFindTry(f, rnum);
        if (status == MDB_STATUS_SUCCESS)
        {
            if (exact)
            {
                status = FeatFindStillTyped(f, reference, rnum);
                if (status != MDB_STATUS_SUCCESS)
                    return status;
            }
            *found = rnum;
            return MDB_STATUS_SUCCESS;
        }
        if (status != MDB_STATUS_NOTHING)
            return status;
        if (exact && ++rejected > gcFeatFindRejectCheck)
        {
            rejected = 0;
            status = FeatFindStillTyped(f, reference, rnum);
            if (status != MDB_STATUS_SUCCESS)
                return status;
        }
    }
    return MDB_STATUS_NOTHING;
}

// ---- Categories ----

// Entry n of an element's list: its feature, sub-type and run mark.
struct FeatFindEntry_t
{
    std::uint32_t feature;
    std::uint32_t subtype;
    bool run_start;
};

int FeatFindReadEntry(MDB_mdr_work_area_type* wa, const MDB_mdr_feat_grp_sws_type& el,
                      std::int32_t n, FeatFindEntry_t* entry)
{
    if (n < 1)
        return MDB_STATUS_FAILURE;
    if (el.single_code < 0)
    {
        std::uint32_t values[2];
        const int status = MDB_mdr_get_feat_grp_rec(wa, values, static_cast<std::uint32_t>(n));
        if (status != MDB_STATUS_SUCCESS)
            return status;
        const MDB_mdr_tbl_type& t = wa->fbn ? wa->fbn->feat_grp_tbl : wa->feat_grp_tbl;
        const std::uint32_t top = FeatFindTopBit(t.rec_size - 1u);
        *entry = {values[1] & ~top, values[0], (values[1] & top) != 0};
        return MDB_STATUS_SUCCESS;
    }
    const MDB_mdr_tbl_type& t = wa->feat_frecs_tbl;
    mdb_mdr_detail::Record_t r;
    const int status =
        mdb_mdr_detail::ReadRecord(wa, wa->mdr_file, t, static_cast<std::uint32_t>(n), &r);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t bytes = std::min<std::uint32_t>(4, t.rec_size);
    const std::uint32_t v = r.Take(bytes);
    if (r.bad)
        return MDB_STATUS_FAILURE;
    const std::uint32_t top = FeatFindTopBit(bytes);
    *entry = {v & ~top, el.subtype, (v & top) != 0};
    return MDB_STATUS_SUCCESS;
}

bool FeatFindSubtypeKept(const MDB_mdr_feat_grp_sws_type& el, std::uint32_t subtype)
{
    const std::uint32_t m = el.subtypes;
    return m == 0 || m == 0xFFFFFFFFu || (m & (1u << (subtype % 32))) != 0;
}

// The entry test: sub-type, then the feature's acceptance.
int FeatFindEntryTest(FeatFind_t* f, const MDB_mdr_feat_grp_sws_type& el,
                      const FeatFindEntry_t& entry)
{
    if (!FeatFindSubtypeKept(el, entry.subtype))
        return MDB_STATUS_NOTHING;
    return FeatFindTry(f, entry.feature);
}

// The first entry of first .. last (1-based) whose feature is at least `feature`; last + 1 when
// none is.
int FeatFindLowerBound(MDB_mdr_work_area_type* wa, const MDB_mdr_feat_grp_sws_type& el,
                       std::int32_t first, std::int32_t last, std::uint32_t feature,
                       std::int32_t* found)
{
    std::int64_t low = first;
    std::int64_t high = std::int64_t{last} + 1;
    while (low < high)
    {
        const std::int64_t middle = low + (high - low) / 2;
        FeatFindEntry_t entry;
        const int status = FeatFindReadEntry(wa, el, static_cast<std::int32_t>(middle), &entry);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (entry.feature < feature)
            low = middle + 1;
        else
            high = middle;
    }
    *found = static_cast<std::int32_t>(low);
    return MDB_STATUS_SUCCESS;
}

// The group's list in the feature group table: the entry before its first and its length; 0
// entries when the index does not list the group.
int FeatFindGroupList(MDB_mdr_work_area_type* wa, std::uint8_t group, std::int32_t* start,
                      std::int32_t* length)
{
    *start = *length = 0;
    const MDB_mdr_tbl_type& hdr = wa->fbn ? wa->fbn->feat_hdr_tbl : wa->feat_hdr_tbl;
    const MDB_mdr_tbl_type& grp = wa->fbn ? wa->fbn->feat_grp_tbl : wa->feat_grp_tbl;
    std::int64_t low = 1;
    std::int64_t high = hdr.count;
    std::uint32_t values[2];
    while (low <= high)
    {
        const std::int64_t middle = low + (high - low) / 2;
        const int status = MDB_mdr_get_feat_hdr_rec(wa, values, static_cast<std::uint32_t>(middle));
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (values[0] == group)
        {
            const std::uint32_t first = values[1];
            std::uint32_t next = FeatFindTable(wa).count + 1;
            if (middle < hdr.count)
            {
                std::uint32_t after[2];
                const int s2 =
                    MDB_mdr_get_feat_hdr_rec(wa, after, static_cast<std::uint32_t>(middle) + 1);
                if (s2 != MDB_STATUS_SUCCESS)
                    return s2;
                next = after[1];
            }
            // A list that does not lie inside the group table is cut to it.
            next = std::min<std::uint32_t>(next, grp.count + 1);
            if (first >= 1 && next > first)
            {
                *start = static_cast<std::int32_t>(first) - 1;
                *length = static_cast<std::int32_t>(next - first);
            }
            return MDB_STATUS_SUCCESS;
        }
        if (values[0] < group)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return MDB_STATUS_SUCCESS;
}

// The sub-class list of a type code in the feature frecs table; 3 when it is not listed.
int FeatFindClassList(MDB_mdr_work_area_type* wa, std::uint16_t code, std::int32_t* start,
                      std::int32_t* length)
{
    const MDB_mdr_tbl_type& t = wa->feat_flist_tbl;
    const std::uint32_t width = std::min<std::uint32_t>(4, (t.flags & 3) + 1);
    const auto read = [&](std::int64_t n, std::uint32_t* c, std::uint32_t* s)
    {
        mdb_mdr_detail::Record_t r;
        const int status =
            mdb_mdr_detail::ReadRecord(wa, wa->mdr_file, t, static_cast<std::uint32_t>(n), &r);
        *c = r.Take(2);
        *s = r.Take(width);
        return status != MDB_STATUS_SUCCESS ? status : r.bad ? MDB_STATUS_FAILURE : status;
    };
    std::int64_t low = 1;
    std::int64_t high = t.count;
    while (low <= high)
    {
        const std::int64_t middle = low + (high - low) / 2;
        std::uint32_t c = 0;
        std::uint32_t s = 0;
        int status = read(middle, &c, &s);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (c == code)
        {
            std::uint32_t next = wa->feat_frecs_tbl.count + 1;
            if (middle < t.count)
            {
                std::uint32_t c2 = 0;
                status = read(middle + 1, &c2, &next);
                if (status != MDB_STATUS_SUCCESS)
                    return status;
            }
            next = std::min<std::uint32_t>(next, wa->feat_frecs_tbl.count + 1);
            if (s < 1 || next <= s)
                return MDB_STATUS_NOTHING;
            *start = static_cast<std::int32_t>(s) - 1;
            *length = static_cast<std::int32_t>(next - s);
            return MDB_STATUS_SUCCESS;
        }
        if (c < code)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return MDB_STATUS_NOTHING;
}

// The element's list: its single type's sub-class list when the search has this one element
// naming one sub-type and the index lists that type, else its group list.
int FeatFindChooseList(FeatFind_t* f, MDB_mdr_feat_grp_sws_type* el)
{
    MDB_mdr_work_area_type* wa = f->wa;
    el->single_code = -1;
    const std::uint32_t m = el->subtypes;
    std::uint16_t code = 0;
    if (f->s->element_count == 1 && !wa->fbn && std::popcount(m) == 1 &&
        mdb_mdr_get_feat_tcs(el->group, &code) == MDB_STATUS_SUCCESS)
    {
        const auto subtype = static_cast<std::uint8_t>(std::countr_zero(m));
        code = static_cast<std::uint16_t>(code + subtype);
        const int status = FeatFindClassList(wa, code, &el->list_start, &el->list_length);
        if (status == MDB_STATUS_SUCCESS)
        {
            el->single_code = static_cast<std::int16_t>(code);
            el->subtype = subtype;
            return status;
        }
        if (status != MDB_STATUS_NOTHING)
            return status;
    }
    return FeatFindGroupList(wa, el->group, &el->list_start, &el->list_length);
}

// Limits the element's list to the entries whose features lie in the search's range, through
// the work area's one-entry cache of its kind of list.
int FeatFindSubList(FeatFind_t* f, MDB_mdr_feat_grp_sws_type* el)
{
    MDB_mdr_work_area_type* wa = f->wa;
    const MDB_mdr_feat_sws_type* s = f->s;
    MDB_mdr_feat_list_cache_type& cache =
        el->single_code < 0 ? wa->feat_grp_cache : wa->feat_scls_cache;
    const std::int32_t key = el->single_code < 0 ? el->group : el->single_code;
    const std::uint32_t count = FeatFindTable(wa).count;
    if (!(cache.valid && cache.list == key && cache.range_first == s->range_first &&
          cache.range_last == s->range_last && cache.table_count == count))
    {
        std::int32_t a = 0;
        std::int32_t b = 0;
        const std::int32_t first = el->list_start + 1;
        const std::int32_t last = el->list_start + el->list_length;
        cache.valid = 0;
        int status = FeatFindLowerBound(wa, *el, first, last,
                                        static_cast<std::uint32_t>(s->range_first) + 1, &a);
        if (status == MDB_STATUS_SUCCESS)
            status = FeatFindLowerBound(wa, *el, a, last,
                                        static_cast<std::uint32_t>(s->range_last) + 2, &b);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        cache = {1, key, s->range_first, s->range_last, count, a - 1, b - a};
    }
    el->list_start = cache.first;
    el->list_length = cache.count;
    return MDB_STATUS_SUCCESS;
}

// Moves an accepted entry c back to the first entry of its run of names, as long as the entries
// before it pass.
int FeatFindRunStart(FeatFind_t* f, const MDB_mdr_feat_grp_sws_type& el, std::int64_t* c,
                     FeatFindEntry_t* entry)
{
    while (!entry->run_start && *c > el.list_start + 1)
    {
        FeatFindEntry_t before;
        int status = FeatFindReadEntry(f->wa, el, static_cast<std::int32_t>(*c - 1), &before);
        if (status == MDB_STATUS_SUCCESS)
            status = FeatFindEntryTest(f, el, before);
        if (status == MDB_STATUS_NOTHING)
            break;
        if (status != MDB_STATUS_SUCCESS)
            return status;
        --*c;
        *entry = before;
    }
    return MDB_STATUS_SUCCESS;
}

// get_next_prev_in_group (get_next_prev_one_scls on a sub-class list): moves the element's
// cursor by one in the direction to the next entry that passes. Failing, the element is
// exhausted and its cursor stays.
int FeatFindWalkGroup(FeatFind_t* f, MDB_mdr_feat_grp_sws_type* el, int direction, bool wrap,
                      bool count_dups)
{
    MDB_mdr_feat_sws_type* s = f->s;
    const std::int32_t begin = el->list_start + 1;
    const std::int32_t end = el->list_start + el->list_length;
    const auto give_up = [el](int status)
    {
        if (status == MDB_STATUS_NOTHING)
            el->exhausted = 1;
        return status;
    };
    if (el->list_length <= 0)
        return give_up(MDB_STATUS_NOTHING);
    const bool one_per_run = (s->hdr.options & MDB_MDR_FEAT_ONE_PER_RUN) != 0;
    std::int64_t c = el->cursor;
    if (direction > 0 && one_per_run && count_dups)
    {
        const std::uint32_t dups = static_cast<std::uint32_t>(MDB_get_nmbr_dups(f->wa, el, s));
        c += std::max<std::uint32_t>(dups, 1) - 1;
    }
    const bool exact = FeatFindExact(s);
    char reference[gcMdrLabelBuffer] = {};
    int status = MDB_STATUS_SUCCESS;
    if (exact)
    {
        status = FeatFindName(f->wa, static_cast<std::uint32_t>(el->feature), reference,
                              sizeof reference);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    const std::int64_t start = c;
    std::uint32_t rejected = 0;
    for (std::int64_t steps = 0; steps <= el->list_length; ++steps)
    {
        c += direction;
        if (c > end || c < begin)
        {
            if (!wrap)
                return give_up(MDB_STATUS_NOTHING);
            c = c > end ? begin : end;
        }
        if (c == start)
            return give_up(MDB_STATUS_NOTHING);
        if ((steps & 15) == 15)
        {
            status = mdb_mdr_splfnd_poll(f->wa);
            if (status != MDB_STATUS_SUCCESS)
                return status;
        }
        FeatFindEntry_t entry;
        status = FeatFindReadEntry(f->wa, *el, static_cast<std::int32_t>(c), &entry);
        if (status == MDB_STATUS_SUCCESS)
            status = FeatFindEntryTest(f, *el, entry);
        if (status == MDB_STATUS_NOTHING)
        {
            if (exact && ++rejected > gcFeatFindRejectCheck)
            {
                rejected = 0;
                status = FeatFindStillTyped(f, reference, entry.feature);
                if (status != MDB_STATUS_SUCCESS)
                    return give_up(status);
            }
            continue;
        }
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (direction < 0 && one_per_run)
        {
            status = FeatFindRunStart(f, *el, &c, &entry);
            if (status != MDB_STATUS_SUCCESS)
                return status;
        }
        if (exact)
        {
            status = FeatFindStillTyped(f, reference, entry.feature);
            if (status != MDB_STATUS_SUCCESS)
                return give_up(status);
        }
        el->cursor = static_cast<std::int32_t>(c);
        el->feature = static_cast<std::int32_t>(entry.feature);
        el->subtype = static_cast<std::uint8_t>(entry.subtype);
        return MDB_STATUS_SUCCESS;
    }
    return give_up(MDB_STATUS_NOTHING);
}

// Whether a nearest call positions by prefix groups: mode 2 without last of run, or last of
// run with another mode.
bool FeatFindPrefixRule(std::uint32_t options)
{
    const bool before = (options & MDB_MDR_SPL_MODE_MASK) == MDB_MDR_SPL_MODE_BEFORE;
    return before != ((options & MDB_MDR_SPL_LAST_OF_RUN) != 0);
}

// The features of the range whose names begin like the current feature's over the typed
// length (at least 1); 3 when the search finds none.
int FeatFindPrefixGroup(FeatFind_t* f, std::int64_t* size)
{
    const MDB_mdr_feat_sws_type* s = f->s;
    char name[gcMdrLabelBuffer];
    int status = FeatFindName(f->wa, static_cast<std::uint32_t>(s->feature), name, sizeof name);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    std::int32_t at = 0;
    std::uint32_t count = 0;
    status = FeatFindSrch(f, name, s->hdr.typed_len, s->range_first, s->range_last, &at, &count);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (count == 0)
        return MDB_STATUS_NOTHING;
    *size = count;
    return MDB_STATUS_SUCCESS;
}

// find_match: chooses the current element among the non-empty elements that are not
// exhausted, by the distance of each one's feature from the current feature in the direction
// (the range's size added to a distance below 0). The plain rule takes the nearest, ties to
// the first element. The prefix-group rule takes the farthest whose distance lies between 0
// and the size of the current feature's prefix group, both excluded, and without wrapping; it
// falls back to the plain rule. With `fallback` (a nearest call outside mode 3), when every
// element is exhausted, no map set or area filter is given and the prefix group was counted,
// the element with the highest feature is current.
int FeatFindMerge(FeatFind_t* f, bool forward, bool prefix_group, bool fallback)
{
    MDB_mdr_feat_sws_type* s = f->s;
    std::int64_t group = 1;
    bool counted = false;
    if (prefix_group)
    {
        const int status = FeatFindPrefixGroup(f, &group);
        if (status != MDB_STATUS_SUCCESS && status != MDB_STATUS_NOTHING)
            return status;
        counted = status == MDB_STATUS_SUCCESS;
    }
    const std::int64_t range = std::int64_t{s->range_last} - s->range_first + 1;
    std::int32_t nearest = -1;
    std::int64_t nearest_distance = 0;
    std::int32_t farthest = -1;
    std::int64_t farthest_distance = 0;
    std::int32_t highest = -1;
    bool open = false;
    for (std::int32_t i = 0; i < s->element_count; ++i)
    {
        const MDB_mdr_feat_grp_sws_type& el = s->elements[i];
        if (el.list_length <= 0)
            continue;
        if (highest < 0 || el.feature > s->elements[highest].feature)
            highest = i;
        if (el.exhausted)
            continue;
        open = true;
        std::int64_t d = std::int64_t{s->feature} - el.feature;
        if (forward)
            d = -d;
        if (prefix_group && d > 0 && d < group && d > farthest_distance)
        {
            farthest = i;
            farthest_distance = d;
        }
        if (d < 0)
            d += range;
        if (nearest < 0 || d < nearest_distance)
        {
            nearest = i;
            nearest_distance = d;
        }
    }
    std::int32_t best = farthest >= 0 ? farthest : nearest;
    if (!open && fallback && counted && highest >= 0 && (s->map_count <= 0 || !s->maps) &&
        s->area.kind == MDB_MDR_FEAT_AREA_NONE)
        best = highest;
    if (best < 0)
        return MDB_STATUS_NOTHING;
    s->cur_element = static_cast<std::uint32_t>(best);
    return FeatFindSettle(f, static_cast<std::uint32_t>(s->elements[best].feature));
}

// Seats an element that lost a prefix-group merge next to the current feature: on its first
// entry after it that passes, else on its last one before it, else it is exhausted where it
// stood. Next and previous then meet its entries in name order.
int FeatFindReseat(FeatFind_t* f, MDB_mdr_feat_grp_sws_type* el)
{
    const MDB_mdr_feat_sws_type* s = f->s;
    const std::int32_t begin = el->list_start + 1;
    const std::int32_t end = el->list_start + el->list_length;
    std::int32_t after = 0;
    int status = FeatFindLowerBound(f->wa, *el, begin, end,
                                    static_cast<std::uint32_t>(s->feature) + 1, &after);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const MDB_mdr_feat_grp_sws_type stood = *el;
    // The walks start beside the current feature, whose name is the reference in mode 3.
    for (const int direction : {1, -1})
    {
        el->cursor = direction > 0 ? after - 1 : after;
        el->feature = s->feature;
        el->exhausted = 0;
        status = FeatFindWalkGroup(f, el, direction, false, false);
        if (status != MDB_STATUS_NOTHING)
            return status;
    }
    *el = stood;
    el->exhausted = 1;
    return MDB_STATUS_SUCCESS;
}

// The prefix step of a placed element: the cursor moves to the first entry (last of run: the
// last) of the list whose name begins like the cursor's name over the typed length. An entry
// there that fails the entry test gives way to the next one towards the cursor, which passed.
// One per run, the last entry gives way to the first of its run of names.
int FeatFindPrefixStep(FeatFind_t* f, MDB_mdr_feat_grp_sws_type* el)
{
    MDB_mdr_work_area_type* wa = f->wa;
    const bool last = (f->s->hdr.options & MDB_MDR_SPL_LAST_OF_RUN) != 0;
    const std::uint32_t length = f->s->hdr.typed_len;
    char prefix[gcMdrLabelBuffer];
    int status = FeatFindName(wa, static_cast<std::uint32_t>(el->feature), prefix, sizeof prefix);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // Names are in list order: first, the first entry up to the cursor that does not sort
    // before the prefix; last, the entry before the first one after the cursor that sorts
    // after it.
    std::int64_t low = last ? el->cursor : el->list_start + 1;
    std::int64_t high = last ? std::int64_t{el->list_start} + el->list_length + 1 : el->cursor;
    while (low < high)
    {
        const std::int64_t middle = low + (high - low) / 2;
        FeatFindEntry_t entry;
        char name[gcMdrLabelBuffer];
        status = FeatFindReadEntry(wa, *el, static_cast<std::int32_t>(middle), &entry);
        if (status == MDB_STATUS_SUCCESS)
            status = FeatFindName(wa, entry.feature, name, sizeof name);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        const int c = mdb_mdr_splfnd_cmp(wa, prefix, length, name);
        if (last ? c < 0 : c <= 0)
            high = middle;
        else
            low = middle + 1;
    }
    const std::int32_t toward = last ? -1 : 1;
    std::uint32_t steps = 0;
    std::int64_t n = last ? low - 1 : low;
    FeatFindEntry_t entry{};
    for (;; n += toward)
    {
        if ((++steps & 15) == 0)
        {
            status = mdb_mdr_splfnd_poll(wa);
            if (status != MDB_STATUS_SUCCESS)
                return status;
        }
        status = FeatFindReadEntry(wa, *el, static_cast<std::int32_t>(n), &entry);
        if (status == MDB_STATUS_SUCCESS)
            status = n == el->cursor ? MDB_STATUS_SUCCESS : FeatFindEntryTest(f, *el, entry);
        if (status == MDB_STATUS_SUCCESS)
            break;
        if (status != MDB_STATUS_NOTHING)
            return status;
    }
    if (last && (f->s->hdr.options & MDB_MDR_FEAT_ONE_PER_RUN))
    {
        status = FeatFindRunStart(f, *el, &n, &entry);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    el->cursor = static_cast<std::int32_t>(n);
    el->feature = static_cast<std::int32_t>(entry.feature);
    el->subtype = static_cast<std::uint8_t>(entry.subtype);
    return MDB_STATUS_SUCCESS;
}

// Places one element at the nearest feature of the name positioning.
int FeatFindPlace(FeatFind_t* f, MDB_mdr_feat_grp_sws_type* el, bool whole)
{
    MDB_mdr_feat_sws_type* s = f->s;
    MDB_mdr_work_area_type* wa = f->wa;
    const std::uint32_t options = s->hdr.options;
    const std::uint32_t mode = options & MDB_MDR_SPL_MODE_MASK;
    const bool wrap = FeatFindWrap(options);
    el->exhausted = 0;
    el->cursor = 0;
    el->feature = 0;
    int status = FeatFindChooseList(f, el);
    if (status != MDB_STATUS_SUCCESS || el->list_length <= 0)
        return status;
    if (!whole)
    {
        status = FeatFindSubList(f, el);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (el->list_length <= 0)
        {
            el->exhausted = 1;
            return MDB_STATUS_SUCCESS;
        }
    }
    const std::int32_t begin = el->list_start + 1;
    const std::int32_t end = el->list_start + el->list_length;
    std::int32_t c = 0;
    status = FeatFindLowerBound(wa, *el, begin, end, static_cast<std::uint32_t>(s->feature), &c);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    FeatFindEntry_t entry{};
    if (mode == MDB_MDR_SPL_MODE_BEFORE)
    {
        // Mode 2: the entry before the positioned feature unless the cursor holds it.
        if (c <= end)
        {
            status = FeatFindReadEntry(wa, *el, c, &entry);
            if (status != MDB_STATUS_SUCCESS)
                return status;
        }
        if (c > end || entry.feature != static_cast<std::uint32_t>(s->feature))
            --c;
    }
    if (c > end && !wrap && s->element_count > 1)
        el->exhausted = 1;
    c = mdb_mdr_splfnd_fit(wrap, c, begin, end);
    status = mdb_mdr_splfnd_poll(wa);
    if (status == MDB_STATUS_SUCCESS)
        status = FeatFindReadEntry(wa, *el, c, &entry);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    el->cursor = c;
    el->feature = static_cast<std::int32_t>(entry.feature);
    el->subtype = static_cast<std::uint8_t>(entry.subtype);
    status = FeatFindEntryTest(f, *el, entry);
    if (status == MDB_STATUS_NOTHING)
    {
        const int direction = mode == MDB_MDR_SPL_MODE_BEFORE ? -1 : 1;
        const std::uint8_t exhausted = el->exhausted;
        status = FeatFindWalkGroup(f, el, direction, wrap, false);
        el->exhausted = exhausted;
        if (status == MDB_STATUS_NOTHING && (options & 0x38) == 0)
        {
            el->exhausted = 1;
            status = FeatFindWalkGroup(f, el, -direction, false, false);
            el->exhausted = 1;
        }
        if (status == MDB_STATUS_NOTHING)
        {
            el->exhausted = 1;
            status = MDB_STATUS_SUCCESS;
        }
    }
    if (status == MDB_STATUS_SUCCESS && FeatFindPrefixRule(options) && !el->exhausted)
        status = FeatFindPrefixStep(f, el);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (mode == MDB_MDR_SPL_MODE_EXACT && !el->exhausted)
    {
        // The element's name must still begin with the typed text (the positioned name).
        status = FeatFindStillTyped(f, s->hdr.name, static_cast<std::uint32_t>(el->feature));
        if (status == MDB_STATUS_NOTHING)
            el->exhausted = 1;
        else if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    return MDB_STATUS_SUCCESS;
}

int FeatFindNearestInCategories(FeatFind_t* f)
{
    MDB_mdr_feat_sws_type* s = f->s;
    const bool whole = s->range_first == 0 &&
                       s->range_last == static_cast<std::int32_t>(FeatFindTable(f->wa).count) - 1;
    for (std::int32_t i = 0; i < s->element_count; ++i)
    {
        const int status = FeatFindPlace(f, &s->elements[i], whole);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    MDB_mdr_feat_grp_sws_type& first = s->elements[0];
    if (s->element_count == 1 && first.single_code >= 0)
    {
        s->cur_element = 0;
        if (first.list_length > 0 && !first.exhausted)
            return FeatFindSettle(f, static_cast<std::uint32_t>(first.feature));
        // Without a map set or an area filter, the name positioning's feature stands.
        if ((s->map_count <= 0 || !s->maps) && s->area.kind == MDB_MDR_FEAT_AREA_NONE)
            return FeatFindSettle(f, static_cast<std::uint32_t>(s->feature));
        return MDB_STATUS_NOTHING;
    }
    const bool prefix_group = FeatFindPrefixRule(s->hdr.options);
    const int status = FeatFindMerge(f, FeatFindMode(s) != MDB_MDR_SPL_MODE_BEFORE, prefix_group,
                                     !FeatFindExact(s));
    for (std::int32_t i = 0; i < s->element_count && status == MDB_STATUS_SUCCESS && prefix_group;
         ++i)
    {
        MDB_mdr_feat_grp_sws_type& el = s->elements[i];
        if (static_cast<std::uint32_t>(i) != s->cur_element && el.list_length > 0 && el.cursor >= 1)
        {
            const int seated = FeatFindReseat(f, &el);
            if (seated != MDB_STATUS_SUCCESS)
                return seated;
        }
    }
    return status;
}

int FeatFindStepInCategories(FeatFind_t* f, int direction)
{
    MDB_mdr_feat_sws_type* s = f->s;
    if (s->cur_element >= static_cast<std::uint32_t>(s->element_count))
        return MDB_STATUS_FAILURE;
    MDB_mdr_feat_grp_sws_type& current = s->elements[s->cur_element];
    if (s->element_count == 1 && current.single_code >= 0)
    {
        if (current.list_length <= 0 || current.cursor < 1)
            return MDB_STATUS_NOTHING;
        const int status = FeatFindWalkGroup(f, &current, direction, false, true);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        return FeatFindSettle(f, static_cast<std::uint32_t>(current.feature));
    }
    const bool exact = FeatFindExact(s);
    const auto behind = [&](std::int32_t feature)
    { return direction > 0 ? feature < s->feature : feature > s->feature; };
    for (std::int32_t i = 0; i < s->element_count; ++i)
    {
        MDB_mdr_feat_grp_sws_type& el = s->elements[i];
        if (static_cast<std::uint32_t>(i) == s->cur_element || el.list_length <= 0 || el.cursor < 1)
            continue;
        if (el.exhausted && !exact && !behind(el.feature) && el.feature != s->feature)
        {
            // Its entry lies ahead again: it takes part once more when it still passes.
            FeatFindEntry_t entry;
            int status = FeatFindReadEntry(f->wa, el, el.cursor, &entry);
            if (status == MDB_STATUS_SUCCESS)
                status = FeatFindEntryTest(f, el, entry);
            if (status == MDB_STATUS_SUCCESS)
                el.exhausted = 0;
            else if (status != MDB_STATUS_NOTHING)
                return status;
        }
        while (!el.exhausted && behind(el.feature))
        {
            const int status = FeatFindWalkGroup(f, &el, direction, false, true);
            if (status == MDB_STATUS_NOTHING)
                break;
            if (status != MDB_STATUS_SUCCESS)
                return status;
        }
    }
    if (current.list_length > 0 && current.cursor >= 1)
    {
        // The current element walks on; it stays in the merge only while it has an entry in
        // this direction.
        const int status = FeatFindWalkGroup(f, &current, direction, false, true);
        if (status == MDB_STATUS_SUCCESS)
            current.exhausted = 0;
        else if (status != MDB_STATUS_NOTHING)
            return status;
    }
    return FeatFindMerge(f, direction > 0, false, false);
}

int FeatFindStep(MDB_mdr_work_area_type* wa, MDB_mdr_feat_sws_type* s, int direction)
{
    FeatFind_t f;
    int status = FeatFindStart(wa, s, &f);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (s->feature < 1)
        return MDB_STATUS_FAILURE;
    if (s->element_count > 0)
        return FeatFindStepInCategories(&f, direction);
    std::uint32_t found = 0;
    status = FeatFindWalkAll(&f, static_cast<std::uint32_t>(s->feature), direction, &found);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    return FeatFindSettle(&f, found);
}
} // namespace

int mdb_mdr_get_feat_tcs(std::uint8_t group, std::uint16_t* code)
{
    // Groups 8 and 9 share one code, as the map data has it.
    static constexpr std::uint16_t codes[] = {0x4540, 0x4560, 0x4580, 0x45A0, 0x45C0,
                                              0x45E0, 0x4600, 0x4600, 0x4B20, 0x4C80,
                                              0x4CA0, 0x4CC0, 0x4240};
    if (!code)
        return MDB_STATUS_FAILURE;
    if (group < 2 || group > 14)
        return MDB_STATUS_NOTHING;
    *code = codes[group - 2];
    return MDB_STATUS_SUCCESS;
}

std::uint64_t MDB_get_nmbr_dups(MDB_mdr_work_area_type* wa, const MDB_mdr_feat_grp_sws_type* el,
                                const MDB_mdr_feat_sws_type* s)
{
    if (!wa || !el || !s)
        return 0;
    FeatFind_t f{wa, const_cast<MDB_mdr_feat_sws_type*>(s), {}};
    std::uint64_t count = 1;
    const std::int32_t end = el->list_start + el->list_length;
    for (std::int32_t n = el->cursor + 1; n >= 1 && n <= end; ++n)
    {
        FeatFindEntry_t entry;
        if (FeatFindReadEntry(wa, *el, n, &entry) != MDB_STATUS_SUCCESS || entry.run_start ||
            MDB_mdr_get_feat(wa, &f.feat, entry.feature) != MDB_STATUS_SUCCESS)
            break;
        if (s->map_count > 0 && s->maps &&
            std::find(s->maps, s->maps + s->map_count, f.feat.map_rnum) == s->maps + s->map_count)
            return std::uint64_t{f.feat.map_rnum} << 32 | count;
        if (FeatFindArea(&f, f.feat) != MDB_STATUS_SUCCESS)
            break;
        ++count;
    }
    return count;
}

int MDB_mdr_splfnd_nrst_feat_name(MDB_mdr_work_area_type* wa, const char* typed,
                                  MDB_mdr_feat_sws_type* s, std::uint32_t options)
{
    FeatFind_t f;
    int status = FeatFindStart(wa, s, &f);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    s->lang = MDB_get_language();
    s->hdr.position = 0;
    s->hdr.count = 0;
    char key[152];
    status = mdb_mdr_splfnd_prep_text(typed, key);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t total = FeatFindTable(wa).count;
    if (total == 0)
        return MDB_STATUS_NOTHING;
    s->hdr.count = static_cast<std::int32_t>(total);
    std::int32_t first = 0;
    std::int32_t last = static_cast<std::int32_t>(total) - 1;
    const std::uint32_t o = s->hdr.options;
    const std::uint32_t mode = o & MDB_MDR_SPL_MODE_MASK;
    const std::uint32_t len = s->hdr.typed_len;
    if (len > 0 && mode != MDB_MDR_SPL_MODE_AT && (len > 1 || mode == MDB_MDR_SPL_MODE_EXACT))
    {
        const std::uint32_t shortened = mode == MDB_MDR_SPL_MODE_EXACT ? len : len - 1;
        MDB_mdr_splfnd_cache_type& cache = wa->feat_cache;
        const bool reuse = (options & MDB_MDR_SPL_INCREMENTAL) && cache.valid &&
                           cache.length == shortened && cache.table_count == total &&
                           mdb_mdr_splfnd_cmp(wa, cache.text, shortened, key) == 0;
        if (!reuse)
        {
            std::int32_t at = 0;
            std::uint32_t n = 0;
            cache.valid = 0;
            status = FeatFindSrch(&f, key, shortened, first, last, &at, &n);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            if (n == 0)
                return MDB_STATUS_NOTHING;
            cache = {{}, static_cast<std::uint8_t>(shortened), 1, total,
                     at, static_cast<std::int32_t>(n)};
            std::memcpy(cache.text, key, sizeof cache.text);
        }
        first = cache.first;
        last = cache.first + cache.count - 1;
    }
    s->range_first = first;
    s->range_last = last;
    std::int32_t at = 0;
    std::uint32_t n = 0;
    // The run of matches is counted where the mode needs it (mode 1); elsewhere the count
    // says whether the found feature matches (0 or 1).
    status = FeatFindSrch(&f, key, len, first, last, &at, &n, mode == MDB_MDR_SPL_MODE_AFTER);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (mode == MDB_MDR_SPL_MODE_EXACT && n == 0)
        return MDB_STATUS_NOTHING;
    at = mdb_mdr_splfnd_fit(FeatFindWrap(o), at, first, last);
    s->match_count = static_cast<std::int32_t>(n);
    return FeatFindSettle(&f, static_cast<std::uint32_t>(at) + 1);
}

int MDB_mdr_splfnd_nrst_feat(MDB_mdr_work_area_type* wa, const char* typed,
                             MDB_mdr_feat_sws_type* s, std::uint32_t options)
{
    FeatFind_t f;
    int status = FeatFindStart(wa, s, &f);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    MDB_mdr_feat_area_type& area = s->area;
    if (area.kind == MDB_MDR_FEAT_AREA_CITY_RANGE)
    {
        if ((FeatFindTable(wa).flags & 0x11) != 0x11)
            return MDB_STATUS_FAILURE;
        std::uint32_t first = 0;
        std::uint32_t count = 0;
        status = MDB_mdr_find_exact_city_matches(wa, area.v1, &first, &count);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        area.v2 = first;
        area.v3 = first + count - 1;
    }
    status = MDB_mdr_splfnd_nrst_feat_name(wa, typed, s, options);
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_mdr_splfnd_poll(wa);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (s->element_count > 0)
        return FeatFindNearestInCategories(&f);
    const std::uint32_t o = s->hdr.options;
    std::int32_t p = s->hdr.position;
    if ((o & MDB_MDR_SPL_MODE_MASK) != MDB_MDR_SPL_MODE_EXACT)
    {
        const std::uint32_t mode_options =
            (o & ~MDB_MDR_SPL_WRAP) | (FeatFindWrap(o) ? MDB_MDR_SPL_WRAP : 0);
        p = mdb_mdr_splfnd_apply_mode(mode_options, p, static_cast<std::uint32_t>(s->match_count),
                                      s->range_first, s->range_last);
    }
    auto rnum = static_cast<std::uint32_t>(p) + 1;
    status = FeatFindTry(&f, rnum);
    if (status == MDB_STATUS_NOTHING)
    {
        // Replaced once, in the mode's direction only.
        const int direction = (o & MDB_MDR_SPL_MODE_MASK) == MDB_MDR_SPL_MODE_BEFORE ? -1 : 1;
        status = FeatFindWalkAll(&f, rnum, direction, &rnum);
    }
    if (status != MDB_STATUS_SUCCESS)
        return status;
    return FeatFindSettle(&f, rnum);
}

int MDB_mdr_splfnd_next_feat(MDB_mdr_work_area_type* wa, MDB_mdr_feat_sws_type* s)
{
    return FeatFindStep(wa, s, 1);
}

int MDB_mdr_splfnd_prev_feat(MDB_mdr_work_area_type* wa, MDB_mdr_feat_sws_type* s)
{
    return FeatFindStep(wa, s, -1);
}
