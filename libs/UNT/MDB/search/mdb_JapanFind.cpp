/*
 * Two search schemes share the label and compare helpers here. Prefectures are scanned record by
 * record from 1, and a step with typed text looks for the next record that agrees with the current
 * one. Cities and housing areas go through one common set of JpnChild functions, which work on the
 * caller's state through a bundle of references: a binary search over the parent's range positions
 * the state, and a step then moves it by one place. The positioning call must come first, since it
 * stores the range, sort-key data and position that the steps read back. A move sets the current
 * record first and reads its name and label afterwards.
 */
#include "UNT/MDB/search/mdb_JapanFind.h"

#include "UNT/MDB/core/mdb_BinarySearch.h"
#include "UNT/MDB/core/mdb_Srt.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/search/mdb_NrstLines.h"
#include "UNT/MDB/tile/mdb_Japan.h"
#include "UNT/MDB/tile/mdb_Label.h"

#include <cstring>

namespace
{
// Stands for an absent label, and is also the label value of a cleared result.
constexpr std::uint32_t gcJpnFindNone = 0xFFFFFFFFu;
constexpr std::uint32_t gcJpnFindText = 0x800000;
// Size of the local buffers that hold a label while it is compared; the caller's own name buffer
// has its own size.
constexpr std::uint32_t gcJpnFindNameSize = 151;
constexpr int gcJpnFindStopped = 4;

// False only when both no-label flags are set; a table with just one of its two labels can still
// be searched, because JpnFindLabels falls back to the label that is present.
bool JpnFindHasLabels(const MDB_tbl_desc_type& table)
{
    return (table.flags & (gcMdbJpnNoLabel1 | gcMdbJpnNoLabel2)) !=
           (gcMdbJpnNoLabel1 | gcMdbJpnNoLabel2);
}

// The compare label (second of two unless sorted by sort key) and the first present label.
int JpnFindLabels(MDB_work_area_tag_type* wa, const MDB_tbl_desc_type& table, std::uint32_t number,
                  bool skey, std::uint32_t* compare, std::uint32_t* first)
{
    std::uint32_t l1 = gcJpnFindNone, l2 = gcJpnFindNone;
    const int status = mdb_jpn_get_labels(wa, table, number, &l1, &l2);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *first = l1 != gcJpnFindNone ? l1 : l2;
    *compare = l1 != gcJpnFindNone && l2 != gcJpnFindNone && !skey ? l2 : *first;
    return MDB_STATUS_SUCCESS;
}

int JpnFindText(MDB_work_area_tag_type* wa, std::uint32_t label, char* text, std::uint32_t size)
{
    return mdb_get_lbl_offset(wa, label, text, size, gcJpnFindText, nullptr, nullptr);
}

// Compares the typed text with a label over the typed collation elements at every level.
int JpnFindCompare(MDB_work_area_tag_type* wa, const char* text, std::uint8_t typed,
                   std::uint32_t label, int* order)
{
    // A local buffer keeps the probing away from the caller's name buffer, which must end up with
    // the first label and not with the one compared.
    char name[gcJpnFindNameSize] = {};
    const int status = JpnFindText(wa, label, name, sizeof name);
    // The order is written only after a successful read, so callers preset it or test the status
    // before they look at it. It is negative when the typed text sorts before the label.
    if (status == MDB_STATUS_SUCCESS)
        *order = mdb_chr_strncmp_lvls(&wa->srt_wa, text, name, typed, 255);
    return status;
}

// A null or zero-sized buffer is left alone, but the label is reset in either case, so a caller
// can recognise an empty result by the label.
void JpnFindClear(char* name, std::uint16_t size, std::uint32_t* label)
{
    if (name != nullptr && size != 0)
        name[0] = '\0';
    *label = gcJpnFindNone;
}

// The fields that the city and housing-area searches share, over the caller's search state.
struct JpnChildren_t
{
    char* name;
    std::uint8_t typed;
    std::uint16_t name_size;
    std::uint32_t match_flags;
    // From here to skey the members refer to the caller's state, so the functions below change
    // that state even through a const JpnChildren_t. The plain members are copies taken when the
    // bundle is built, which is done anew for each call.
    std::uint32_t& current;
    std::uint32_t& position;
    std::uint32_t& first;
    std::uint32_t& last;
    std::uint32_t& label;
    std::uint32_t& skey_bits;
    std::uint32_t& skey_offset;
    std::uint8_t& skey;
    std::uint32_t parent;
    // The child table and the parents' sort-key area.
    const MDB_tbl_desc_type& table;
    const MDB_tbl_desc_type& area;
    // Gives the first and last child record of the parent, together with its sort-key offset.
    int (*range)(MDB_work_area_tag_type*, std::uint32_t, mdb_jpn_range_type*);
};

// The initialisers follow the member order of JpnChildren_t. Many neighbours are 32-bit
// references, so two swapped entries would still compile and would mix up the caller's fields.
JpnChildren_t JpnCities(MDB_work_area_tag_type* wa, MDB_prefecture_city_sws_type* s)
{
    return {s->name,       s->typed,       s->name_size,   s->match_flags,
            s->current,    s->position,    s->first,       s->last,
            s->label,      s->skey_bits,   s->skey_offset, s->skey,
            s->prefecture, wa->lbl.tbl250, wa->lbl.tbl346, get_prefecture_city_range};
}

// Same layout as JpnCities, with the city as the parent and the housing-area tables; the order of
// the initialisers matters in the same way.
JpnChildren_t JpnHousingAreas(MDB_work_area_tag_type* wa, MDB_housing_area_sws_type* s)
{
    return {s->name,    s->typed,       s->name_size,   s->match_flags,
            s->current, s->position,    s->first,       s->last,
            s->label,   s->skey_bits,   s->skey_offset, s->skey,
            s->city,    wa->lbl.tbl264, wa->lbl.tbl360, get_housing_area_range};
}

// The record at 0-based position `at` of the range; 1 when it lies outside the range.
int JpnChildAt(MDB_work_area_tag_type* wa, const JpnChildren_t& c, std::uint32_t at,
               std::uint32_t* record)
{
    // Without sort keys the position is simply an offset from the first child, and no bound is
    // tested here: the callers keep it within 0 to last - first.
    if (c.skey == 0)
    {
        *record = c.first + at;
        return MDB_STATUS_SUCCESS;
    }
    // The last field is what remains of the area behind the offset. An offset at or past the end
    // gives 0, where a plain unsigned subtraction would wrap to a huge size.
    const mdb_jpn_range_type range{c.first, c.last, c.skey_offset,
                                   c.area.size > c.skey_offset ? c.area.size - c.skey_offset : 0};
    std::uint32_t value = 0;
    const int status = mdb_jpn_skey_value(wa, c.area, range, c.skey_bits, at, &value);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The value comes from map data, so it is checked before use. With first 40 and last 44, a
    // value of 3 names record 43, while 5 exceeds the span of 4 and fails.
    if (value > c.last - c.first)
        return MDB_STATUS_FAILURE;
    *record = c.first + value;
    return MDB_STATUS_SUCCESS;
}

// The current record's compare label as the state's label, its first label as the name.
int JpnChildName(MDB_work_area_tag_type* wa, const JpnChildren_t& c)
{
    std::uint32_t compare = gcJpnFindNone, first = gcJpnFindNone;
    int status = JpnFindLabels(wa, c.table, c.current, c.skey != 0, &compare, &first);
    if (status == MDB_STATUS_SUCCESS)
        status = JpnFindText(wa, first, c.name, c.name_size);
    // The label is stored only once the name has been read, so a failed read leaves the previous
    // label in place. It is the compared label and may differ from the one shown as the name.
    if (status == MDB_STATUS_SUCCESS)
        c.label = compare;
    return status;
}

// Context of the binary search callback. The status carries a read failure out of the search, as
// the callback can return only a comparison result.
struct JpnBscfKey_t
{
    MDB_work_area_tag_type* wa;
    const JpnChildren_t* children;
    const char* text;
    int status;
};

mdb_bscf_rslt_type JpnChildBscf(void* context, std::int32_t index)
{
    auto* key = static_cast<JpnBscfKey_t*>(context);
    const JpnChildren_t& c = *key->children;
    // Returned when a read fails; the reason stays in key->status, which JpnChildNearest tests
    // before it uses the found index.
    constexpr auto stop = static_cast<mdb_bscf_rslt_type>(3);
    std::uint32_t record = 0;
    // The search runs over record numbers less one, so subtracting first - 1 gives the 0-based
    // position: with first 40, index 39 is position 0 and index 43 is position 4.
    key->status =
        JpnChildAt(key->wa, c, static_cast<std::uint32_t>(index) - (c.first - 1), &record);
    if (key->status != MDB_STATUS_SUCCESS)
        return stop;
    // Probing overwrites the caller's current record. JpnChildNearest sets it again from the final
    // position, but after a failed probe it holds whichever record was tried last.
    c.current = record;
    std::uint32_t compare = 0, first = 0;
    key->status = JpnFindLabels(key->wa, c.table, record, c.skey != 0, &compare, &first);
    int order = 0;
    if (key->status == MDB_STATUS_SUCCESS)
        key->status = JpnFindCompare(key->wa, key->text, c.typed, compare, &order);
    if (key->status != MDB_STATUS_SUCCESS)
        return stop;
    return order < 0 ? MDB_BSCF_BEFORE : order > 0 ? MDB_BSCF_AFTER : MDB_BSCF_MATCH;
}

// Finds the child where the typed text belongs and succeeds even if that child does not match the
// text, unlike the prefecture search. The children must be sorted by their compare label in the
// order visited, or the binary search goes astray.
int JpnChildNearest(MDB_work_area_tag_type* wa, const JpnChildren_t& c, const char* text,
                    std::uint8_t skey)
{
    JpnFindClear(c.name, c.name_size, &c.label);
    if (c.table.size == 0)
        return MDB_STATUS_NOTHING;
    if (c.table.rec_size == 0)
        return MDB_STATUS_FAILURE;
    if (!JpnFindHasLabels(c.table))
        return MDB_STATUS_NOTHING;
    // Must be set before any call to JpnChildAt, which reads it to choose between record order and
    // sort-key order.
    c.skey = skey;
    mdb_jpn_range_type range;
    int status = c.range(wa, c.parent, &range);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (range.last < range.first)
        return MDB_STATUS_NOTHING;
    c.first = range.first;
    c.last = range.last;
    if (skey != 0)
    {
        // The width is derived from the largest value a sort-key entry may hold, last - first, the
        // same bound that JpnChildAt checks. Without sort keys both fields keep their old contents
        // and are not read.
        c.skey_bits = mdb_jpn_skey_bits(range.last - range.first);
        c.skey_offset = range.skey_offset;
    }
    JpnBscfKey_t key{wa, &c, text, MDB_STATUS_SUCCESS};
    std::int32_t found = 0;
    const std::int32_t low = static_cast<std::int32_t>(c.first - 1);
    const std::int32_t high = static_cast<std::int32_t>(c.last - 1);
    (void)mdb_binary_search(JpnChildBscf, &key, low, high, &found);
    if (key.status != MDB_STATUS_SUCCESS)
        return key.status;
    // The result is forced into the range, so a text beyond either end lands on the end child.
    // With first 5 and last 9 the limits are 4 and 8; a result of 9 becomes 8, position 4, which
    // in record order is record 9.
    found = found < low ? low : found > high ? high : found;
    c.position = static_cast<std::uint32_t>(found - low);
    status = JpnChildAt(wa, c, c.position, &c.current);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // A stop here leaves the record and position set but the name still empty.
    if (!mdb_srch_prg_continue(wa))
        return gcJpnFindStopped;
    status = JpnChildName(wa, c);
    if (status == MDB_STATUS_SUCCESS && !mdb_srch_prg_continue(wa))
        return gcJpnFindStopped;
    return status;
}

// Moves to the neighbouring child whatever text was typed; the typed count is not consulted.
// Reaching an end without wrapping leaves the record, name and label as they were.
int JpnChildStep(MDB_work_area_tag_type* wa, const JpnChildren_t& c, bool forward)
{
    // Also keeps the unsigned current - first below from wrapping.
    if (c.current < c.first || c.current > c.last)
        return MDB_STATUS_FAILURE;
    if (!JpnFindHasLabels(c.table))
    {
        JpnFindClear(c.name, c.name_size, &c.label);
        return MDB_STATUS_NOTHING;
    }
    const bool wrap = (c.match_flags & gcMdbJpnWrap) != 0;
    const std::uint32_t span = c.last - c.first;
    // In sort-key order the record number says nothing about its place in the list, so the stored
    // position is used. In record order the position is worked out from the current record.
    std::uint32_t at = c.skey != 0 ? c.position : c.current - c.first;
    // With a span of 4, a forward step from 3 goes to 4, and from 4 it wraps to 0; a backward step
    // from 0 wraps to 4. A single child wraps onto itself and counts as a successful step.
    if (forward ? at < span : at > 0)
        at = forward ? at + 1 : at - 1;
    else if (wrap)
        at = forward ? 0 : span;
    else
        return MDB_STATUS_NOTHING;
    std::uint32_t record = 0;
    int status = JpnChildAt(wa, c, at, &record);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // State moves only after the new record is known. A stop or a failed name read after this
    // point leaves the step taken, with the label still that of the previous record.
    c.position = at;
    c.current = record;
    if (!mdb_srch_prg_continue(wa))
        return gcJpnFindStopped;
    return JpnChildName(wa, c);
}

// Prefectures.
const MDB_tbl_desc_type& JpnPrefectures(const MDB_work_area_tag_type* wa)
{
    return wa->lbl.tbl236;
}

int JpnPrefectureName(MDB_work_area_tag_type* wa, MDB_prefecture_sws_type* sws)
{
    std::uint32_t compare = gcJpnFindNone, first = gcJpnFindNone;
    int status =
        JpnFindLabels(wa, JpnPrefectures(wa), sws->current, sws->skey != 0, &compare, &first);
    if (status == MDB_STATUS_SUCCESS)
        status = JpnFindText(wa, first, sws->name, sws->name_size);
    if (status == MDB_STATUS_SUCCESS)
        sws->label = compare;
    return status;
}

// Prefecture records are numbered from 1 to count. With typed text the step skips records that do
// not match; without it, it goes to the direct neighbour. The sort-key flag affects only which
// label is compared, not the order visited.
int JpnPrefectureStep(MDB_work_area_tag_type* wa, MDB_prefecture_sws_type* sws, bool forward)
{
    if (wa == nullptr || sws == nullptr || sws->name == nullptr)
        return MDB_STATUS_FAILURE;
    const MDB_tbl_desc_type& table = JpnPrefectures(wa);
    if (table.size == 0)
        return MDB_STATUS_NOTHING;
    if (table.rec_size == 0)
        return MDB_STATUS_FAILURE;
    const std::uint32_t count = mdb_jpn_count(table);
    if (!JpnFindHasLabels(table) || count == 0)
    {
        JpnFindClear(sws->name, sws->name_size, &sws->label);
        return MDB_STATUS_NOTHING;
    }
    if (sws->current == 0 || sws->current > count)
        return MDB_STATUS_FAILURE;
    const bool wrap = (sws->match_flags & gcMdbJpnWrap) != 0;
    // The position is taken by value, so the callers may pass the same variable as source and
    // target. With 5 records and wrapping, forward from 5 gives 1 and backward from 1 gives 5;
    // without wrapping both return false and leave the target untouched.
    const auto move = [&](std::uint32_t at, std::uint32_t* next)
    {
        if (forward ? at < count : at > 1)
            *next = forward ? at + 1 : at - 1;
        else if (wrap)
            *next = forward ? 1 : count;
        else
            return false;
        return true;
    };
    const std::uint32_t start = sws->current;
    std::uint32_t at = start;
    int status = MDB_STATUS_SUCCESS;
    if (sws->typed == 0)
    {
        if (!move(at, &at))
        {
            JpnFindClear(sws->name, sws->name_size, &sws->label);
            return MDB_STATUS_NOTHING;
        }
    }
    else
    {
        std::uint32_t compare = 0, first = 0;
        char pattern[gcJpnFindNameSize] = {};
        // The typed text itself is not kept in the state, so the current record's compare label
        // takes its place: only its first typed collation elements are compared, and those agree
        // with the text that found the record.
        status = JpnFindLabels(wa, table, start, sws->skey != 0, &compare, &first);
        if (status == MDB_STATUS_SUCCESS)
            status = JpnFindText(wa, compare, pattern, sizeof pattern);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        for (;;)
        {
            if (!mdb_srch_prg_continue(wa))
                return gcJpnFindStopped;
            // Coming back to the start after wrapping means that no other record matches. This
            // ends the loop and reports nothing found, even though the start itself would match.
            if (!move(at, &at) || at == start)
            {
                JpnFindClear(sws->name, sws->name_size, &sws->label);
                return MDB_STATUS_NOTHING;
            }
            int order = 1;
            status = JpnFindLabels(wa, table, at, sws->skey != 0, &compare, &first);
            if (status == MDB_STATUS_SUCCESS)
                status = JpnFindCompare(wa, pattern, sws->typed, compare, &order);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            if (order == 0)
                break;
        }
    }
    // Until a match is found only the local position moves, so a stop, a failed read or a
    // fruitless search keeps the caller's current record.
    sws->current = at;
    return JpnPrefectureName(wa, sws);
}
} // namespace

// Takes the lowest-numbered prefecture that matches the typed text, without relying on any sorting
// of the table. If none matches, the name is empty and the label all ones, but the current record
// keeps its earlier value.
int MDB_splfnd_nrst_prefecture(MDB_work_area_tag_type* wa, const char* text,
                               MDB_prefecture_sws_type* sws, std::uint8_t skey)
{
    if (wa == nullptr || text == nullptr || sws == nullptr || sws->name == nullptr)
        return MDB_STATUS_FAILURE;
    JpnFindClear(sws->name, sws->name_size, &sws->label);
    sws->skey = skey;
    const MDB_tbl_desc_type& table = JpnPrefectures(wa);
    if (table.size == 0)
        return MDB_STATUS_NOTHING;
    if (table.rec_size == 0)
        return MDB_STATUS_FAILURE;
    if (!JpnFindHasLabels(table))
        return MDB_STATUS_NOTHING;
    const std::uint32_t count = mdb_jpn_count(table);
    for (std::uint32_t at = 1; at <= count; ++at)
    {
        (void)mdb_srch_prg_continue(wa);
        std::uint32_t compare = 0, first = 0;
        // Preset to a mismatch; a real comparison replaces it.
        int order = 1;
        int status = JpnFindLabels(wa, table, at, skey != 0, &compare, &first);
        if (status == MDB_STATUS_SUCCESS)
            status = JpnFindCompare(wa, text, sws->typed, compare, &order);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (order == 0)
        {
            sws->current = at;
            return JpnPrefectureName(wa, sws);
        }
    }
    return MDB_STATUS_NOTHING;
}

int MDB_splfnd_nxt_prefecture(MDB_work_area_tag_type* wa, MDB_prefecture_sws_type* sws)
{
    return JpnPrefectureStep(wa, sws, true);
}

int MDB_splfnd_prev_prefecture(MDB_work_area_tag_type* wa, MDB_prefecture_sws_type* sws)
{
    return JpnPrefectureStep(wa, sws, false);
}

int MDB_splfnd_nrst_prefecture_city(MDB_work_area_tag_type* wa, const char* text,
                                    MDB_prefecture_city_sws_type* sws, std::uint8_t skey)
{
    if (wa == nullptr || text == nullptr || sws == nullptr || sws->name == nullptr)
        return MDB_STATUS_FAILURE;
    // The null tests have to come first, because building the bundle already reads through the
    // state. The sort-key flag is passed separately, since the bundle still refers to the state's
    // old flag until the search sets it.
    return JpnChildNearest(wa, JpnCities(wa, sws), text, skey);
}

int MDB_splfnd_nxt_prefecture_city(MDB_work_area_tag_type* wa, MDB_prefecture_city_sws_type* sws)
{
    if (wa == nullptr || sws == nullptr || sws->name == nullptr)
        return MDB_STATUS_FAILURE;
    // The range and position stored by the nearest call are used as they are; a new prefecture in
    // the state has no effect until that call is made again.
    return JpnChildStep(wa, JpnCities(wa, sws), true);
}

int MDB_splfnd_prev_prefecture_city(MDB_work_area_tag_type* wa, MDB_prefecture_city_sws_type* sws)
{
    if (wa == nullptr || sws == nullptr || sws->name == nullptr)
        return MDB_STATUS_FAILURE;
    return JpnChildStep(wa, JpnCities(wa, sws), false);
}

int MDB_splfnd_nrst_housing_area(MDB_work_area_tag_type* wa, const char* text,
                                 MDB_housing_area_sws_type* sws, std::uint8_t skey)
{
    if (wa == nullptr || text == nullptr || sws == nullptr || sws->name == nullptr)
        return MDB_STATUS_FAILURE;
    // The city in the state selects the range, so it must be set before this call.
    return JpnChildNearest(wa, JpnHousingAreas(wa, sws), text, skey);
}

int MDB_splfnd_nxt_housing_area(MDB_work_area_tag_type* wa, MDB_housing_area_sws_type* sws)
{
    if (wa == nullptr || sws == nullptr || sws->name == nullptr)
        return MDB_STATUS_FAILURE;
    return JpnChildStep(wa, JpnHousingAreas(wa, sws), true);
}

int MDB_splfnd_prev_housing_area(MDB_work_area_tag_type* wa, MDB_housing_area_sws_type* sws)
{
    if (wa == nullptr || sws == nullptr || sws->name == nullptr)
        return MDB_STATUS_FAILURE;
    return JpnChildStep(wa, JpnHousingAreas(wa, sws), false);
}
