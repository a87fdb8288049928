/*
 * Searches a map's street index, or a caller's link list, for the addresses that best match a
 * desired street and house number, and fills a list sorted by key. MDB_adr_srch decodes the number
 * and fixes the span of entries, AdrSearchLinks walks it, AdrSearchRanges rates one link range by
 * range, and AdrSearchOffer inserts that link's candidates into the list. The helpers share one
 * AdrSearchCall, whose range vector serves one range at a time and whose candidates serve one
 * link. Coordinates come last, because a result's longitude field carries its range index until
 * AdrSearchPositions replaces it.
 */
#include "UNT/MDB/search/mdb_AdrSearch.h"

#include "UNT/MDB/core/mdb_BinarySearch.h"
#include "UNT/MDB/core/mdb_Math.h"
#include "UNT/MDB/core/mdb_SearchWindow.h"
#include "UNT/MDB/core/mdb_Srt.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/core/mdb_WorkArea.h"
#include "UNT/MDB/search/mdb_AdrHeader.h"
#include "UNT/MDB/search/mdb_AdrStream.h"
#include "UNT/MDB/search/mdb_PointAddrGeo.h"
#include "UNT/MDB/sidefiles/mdb_PointAddrTable.h"
#include "UNT/MDB/tile/mdb_Csc.h"
#include "UNT/MDB/tile/mdb_LabelChoice.h"
#include "UNT/MDB/tile/mdb_Lines.h"
#include "UNT/MDB/tile/mdb_NetLinks.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace
{
// All ones stands for a missing label or extra city, and as a starting key it is above
// gcMdbKeyEmpty, so the first rated range of a link wins.
constexpr std::uint32_t gcAdrSearchNone = 0xFFFFFFFF;
// Bounds the range loop even if a link's streams do not report their end, and keeps the range
// index well within 16 bits.
constexpr int gcAdrSearchMaxRanges = 1024;
// The repeat count of a list whose values hold for every range of the link.
constexpr std::int16_t gcAdrSearchRepeatAll = 0x7FFF;
constexpr std::uint32_t gcAdrSearchText = 151;
constexpr std::uint32_t gcAdrSearchBody = 0x800006;
constexpr std::uint32_t gcAdrSearchFull = 0x800000;
// Takes the top bit of the 16-bit line size, which leaves 15 bits for the size itself.
constexpr std::uint16_t gcAdrSearchMarks = 0x8000;
constexpr std::uint8_t gcAdrSearchFinestBits = 24;
// Point addresses whose numbers have a text suffix (each with a label).
constexpr std::uint8_t gcAdrSearchSuffixed = mdb_adr_fmt(gcMdbAdrKindPoint, 6);
// The search progress callback answered 0.
constexpr int gcAdrSearchStopped = 4;

// Compares a street text with the name of street index entry `index`: the body or the full
// form, over n weights (all of them for an exact match, the text's own for a prefix).
struct AdrSearchNameKey
{
    MDB_work_area_tag_type* wa;
    const char* text;
    // Must be the form that text was read with, since each index entry is read with these options
    // before the comparison.
    std::uint32_t options;
    std::uint32_t n;
    // Holds a failure met inside the binary search, whose callback can only answer with an
    // ordering. Callers must check it before they use the count or first index.
    int status;
};

// Goes from the index entry to its link, from the link to the label in the entry's slot, and from
// the label to its text, then compares that with the desired text. Each step runs only if the one
// before succeeded.
mdb_bscf_rslt_type AdrSearchNameBscf(void* context, std::int32_t index)
{
    auto* key = static_cast<AdrSearchNameKey*>(context);
    mdb_lnk_loc_type loc{};
    std::uint32_t label = gcAdrSearchNone;
    int status =
        mdb_get_lnk_loc(key->wa, key->wa->net.net_file, static_cast<std::uint32_t>(index), &loc);
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_lnk2lbl_id(key->wa, loc.link_id, gcAdrSearchNone,
                                static_cast<std::uint8_t>(loc.label_slot & 3), &label, nullptr);
    char text[gcAdrSearchText] = {};
    if (status == MDB_STATUS_SUCCESS)
        status = MDB_get_lbl_id_ex(key->wa, &label, MDB_LBL_KIND_LABEL, text, sizeof text,
                                   key->options, nullptr);
    if (status != MDB_STATUS_SUCCESS)
    {
        // The real status travels through the key, because the value returned here only says that
        // no ordering was found.
        key->status = status;
        return static_cast<mdb_bscf_rslt_type>(3);
    }
    // The sign is that of the desired text against the entry: a negative value means the desired
    // name sorts ahead of this entry.
    const int c = mdb_chr_strncmp_lvls(&key->wa->srt_wa, key->text, text, key->n, 0);
    return c < 0 ? MDB_BSCF_BEFORE : c > 0 ? MDB_BSCF_AFTER : MDB_BSCF_MATCH;
}

// One list or stream of the link's address data with its own byte reader.
struct AdrSearchReader
{
    mdb_fbuf_type reader{};
    // The reader is set up with the address of this buffer, so an object must stay where it is
    // once started. AdrSearchRanges keeps its readers as locals for the whole link.
    std::uint8_t buffer[16] = {};
    bool present = false;
    int Start(MDB_file_hndl_type file, std::int32_t position, std::int32_t bytes)
    {
        // With no bytes the reader is left alone and success is returned, so callers can start
        // each stream without testing it first.
        present = bytes > 0;
        return present ? mdb_fbuf_init(&reader, file, position, buffer, sizeof buffer)
                       : MDB_STATUS_SUCCESS;
    }
    // A list takes part in the ranges unless it gives its values to every range; its items
    // may all lie in the header (a body of no bytes).
    int StartList(MDB_file_hndl_type file, const mdb_list_state_type& list)
    {
        const int status = Start(file, list.position, list.bytes_left);
        // Overrides what Start decided from the byte count alone. A list with repeat 3 and no
        // bytes is still stepped, while one with repeat 0x7FFF and no bytes is not, and its header
        // values then stand for the whole link.
        present = !(list.repeat == gcAdrSearchRepeatAll && list.bytes_left <= 0);
        return status;
    }
};

// A result with the index of its range on the link, which insert_ainfo needs when the candidate is
// offered.
struct AdrSearchCandidate
{
    MDB_ainfo_type result;
    std::uint16_t range;
};

// The state and country of a city, the last city of the side remembered.
struct AdrSearchCityCache
{
    // Differs from -1 (no city) and from the 1-based city numbers, so the first Fill does not
    // mistake its city for a remembered one.
    std::int32_t city = -2;
    std::uint16_t state = 0, country = 0;
    // Looks the city up only when it differs from the last one, so a run of ranges in one city
    // costs a single lookup. Without a city, state and country become 0.
    int Fill(MDB_work_area_tag_type* wa, MDB_ainfo_type* r)
    {
        if (r->city != city)
        {
            city = r->city;
            state = country = 0;
            if (city > 0)
            {
                const int status =
                    mdb_get_city_sc_info(wa, static_cast<std::uint32_t>(city), &state, &country);
                // MDB_STATUS_NOTHING is no failure here: the result goes on with what the lookup
                // left in state and country.
                if (status != MDB_STATUS_SUCCESS && status != MDB_STATUS_NOTHING)
                    return status;
            }
        }
        r->state = state;
        r->country = country;
        return MDB_STATUS_SUCCESS;
    }
};

// Search-wide values of one call.
struct AdrSearchCall
{
    MDB_work_area_tag_type* wa;
    // Its exact_name is rewritten for each link before anything on that link is rated.
    dsrd_adr_type desired;
    MDB_ainfo_type* out;
    // Slots in out, and also the limit for the results kept per range and per link.
    std::uint32_t n;
    std::uint32_t* collector;
    // In bytes; one collector entry takes 8.
    std::uint32_t collector_size;
    // The map's point-address side file, or null.
    mdb_apt_adr_srch_wa_type* points;
    // The best results of the current link, cleared before the next link is read.
    std::vector<AdrSearchCandidate> candidates;
    // The results of the range being read: its point addresses, then its plain range.
    std::vector<MDB_ainfo_type> range;
};

// The readers of a link's point addresses: the point stream, a second reader over it for the
// unit ranges, and the labels of the points with text suffixes.
struct AdrSearchPointReaders
{
    mdb_strm_state_type* points;
    mdb_fbuf_type* reader;
    // Advances one unit range per point, so it stays aligned with the points only if sides are
    // taken in stream order.
    mdb_strm_state_type* units;
    mdb_fbuf_type* unit_reader;
    const mdb_addr_pnt_lbl_state_type* labels;
    mdb_addr_pnt_lbl_strm_state_type label_stream;
};

bool AdrSearchIsPoint(const MDB_ainfo_type& r)
{
    return mdb_adr_fmt_kind(r.format) == gcMdbAdrKindPoint;
}

// The matches of a side whose point addresses carry units: for each of its count points the
// next unit range is read from the unit reader. The side's own point keeps its match with the
// unit range's start and format; another point whose unit range holds a desired number
// exactly (units of kind 17 class 2 or 3) becomes a match of its own. The found results join
// the used entries of out: they replace them with a smaller key and follow them with an equal
// one. Returns 1 for a side without numbers.
int AdrSearchTrailMatches(AdrSearchCall& call, const MDB_ainfo_type& r, std::int32_t first,
                          std::int32_t count, mdb_strm_state_type* units, mdb_fbuf_type* reader,
                          std::uint32_t* used)
{
    // 1 is an answer, not an error: the caller treats only larger values as failures.
    if (r.parity == 0)
        return 1;
    std::vector<MDB_ainfo_type> found;
    // Starts at the side's own key, so another point has to rate at least as well as the side
    // itself.
    std::uint32_t best = r.key;
    // House numbers go up by 1 when the side holds all numbers and by 2 when it holds even or odd
    // ones, and run backwards on a descending range. For an even range from 20 to 10 the step is
    // -2, so the point with k = 3 gets 20 - 6 = 14.
    const std::int64_t step = (r.parity == 3 ? 1 : 2) * (r.range_end < r.range_start ? -1 : 1);
    for (std::int32_t k = 0; k < count && units->end_of_stream == 0; ++k)
    {
        if (const int status = mdb_get_next_point_addr_trail(call.wa, reader, units))
            return status;
        // Both start as copies of the result so that city, postcode and street carry over; the
        // rating then fills in the unit range and its key.
        MDB_ainfo_type sides[2] = {r, r};
        sides[0].side = 0;
        sides[1].side = 1;
        std::uint8_t side = 0;
        if (const int status =
                get_adr_range_info(call.wa, &call.desired, units, 1, &sides[0], &sides[1], &side))
            return status;
        const MDB_ainfo_type& unit = sides[side];
        // The point has no units. Its entry has already been read, so k still moves on together
        // with the reader.
        if (unit.parity == 0 || (unit.range_start == 0 && unit.range_end == 0))
            continue;
        MDB_ainfo_type match = r;
        match.number = static_cast<std::int32_t>(r.range_start + step * k);
        match.point_or_dist = first + k;
        match.trail_start = unit.range_start;
        match.trail_format = unit.format;
        // Relies on the caller having set point_or_dist to the index of the point that the desired
        // number designates.
        if (first + k == r.point_or_dist)
        {
            // The own point counts only with an exact number, and only until a point with a better
            // unit match has lowered best.
            if ((r.key & gcMdbKeyInexact) != 0 || r.key != best)
                continue;
            // Takes the number from the rating in place of the one computed from the step.
            match.number = r.number;
        }
        else
        {
            const std::uint8_t cls = mdb_adr_fmt_class(unit.format);
            if ((unit.key & gcMdbKeyInexact) != 0 || !AdrSearchIsPoint(unit) ||
                (cls != 2 && cls != 3) || unit.key > best)
                continue;
            // A better unit match discards what was found so far, so the entries of found share
            // one key, equal to best. The comparisons after the loop rely on this and look at the
            // first entry only.
            match.key = unit.key;
            if (unit.key < best)
                found.clear();
            best = unit.key;
        }
        if (found.size() < call.n)
            found.push_back(match);
    }
    if (found.empty())
        return MDB_STATUS_SUCCESS;
    // Matches from earlier sides or groups of this range are better, so the new ones are dropped.
    if (*used != 0 && found.front().key > call.range[0].key)
        return MDB_STATUS_SUCCESS;
    // The new matches are better: resetting the count lets them overwrite the old entries from
    // index 0.
    if (*used != 0 && found.front().key < call.range[0].key)
        *used = 0;
    // Writes by index, so call.range must already have n elements. AdrSearchRanges resizes it
    // before the point search.
    for (std::size_t i = 0; i < found.size() && *used < call.n; ++i)
        call.range[(*used)++] = found[i];
    return MDB_STATUS_SUCCESS;
}

// The point addresses of the next range of the link that the desired number matches exactly:
// each side of each group of the range's item is rated and its point found; the results with
// the smallest key are kept in call.range.
int AdrSearchPointRange(AdrSearchCall& call, AdrSearchPointReaders& readers,
                        const MDB_ainfo_type& a, const MDB_ainfo_type& b)
{
    // Expects call.range to hold n elements, of which the first used ones are valid. On success it
    // shrinks the list to those, which leaves it empty when no point matched.
    MDB_work_area_tag_type* wa = call.wa;
    mdb_strm_state_type* points = readers.points;
    mdb_fbuf_type* reader = readers.reader;
    std::uint32_t used = 0;
    std::uint32_t best = gcMdbKeyEmpty;
    // The groups of the range, up to the one that closes it.
    do
    {
        bool found = false;
        if (const int status = mdb_get_next_point_addr_group(wa, reader, points, &found))
            return status;
        if (!found)
            break;
        // In a do-while loop, continue goes to the condition at the bottom, so an empty group that
        // closes the range still ends the loop.
        if (points->count_a + points->count_b == 0)
            continue;
        // Fresh copies for each group, because the rating writes into them and a and b are needed
        // again for the next group.
        MDB_ainfo_type sides[2] = {a, b};
        std::uint8_t first = 0;
        if (const int status =
                get_adr_range_info(wa, &call.desired, points, 1, &sides[0], &sides[1], &first))
            return status;
        // Side B's points follow side A's on the link: with point_index 5 and count_a 3, side A
        // has points 5 to 7 and side B starts at 8.
        const std::int32_t s = points->point_index;
        const std::int32_t t = s + points->count_a;
        const std::int32_t counts[2] = {points->count_a, points->count_b};
        const bool withUnits[2] = {
            points->format_a == mdb_adr_fmt(gcMdbAdrKindPoint, 0) && counts[0] != 0,
            points->format_b == mdb_adr_fmt(gcMdbAdrKindPoint, 0) && counts[1] != 0};
        for (int side = 0; side < 2; ++side)
        {
            MDB_ainfo_type& r = sides[side];
            const bool exact = (r.key & gcMdbKeyInexact) == 0;
            // Every side with units steps the unit reader through its points.
            if (withUnits[side])
            {
                // Must come before the unit search, which recognises the side's own point by this
                // index.
                mdb_get_point_adr_match_idx(&r, &call.desired, s, t, exact, &r.point_or_dist);
                if (const int status =
                        AdrSearchTrailMatches(call, r, side == 0 ? s : t, counts[side],
                                              readers.units, readers.unit_reader, &used);
                    status > 1)
                    return status;
                // The unit search may have replaced the entries, so the key to beat is taken again
                // from the first one.
                if (used != 0)
                    best = call.range[0].key;
                // Sides with units are finished here; the label and plain point steps below are
                // for the others.
                continue;
            }
            mdb_get_point_adr_match_idx(&r, &call.desired, s, t, exact, &r.point_or_dist);
            // The labels of every side with text suffixes, in step; the match takes its own.
            if (r.format == gcAdrSearchSuffixed && counts[side] != 0 &&
                readers.labels->code_width != 0)
            {
                // The point count comes from the data: the labels running out end the walk.
                const std::int64_t within = std::int64_t{r.point_or_dist} - (side ? t : s);
                // Goes on after the wanted label and also runs for sides that do not match,
                // because the next side's labels follow directly in the same stream. If the point
                // lies outside the side, within equals no k and the result keeps label -1.
                for (std::int32_t k = 0; k < counts[side]; ++k)
                {
                    if (const int status =
                            mdb_get_point_addr_lbl(readers.labels, 0, &readers.label_stream))
                        return status;
                    if (readers.label_stream.label == -1)
                        break;
                    if (k == within)
                        r.label = readers.label_stream.label;
                }
            }
            // This test has to follow the label walk: leaving earlier would put the label stream
            // out of step for the next side.
            if (counts[side] == 0 || !AdrSearchIsPoint(r) || !exact || r.key > best)
                continue;
            // best changes only if the call returned 0 and entries exist, as range[0] holds no
            // valid key before that.
            if (get_non_trail_matches(&r, counts[side], best, call.range.data(), &used, call.n) ==
                    0 &&
                used != 0)
                best = call.range[0].key;
        }
    } while (points->item_complete == 0);
    call.range.resize(used);
    return MDB_STATUS_SUCCESS;
}

// The alternate-format ranges of the item just read (up to the one that closes it): one that
// rates better than the range replaces it, with its number within the item recorded.
int AdrSearchAlternates(AdrSearchCall& call, mdb_strm_state_type* alternates, mdb_fbuf_type* reader,
                        const MDB_ainfo_type& a, const MDB_ainfo_type& b, MDB_ainfo_type* plain)
{
    // Counts from 1 because alternate 0 stands for the house-number stream.
    for (std::uint8_t item = 1; alternates->end_of_stream == 0; ++item)
    {
        if (const int status = mdb_get_nxt_anum_rng(call.wa, alternates, reader, 1))
            return status;
        // An item without numbers on either side is not rated but still counts, so the recorded
        // number stays its position in the stream.
        if (alternates->parity_a != 0 || alternates->parity_b != 0)
        {
            MDB_ainfo_type sides[2] = {a, b};
            std::uint8_t best = 0;
            if (const int status = get_adr_range_info(call.wa, &call.desired, alternates, 1,
                                                      &sides[0], &sides[1], &best))
                return status;
            // Only a strictly smaller key replaces the result, so on a tie the house-number stream
            // wins over the alternates, and an earlier alternate over a later one.
            if (sides[best].key < plain->key)
            {
                *plain = sides[best];
                plain->alternate = item;
            }
        }
        // Stopping here leaves the stream at the next range's first item, where the following call
        // goes on.
        if (alternates->item_complete != 0)
            break;
    }
    return MDB_STATUS_SUCCESS;
}

// Starts a result for the link that has no place and no numbers yet. mdb_clear_ainfo leaves zeros
// in the place fields, whereas a missing city, postcode or extra city is all ones, so those are
// set here.
MDB_ainfo_type AdrSearchBlank(const MDB_ulnk_hdr_type& h, std::uint8_t label_number)
{
    MDB_ainfo_type r{};
    mdb_clear_ainfo(&r);
    r.city = r.postcode = -1;
    for (std::uint32_t& e : r.extra_cities)
        e = gcAdrSearchNone;
    r.link = static_cast<std::int32_t>(h.link_id);
    r.label_number = label_number;
    r.street_label = static_cast<std::int32_t>(h.labels[label_number & 3].label);
    return r;
}

// In pass 0 insert_ainfo refuses inexact numbers, so only exact ones enter. Pass 1 offers the
// links again, and what is already in the list is turned away as a duplicate.
void AdrSearchOffer(AdrSearchCall& call, std::uint8_t pass)
{
    for (const AdrSearchCandidate& c : call.candidates)
    {
        if (!insert_ainfo(call.out, call.n, c.result, c.range, pass))
            continue;
        const std::uint32_t both = gcMdbKeyPostcode | gcMdbKeyCity;
        // A result is recorded when its postcode or its city fits; only one that differs in both
        // is left out.
        if (call.collector != nullptr && call.collector_size > 8 && (c.result.key & both) != both)
        {
            // The top bit marks an inexact number, so the map id is cut to 31 bits: map 5 gives 5
            // for an exact match and 0x80000005 for an inexact one. In the sorted collector the
            // exact entries therefore come first.
            std::uint32_t word = call.wa->id.map_id & 0x7FFFFFFF;
            if (c.result.key & gcMdbKeyInexact)
                word |= 0x80000000;
            (void)mdb_adr_collector_add(call.collector, call.collector_size, word,
                                        static_cast<std::uint32_t>(c.result.city));
        }
    }
}

// Reads the link's ranges and keeps its best candidates in call.candidates.
int AdrSearchRanges(AdrSearchCall& call, const MDB_ulnk_hdr_type& h, std::uint8_t label_number,
                    const mdb_lnk_loc_type* location)
{
    // Steps several lists and streams in parallel, one item each per range, so that postcode,
    // city, numbers and points of one turn belong together. Skipping a step for one of them would
    // shift its values against the others for the rest of the link.
    MDB_work_area_tag_type* wa = call.wa;
    auto adr = std::make_unique<mdb_uadr_hdr_type>();
    int status = mdb_get_adr_hdr(wa, &h, adr.get(), location, call.points);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // Format-2 data states no mask for its house-number stream before the stream's own
    // parity codes do, and an empty label-mask list has run out from the start: the ranges
    // serve every street name of the link.
    if (adr->numbers.label_mask == 0 && (mdb_adr_is_frmt2(wa) || adr->label_masks.bytes_left <= 0))
        adr->numbers.label_mask = 15;
    // Alternate-format ranges likewise, until their own parity codes give a mask.
    if (adr->alternates.label_mask == 0)
        adr->alternates.label_mask = 15;
    const MDB_file_hndl_type file = wa->net.net_file;
    AdrSearchReader postcodes, cities, numbers, masks, points, units, alternates, extras[7];
    // Limited to the seven readers here and the seven extra city fields of a result.
    const std::uint8_t extraCount = adr->extra_city_count < 7 ? adr->extra_city_count : 7;
    status = postcodes.StartList(file, adr->postcodes);
    if (status == MDB_STATUS_SUCCESS)
        status = cities.StartList(file, adr->cities);
    if (status == MDB_STATUS_SUCCESS)
        status = numbers.Start(file, adr->numbers.position, adr->numbers.bytes_left);
    if (status == MDB_STATUS_SUCCESS)
        status = masks.Start(file, adr->label_masks.position, adr->label_masks.bytes_left);
    if (status == MDB_STATUS_SUCCESS)
        status = alternates.Start(file, adr->alternates.position, adr->alternates.bytes_left);
    // The header says whether the points lie in the side file; it is used only if it was opened,
    // else the points are read from the NET file.
    const MDB_file_hndl_type pointFile =
        adr->points_in_side_file != 0 && call.points != nullptr ? call.points->sid.sid_file : file;
    if (status == MDB_STATUS_SUCCESS)
        status = points.Start(pointFile, adr->points.position, adr->points.bytes_left);
    if (status == MDB_STATUS_SUCCESS)
        status = units.Start(pointFile, adr->points2.position, adr->points2.bytes_left);
    for (std::uint8_t i = 0; i < extraCount && status == MDB_STATUS_SUCCESS; ++i)
        status = extras[i].StartList(file, adr->extra_cities[i].list);
    if (status != MDB_STATUS_SUCCESS)
        return status;

    // Made once per link, because the point, unit and label streams continue from one range to the
    // next.
    AdrSearchPointReaders pointReaders{&adr->points,  &points.reader,     &adr->points2,
                                       &units.reader, &adr->point_labels, {}};
    pointReaders.label_stream.label = -1;
    const dsrd_adr_type& d = call.desired;
    // One cache per side: the sides are filled in turn, and a shared one would forget its city on
    // each change between two different ones.
    AdrSearchCityCache cacheA, cacheB;
    std::uint32_t linkBest = gcAdrSearchNone;
    for (int range = 0; range < gcAdrSearchMaxRanges; ++range)
    {
        // Stays true only if no list or point stream has more to give. One that is absent or
        // already finished does not change it.
        bool ended = true;
        if (postcodes.present && !adr->postcodes.end)
        {
            if ((status = mdb_get_nxt_list_item(&adr->postcodes, &postcodes.reader)) != 0)
                return status;
            ended = ended && adr->postcodes.end;
        }
        if (cities.present && !adr->cities.end)
        {
            if ((status = mdb_get_nxt_list_item(&adr->cities, &cities.reader)) != 0)
                return status;
            ended = ended && adr->cities.end;
        }
        MDB_ainfo_type a = AdrSearchBlank(h, label_number), b = a;
        b.side = 1;
        for (std::uint8_t i = 0; i < extraCount; ++i)
        {
            mdb_extra_city_list_type& e = adr->extra_cities[i];
            if (extras[i].present && !e.list.end)
            {
                if ((status = mdb_get_nxt_list_item(&e.list, &extras[i].reader)) != 0)
                    return status;
                ended = ended && e.list.end;
            }
            // Also done for a list that is not stepped: its first and second values from the
            // header, or from its last item, still apply.
            a.extra_cities[i] = mdb_adr_extra_city_ref(e, e.list.first);
            b.extra_cities[i] = mdb_adr_extra_city_ref(e, e.list.second);
        }
        a.postcode = adr->postcodes.first;
        b.postcode = adr->postcodes.second;
        a.city = adr->cities.first;
        b.city = adr->cities.second;
        if ((status = cacheA.Fill(wa, &a)) != 0 || (status = cacheB.Fill(wa, &b)) != 0)
            return status;
        // A range without numbers (the stream absent or run out) is still rated: its sides
        // read as the farthest distance, and the street is found in its place.
        if (numbers.present && !adr->numbers.end_of_stream)
        {
            if (masks.present)
            {
                status = mdb_get_nxt_lbl_mask(&adr->label_masks, &masks.reader,
                                              adr->numbers.label_count);
                if (status != MDB_STATUS_SUCCESS)
                    return status;
                // The mask list states per range which of the link's names it serves, so its mask
                // must be in place before the range's numbers are read.
                adr->numbers.label_mask = static_cast<std::uint8_t>(adr->label_masks.mask);
            }
            if ((status = mdb_get_nxt_anum_rng(wa, &adr->numbers, &numbers.reader, 0)) != 0)
                return status;
        }
        call.range.clear();
        if (points.present && !adr->points.end_of_stream)
        {
            // Gives the point search n elements to write by index; when it returns, the size is
            // the number of matches.
            call.range.resize(call.n);
            if ((status = AdrSearchPointRange(call, pointReaders, a, b)) != 0)
                return status;
            ended = ended && adr->points.end_of_stream;
        }
        // The link is finished only when the numbers have run out, no list or point stream has
        // more, and this range gave no point match.
        if ((!numbers.present || adr->numbers.end_of_stream) && ended && call.range.empty())
            break;
        // The plain range is rated only if the point matches left room for one more result.
        if (call.range.size() < call.n)
        {
            std::uint8_t best = 0;
            if ((status = get_adr_range_info(wa, &d, &adr->numbers, 0, &a, &b, &best)) != 0)
                return status;
            MDB_ainfo_type plain = best == 0 ? a : b;
            if (alternates.present &&
                (status = AdrSearchAlternates(call, &adr->alternates, &alternates.reader, a, b,
                                              &plain)) != 0)
                return status;
            // A strictly better plain result drops the point matches; otherwise it goes behind
            // them. Either way the smallest key stays in front, and the filters and comparisons
            // below look only there.
            if (call.range.empty() || plain.key < call.range.front().key)
                call.range.assign(1, plain);
            else
                call.range.push_back(plain);
        }
        // Happens only when n is 0, and keeps front() from being called on an empty list.
        if (call.range.empty())
            continue;
        // Filters: the range's best result must lie in a wanted place and have the postcode.
        const MDB_ainfo_type& first = call.range.front();
        if (d.caller.city_count != 0 && d.caller.cities != nullptr)
        {
            bool inPlace = false;
            std::uint8_t via = 0xFF;
            // One fitting place is enough; the loop stops at the first.
            for (std::uint32_t i = 0; i < d.caller.city_count && !inPlace; ++i)
                inPlace = is_csc_in_address(&first, &d.caller.cities[i], &via);
            if (!inPlace)
                continue;
        }
        // A desired postcode of -1 switches this test off.
        if (d.caller.postcode != -1 && first.postcode != d.caller.postcode)
            continue;
        const auto index = static_cast<std::uint16_t>(range);
        if (first.key < linkBest)
        {
            // An exact plain result of an earlier range still follows better point addresses.
            const bool keepPlain = !call.candidates.empty() && AdrSearchIsPoint(first) &&
                                   !AdrSearchIsPoint(call.candidates.front().result) &&
                                   (linkBest & gcMdbKeyInexact) == 0;
            // Copied out now because the clear below would destroy it.
            const AdrSearchCandidate plain =
                keepPlain ? call.candidates.front() : AdrSearchCandidate{};
            linkBest = first.key;
            call.candidates.clear();
            for (const MDB_ainfo_type& r : call.range)
                call.candidates.push_back({r, index});
            // Added last and only if there is room, so the better point addresses are not
            // displaced.
            if (keepPlain && call.candidates.size() < call.n)
                call.candidates.push_back(plain);
        }
        else if (first.key == linkBest && AdrSearchIsPoint(first))
        {
            // For an equal key only point addresses are added. A plain range that merely ties with
            // an earlier one is dropped, and the first one found stays.
            for (std::size_t i = 0; i < call.range.size() && call.candidates.size() < call.n; ++i)
                call.candidates.push_back({call.range[i], index});
        }
    }
    return MDB_STATUS_SUCCESS;
}

// The positions of the out list's results along their links.
int AdrSearchPositions(AdrSearchCall& call, MDB_uline_type* line, std::uint16_t line_size)
{
    // Walks each result's link from its start, collects the points of the result's range, and
    // places the number on them in proportion to its position between the range's ends.
    // AdrSearchLinks sets the resolution beforehand.
    MDB_work_area_tag_type* wa = call.wa;
    const std::uint16_t cap = static_cast<std::uint16_t>((line_size & 0x7FFF) | gcAdrSearchMarks);
    // Filled slots lie at the front of the sorted list, so the first one with number -1 ends the
    // work.
    for (std::uint32_t slot = 0; slot < call.n && call.out[slot].number != -1; ++slot)
    {
        MDB_ainfo_type& r = call.out[slot];
        const std::uint32_t range = static_cast<std::uint32_t>(r.lon) & 0xFFFF;
        MDB_ulnk_hdr_type h{};
        h.link_id = static_cast<std::uint32_t>(r.link);
        int status = MDB_get_lnk_hdr(wa, &h, 0);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        // The points of the result's range and the flat length of each of its segments.
        std::vector<scposn_type> points;
        // One entry shorter than points: lengths[i] runs from points[i] to points[i + 1].
        std::vector<std::uint32_t> lengths;
        // Number of the range the walk is in, raised at each counted mark.
        std::uint32_t current = 0;
        bool linkStart = true;
        bool done = false;
        for (status = MDB_get_lnk_1st_line(wa, &h, line, cap); status == MDB_STATUS_SUCCESS;
             status = MDB_get_lnk_next_line(wa, &h, line, cap))
        {
            const scposn_type* p = line->ual.points.items;
            const std::uint32_t count = line->ual.points.count;
            if (count == 0)
                continue;
            // One cosine per line, at the latitude halfway between its first and last point. The
            // sum is formed in 64 bits because two 32-bit latitudes can overflow.
            MDB_q31_type cosine = mdb_fxd_cos_s32(
                static_cast<std::int32_t>((std::int64_t{p[0].lat} + p[count - 1].lat) / 2));
            // Keeps mdb_seglen from being given a cosine of 0.
            cosine = cosine == 0 ? 1 : cosine;
            const auto append = [&](const scposn_type& here, bool firstOfLine)
            {
                // The very first point has no segment before it. The step from one line to the
                // next counts as length 0, which keeps lengths and points aligned. Longitudes are
                // subtracted unsigned, so the difference wraps at 180 degrees: from 0x7FFFFFF0 to
                // 0x80000010 it is 32.
                if (!points.empty())
                    lengths.push_back(
                        firstOfLine ? 0
                                    : mdb_seglen(static_cast<std::int32_t>(
                                                     static_cast<std::uint32_t>(here.lon) -
                                                     static_cast<std::uint32_t>(points.back().lon)),
                                                 here.lat - points.back().lat, cosine));
                points.push_back(here);
            };
            for (std::uint32_t i = 0; i < count; ++i)
            {
                // The lowest latitude bit is the range mark, not part of the position, so it is
                // cleared in the copy.
                const scposn_type here{p[i].lat & ~1, p[i].lon};
                // A marked point starts the next range and ends this one.
                const bool starts = (p[i].lat & 1) != 0 && !linkStart && i + 1 < count;
                // From here on marks count; one on the link's first point does not, because range
                // 0 begins there anyway.
                linkStart = false;
                // The marked point belongs to both ranges: here it is added as the end of the
                // wanted one. For range 1 on a single line with marks at points 4 and 9, points 4
                // to 9 are collected, which gives five lengths.
                if (starts && current == range)
                {
                    append(here, i == 0);
                    done = true;
                    break;
                }
                if (starts)
                    ++current;
                if (current == range)
                    append(here, i == 0);
            }
            if (done)
                break;
        }
        // MDB_STATUS_NOTHING only says that the link has no more lines, which is how the walk ends
        // for its last range.
        if (status != MDB_STATUS_SUCCESS && status != MDB_STATUS_NOTHING)
            return status;
        std::uint64_t total = 0;
        for (std::uint32_t l : lengths)
            total += l;
        // A range of a single number has no slope to interpolate on, so its address goes to the
        // middle.
        std::int64_t distance = static_cast<std::int64_t>(total / 2);
        // With range 1 to 21, number 6 and a length of 400, this gives 400 * 5 / 20 = 100. On a
        // descending range both differences are negative and the result is again positive.
        if (r.range_start != r.range_end)
            distance = static_cast<std::int64_t>(total) * (std::int64_t{r.number} - r.range_start) /
                       (std::int64_t{r.range_end} - r.range_start);
        // A number before the range's start would give a negative distance and is held at the
        // first point; one past the end walks on to the last point.
        if (distance < 0)
            distance = 0;
        // Saved in its own field because lon receives the real longitude below.
        r.range_index = static_cast<std::uint16_t>(range);
        // A point address keeps the point's index here instead of a distance.
        if (mdb_adr_fmt_kind(r.format) != gcMdbAdrKindPoint)
            r.point_or_dist = static_cast<std::int32_t>(distance);
        scposn_type at = points.empty() ? scposn_type{0, 0} : points.front();
        std::int64_t walked = 0;
        for (std::size_t i = 0; i < lengths.size() && distance > 0; ++i)
        {
            const std::int64_t l = lengths[i];
            // Segments of length 0, such as the joints between lines, are passed over, which also
            // keeps l from being a zero divisor.
            if (walked + l >= distance && l > 0)
            {
                const scposn_type& a = points[i];
                const scposn_type& b = points[i + 1];
                const std::int64_t part = distance - walked;
                // With 80 walked, a distance of 100 and a segment of 60, part is 20 and the point
                // lies a third of the way along. The product needs 64 bits.
                at.lat =
                    static_cast<std::int32_t>(a.lat + (std::int64_t{b.lat} - a.lat) * part / l);
                // The difference is taken unsigned and read back as signed, so a segment across
                // 180 degrees is followed the short way round.
                at.lon = static_cast<std::int32_t>(
                    static_cast<std::uint32_t>(a.lon) +
                    static_cast<std::uint32_t>(static_cast<std::int32_t>(
                        static_cast<std::int64_t>(
                            static_cast<std::int32_t>(static_cast<std::uint32_t>(b.lon) -
                                                      static_cast<std::uint32_t>(a.lon))) *
                        part / l)));
                walked = distance;
                break;
            }
            walked += l;
            at = points[i + 1];
        }
        r.lat = at.lat;
        r.lon = at.lon;
    }
    return MDB_STATUS_SUCCESS;
}

// The street-index name range of the desired street, and its full-name sub-range.
int AdrSearchNameRange(MDB_work_area_tag_type* wa, const MDB_dsrd_adr_type& desired,
                       std::uint8_t full_label, std::int32_t* first, std::uint32_t* count,
                       std::int32_t* exactFirst, std::uint32_t* exactCount)
{
    // Finds the entries whose name body equals the street's or, with full_label, those whose full
    // name begins with the street's full name. Within them it then finds the entries whose full
    // name is equal.
    std::uint32_t label = static_cast<std::uint32_t>(desired.street_label);
    char body[gcAdrSearchText] = {};
    char full[gcAdrSearchText] = {};
    int status = MDB_get_lbl_id_ex(wa, &label, MDB_LBL_KIND_LABEL, body, sizeof body,
                                   gcAdrSearchBody, nullptr);
    // The exact test is left out when the sort tables are not open, and the exact sub-range then
    // stays empty.
    const bool exactTest = desired.exact_name != 0 && mdb_srt_is_open(&wa->srt_wa);
    if (status == MDB_STATUS_SUCCESS && (full_label != 0 || exactTest))
        status = MDB_get_lbl_id_ex(wa, &label, MDB_LBL_KIND_LABEL, full, sizeof full,
                                   gcAdrSearchFull, nullptr);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The caller has already turned away an empty index, so this is at least 0.
    const auto last = static_cast<std::int32_t>(wa->net.road_index_count) - 1;
    AdrSearchNameKey key{wa, body, gcAdrSearchBody, 0xFFFFFFFF, MDB_STATUS_SUCCESS};
    if (full_label != 0)
        key = {wa, full, gcAdrSearchFull, static_cast<std::uint32_t>(std::strlen(full)),
               MDB_STATUS_SUCCESS};
    *count = mdb_binary_search(AdrSearchNameBscf, &key, 0, last, first);
    // After a failed read the count means nothing, so the status is tested first.
    if (key.status != MDB_STATUS_SUCCESS)
        return key.status;
    *exactCount = 0;
    *exactFirst = -1;
    if (exactTest && *count != 0)
    {
        // Compares over the whole text and searches only the entries just found: with first 40 and
        // count 5, those from 40 to 44.
        AdrSearchNameKey exact{wa, full, gcAdrSearchFull, 0xFFFFFFFF, MDB_STATUS_SUCCESS};
        *exactCount = mdb_binary_search(AdrSearchNameBscf, &exact, *first,
                                        *first + static_cast<std::int32_t>(*count) - 1, exactFirst);
        if (exact.status != MDB_STATUS_SUCCESS)
            return exact.status;
        // The exact entries must lie inside the range that was searched; anything else is reported
        // as a failure.
        if (*exactCount != 0 &&
            (*exactFirst < *first || *exactFirst + *exactCount > *first + *count))
            return MDB_STATUS_FAILURE;
    }
    return MDB_STATUS_SUCCESS;
}
// Both passes over the street's name range (one over the caller's link list), then the
// positions of the results.
int AdrSearchLinks(AdrSearchCall& call, std::int32_t first, std::uint32_t count,
                   std::int32_t exactFirst, std::uint32_t exactCount, MDB_uline_type* line,
                   std::uint16_t line_size)
{
    // A street label of -1 selects the caller's link list.
    const bool byName = call.desired.caller.street_label != -1;
    MDB_ainfo_type* out = call.out;
    const std::uint32_t n = call.n;
    // The link list runs pass 0 only, and so yields exact numbers only.
    const std::uint8_t lastPass = byName ? 1 : 0;
    bool stopped = false;
    // Each pass reads all the links again. Pass 0 admits exact numbers and pass 1 the inexact ones
    // too.
    for (std::uint8_t pass = 0; pass <= lastPass && !stopped; ++pass)
    {
        for (std::uint32_t k = 0; k < count && !stopped; ++k)
        {
            mdb_lnk_loc_type loc{};
            std::uint8_t labelNumber = 0;
            MDB_ulnk_hdr_type h{};
            if (byName)
            {
                const auto entry = static_cast<std::uint32_t>(first) + k;
                const int status = mdb_get_lnk_loc(call.wa, call.wa->net.net_file, entry, &loc);
                if (status != MDB_STATUS_SUCCESS)
                    return status;
                h.link_id = loc.link_id;
                labelNumber = static_cast<std::uint8_t>(loc.label_slot & 3);
            }
            else
            {
                // The low 24 bits are the link id, and bits 29 and 30 give the label number:
                // 0x20000123 is link 0x123 with label 1.
                h.link_id = call.desired.caller.links[k] & 0xFFFFFF;
                labelNumber = static_cast<std::uint8_t>((call.desired.caller.links[k] >> 29) & 3);
            }
            int status = MDB_get_lnk_hdr(call.wa, &h, 0);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            const auto streetLabel = static_cast<std::int32_t>(h.labels[labelNumber].label);
            const auto index = static_cast<std::int32_t>(first) + static_cast<std::int32_t>(k);
            // Set before the link is rated, because the key depends on it. A link counts as exact
            // if it carries the desired label itself or lies in the exact sub-range: exactFirst 42
            // with exactCount 2 covers entries 42 and 43.
            call.desired.exact_name = (streetLabel == call.desired.caller.street_label ||
                                       (exactCount != 0 && index >= exactFirst &&
                                        index < exactFirst + static_cast<std::int32_t>(exactCount)))
                                          ? 1
                                          : 0;
            call.candidates.clear();
            const bool filtered =
                call.desired.caller.city_count != 0 || call.desired.caller.postcode != -1;
            // A link without address data still stands for its street, but it has no city or
            // postcode to test, so it gives a result only when neither is asked for.
            if (h.adr_flag == 0 && !filtered)
            {
                MDB_ainfo_type r = AdrSearchBlank(h, labelNumber);
                // Parity 0 means that the side has no numbers.
                r.parity = 0;
                (void)dtrmn_adr_skey(&call.desired, &r);
                call.candidates.push_back({r, 0});
            }
            else if (h.adr_flag != 0 &&
                     (status = AdrSearchRanges(call, h, labelNumber, byName ? &loc : nullptr)) !=
                         MDB_STATUS_SUCCESS)
                return status;
            // When the last slot is already as good as the link's best candidate, none of its
            // candidates could move up, so the offer is skipped. The test of n protects out[n -
            // 1].
            if (!call.candidates.empty() && n != 0 &&
                call.candidates.front().result.key < out[n - 1].key)
                AdrSearchOffer(call, pass);
            // Asked after each link; an answer of 0 ends both loops, and what was found so far is
            // kept.
            const MDB_search_state_type& search = call.wa->search;
            stopped =
                search.progress != nullptr && search.progress(0, 0, search.progress_user) == 0;
        }
    }
    // The positions are computed at the finest resolution, and the caller's level is put back
    // afterwards, also when they fail.
    const std::uint8_t remembered = call.wa->search.rsltn_level;
    (void)MDB_set_rsltn(call.wa, gcAdrSearchFinestBits, 0);
    // A stopped search still gives the places of the results it found.
    const int status = AdrSearchPositions(call, line, line_size);
    call.wa->search.rsltn_level = remembered;
    // A failure of the positions takes precedence over the report that the search was stopped.
    return status == MDB_STATUS_SUCCESS && stopped ? gcAdrSearchStopped : status;
}
} // namespace

// Counts the leading pairs whose map word is not 0, with size in bytes and 8 bytes per pair: size
// 20 allows two. Unused pairs must therefore have a zero map word, which the caller has to provide
// before the first use.
std::uint32_t mdb_adr_collector_count(const std::uint32_t* collector, std::uint32_t size)
{
    std::uint32_t count = 0;
    while (count < size / 8 && collector[2 * count] != 0)
        ++count;
    return count;
}

// Keeps the pairs ordered by map word, then city, and returns true only if a new one was stored. A
// pair already there and a full collector both give false.
bool mdb_adr_collector_add(std::uint32_t* collector, std::uint32_t size, std::uint32_t map_word,
                           std::uint32_t city)
{
    const std::uint32_t count = mdb_adr_collector_count(collector, size);
    std::uint32_t at = 0;
    while (at < count && (collector[2 * at] < map_word ||
                          (collector[2 * at] == map_word && collector[2 * at + 1] < city)))
        ++at;
    if (at < count && collector[2 * at] == map_word && collector[2 * at + 1] == city)
        return false;
    // With size 24 and three pairs stored, a fourth would need 32 bytes and is refused.
    if (8 * (count + 1) > size)
        return false;
    // Moves from the end backwards, so that no pair is overwritten before it has been copied.
    for (std::uint32_t i = count; i > at; --i)
    {
        collector[2 * i] = collector[2 * i - 2];
        collector[2 * i + 1] = collector[2 * i - 1];
    }
    collector[2 * at] = map_word;
    collector[2 * at + 1] = city;
    return true;
}

// Clears the list before anything can fail, so an early return leaves only empty slots. A street
// whose name range has count 0 is no error: the search runs over no links and returns success with
// the list still empty.
int MDB_adr_srch(MDB_work_area_tag_type* work_area, const MDB_dsrd_adr_type* desired,
                 MDB_uline_type* line, std::uint16_t line_size, MDB_ainfo_type* out,
                 std::uint32_t n, std::uint8_t full_label, std::uint32_t* collector,
                 std::uint32_t collector_size)
{
    for (std::uint32_t i = 0; i < n; ++i)
        mdb_clear_ainfo_slot(&out[i]);
    AdrSearchCall call{work_area, {}, out, n, collector, collector_size, nullptr, {}, {}};
    // Copies the record but not what it points to, so the caller's cities and links must stay
    // valid during the call.
    call.desired.caller = *desired;
    call.desired.number_count = static_cast<std::uint8_t>(
        mdb_decode_address_number(desired->number, call.desired.numbers, 4));
    try
    {
        call.candidates.reserve(n + 1);
        // Reserved once for the whole search, so the resize to n for each range does not allocate
        // again.
        call.range.reserve(n);
    }
    catch (const std::bad_alloc&)
    {
        return MDB_STATUS_LIMIT;
    }
    const bool byName = desired->street_label != -1;
    // Without entries there is nothing to search, and the last index in AdrSearchNameRange would
    // be -1.
    if (byName && work_area->net.road_index_count == 0)
        return MDB_STATUS_NOTHING;

    // For a link list first stays 0 and count is the number of links; a search by name replaces
    // both.
    std::int32_t first = 0, exactFirst = -1;
    std::uint32_t count = desired->link_count, exactCount = 0;
    if (byName)
    {
        const int status = AdrSearchNameRange(work_area, *desired, full_label, &first, &count,
                                              &exactFirst, &exactCount);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    // Without the map's point-address side file the search goes on with the data in NET.
    mdb_apt_adr_srch_wa_type side{};
    if (mdb_apt_open_adr_srch_wa(work_area->id.map_id, &side) == MDB_STATUS_SUCCESS)
        call.points = &side;
    const int status = AdrSearchLinks(call, first, count, exactFirst, exactCount, line, line_size);
    // points is set only if the side file was opened, and the status is kept in a variable so that
    // the file is closed after a failed search too.
    if (call.points != nullptr)
        (void)mdb_apt_close_adr_srch_wa(&side);
    return status;
}
