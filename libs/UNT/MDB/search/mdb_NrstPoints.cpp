/*
 * Walks the points inside the work area's search box, tests each against the filter kind of the
 * input and keeps the nearest in a list sorted by distance. NrstPntsState turns the input into one
 * compare state that serves the whole walk; the kind tests share it and the caller's text buffer,
 * which each label read overwrites. A test answers accept, reject or a status that ends the walk.
 * Once the list is full the search box shrinks to the farthest kept point, except for corridors,
 * and it is put back before returning. The text helpers at the end also serve callers directly.
 */
#include "UNT/MDB/search/mdb_NrstPoints.h"

#include "UNT/MDB/core/mdb_Box.h"
#include "UNT/MDB/core/mdb_Chars.h"
#include "UNT/MDB/core/mdb_FlatDistance.h"
#include "UNT/MDB/core/mdb_Hooks.h"
#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/core/mdb_SearchWindow.h"
#include "UNT/MDB/core/mdb_Srt.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/search/mdb_NrstLines.h"
#include "UNT/MDB/sidefiles/mdb_Typ.h"
#include "UNT/MDB/tile/mdb_Label.h"
#include "UNT/MDB/tile/mdb_LabelChoice.h"
#include "UNT/MDB/tile/mdb_LocalFields.h"
#include "UNT/MDB/tile/mdb_NearestSeg.h"
#include "UNT/MDB/tile/mdb_PointInfo.h"
#include "UNT/MDB/tile/mdb_Points.h"
#include "UNT/MDB/tile/mdb_Subdivision.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr std::uint32_t gcNrstPntsExitCompare = 151;

bool NrstPntsHasText(const char* text)
{
    return text && text[0] != '\0';
}

// A label into the buffer (size - 1 bytes at most); empty when it cannot be read.
void NrstPntsLabel(MDB_work_area_tag_type* wa, std::uint32_t label, char* buffer,
                   std::uint16_t size)
{
    // The terminator is written before the size is looked at, so the buffer must hold at least one
    // byte even when no label is read.
    buffer[0] = '\0';
    if (label == 0 || label == 0xFFFFFFFF || size < 2)
        return;
    if (MDB_get_lbl_id_ex(wa, &label, MDB_LBL_KIND_LABEL, buffer, size - 1u, MDB_LBL_MAP_CODE_PAGE,
                          nullptr) != MDB_STATUS_SUCCESS)
        buffer[0] = '\0';
    // Ends the text whatever the reader wrote, since the callers scan the buffer up to its
    // terminator.
    buffer[size - 1] = '\0';
}

// The text of the point itself rather than of a label id; the fallback when an alias label comes
// back empty.
void NrstPntsOwnLabel(MDB_work_area_tag_type* wa, const MDB_upnt_type* point, char* buffer,
                      std::uint16_t size)
{
    buffer[0] = '\0';
    if (size < 2)
        return;
    // The reader takes a pointer it may write through, so it gets a copy and the caller's point
    // stays as it was.
    MDB_upnt_type copy = *point;
    if (MDB_get_lbl_id_ex(wa, &copy, MDB_LBL_KIND_POINT, buffer, size - 1u, MDB_LBL_MAP_CODE_PAGE,
                          nullptr) != MDB_STATUS_SUCCESS)
        buffer[0] = '\0';
    buffer[size - 1] = '\0';
}

// True when each byte lies in 0x20 to 0x60, which leaves out lower-case letters: "CAFE 24" passes,
// "Cafe" fails at 'a' (0x61). An empty text passes.
bool NrstPntsPlain(const char* text)
{
    for (; *text; ++text)
        if (static_cast<unsigned char>(*text) < 0x20 || static_cast<unsigned char>(*text) > 0x60)
            return false;
    return true;
}

// compare_substrings with the alias that matched.
int NrstPntsCompare(MDB_work_area_tag_type* wa, MDB_upnt_type* point, substr_cmp_wa_t* s,
                    std::uint8_t chinese, mdb_lcl_alias_type* matched, bool* hasAliases)
{
    // Cleared before any return, because callers read accepted even when the status is
    // MDB_STATUS_NOTHING.
    s->accepted = 0;
    s->match = 0;
    *hasAliases = false;
    if (!s->buffer || s->buffer_size < 2 || !s->pattern)
        return MDB_STATUS_NOTHING;
    const std::uint8_t language = MDB_get_language();
    const auto own = static_cast<std::uint32_t>(point->label);
    // A negative field means the point has no aliases; its own label is then the one candidate.
    const std::int32_t field = mdb_lcl_aliases(&point->lcl);
    mdb_lcl_alias_info_type info{};
    if (field >= 0)
    {
        const int status = mdb_get_lcl_alias_info(wa, field, own, &info);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        *hasAliases = true;
    }
    bool acceptedInLanguage = false;
    // The bound keeps n within the eight bits of match.
    for (std::uint32_t n = 0; n < 256; ++n)
    {
        mdb_lcl_alias_type alias{};
        if (field >= 0)
        {
            std::uint32_t read = 0;
            const int status = mdb_get_lcl_aliases(wa, &info, &alias, 1, &read);
            if (status == MDB_STATUS_NOTHING || read == 0)
                break;
            if (status != MDB_STATUS_SUCCESS)
                return status;
        }
        else if (n > 0)
            break;
        else
        {
            // The own label counts as being in the current language, so a hit on it succeeds at
            // once.
            alias.lang = language;
            alias.label = own;
        }
        NrstPntsLabel(wa, alias.label, s->buffer, s->buffer_size);
        if (s->buffer[0] == '\0')
            NrstPntsOwnLabel(wa, point, s->buffer, s->buffer_size);
        // Just the label is converted; the pattern is compared as the caller gave it.
        if (!mdb_srt_is_open(&wa->srt_wa))
            UNI_str_toupper_cp(s->buffer, s->buffer_size, wa->lbl.code_page);
        // Bytewise strstr is used when both pattern and label are plain. A label such as "Bakery"
        // is not, and goes through mdb_chr_strstr even if the pattern is "BAKERY".
        const bool plain = s->plain_ascii && NrstPntsPlain(s->buffer);
        // Strips the label but not the pattern, so the caller must hand in a pattern already
        // without punctuation and spaces: a plain "ST 5" is not found by strstr in "ST5A".
        if (s->alphanum)
            (void)mdb_substr_make_alphanum(&wa->srt_wa, s->buffer, wa->lbl.code_page);
        const char* hit =
            plain ? std::strstr(s->buffer, s->pattern)
                  : mdb_chr_strstr(&wa->srt_wa, s->buffer, s->pattern, nullptr, nullptr);
        // Within these functions the flag can be set through compare_substrings alone; the point
        // search passes 0.
        if (!hit && !plain && chinese)
            hit = mdb_seams().match_chinese(wa, s->pattern, s->buffer);
        if (!hit && s->partial && std::strlen(s->pattern) >= 2)
            hit = mdb_chr_partial_match(wa, s->buffer, s->pattern);
        // The first hit in another language is kept until one in the current language replaces it.
        // With hits in languages 5, 7 and 2 and current language 2, n = 0 is recorded, n = 1 is
        // skipped, and n = 2 overwrites match and returns success.
        if (!hit || (s->accepted && alias.lang != language))
            continue;
        s->accepted = 1;
        s->match = static_cast<std::uint8_t>(n);
        *matched = alias;
        acceptedInLanguage = alias.lang == language;
        if (acceptedInLanguage)
            return MDB_STATUS_SUCCESS;
    }
    // Also reached after a hit in another language; accepted is what tells that case from no hit
    // at all.
    return MDB_STATUS_NOTHING;
}

// The brand test: accepted with *brand when brand ids were given and the point's brand is one.
bool NrstPntsBrand(MDB_work_area_tag_type* wa, const MDB_upnt_type* point, const substr_cmp_wa_t& s,
                   std::uint32_t* brand)
{
    if (!s.brand_ids || s.brand_count == 0)
        return false;
    // All ones stands for no brand. The caller's value is replaced only when the brand is in the
    // list.
    std::uint32_t id = 0xFFFFFFFF;
    if (MDB_get_brand_id(wa, point, &id) != MDB_STATUS_SUCCESS ||
        !MDB_typ_is_brand_in_array(id, s.brand_ids, s.brand_count))
        return false;
    *brand = id;
    return true;
}

// The name-or-brand test: 0 accept, 3 reject, other statuses end the search.
int NrstPntsNameOrBrand(MDB_work_area_tag_type* wa, MDB_upnt_type* point, substr_cmp_wa_t* s,
                        std::uint8_t chinese, std::uint32_t* brand)
{
    mdb_lcl_alias_type alias{};
    bool hasAliases = false;
    const int status = NrstPntsCompare(wa, point, s, chinese, &alias, &hasAliases);
    if (status == MDB_STATUS_SUCCESS)
    {
        // The first alias, or the own label of a point without aliases, is accepted whatever its
        // type.
        if (s->match == 0 || !hasAliases)
            return MDB_STATUS_SUCCESS;
        std::uint8_t type = alias.ha;
        // 0xFF means the type did not come with the alias and has to be looked up. If the lookup
        // fails, the type stays 0xFF and is filtered like any other non-zero type.
        if (type == 0xFF)
        {
            mdb_lcl_ha_type_info_type info{};
            if (mdb_get_lcl_type_info(wa, mdb_lcl_aliases(&point->lcl), &info) ==
                    MDB_STATUS_SUCCESS &&
                mdb_get_lcl_ha_types(wa, &alias, &info) == MDB_STATUS_SUCCESS)
                type = alias.ha;
        }
        if (type == 0)
            return MDB_STATUS_SUCCESS;
        // Without the filter flag a hit on a typed alias is rejected. Corridor searches end here
        // too, because NrstPntsState copies the alias filter for gcMdbNrstPntNameBrand alone.
        if (!s->alias_type_filter)
            return MDB_STATUS_NOTHING;
        // The flag with an empty list lets all types through.
        if (s->alias_type_count == 0 || !s->alias_types)
            return MDB_STATUS_SUCCESS;
        for (std::uint8_t k = 0; k < s->alias_type_count; ++k)
            if (s->alias_types[k] == type)
                return MDB_STATUS_SUCCESS;
        // The name did match, so the brand is not tried as a second chance.
        return MDB_STATUS_NOTHING;
    }
    if (status != MDB_STATUS_NOTHING)
        return status;
    // A hit in another language is accepted without looking at the alias type.
    if (s->accepted)
    {
        *brand = 0xFFFFFFFF;
        return MDB_STATUS_SUCCESS;
    }
    return NrstPntsBrand(wa, point, *s, brand) ? MDB_STATUS_SUCCESS : MDB_STATUS_NOTHING;
}

// Whether the segment a-b lies certainly farther than `limit` from p: p is farther than that
// from the segment's box in latitude or in (cosine-scaled) longitude. The margin covers the
// rounding of the flat distance.
bool NrstPntsBeyond(const scposn_type& a, const scposn_type& b, const scposn_type& p,
                    std::uint32_t limit, MDB_q31_type cosine)
{
    // Distance from v to the range lo..hi, 0 inside it; 64 bits keep the differences of 32-bit
    // coordinates from overflowing.
    const auto outside = [](std::int64_t v, std::int64_t lo, std::int64_t hi) {
        return v < lo ? lo - v : v > hi ? v - hi : 0;
    };
    // With limit 100 the margin is 102: for a segment between latitudes 1000 and 1200, a point at
    // 1303 is 103 away and skipped, one at 1302 still gets the exact distance.
    const std::int64_t margin = std::int64_t{limit} + 2;
    if (outside(p.lat, std::min(a.lat, b.lat), std::max(a.lat, b.lat)) > margin)
        return true;
    // Longitudes relative to a, the short way round.
    const auto rel = [&a](std::int32_t lon)
    {
        // The unsigned difference wraps across the 180 degree line: from 0x7FFFFFF0 to 0x80000010
        // it gives 32, not a value near a full turn.
        return std::int64_t{static_cast<std::int32_t>(static_cast<std::uint32_t>(lon) -
                                                      static_cast<std::uint32_t>(a.lon))};
    };
    // Point a is 0 on this scale, so the segment spans 0 to rel(b.lon), in either order.
    const std::int64_t lon = outside(rel(p.lon), std::min<std::int64_t>(0, rel(b.lon)),
                                     std::max<std::int64_t>(0, rel(b.lon)));
    // The size check has to come first: a larger value would not survive the cast to 32 bits.
    return lon > 0x7FFFFFFF || mdb_fxd_mul_s32(static_cast<std::int32_t>(lon), cosine) > margin;
}

// The corridor test: 0 accept (*key the distance along the route), 3 reject, other statuses
// end the search.
int NrstPntsCorridor(MDB_work_area_tag_type* wa, MDB_upnt_type* point,
                     const MDB_nrst_pnt_input_type& in, substr_cmp_wa_t* s, MDB_q31_type cosine,
                     std::uint32_t* key, std::uint32_t* brand)
{
    const scposn_type at{point->lat, point->lon};
    // With fewer than two route points there is no corridor: key keeps the straight distance, and
    // only name and brand decide.
    if (in.route && in.route_count >= 2)
    {
        std::uint32_t best = gcMdbNoDistance, segment = 0;
        scposn_type nearest{};
        for (std::uint32_t i = 0; i + 1 < in.route_count; ++i)
        {
            // Segments beyond the half-width cannot hold an accepted nearest point.
            if (NrstPntsBeyond(in.route[i].posn, in.route[i + 1].posn, at, in.half_width, cosine))
                continue;
            scposn_type p{};
            const std::uint32_t d =
                mdb_nearest_segpnt(&in.route[i].posn, &in.route[i + 1].posn, &at, &p, cosine);
            // Strictly less, so on a tie the earlier segment wins, as at a vertex shared by two
            // segments, where both give the same distance.
            if (d < best)
            {
                best = d;
                segment = i;
                nearest = p;
            }
        }
        if (best > in.half_width)
            return MDB_STATUS_NOTHING;
        // A point as near to the other line as to the route, or nearer, is rejected. Segments
        // farther off than best cannot decide this and are skipped.
        if (in.other && in.other_count >= 2)
            for (std::uint32_t k = 0; k + 1 < in.other_count; ++k)
            {
                // An odd latitude at a segment's first point takes that segment out of the
                // comparison.
                if ((in.other[k].posn.lat & 1) ||
                    NrstPntsBeyond(in.other[k].posn, in.other[k + 1].posn, at, best, cosine))
                    continue;
                scposn_type p{};
                if (mdb_nearest_segpnt(&in.other[k].posn, &in.other[k + 1].posn, &at, &p, cosine) <=
                    best)
                    return MDB_STATUS_NOTHING;
            }
        // A nearest point equal to the route's first vertex means the point lies at or behind the
        // start, so it is rejected. Otherwise key sums the offset from the route, the way into the
        // segment and the segment's dist_along: 30 + 120 + 5000 = 5150.
        const scposn_type& first = in.route[0].posn;
        if (nearest.lat == first.lat && nearest.lon == first.lon)
            return MDB_STATUS_NOTHING;
        *key = best + mdb_flat_seglen(in.route[segment].posn, nearest, cosine) +
               in.route[segment].dist_along;
    }
    if (NrstPntsHasText(s->pattern))
        return NrstPntsNameOrBrand(wa, point, s, 0, brand);
    if (s->brand_ids && s->brand_count > 0)
        return NrstPntsBrand(wa, point, *s, brand) ? MDB_STATUS_SUCCESS : MDB_STATUS_NOTHING;
    return MDB_STATUS_SUCCESS;
}

// The bearing test of kind 0: 0 accept, 3 reject.
int NrstPntsBearing(MDB_work_area_tag_type* wa, const MDB_upnt_type* point,
                    const scposn_type* position, const MDB_nrst_pnt_input_type& in,
                    MDB_q31_type cosine)
{
    // The cosine shrinks the longitude difference to the scale of latitude; without it the bearing
    // would be skewed away from the equator.
    const std::int32_t east =
        mdb_fxd_mul_s32(static_cast<std::int32_t>(static_cast<std::uint32_t>(point->lon) -
                                                  static_cast<std::uint32_t>(position->lon)),
                        cosine);
    const std::int32_t north = static_cast<std::int32_t>(static_cast<std::uint32_t>(point->lat) -
                                                         static_cast<std::uint32_t>(position->lat));
    const std::int32_t bearing = mdb_fxd_atan2_s32(north, east);
    // Wraps like the coordinates: bearing 0x7FFFFFF0 against 0x80000010 is off by -32.
    const std::int32_t off = static_cast<std::int32_t>(static_cast<std::uint32_t>(bearing) -
                                                       static_cast<std::uint32_t>(in.bearing));
    // Negated in 64 bits, as the smallest 32-bit value has no positive counterpart.
    if ((off < 0 ? -static_cast<std::int64_t>(off) : off) > in.limit)
        return MDB_STATUS_NOTHING;
    // The bearing alone decides when no exit road is asked for or the point has no info record; a
    // failed read of that record accepts as well.
    if (!NrstPntsHasText(in.exit_road) || point->info_offset < 0)
        return MDB_STATUS_SUCCESS;
    MDB_upinfo_tag_type info{};
    if (MDB_get_pinfo(wa, &info, point) != MDB_STATUS_SUCCESS)
        return MDB_STATUS_SUCCESS;
    MDB_ex_rd_type exits{};
    exits.highway = info.highway;
    // From here on failures reject: with no usable buffer or no exit list the road cannot be
    // confirmed.
    if (!in.buffer || in.buffer_size < 2 ||
        MDB_get_road_exit_list(wa, &exits) != MDB_STATUS_SUCCESS)
        return MDB_STATUS_NOTHING;
    // The highway id from the point info selects the exit list, whose road label is then compared
    // with the road asked for.
    NrstPntsLabel(wa, static_cast<std::uint32_t>(exits.road_label), in.buffer, in.buffer_size);
    return mdb_chr_strncmp_lvls(&wa->srt_wa, in.buffer, in.exit_road, gcNrstPntsExitCompare, 0) == 0
               ? MDB_STATUS_SUCCESS
               : MDB_STATUS_NOTHING;
}

// The class-and-name test of kind 1.
int NrstPntsClassName(MDB_work_area_tag_type* wa, MDB_upnt_type* point,
                      const MDB_nrst_pnt_input_type& in, substr_cmp_wa_t* s)
{
    MDB_upinfo_tag_type info{};
    const int status = MDB_get_pinfo(wa, &info, point);
    // Passed on unchanged: any status but MDB_STATUS_NOTHING ends the whole search, not just this
    // point.
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // All ones turns the class test off, so a point with class 0 passes too. Otherwise one shared
    // bit is enough: mask 0x6 takes class 0x4 and rejects 0x8.
    if (in.class_mask != 0xFFFFFFFF && (in.class_mask & info.point_class) == 0)
        return MDB_STATUS_NOTHING;
    if (!NrstPntsHasText(s->pattern))
        return MDB_STATUS_SUCCESS;
    mdb_lcl_alias_type alias{};
    bool hasAliases = false;
    const int found = NrstPntsCompare(wa, point, s, 0, &alias, &hasAliases);
    // A hit in any language counts here, and alias types play no part.
    if (found == MDB_STATUS_SUCCESS || (found == MDB_STATUS_NOTHING && s->accepted))
        return MDB_STATUS_SUCCESS;
    return found;
}

bool NrstPntsHasHouseNumber(MDB_work_area_tag_type* wa, const MDB_upnt_type* point)
{
    MDB_upinfo_tag_type info{};
    return MDB_get_pinfo(wa, &info, point) == MDB_STATUS_SUCCESS && info.house_len > 0;
}

// The state borrows the input's pointers, so pattern, buffer and lists must outlive the search.
substr_cmp_wa_t NrstPntsState(MDB_work_area_tag_type* wa, const MDB_nrst_pnt_input_type& in)
{
    substr_cmp_wa_t s{};
    s.pattern = in.pattern;
    s.buffer = in.buffer;
    s.buffer_size = in.buffer_size;
    s.alphanum = in.alphanum;
    s.partial = in.partial;
    s.brand_ids = in.brand_ids;
    s.brand_count = in.brand_count;
    if (in.kind == gcMdbNrstPntNameBrand)
    {
        s.alias_types = in.alias_types;
        s.alias_type_count = in.alias_type_count;
        s.alias_type_filter = in.alias_type_filter;
    }
    if (in.kind == gcMdbNrstPntClassName)
        s.brand_ids = nullptr;
    // The pattern is judged once here and each label later in NrstPntsCompare. The flag stays 0
    // while the sort table is not open, which keeps the comparison away from strstr.
    UNI_chr_iterator_type it{};
    if (NrstPntsHasText(in.pattern) && mdb_srt_is_open(&wa->srt_wa) &&
        UNI_chr_iterator_cp_set_begin(&it, in.pattern, wa->lbl.code_page) == 1)
        s.plain_ascii = NrstPntsPlain(in.pattern) ? 1 : 0;
    return s;
}

// Depends on the numeric order of the kinds: renumbering them changes which ones honour
// house_number.
bool NrstPntsHouseFlag(const MDB_nrst_pnt_input_type& in)
{
    return in.kind <= gcMdbNrstPntHouseNumber && in.kind != gcMdbNrstPntBearing &&
           in.house_number != 0;
}
} // namespace

// The callback stays in the work area for later searches until replaced. It is asked only when a
// search has an input, and returning 0 drops the point.
int MDB_set_pnt_fltr_cb(MDB_work_area_tag_type* wa, MDB_pnt_fltr_cb_type callback, void* user)
{
    wa->search.point_filter = callback;
    wa->search.point_filter_user = user;
    return MDB_STATUS_SUCCESS;
}

// The search box must be set beforehand. On success results ascend by distance, unused entries
// have id 0, and point holds the nearest one.
int MDB_get_nrst_pnts(MDB_work_area_tag_type* wa, const scposn_type* position, MDB_upnt_type* point,
                      MDB_nrst_pinfo_type* results, std::uint16_t count,
                      const MDB_nrst_pnt_input_type* input)
{
    if (!wa || !position || !point || (!results && count != 0))
        return MDB_STATUS_FAILURE;
    // Tightening changes the box during the walk; a caller's next pass needs the original.
    const MDB_dbl_bbox_type saved = wa->search.srch_bbox;
    for (std::uint16_t i = 0; i < count; ++i)
        results[i] = {};
    std::uint8_t overlap = 0;
    MDB_bbxs_ovrlp(&saved.outer, &wa->id.bbox, &overlap);
    if (!overlap)
        return MDB_STATUS_NOTHING;
    const std::uint8_t kind = input ? input->kind : gcMdbNrstPntNoFilter;
    // These kinds store nothing but still show each point to the callback; a walk that runs to its
    // end returns MDB_STATUS_NOTHING.
    const bool neverStored = kind >= 5 && kind <= 9;
    substr_cmp_wa_t state = input ? NrstPntsState(wa, *input) : substr_cmp_wa_t{};

    std::uint16_t stored = 0;
    int status = MDB_STATUS_SUCCESS;
    // The growing passes of a caller walk the same subdivisions again: their points are kept.
    mdb_keep_subdiv_points(wa, true);
    for (bool first = true; status == MDB_STATUS_SUCCESS; first = false)
    {
        status = first ? MDB_get_1st_pnt(wa, point, nullptr) : MDB_get_nxt_pnt(wa, point, nullptr);
        if (status != MDB_STATUS_SUCCESS)
            break;
        std::uint32_t brand = 0xFFFFFFFF;
        // Each latitude is halved before adding, since the sum of two large ones would overflow 32
        // bits.
        const MDB_q31_type cosine = mdb_nrst_cosine(position->lat / 2 + point->lat / 2);
        std::uint32_t key =
            mdb_seglen(static_cast<std::int32_t>(static_cast<std::uint32_t>(position->lon) -
                                                 static_cast<std::uint32_t>(point->lon)),
                       static_cast<std::int32_t>(static_cast<std::uint32_t>(position->lat) -
                                                 static_cast<std::uint32_t>(point->lat)),
                       cosine);
        int test = MDB_STATUS_SUCCESS;
        if (input)
        {
            if (wa->search.point_filter &&
                wa->search.point_filter(wa, point, wa->search.point_filter_user) == 0)
                continue;
            switch (kind)
            {
            case gcMdbNrstPntBearing:
                test = NrstPntsBearing(wa, point, position, *input, cosine);
                break;
            case gcMdbNrstPntClassName:
                test = NrstPntsClassName(wa, point, *input, &state);
                break;
            case gcMdbNrstPntNameBrand:
                // Without a pattern each point is accepted here, and the brand list is not
                // consulted.
                if (NrstPntsHasText(state.pattern))
                    test = NrstPntsNameOrBrand(wa, point, &state, 0, &brand);
                break;
            case gcMdbNrstPntCorridor:
                // Replaces key with the distance along the route, so corridor results are ordered
                // by travel instead of straight distance.
                test = NrstPntsCorridor(wa, point, *input, &state, cosine, &key, &brand);
                break;
            default:
                test = neverStored ? MDB_STATUS_NOTHING : MDB_STATUS_SUCCESS;
                break;
            }
            if (test != MDB_STATUS_SUCCESS && test != MDB_STATUS_NOTHING)
            {
                // Leaves the loop rather than the function, so that the point keeping is switched
                // off and the box restored.
                status = test;
                break;
            }
            // Comes last because it reads the point's info record, which rejected points need not
            // pay for.
            if (test == MDB_STATUS_SUCCESS && NrstPntsHouseFlag(*input) &&
                !NrstPntsHasHouseNumber(wa, point))
                test = MDB_STATUS_NOTHING;
        }
        if (test == MDB_STATUS_SUCCESS)
        {
            std::uint16_t at = 0;
            // Equal distances go behind the ones already stored. With 10, 20, 30 in three slots, a
            // key of 20 lands at index 2 and pushes out 30; a key of 30 finds no slot.
            while (at < count && results[at].id != 0 && results[at].dist <= key)
                ++at;
            if (at < count)
            {
                // Shifts from the end so no entry is overwritten before it has moved; the last one
                // drops out.
                for (std::uint16_t k = static_cast<std::uint16_t>(count - 1); k > at; --k)
                    results[k] = results[k - 1];
                results[at] = {point->id,     key, {point->lat, point->lon}, 0, brand,
                               wa->id.map_id, 0};
                if (stored < count)
                    ++stored;
                // Only a full list may shrink the box, or points still needed would be cut off. A
                // corridor's dist is measured along the route and says nothing about the radius
                // around position.
                if (stored == count && kind != gcMdbNrstPntCorridor)
                    MDB_tighten_bbx(&wa->search.srch_bbox.outer, position, cosine,
                                    static_cast<std::int32_t>(results[count - 1].dist));
            }
        }
        // A stop keeps the results gathered so far, but point is not set to the nearest.
        if (!mdb_srch_prg_continue(wa))
            status = MDB_STATUS_STOPPED;
    }
    mdb_keep_subdiv_points(wa, false);
    // MDB_STATUS_NOTHING is the normal end of the walk and becomes success once something was
    // stored.
    if (status == MDB_STATUS_NOTHING && !neverStored && stored > 0)
    {
        status = MDB_STATUS_SUCCESS;
        // The walk leaves point at the last one read, so the nearest is read again unless it is
        // that same point.
        if (point->id != results[0].id)
        {
            MDB_init_pnt(point, results[0].id);
            status = MDB_get_pnt(wa, point, nullptr);
        }
    }
    wa->search.srch_bbox = saved;
    return status;
}

// The caller fills the state, plain_ascii included. Success means a hit in the current language; a
// hit in another one shows only in state->accepted.
int compare_substrings(MDB_work_area_tag_type* wa, MDB_upnt_type* point, substr_cmp_wa_t* state,
                       std::uint8_t chinese)
{
    if (!wa || !point || !state)
        return MDB_STATUS_FAILURE;
    mdb_lcl_alias_type alias{};
    bool hasAliases = false;
    return NrstPntsCompare(wa, point, state, chinese, &alias, &hasAliases);
}

// Looks for the pattern's characters in order with gaps allowed, the text position moving only
// forward. A result is the start of text, not the place of a match, so use it only as a null test.
const char* mdb_chr_partial_match(MDB_work_area_tag_type* wa, const char* text, const char* pattern)
{
    if (!wa || !text || !pattern)
        return nullptr;
    UNI_chr_iterator_type t{}, p{};
    if (UNI_chr_iterator_cp_set_begin(&t, text, wa->lbl.code_page) == 0 ||
        UNI_chr_iterator_cp_set_begin(&p, pattern, wa->lbl.code_page) == 0)
        return nullptr;
    std::uint32_t hits = 0, counted = 0;
    for (std::uint32_t c = UNI_chr_iterator_cp_get(&p); c != 0; c = UNI_chr_iterator_cp_get(&p))
    {
        std::uint32_t x = UNI_chr_iterator_cp_get(&t);
        while (x != 0 && x != c)
            x = UNI_chr_iterator_cp_next(&t) ? UNI_chr_iterator_cp_get(&t) : 0;
        if (x == 0)
            break;
        (void)UNI_chr_iterator_cp_next(&t);
        if (UNI_chr_iterator_cp_next(&p) != 0)
            ++hits;
        ++counted;
    }
    return counted != 0 && hits == counted ? text : nullptr;
}

// Works in place and only shortens the text: "ST. 5-A" becomes "ST5A". Characters from 0x80 up are
// kept. If the iterator cannot start, the text stays unchanged and success is returned.
int mdb_substr_make_alphanum(MDB_srt_wa_tag_type*, char* text, std::uint16_t code_page)
{
    if (!text)
        return MDB_STATUS_FAILURE;
    UNI_chr_iterator_type it{};
    if (UNI_chr_iterator_cp_set_begin(&it, text, code_page) == 0)
        return MDB_STATUS_SUCCESS;
    for (std::uint32_t c = UNI_chr_iterator_cp_get(&it); c != 0; c = UNI_chr_iterator_cp_get(&it))
        if (c < 0x80 && !UNI_isalnum_cp(c, code_page))
            (void)UNI_chr_iterator_cp_erase(&it);
        else if (UNI_chr_iterator_cp_next(&it) == 0)
            break;
    return MDB_STATUS_SUCCESS;
}

// Converts in place with the map's code page, as NrstPntsCompare does with labels while the sort
// table is not open. Returns text even when nothing was converted.
char* mdb_make_substring_uppercase(MDB_work_area_tag_type* wa, char* text)
{
    if (wa && text)
        UNI_str_toupper_cp(text, static_cast<std::uint32_t>(std::strlen(text) + 1),
                           wa->lbl.code_page);
    return text;
}
