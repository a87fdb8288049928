/*
 * Ranks address ranges against the numbers, places and postcode of a search and collects the best.
 * get_adr_range_info fills a record for each side of a range, applies the city filter and has
 * dtrmn_adr_skey compute a sort key, where lower is better. A key holds the distance to the wanted
 * number in its low bits and a flag above them for each criterion that is not met, so a flag
 * outweighs any distance. Records can then go into a sorted list through insert_ainfo or into a
 * list of equally good results through get_non_trail_matches. The remaining functions find the
 * place of a point within its range and step through groups of point addresses.
 */
#include "UNT/MDB/search/mdb_AdrMatch.h"

#include "UNT/MDB/search/mdb_AdrStream.h"
#include "UNT/MDB/tile/mdb_AddressTypes.h"
#include "UNT/MDB/tile/mdb_Csc.h"

#include <cstdlib>

namespace
{
constexpr std::uint32_t gcAdrMatchNone = 0xFFFFFFFF;

bool AdrMatchLettered(std::uint8_t format)
{
    const std::uint8_t cls = mdb_adr_fmt_class(format);
    return mdb_adr_fmt_kind(format) == gcMdbAdrKindPoint && (cls == 3 || cls == 4);
}

bool AdrMatchIsPoint(std::uint8_t format)
{
    return mdb_adr_fmt_kind(format) == gcMdbAdrKindPoint;
}

// Distances wider than their 24 bits (or negative, from a lettered range) would spill into the
// flag bits and reorder the results; they read as the farthest distance instead.
std::uint32_t AdrMatchDistance(std::int64_t distance)
{
    if (distance < 0 || distance > gcMdbKeyDistance)
        return gcMdbKeyDistance;
    return static_cast<std::uint32_t>(distance);
}

// The partial key of one candidate and the number it gives.
std::uint32_t AdrMatchPartial(const MDB_ainfo_type& r, const mdb_adr_fmt_nmbr_type& candidate,
                              std::int32_t* number)
{
    // Widened to 64 bits so that the differences below cannot overflow. A range may run downwards,
    // hence the ordered pair beside the original ends.
    const std::int64_t a = r.range_start, b = r.range_end;
    const std::int64_t lo = a < b ? a : b, hi = a < b ? b : a;
    const std::int64_t n = candidate.value;
    const bool lettered = AdrMatchLettered(r.format);
    std::uint32_t distance = 0;
    // A side without numbers gets the farthest distance and the format flag, so it ranks behind
    // sides that have a real range.
    if (r.parity == 0 || (lo == 0 && hi == 0))
    {
        *number = 0;
        distance = gcMdbKeyDistance | gcMdbKeyFormat;
    }
    else if (n < lo)
    {
        *number = static_cast<std::int32_t>(lo);
        distance = AdrMatchDistance(lettered ? lo / 26 - n : a - n);
    }
    else if (n > hi)
    {
        *number = static_cast<std::int32_t>(hi);
        distance = AdrMatchDistance(lettered ? n - hi / 26 : n - b);
    }
    else
    {
        *number = candidate.value;
        // Inside the range but on the wrong side of the street: 15 against even numbers from 10 to
        // 20 gives distance 1 and number 14. Parity 3 takes both odd and even numbers.
        const bool odd = (n & 1) != 0;
        if ((r.parity == 1 && odd) || (r.parity == 2 && !odd))
        {
            distance = 1;
            if (n > 0)
                *number = candidate.value - 1;
        }
    }
    std::uint32_t key = distance;
    // insert_ainfo and AdrMatchDuplicate test this flag rather than the distance.
    if (distance != 0)
        key |= gcMdbKeyInexact;
    if (candidate.format != r.format)
    {
        const std::uint8_t kind = mdb_adr_fmt_kind(r.format);
        // Two classes count as near when they differ only in the lowest bit: 2 and 3 do, 3 and 4
        // do not.
        const bool near = kind == mdb_adr_fmt_kind(candidate.format) && kind >= 5 && kind <= 10 &&
                          (mdb_adr_fmt_class(r.format) ^ mdb_adr_fmt_class(candidate.format)) == 1;
        key |= near ? gcMdbKeyNearFormat : gcMdbKeyFormat;
    }
    return key;
}

// Compares with the record's own city only; extra cities are handled by is_csc_in_address.
bool AdrMatchCityPasses(const MDB_ainfo_type& r, const MDB_csc_type& entry)
{
    switch (entry.kind)
    {
    case MDB_CSC_COUNTRY:
        return entry.id == r.country;
    case MDB_CSC_REGION:
        return entry.id == r.state;
    case MDB_CSC_CITY:
        return entry.id == static_cast<std::uint32_t>(r.city);
    default:
        return false;
    }
}

// Tests the filter entries in order; a match through an extra city makes that city the
// result's own.
int AdrMatchFilterSide(MDB_work_area_tag_type* work_area, const dsrd_adr_type& desired,
                       MDB_ainfo_type* r)
{
    for (std::uint32_t i = 0; i < desired.caller.city_count; ++i)
    {
        std::uint8_t via = 0xFF;
        // The first entry that matches decides, so the order of the caller's filter matters.
        if (!is_csc_in_address(r, &desired.caller.cities[i], &via))
            continue;
        if (via != 0xFF)
        {
            // The kind bits are stripped to leave the plain city id. State and country belong to
            // the old city and must be fetched again before the key is computed, as the key tests
            // them too.
            r->city = static_cast<std::int32_t>(r->extra_cities[via] & 0x3FFFFFFF);
            return mdb_get_city_sc_info(work_area, static_cast<std::uint32_t>(r->city), &r->state,
                                        &r->country);
        }
        return 0;
    }
    // No match is no error; the record stays and dtrmn_adr_skey flags it.
    return 0;
}

bool AdrMatchDuplicate(const MDB_ainfo_type& entry, const MDB_ainfo_type& record, std::uint8_t pass)
{
    // Point indexes count on their own link.
    if (AdrMatchIsPoint(entry.format) && AdrMatchIsPoint(record.format) &&
        entry.link == record.link && entry.point_or_dist == record.point_or_dist)
        return true;
    const bool sameStreet = entry.street_label == record.street_label &&
                            entry.city == record.city && entry.postcode == record.postcode;
    // A point of class 5 already in the list stands for the same house as a plain range result
    // with the same number, street and place.
    if (entry.format == mdb_adr_fmt(gcMdbAdrKindPoint, 5) && mdb_adr_fmt_kind(record.format) == 0 &&
        entry.number == record.number && sameStreet)
        return true;
    // In pass 1 an exact result for a street keeps out further results of that street.
    return pass == 1 && (entry.key & gcMdbKeyInexact) == 0 && sameStreet;
}
} // namespace

void mdb_clear_ainfo(MDB_ainfo_type* result)
{
    *result = {};
    result->key = gcMdbKeyEmpty;
    result->range_index = 0xFFFF;
    result->label = -1;
}

// Number -1 tells an unused slot from a result whose number is 0.
void mdb_clear_ainfo_slot(MDB_ainfo_type* result)
{
    mdb_clear_ainfo(result);
    result->number = -1;
}

std::uint32_t dtrmn_adr_skey(const dsrd_adr_type* desired, MDB_ainfo_type* result)
{
    // Without a wanted number nothing can be ranked, so places and postcode are not looked at.
    if (desired->number_count == 0)
    {
        result->number = 0;
        result->key = gcMdbKeyEmpty;
        return result->key;
    }
    std::uint32_t best = gcAdrMatchNone;
    for (std::uint8_t i = 0; i < desired->number_count && i < 4; ++i)
    {
        std::int32_t number = 0;
        const std::uint32_t key = AdrMatchPartial(*result, desired->numbers[i], &number);
        // Strictly less, so on equal keys the earlier candidate keeps its number.
        if (key < best)
        {
            best = key;
            result->number = number;
        }
    }
    // The flags from here on do not depend on the candidate number, so they are added once to the
    // best key.
    if (!AdrMatchIsPoint(result->format))
        best |= gcMdbKeyNotPoint;
    if (!(desired->caller.exact_name != 0 && desired->exact_name != 0))
        best |= gcMdbKeyName;
    bool inPlace = false;
    // With no filter entries every record gets the city flag, which leaves their order among each
    // other unchanged.
    for (std::uint32_t i = 0; i < desired->caller.city_count && !inPlace; ++i)
        inPlace = AdrMatchCityPasses(*result, desired->caller.cities[i]);
    if (!inPlace)
        best |= gcMdbKeyCity;
    if (!(desired->caller.postcode != -1 && result->postcode == desired->caller.postcode))
        best |= gcMdbKeyPostcode;
    result->key = best;
    return best;
}

bool is_csc_in_address(const MDB_ainfo_type* result, const MDB_csc_type* entry,
                       std::uint8_t* via_extra)
{
    *via_extra = 0xFF;
    if (entry->kind != MDB_CSC_CITY)
        return AdrMatchCityPasses(*result, *entry);
    // Tested before the extra cities so that a match on the record's own city leaves via_extra at
    // 0xFF and the record unchanged.
    if (entry->id == static_cast<std::uint32_t>(result->city))
        return true;
    for (std::uint8_t i = 0; i < 7; ++i)
    {
        const std::uint32_t extra = result->extra_cities[i];
        // The top two bits hold the kind and are left out of the comparison.
        if (extra != gcAdrMatchNone && (extra & 0x3FFFFFFF) == entry->id)
        {
            *via_extra = i;
            return true;
        }
    }
    return false;
}

int get_adr_range_info(MDB_work_area_tag_type* work_area, const dsrd_adr_type* desired,
                       const mdb_strm_state_type* state, std::uint8_t with_format,
                       MDB_ainfo_type* a, MDB_ainfo_type* b, std::uint8_t* best)
{
    const auto takeSide = [&](MDB_ainfo_type* r, std::int32_t start, std::int32_t end,
                              std::uint8_t parity, std::uint8_t format)
    {
        // Each bit of the mask stands for one label: mask 5 covers labels 0 and 2. A record whose
        // label is not covered must not match with these numbers.
        if ((state->label_mask >> r->label_number & 1) != 0)
        {
            r->range_start = start;
            r->range_end = end;
            r->parity = parity;
            if (with_format)
                r->format = format;
        }
        else
        {
            // Bounds of zero make AdrMatchPartial rank the side last. Parity is 1 and not 0
            // because get_non_trail_matches answers parity 0 with a return of 1.
            r->range_start = r->range_end = 0;
            r->parity = 1;
            r->format = 0;
        }
    };
    takeSide(a, state->start_a, state->end_a, state->parity_a, state->format_a);
    takeSide(b, state->start_b, state->end_b, state->parity_b, state->format_b);
    // Has to run before the keys are computed, since it may change the city, state and country
    // they are based on.
    if (desired->caller.city_count != 0 && desired->caller.cities != nullptr)
    {
        if (const int status = AdrMatchFilterSide(work_area, *desired, a); status != 0)
            return status;
        if (const int status = AdrMatchFilterSide(work_area, *desired, b); status != 0)
            return status;
    }
    // On equal keys side a is chosen.
    const std::uint32_t keyA = dtrmn_adr_skey(desired, a);
    const std::uint32_t keyB = dtrmn_adr_skey(desired, b);
    *best = keyB < keyA ? 1 : 0;
    return 0;
}

// The list must be sorted, with unused slots holding a key greater than any real one, because a
// record is only placed before a greater key. The record is a copy, so the caller's is not
// changed.
bool insert_ainfo(MDB_ainfo_type* list, std::uint32_t n, MDB_ainfo_type record,
                  std::uint16_t range_index, std::uint8_t pass)
{
    record.lon = range_index;
    // Pass 0 takes exact matches only.
    if (pass == 0 && (record.key & gcMdbKeyInexact) != 0)
        return false;
    std::uint32_t at = 0;
    for (; at < n; ++at)
    {
        // Tested at every entry up to the insertion place; entries with a greater key are not
        // compared. Equal keys keep their order of arrival.
        if (AdrMatchDuplicate(list[at], record, pass))
            return false;
        if (list[at].key > record.key)
            break;
    }
    // Also covers an empty list, for which n - 1 below would wrap around.
    if (at == n)
        return false;
    // Moves from the back so that nothing is overwritten too early; the last entry drops out. Keys
    // 2, 5, 9 with a new 4 become 2, 4, 5.
    for (std::uint32_t i = n - 1; i > at; --i)
        list[i] = list[i - 1];
    list[at] = record;
    return true;
}

void mdb_get_point_adr_match_idx(const MDB_ainfo_type* result, const dsrd_adr_type* desired,
                                 std::int32_t first_a, std::int32_t first_b, bool exact,
                                 std::int32_t* index)
{
    const std::uint8_t kind = mdb_adr_fmt_kind(result->format);
    const std::uint8_t cls = mdb_adr_fmt_class(result->format);
    std::int64_t value = 0;
    // The first nonzero candidate in the range's own format is used, or a plain number if the
    // range is a point range of a class other than 7.
    for (std::uint8_t i = 0; i < desired->number_count && i < 4; ++i)
    {
        const mdb_adr_fmt_nmbr_type& c = desired->numbers[i];
        if (c.value == 0)
            continue;
        const bool sameFormat =
            mdb_adr_fmt_kind(c.format) == kind && mdb_adr_fmt_class(c.format) == cls;
        const bool plain = kind == gcMdbAdrKindPoint && cls != 7 && mdb_adr_fmt_kind(c.format) == 0;
        if (sameFormat || plain)
        {
            value = c.value;
            break;
        }
    }
    const std::int64_t start = result->range_start, end = result->range_end;
    if (!exact)
    {
        const std::int64_t lo = start < end ? start : end, hi = start < end ? end : start;
        if (value >= lo && value <= hi)
            value += 1;
        else
            value = std::llabs(value - start) <= std::llabs(value - end) ? start : end;
    }
    // The place counts from 1 at the start of the range. From 10 to 20 with parity 1, an inexact
    // 23 is first moved to 20 and gives 10 / 2 + 1 = 6; with parity 3 each number takes a place.
    std::int64_t position = 0;
    if (kind == gcMdbAdrKindPoint && (cls == 3 || cls == 4))
        position = 1;
    else if (result->parity == 1 || result->parity == 2)
        position = std::llabs(start - value) / 2 + 1;
    else if (result->parity == 3)
        position = std::llabs(start - value) + 1;
    // The first index belongs to place 1, hence the -1: first 7 and place 6 give index 12.
    const std::int64_t first = result->side == 0 ? first_a : first_b;
    *index = static_cast<std::int32_t>(first - 1 + position);
}

int get_non_trail_matches(const MDB_ainfo_type* result, std::int32_t side_points,
                          std::uint32_t best_key, MDB_ainfo_type* out, std::uint32_t* used,
                          std::uint32_t capacity)
{
    if (result->parity == 0)
        return 1;
    if (result->key > best_key || capacity == 0)
        return 0;
    // A better key makes the results so far obsolete and restarts the list. best_key is passed by
    // value, so the caller has to lower its own copy.
    if (result->key < best_key)
        *used = 0;
    // A class 4 range becomes one result per point, with number and point index counted up
    // together; other ranges give a single copy.
    const bool lettered = mdb_adr_fmt_kind(result->format) == gcMdbAdrKindPoint &&
                          mdb_adr_fmt_class(result->format) == 4 && side_points > 0;
    const std::int32_t copies = lettered ? side_points : 1;
    const std::int32_t step = result->parity == 3 ? 1 : 2;
    // Numbers follow the direction of the range: three points from 260 with parity 3 give 260,
    // 261, 262, or 260, 259, 258 when the range runs down.
    const std::int32_t direction = result->range_end < result->range_start ? -1 : 1;
    for (std::int32_t i = 0; i < copies && *used < capacity; ++i)
    {
        MDB_ainfo_type copy = *result;
        if (lettered)
        {
            copy.number = result->range_start + direction * step * i;
            copy.point_or_dist = result->point_or_dist + i;
        }
        out[(*used)++] = copy;
    }
    return 0;
}

int mdb_get_next_point_addr_group(MDB_work_area_tag_type* work_area, mdb_fbuf_type* reader,
                                  mdb_strm_state_type* state, bool* found)
{
    *found = false;
    while (state->end_of_stream == 0)
    {
        std::uint8_t a = 0, b = 0, trail = 0;
        if (const int status = mdb_get_next_point_addr(work_area, reader, state, &a, &b, &trail))
            return status;
        // Groups marked as trail are passed over. Reading the last group can already set
        // end_of_stream, so the counts decide whether that group still holds points.
        if (trail != 0)
            continue;
        *found = state->end_of_stream == 0 || state->count_a + state->count_b != 0;
        return 0;
    }
    return 0;
}
