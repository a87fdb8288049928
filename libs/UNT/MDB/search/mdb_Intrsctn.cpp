/*
 * Finds where two named streets cross and ranks the crossings in a fixed-size result array. Each
 * street label is turned into a run of street index entries, and the street with more entries
 * drives the outer loop. For a pair of links the search compares boxes first, then the lines point
 * by point, and a crossing gets its city and postcode from the outer link's address lists. A key
 * built from the missed wishes decides its place in the array. One search object carries the state
 * between the steps, including a table of inner link boxes that the caller may partly supply.
 */
#include "UNT/MDB/search/mdb_Intrsctn.h"

#include "UNT/MDB/core/mdb_BinarySearch.h"
#include "UNT/MDB/core/mdb_SearchWindow.h"
#include "UNT/MDB/core/mdb_Srt.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/search/mdb_AdrHeader.h"
#include "UNT/MDB/search/mdb_NrstLines.h"
#include "UNT/MDB/search/mdb_NrstXlines.h"
#include "UNT/MDB/tile/mdb_Csc.h"
#include "UNT/MDB/tile/mdb_LabelChoice.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace
{
// As an id this means "no value". Filling a record with 0xFF bytes gives the same value in its
// 32-bit ids, so an unused result can be told by its label.
constexpr std::uint32_t gcIntNone = 0xFFFFFFFFu;
// Returned when the progress check asks to stop; crossings found up to then stay in the result
// array.
constexpr int gcIntStopped = 4;
constexpr std::uint32_t gcIntBodyText = 0x800006;
constexpr std::uint8_t gcIntFinestBits = 24;
// Added to the resolution for outer lines only. Bit 0 of a latitude then marks a node, so it has
// to be cleared before a latitude is compared or reported.
constexpr std::uint16_t gcIntNodeMarks = 0x8000;
constexpr std::uint8_t gcIntTwoWay = 10;
// Flags in byte 12 of a cache entry. This one holds the outcome of the place and postcode filter
// and means something only while the box flag is set.
constexpr std::uint8_t gcIntCachePassed = 0x1;
constexpr std::uint8_t gcIntCacheBox = 0x2;

// The street index entries whose street-body text equals a text.
struct IntBodyKey_t
{
    MDB_work_area_tag_type* wa;
    const char* text;
    int status;
};

// Orders the wanted text against the body text of one index entry. The binary search finds the
// right run only if the index is sorted as mdb_chr_strncmp_lvls compares.
mdb_bscf_rslt_type IntBodyBscf(void* context, std::int32_t index)
{
    auto* key = static_cast<IntBodyKey_t*>(context);
    mdb_lnk_loc_type loc{};
    std::uint32_t label = gcIntNone;
    int status =
        mdb_get_lnk_loc(key->wa, key->wa->net.net_file, static_cast<std::uint32_t>(index), &loc);
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_lnk2lbl_id(key->wa, loc.link_id, gcIntNone,
                                static_cast<std::uint8_t>(loc.label_slot & 3), &label, nullptr);
    char text[151] = {};
    if (status == MDB_STATUS_SUCCESS)
        status = MDB_get_lbl_id_ex(key->wa, &label, MDB_LBL_KIND_LABEL, text, sizeof text,
                                   gcIntBodyText, nullptr);
    if (status != MDB_STATUS_SUCCESS)
    {
        // The comparison result cannot carry a status, so the failure is kept in the key, where
        // IntStreetEntries picks it up after the search.
        key->status = status;
        return static_cast<mdb_bscf_rslt_type>(3);
    }
    const int c = mdb_chr_strncmp_lvls(&key->wa->srt_wa, key->text, text, gcIntNone, 0);
    return c < 0 ? MDB_BSCF_BEFORE : c > 0 ? MDB_BSCF_AFTER : MDB_BSCF_MATCH;
}

// Goes from the label to its body text and then to the run of entries with an equal body, so
// entries with other labels can be in the run. dtrmn_int_skey later favours the exact label. The
// count is meaningful only when the status is success.
int IntStreetEntries(MDB_work_area_tag_type* wa, std::uint32_t label, std::int32_t* first,
                     std::uint32_t* count)
{
    char body[151] = {};
    int status = MDB_get_lbl_id_ex(wa, &label, MDB_LBL_KIND_LABEL, body, sizeof body, gcIntBodyText,
                                   nullptr);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The last index is the entry count minus one, so the index must not be empty;
    // MDB_intrsctn_srch returns before this when it is.
    IntBodyKey_t key{wa, body, MDB_STATUS_SUCCESS};
    *count = mdb_binary_search(IntBodyBscf, &key, 0,
                               static_cast<std::int32_t>(wa->net.road_index_count) - 1, first);
    return key.status;
}

// Boxes of inner links as 24-bit values, north and east rounded up, south and west down.
void IntPutBox(std::uint8_t* entry, const MDB_bbox_type& box)
{
    const std::int32_t values[4] = {box.north, box.south, box.east, box.west};
    for (int i = 0; i < 4; ++i)
    {
        const bool up = i == 0 || i == 2;
        const std::int64_t v = values[i];
        // Rounding outward means the stored box never loses part of the link: 1000 is stored as 4
        // (1024) for north but as 3 (768) for south. The sum is taken in 64 bits so that adding
        // 255 cannot overflow.
        const std::int64_t grid = up ? (v + 255) >> 8 : v >> 8;
        const auto u = static_cast<std::uint32_t>(grid);
        // Least significant byte first, three bytes a value: the four values fill bytes 0 to 11
        // and leave byte 12 onward for flags and slot.
        for (int b = 0; b < 3; ++b)
            entry[i * 3 + b] = static_cast<std::uint8_t>(u >> (8 * b));
    }
}

MDB_bbox_type IntGetBox(const std::uint8_t* entry)
{
    std::int32_t values[4] = {};
    for (int i = 0; i < 4; ++i)
    {
        const std::uint32_t u = entry[i * 3] | entry[i * 3 + 1] << 8 | entry[i * 3 + 2] << 16;
        // Shifting by 8 restores the scale and moves bit 23 into the sign bit, so a stored
        // 0xFFFFFC comes back as -1024.
        values[i] = static_cast<std::int32_t>(u << 8);
    }
    // The entry holds north, south, east, west, while the box is built as north, east, south,
    // west; hence the swapped middle indexes.
    return {values[0], values[2], values[1], values[3]};
}

bool IntOverlap(const MDB_bbox_type& a, const MDB_bbox_type& b)
{
    // Plain comparisons hold only while west does not exceed east in both boxes. Touching edges
    // count as overlap, so a crossing on a box edge is kept.
    if (a.east >= a.west && b.east >= b.west)
        return a.south <= b.north && b.south <= a.north && a.west <= b.east && b.west <= a.east;
    std::uint8_t out = 0;
    (void)MDB_bbxs_ovrlp(&a, &b, &out);
    return out != 0;
}

MDB_bbox_type IntLineBox(const MDB_uline_type& line)
{
    MDB_bbox_type box = line.ual.box;
    // Latitudes of outer points lose bit 0 before comparison, so the box limits must lose it too:
    // a north of 1001 becomes 1000, like the point that set it.
    box.north &= ~1;
    box.south &= ~1;
    return box;
}

void IntGrow(MDB_bbox_type* box, bool* empty, const MDB_bbox_type& more)
{
    // The first box replaces the target outright; otherwise the zeros it starts with would pull
    // the extent to position 0, 0.
    if (*empty)
    {
        *box = more;
        *empty = false;
        return;
    }
    box->north = std::max(box->north, more.north);
    box->south = std::min(box->south, more.south);
    box->east = std::max(box->east, more.east);
    box->west = std::min(box->west, more.west);
}

bool IntRoadLine(const MDB_uline_type& line)
{
    return line.ual.type != 8 && line.ual.type != 9 && line.ual.points.count != 0;
}

// One side of the street pair: its index entries and its current link.
struct IntStreet_t
{
    // The entries are first to first + count - 1. is_street1 moves along when the streets are
    // swapped, so results can be put back in the order asked for.
    std::int32_t first = 0;
    std::uint32_t count = 0;
    bool is_street1 = true;
    mdb_lnk_loc_type loc{};
    MDB_ulnk_hdr_type hdr{};
    std::uint8_t slot = 0;
};

// The walk of check_lines_for_int over the outer line.
struct IntWalk_t
{
    const MDB_uline_type* outer;
    const MDB_uline_type* inner;
    bool segments;
    bool continues_link; // the outer line is not the link's first
    // Nodes passed since the start of the link, which selects the address stretch. posn and the
    // two directions are set only when a crossing is found.
    std::uint32_t nodes;
    bool at_node;
    scposn_type posn;
    std::uint8_t dir_outer, dir_inner;
};

std::uint8_t IntDir(const MDB_uline_type& line, std::uint32_t at, bool clear_marks)
{
    if (line.one_way == 0 || line.ual.points.count < 2)
        return gcIntTwoWay;
    // The direction is taken from the segment that ends at the point; point 0 has none, so the
    // segment from 0 to 1 is used.
    const std::uint32_t end = at == 0 ? 1 : at;
    scposn_type a = line.ual.points.items[end - 1];
    scposn_type b = line.ual.points.items[end];
    // Only outer lines are read with node marks, so only they need bit 0 cleared here.
    if (clear_marks)
    {
        a.lat &= ~1;
        b.lat &= ~1;
    }
    return mdb_determine_1way_dir(&a, &b);
}

// Walks the outer line from *index on; 1 at the next crossing (index moves past its point).
int IntCheckLines(IntWalk_t* ws, std::uint32_t* index)
{
    const scposn_type* outer = ws->outer->ual.points.items;
    const scposn_type* inner = ws->inner->ual.points.items;
    const std::uint32_t n_outer = ws->outer->ual.points.count;
    const std::uint32_t n_inner = ws->inner->ual.points.count;
    for (std::uint32_t i = *index; i < n_outer; ++i)
    {
        const bool marked = (outer[i].lat & 1) != 0;
        ws->at_node = marked;
        // On a later line of the link, point 0 repeats the last point of the line before and has
        // been counted there already.
        if (marked && !(i == 0 && ws->continues_link))
            ++ws->nodes;
        scposn_type p = outer[i];
        p.lat &= ~1;
        for (std::uint32_t j = 0; j < n_inner; ++j)
        {
            scposn_type crossing{};
            // Inner points are compared as they are because they were read without marks; the
            // outer point has had its mark cleared.
            bool found = inner[j].lat == p.lat && inner[j].lon == p.lon;
            if (found)
                crossing = p;
            else if (ws->segments && i >= 1 && j >= 1)
            {
                // Tests the outer segment ending at i against the inner segment ending at j, so
                // both need a point before them. A shared point is tried first and gives its exact
                // position.
                scposn_type a[2] = {outer[i - 1], p};
                a[0].lat &= ~1;
                const scposn_type b[2] = {inner[j - 1], inner[j]};
                found = mdb_segx_chk(a, b, &crossing) != 0;
            }
            if (!found)
                continue;
            // The first hit among the inner points ends the step, and the index moves on. One
            // outer point therefore yields at most one crossing per inner line.
            ws->posn = crossing;
            ws->dir_outer = IntDir(*ws->outer, i, true);
            ws->dir_inner = IntDir(*ws->inner, j, false);
            *index = i + 1;
            return 1;
        }
    }
    *index = n_outer;
    return 0;
}

// A list walked to item k (1-based): its two values.
int IntListItem(MDB_work_area_tag_type* wa, const mdb_list_state_type& start, std::uint32_t k,
                std::uint32_t* a, std::uint32_t* b)
{
    // Works on a copy, so the list in the address header stays at its start and another item can
    // be fetched later by walking from the first again.
    mdb_list_state_type list = start;
    mdb_fbuf_type reader{};
    std::uint8_t buffer[16] = {};
    int status = MDB_STATUS_SUCCESS;
    if (list.bytes_left > 0)
        status = mdb_fbuf_init(&reader, wa->net.net_file, static_cast<std::uint32_t>(list.position),
                               buffer, sizeof buffer);
    for (std::uint32_t i = 0; i < k && status == MDB_STATUS_SUCCESS; ++i)
        status = mdb_get_nxt_list_item(&list, &reader);
    *a = static_cast<std::uint32_t>(list.first);
    *b = static_cast<std::uint32_t>(list.second);
    // A stored -1 becomes gcIntNone through the unsigned cast. The two outputs are written on
    // failure too, so callers check the status first.
    return status;
}

int IntCityPasses(MDB_work_area_tag_type* wa, std::uint32_t city, const MDB_csc_type* entries,
                  std::uint32_t count, bool* passes)
{
    *passes = false;
    // No city can never pass. An empty entry list does not pass either, since the loop then has
    // nothing to match.
    if (city == gcIntNone || city == 0)
        return MDB_STATUS_SUCCESS;
    for (std::uint32_t e = 0; e < count && !*passes; ++e)
    {
        std::uint8_t ok = 0;
        const int status = mdb_city_has_csc(wa, city, &entries[e], &ok);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        *passes = ok != 0;
    }
    return MDB_STATUS_SUCCESS;
}
} // namespace

// Tells whether two links carry both streets' names, as where one road bears both. The test must
// hold in both directions, and labels 0 and gcIntNone never match.
std::uint8_t lnks_have_mtch_lbls(const MDB_ulnk_hdr_type* a, const MDB_ulnk_hdr_type* b,
                                 std::uint8_t slot_a, std::uint8_t slot_b)
{
    const auto carries = [](const MDB_ulnk_hdr_type* h, std::uint32_t label)
    {
        for (const MDB_ulnk_lbl_type& l : h->labels)
            if (l.label == label && label != gcIntNone && label != 0)
                return true;
        return false;
    };
    return carries(a, b->labels[slot_b & 3].label) && carries(b, a->labels[slot_a & 3].label) ? 1
                                                                                              : 0;
}

// Smaller is better, and the bits rank the misses: postcode 8, place 4, first street 2, second
// street 1. A crossing with the right postcode and first street but neither the place nor the
// second street gets 4 + 1 = 5.
std::uint8_t dtrmn_int_skey(const MDB_dsrd_int_type* d, const MDB_iinfo_type* r)
{
    std::uint8_t key = 0;
    if (d->postcode != gcIntNone && r->postcode != d->postcode)
        key |= 0x8;
    bool place = false;
    for (std::uint32_t e = 0; d->entries != nullptr && e < d->entry_count && !place; ++e)
    {
        // One matching entry is enough, whether city, region or country. Without entries the place
        // bit is set for all results alike, so it does not change their order.
        const MDB_csc_type& c = d->entries[e];
        place = (c.kind == MDB_CSC_CITY && c.id == r->city) ||
                (c.kind == MDB_CSC_REGION && c.id == r->state) ||
                (c.kind == MDB_CSC_COUNTRY && c.id == r->country);
    }
    if (!place)
        key |= 0x4;
    // An equal label counts as a hit only if the caller set the flag for this street.
    if (r->street1.label != d->street1_label || (d->flags & 0x1) == 0)
        key |= 0x2;
    if (r->street2.label != d->street2_label || (d->flags & 0x2) == 0)
        key |= 0x1;
    return key;
}

// Keeps the array sorted by rising key with one result per position. Unused records are all 0xFF,
// so their key sorts after the real ones, which reach 15 at most.
void insert_iinfo(const MDB_iinfo_type* result, std::uint32_t length, MDB_iinfo_type* iinfo,
                  std::uint8_t key)
{
    if (length == 0)
        return;
    for (std::uint32_t i = 0; i < length; ++i)
    {
        MDB_iinfo_type& e = iinfo[i];
        if (e.street1.label == gcIntNone || e.posn.lat != result->posn.lat ||
            e.posn.lon != result->posn.lon)
            continue;
        // The same position is already there with an equal or better key, so the new result adds
        // nothing.
        if (e.key <= key)
            return;
        // The worse duplicate is taken out, the rest close up, and the freed last record is made
        // empty again before the normal insertion.
        std::memmove(&iinfo[i], &iinfo[i + 1], (length - i - 1) * sizeof *iinfo);
        std::memset(&iinfo[length - 1], 0xFF, sizeof *iinfo);
        break;
    }
    std::uint32_t at = 0;
    // Going past equal keys keeps earlier finds first: with keys 1, 3, 3, empty, a new 3 lands at
    // index 3.
    while (at < length && iinfo[at].key <= key)
        ++at;
    if (at == length)
        return;
    // Moves the tail down by one; the last record falls off when the array is full.
    std::memmove(&iinfo[at + 1], &iinfo[at], (length - at - 1) * sizeof *iinfo);
    iinfo[at] = *result;
    iinfo[at].key = key;
}

int match_address(MDB_work_area_tag_type* wa, mdb_uadr_hdr_type* adr, const MDB_ulnk_hdr_type* link,
                  const mdb_lnk_loc_type* loc, const MDB_csc_type* entries, std::uint32_t count,
                  std::uint32_t postcode, bool need, std::uint32_t n, bool at_node,
                  MDB_iinfo_type* iinfo, std::uint8_t* found)
{
    *found = 0;
    // Without address data the call succeeds with *found 0, and IntCandidate then drops the
    // crossing.
    if (link->adr_flag == 0)
        return MDB_STATUS_SUCCESS;
    int status = mdb_get_adr_hdr(wa, link, adr, loc, nullptr);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The stretch of the crossing (and the one before it at a node), counted from 1.
    const std::uint32_t k = n == 0 ? 1 : n;
    // A node belongs to two stretches. At the second node k is 2, so items 1 and 2 are tried;
    // between nodes both entries are the same item.
    const std::uint32_t items[2] = {at_node && k > 1 ? k - 1 : k, k};
    const bool filtered = need && entries != nullptr && count != 0;
    if (filtered || postcode != gcIntNone)
    {
        for (std::uint32_t item : items)
        {
            std::uint32_t a = gcIntNone, b = gcIntNone;
            if ((status = IntListItem(wa, adr->postcodes, item, &a, &b)) != MDB_STATUS_SUCCESS)
                return status;
            // A wanted postcode may be on either side of the link; the item is passed over only if
            // both sides differ.
            if (postcode != gcIntNone && a != postcode && b != postcode)
                continue;
            const std::uint32_t city = static_cast<std::uint32_t>(
                adr->cities.first != -1 ? adr->cities.first : adr->cities.second);
            if (city == gcIntNone)
                continue;
            // Takes side A's postcode unless a postcode was asked for and side A has another one;
            // then side B must be the match.
            iinfo->postcode = postcode != gcIntNone && a != postcode ? b : a;
            iinfo->city = city;
            iinfo->list = 0;
            *found = 1;
            return MDB_STATUS_SUCCESS;
        }
    }
    for (std::uint32_t item : items)
    {
        std::uint32_t a = gcIntNone, b = gcIntNone;
        if ((status = IntListItem(wa, adr->cities, item, &a, &b)) != MDB_STATUS_SUCCESS)
            return status;
        std::uint32_t pa = gcIntNone, pb = gcIntNone;
        if ((status = IntListItem(wa, adr->postcodes, item, &pa, &pb)) != MDB_STATUS_SUCCESS)
            return status;
        // Without a filter only side A is considered. With one, side B is tested only after side A
        // has failed.
        bool first_side = !filtered && a != gcIntNone;
        bool other_side = false;
        if (filtered)
        {
            if ((status = IntCityPasses(wa, a, entries, count, &first_side)) !=
                    MDB_STATUS_SUCCESS ||
                (!first_side && (status = IntCityPasses(wa, b, entries, count, &other_side)) !=
                                    MDB_STATUS_SUCCESS))
                return status;
        }
        if (!first_side && !other_side)
            continue;
        // City and postcode must come from the same side, or the result would mix the two sides of
        // the road.
        iinfo->city = first_side ? a : b;
        iinfo->postcode = first_side ? pa : pb;
        iinfo->other_side = other_side ? 1 : 0;
        iinfo->list = 0;
        *found = 1;
        return MDB_STATUS_SUCCESS;
    }
    // The cities of the house-number lists: code 1 names a city of the city list, any other
    // code is recorded as the list's number.
    for (std::uint8_t e = 0; e < adr->extra_city_count && e < 7; ++e)
    {
        const mdb_extra_city_list_type& extra = adr->extra_cities[e];
        for (std::uint32_t item : items)
        {
            std::uint32_t values[2] = {gcIntNone, gcIntNone};
            if ((status = IntListItem(wa, extra.list, item, &values[0], &values[1])) !=
                MDB_STATUS_SUCCESS)
                return status;
            for (int side = 0; side < 2; ++side)
            {
                const std::uint32_t ref =
                    mdb_adr_extra_city_ref(extra, static_cast<std::int32_t>(values[side]));
                if (ref == gcIntNone)
                    continue;
                // The low 30 bits are the city and the top two the code. 0x40000005 gives city 5
                // with list 0; 0x80000005 in the second list gives city 5 with list 2.
                const std::uint32_t city = ref & 0x3FFFFFFF;
                bool passes = !filtered && side == 0;
                if (filtered && (status = IntCityPasses(wa, city, entries, count, &passes)) !=
                                    MDB_STATUS_SUCCESS)
                    return status;
                if (!passes)
                    continue;
                std::uint32_t pa = gcIntNone, pb = gcIntNone;
                if ((status = IntListItem(wa, adr->postcodes, item, &pa, &pb)) !=
                    MDB_STATUS_SUCCESS)
                    return status;
                iinfo->city = city;
                iinfo->postcode = side == 0 ? pa : pb;
                iinfo->other_side = static_cast<std::uint8_t>(side);
                iinfo->list = static_cast<std::uint8_t>(ref >> 30 == 1 ? 0 : e + 1);
                *found = 1;
                return MDB_STATUS_SUCCESS;
            }
        }
    }
    return MDB_STATUS_SUCCESS;
}

// Wraps match_address for callers that want one status: finding nothing becomes
// MDB_STATUS_NOTHING, and the place filter applies whenever there are entries.
int mdb_match_address(MDB_work_area_tag_type* wa, mdb_uadr_hdr_type* adr,
                      const MDB_ulnk_hdr_type* link, const mdb_lnk_loc_type* loc,
                      const MDB_csc_type* entries, std::uint32_t count, std::uint32_t postcode,
                      std::uint32_t n, bool at_node, MDB_iinfo_type* iinfo)
{
    std::uint8_t found = 0;
    const int status = match_address(wa, adr, link, loc, entries, count, postcode, count != 0, n,
                                     at_node, iinfo, &found);
    return status == MDB_STATUS_SUCCESS && found == 0 ? MDB_STATUS_NOTHING : status;
}

namespace
{
struct IntSearch_t
{
    MDB_work_area_tag_type* wa;
    const MDB_dsrd_int_type* d;
    // Line buffers owned by the caller: line1 holds the outer line and line2 the inner one. Both
    // are overwritten as the search goes on.
    MDB_uline_type* line1;
    MDB_uline_type* line2;
    std::uint16_t rsltn;
    MDB_iinfo_type* iinfo;
    std::uint32_t length;
    bool segments;
    IntStreet_t outer, inner;
    // 16-byte entries per inner link: the caller's first, then the search's own.
    std::uint8_t* cache;
    std::uint32_t cached;
    std::vector<std::uint8_t> table;
    // The entries' boxes as read back from them, once known.
    std::vector<MDB_bbox_type> boxes;
    std::unique_ptr<mdb_uadr_hdr_type> adr;
};

std::uint8_t* IntEntry(IntSearch_t& s, std::uint32_t k)
{
    // With 10 entries from the caller, k = 12 is entry 2 of the search's own table.
    return k < s.cached ? s.cache + k * gcMdbIntCacheEntry
                        : s.table.data() + (k - s.cached) * gcMdbIntCacheEntry;
}

int IntPasses(IntSearch_t& s, const IntStreet_t& street, bool* passes)
{
    *passes = true;
    // With neither places nor a postcode asked for, a link passes without its address data being
    // read.
    if ((s.d->entries == nullptr || s.d->entry_count == 0) && s.d->postcode == gcIntNone)
        return MDB_STATUS_SUCCESS;
    std::uint8_t ok = 0;
    const int status = mdb_is_csc_match(s.wa, s.d->entries, s.d->entry_count, s.d->postcode,
                                        &street.hdr, &street.loc, &ok);
    *passes = ok != 0;
    return status;
}

int IntReadLink(IntSearch_t& s, IntStreet_t& street, std::uint32_t entry)
{
    int status = mdb_get_lnk_loc(s.wa, s.wa->net.net_file, entry, &street.loc);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The header is reset so nothing of the previous link remains. The slot says which of the
    // link's labels this index entry stands for.
    street.hdr = {};
    street.hdr.link_id = street.loc.link_id;
    street.slot = static_cast<std::uint8_t>(street.loc.label_slot & 3);
    return MDB_get_lnk_hdr(s.wa, &street.hdr, 0);
}

// The box of a link's road lines (mark bits cleared); *any false when it has none.
int IntLinkBox(IntSearch_t& s, MDB_ulnk_hdr_type* hdr, MDB_uline_type* line, MDB_bbox_type* box,
               bool* any)
{
    bool empty = true;
    int status = MDB_get_lnk_1st_line(s.wa, hdr, line, s.rsltn);
    for (; status == MDB_STATUS_SUCCESS; status = MDB_get_lnk_next_line(s.wa, hdr, line, s.rsltn))
        if (IntRoadLine(*line))
            IntGrow(box, &empty, IntLineBox(*line));
    *any = !empty;
    // Running out of lines is the normal end of the walk, so it is reported as success.
    return status == MDB_STATUS_NOTHING ? MDB_STATUS_SUCCESS : status;
}

// The node marks of a whole outer line that count (not its first point after the link's first
// line, which ends the line before).
std::uint32_t IntCountNodes(const MDB_uline_type& line, bool continues_link)
{
    std::uint32_t nodes = 0;
    // Must skip the same point as IntCheckLines does, or the node count would drift from one line
    // to the next.
    for (std::uint32_t i = continues_link ? 1 : 0; i < line.ual.points.count; ++i)
        nodes += static_cast<std::uint32_t>(line.ual.points.items[i].lat & 1);
    return nodes;
}

int IntCandidate(IntSearch_t& s, const IntWalk_t& w, std::uint16_t outer_line,
                 std::uint16_t inner_line)
{
    MDB_iinfo_type r;
    // Fields not filled below read as "none".
    std::memset(&r, 0xFF, sizeof r);
    const MDB_iinfo_side_type outer{w.dir_outer, s.outer.slot, outer_line,
                                    s.outer.hdr.labels[s.outer.slot].label, s.outer.hdr.link_id};
    const MDB_iinfo_side_type inner{w.dir_inner, s.inner.slot, inner_line,
                                    s.inner.hdr.labels[s.inner.slot].label, s.inner.hdr.link_id};
    // The outer street may be the second one asked for, so the sides are put back in the caller's
    // order.
    r.street1 = s.outer.is_street1 ? outer : inner;
    r.street2 = s.outer.is_street1 ? inner : outer;
    r.posn = w.posn;
    r.other_side = 0;
    std::uint8_t found = 0;
    int status =
        match_address(s.wa, s.adr.get(), &s.outer.hdr, &s.outer.loc, s.d->entries, s.d->entry_count,
                      s.d->postcode, s.d->entry_count != 0, w.nodes, w.at_node, &r, &found);
    if (status != MDB_STATUS_SUCCESS || found == 0)
        return status;
    status = mdb_get_city_sc_info(s.wa, r.city, &r.state, &r.country);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint8_t key = dtrmn_int_skey(s.d, &r);
    // A key no better than the last record's cannot improve the array. Reading that record relies
    // on a length of at least 1, which MDB_intrsctn_srch ensures.
    if (key < s.iinfo[s.length - 1].key)
        insert_iinfo(&r, s.length, s.iinfo, key);
    return MDB_STATUS_SUCCESS;
}

// Every crossing of the current outer and inner links.
int IntPair(IntSearch_t& s, const MDB_bbox_type& inner_box)
{
    const std::uint16_t marks = static_cast<std::uint16_t>(s.rsltn | gcIntNodeMarks);
    std::uint32_t nodes = 0;
    std::uint16_t outer_ordinal = 0;
    int status = MDB_get_lnk_1st_line(s.wa, &s.outer.hdr, s.line1, marks);
    for (; status == MDB_STATUS_SUCCESS;
         status = MDB_get_lnk_next_line(s.wa, &s.outer.hdr, s.line1, marks), ++outer_ordinal)
    {
        // Skipped lines still raise the ordinal, so the line numbers in the results count all
        // lines of the link.
        if (!IntRoadLine(*s.line1))
            continue;
        const MDB_bbox_type outer_box = IntLineBox(*s.line1);
        IntWalk_t w{s.line1, s.line2, s.segments, outer_ordinal != 0, nodes, false, {}, 0, 0};
        if (IntOverlap(outer_box, inner_box))
        {
            // The inner lines are walked again for another outer line, so each walk starts from a
            // fresh copy of the header.
            MDB_ulnk_hdr_type inner_hdr = s.inner.hdr;
            std::uint16_t inner_ordinal = 0;
            int inner_status = MDB_get_lnk_1st_line(s.wa, &inner_hdr, s.line2, s.rsltn);
            for (; inner_status == MDB_STATUS_SUCCESS;
                 inner_status = MDB_get_lnk_next_line(s.wa, &inner_hdr, s.line2, s.rsltn),
                 ++inner_ordinal)
            {
                if (!IntRoadLine(*s.line2) || !IntOverlap(outer_box, s.line2->ual.box))
                    continue;
                std::uint32_t index = 0;
                // The walk restarts at point 0 for each inner line, so the count goes back to its
                // value at the start of the outer line.
                w.nodes = nodes;
                while (IntCheckLines(&w, &index) == 1)
                    if ((inner_status = IntCandidate(s, w, outer_ordinal, inner_ordinal)) !=
                        MDB_STATUS_SUCCESS)
                        return inner_status;
            }
            if (inner_status != MDB_STATUS_NOTHING)
                return inner_status;
        }
        // Done even when the boxes are apart, because the stretch numbers run from the start of
        // the link.
        nodes += IntCountNodes(*s.line1, outer_ordinal != 0);
    }
    return status == MDB_STATUS_NOTHING ? MDB_STATUS_SUCCESS : status;
}

int IntSearch(IntSearch_t& s)
{
    for (std::uint32_t o = 0; o < s.outer.count; ++o)
    {
        // Asked once per outer link, so a stop takes effect only between outer links.
        if (!mdb_srch_prg_continue(s.wa))
            return gcIntStopped;
        int status = IntReadLink(s, s.outer, static_cast<std::uint32_t>(s.outer.first) + o);
        bool passes = true;
        if (status == MDB_STATUS_SUCCESS)
            status = IntPasses(s, s.outer, &passes);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (!passes)
            continue;
        MDB_bbox_type outer_box{};
        bool outer_any = false;
        MDB_ulnk_hdr_type walk = s.outer.hdr;
        if ((status = IntLinkBox(s, &walk, s.line1, &outer_box, &outer_any)) != MDB_STATUS_SUCCESS)
            return status;
        if (!outer_any)
            continue;
        for (std::uint32_t i = 0; i < s.inner.count; ++i)
        {
            std::uint8_t* entry = IntEntry(s, i);
            // A known entry is rejected here without reading the link again, which is what the
            // cache saves.
            if ((entry[12] & gcIntCacheBox) != 0 &&
                ((entry[12] & gcIntCachePassed) == 0 || !IntOverlap(s.boxes[i], outer_box)))
                continue;
            if ((status = IntReadLink(s, s.inner, static_cast<std::uint32_t>(s.inner.first) + i)) !=
                MDB_STATUS_SUCCESS)
                return status;
            MDB_bbox_type inner_box{};
            if ((entry[12] & gcIntCacheBox) == 0)
            {
                if ((status = IntPasses(s, s.inner, &passes)) != MDB_STATUS_SUCCESS)
                    return status;
                bool any = false;
                walk = s.inner.hdr;
                if ((status = IntLinkBox(s, &walk, s.line2, &inner_box, &any)) !=
                    MDB_STATUS_SUCCESS)
                    return status;
                // A link without road lines gets the library's invalid box, so its entry is filled
                // too and its lines are not measured again.
                if (!any)
                    inner_box = *MDB_get_invalid_bbox();
                IntPutBox(entry, inner_box);
                s.boxes[i] = IntGetBox(entry);
                // The filter result depends on the places and postcode asked for, so a kept cache
                // fits only a search with the same request and index data.
                entry[12] =
                    static_cast<std::uint8_t>(gcIntCacheBox | (passes ? gcIntCachePassed : 0));
                entry[14] = s.inner.slot;
                entry[15] = 0;
                if (!passes || !IntOverlap(inner_box, outer_box))
                    continue;
            }
            // The widened box is used even on the first visit, so fresh and cached entries hand
            // IntPair the same box.
            inner_box = s.boxes[i];
            // Such links belong to both streets at once, so their shared points are not reported
            // as crossings.
            if (lnks_have_mtch_lbls(&s.outer.hdr, &s.inner.hdr, s.outer.slot, s.inner.slot) != 0)
                continue;
            if ((status = IntPair(s, inner_box)) != MDB_STATUS_SUCCESS)
                return status;
        }
    }
    return MDB_STATUS_SUCCESS;
}
} // namespace

int MDB_intrsctn_srch(MDB_work_area_tag_type* wa, const MDB_dsrd_int_type* desired,
                      MDB_uline_type* line1, MDB_uline_type* line2, std::uint16_t rsltn,
                      MDB_iinfo_type* iinfo, std::uint32_t length, std::uint8_t* cache,
                      std::uint32_t cache_size)
{
    if (wa == nullptr || desired == nullptr || line1 == nullptr || line2 == nullptr ||
        iinfo == nullptr)
        return MDB_STATUS_FAILURE;
    // The flag for testing segments travels in the length argument and is masked off to get the
    // record count.
    const std::uint32_t n = length & ~gcMdbIntSegments;
    std::memset(iinfo, 0xFF, std::size_t{n} * sizeof *iinfo);
    if (n == 0)
        return MDB_STATUS_SUCCESS;
    if (wa->net.road_index_count == 0)
        return MDB_STATUS_NOTHING;
    // The search changes the work area's resolution level. From here on there must be no early
    // return, or the old level would not be restored at the end.
    const std::uint8_t remembered = wa->search.rsltn_level;
    (void)MDB_set_rsltn(wa, gcIntFinestBits, 0);
    IntSearch_t s{wa,
                  desired,
                  line1,
                  line2,
                  static_cast<std::uint16_t>(rsltn & ~gcIntNodeMarks),
                  iinfo,
                  n,
                  (length & gcMdbIntSegments) != 0,
                  {},
                  {},
                  cache,
                  0,
                  {},
                  {},
                  nullptr};
    IntStreet_t streets[2];
    int status = IntStreetEntries(wa, desired->street1_label, &streets[0].first, &streets[0].count);
    if (status == MDB_STATUS_SUCCESS)
        status = IntStreetEntries(wa, desired->street2_label, &streets[1].first, &streets[1].count);
    // If either street has no index entries, the status stays success and the array stays empty.
    if (status == MDB_STATUS_SUCCESS && streets[0].count != 0 && streets[1].count != 0)
    {
        streets[1].is_street1 = false;
        // The shorter street becomes the inner one, which keeps the box table small: with 3 and 8
        // entries it has 3 records. On a tie the first street stays outer.
        const bool swap = streets[1].count > streets[0].count;
        s.outer = streets[swap ? 1 : 0];
        s.inner = streets[swap ? 0 : 1];
        // Only whole entries of the caller's cache are used: 40 bytes at 16 each hold 2, and a
        // third inner link goes to the own table.
        s.cached = cache == nullptr ? 0 : std::min(cache_size / gcMdbIntCacheEntry, s.inner.count);
        s.adr.reset(new (std::nothrow) mdb_uadr_hdr_type());
        try
        {
            // New bytes are zero, so the own entries start without the box flag. The caller's
            // entries are taken as they come and must be zeroed before their first use.
            s.table.resize(std::size_t{s.inner.count - s.cached} * gcMdbIntCacheEntry);
            s.boxes.resize(s.inner.count);
            for (std::uint32_t i = 0; i < s.cached; ++i)
                s.boxes[i] = IntGetBox(IntEntry(s, i));
        }
        catch (const std::bad_alloc&)
        {
            status = MDB_STATUS_LIMIT;
        }
        // The non-throwing allocation reports failure as null, which gets the same status as a
        // failed table.
        if (s.adr == nullptr)
            status = MDB_STATUS_LIMIT;
        if (status == MDB_STATUS_SUCCESS)
            status = IntSearch(s);
    }
    wa->search.rsltn_level = remembered;
    return status;
}
