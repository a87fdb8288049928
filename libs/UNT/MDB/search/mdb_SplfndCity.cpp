#include "UNT/MDB/search/mdb_SplfndCity.h"

#include "UNT/MDB/core/mdb_Srt.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/search/mdb_NrstLines.h"
#include "UNT/MDB/tile/mdb_Csc.h"
#include "UNT/MDB/tile/mdb_Label.h"
#include "UNT/MDB/tile/mdb_LabelChoice.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <vector>

// One slot: a city record that names itself by its label (a point city's name also fills the
// caller's point, so it is read each time), and its name as read into a buffer of name_size
// bytes. Record 0: empty.
struct CityNameSlot_t
{
    mdb_csc_rec_type city;
    std::uint16_t name_size;
    std::uint8_t length;
    char name[37];
};

// Two slots a set, the sets chosen by record number over a power of two of them: a name read
// goes into the first slot of its set, and the name held there moves to the second.
struct MDB_city_name_cache_type
{
    std::vector<CityNameSlot_t> slots;
};

namespace
{
constexpr std::uint32_t gcCityFindNone = 0xFFFFFFFFu;
constexpr int gcCityFindStopped = 4;
constexpr std::uint32_t gcCityFindWorkSize = 151;
constexpr auto gcCityFindStop = static_cast<mdb_bscf_rslt_type>(3);

bool CityFindIsPoint(const mdb_csc_rec_type& city)
{
    return city.label == gcCityFindNone && city.second != gcCityFindNone;
}

// The city's name: its label, or for a point city the label that the point's extended
// information names, else the point's own label.
int CityFindName(MDB_work_area_tag_type* wa, MDB_city_sws_type* sws, const mdb_csc_rec_type& city)
{
    std::uint32_t label = city.label;
    if (CityFindIsPoint(city))
    {
        MDB_upnt_type local;
        MDB_upnt_type* point = sws->point != nullptr ? sws->point : &local;
        MDB_init_pnt(point, city.second);
        int status = MDB_get_pnt(wa, point, nullptr);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        label = point->label == -1 ? 0 : static_cast<std::uint32_t>(point->label);
        std::uint32_t named = gcCityFindNone;
        if (point->info_offset != -1 &&
            mdb_pinfo2lbl_id(wa, static_cast<std::uint32_t>(point->info_offset), &named) ==
                MDB_STATUS_SUCCESS &&
            named != gcCityFindNone && named != 0)
            label = named;
    }
    return mdb_get_lbl_offset(wa, label, sws->name, sws->name_size, 0x800000, nullptr, nullptr);
}

int CityFindRecord(MDB_work_area_tag_type* wa, std::uint32_t record, mdb_csc_rec_type* city)
{
    *city = {};
    city->index = record;
    city->kind = MDB_CSC_CITY;
    city->label = gcCityFindNone;
    return mdb_csc_get_rec(wa, city);
}

constexpr std::uint32_t gcCityNameSlots = 1024;

// The set of record's slots (two), making the cache on first use.
CityNameSlot_t* CityNameSet(MDB_work_area_tag_type* wa, std::uint32_t record)
{
    if (!wa->city_names)
    {
        wa->city_names = std::make_shared<MDB_city_name_cache_type>();
        wa->city_names->slots.resize(2 * std::bit_ceil(std::clamp<std::uint32_t>(
                                             wa->lbl.city_tbl.count / 2, 1, gcCityNameSlots / 2)));
    }
    std::vector<CityNameSlot_t>& slots = wa->city_names->slots;
    return &slots[2 * (record & (slots.size() / 2 - 1))];
}

// Reads city record `record` and its name into the search state's buffer; *name (when given)
// points at the same text where it was found (the cache's copy, which a comparison reads
// without waiting for the buffer's stores).
int CityFindRecordAndName(MDB_work_area_tag_type* wa, MDB_city_sws_type* sws, std::uint32_t record,
                          mdb_csc_rec_type* city, const char** name = nullptr)
{
    if (name)
        *name = sws->name;
    CityNameSlot_t* set = CityNameSet(wa, record);
    for (unsigned way = 0; way < 2 && record != 0; ++way)
    {
        const CityNameSlot_t& slot = set[way];
        if (slot.city.index != record || slot.name_size != sws->name_size)
            continue;
        *city = slot.city;
        // The whole slot when the buffer holds it: a copy of fixed size.
        if (sws->name_size >= sizeof slot.name)
            std::memcpy(sws->name, slot.name, sizeof slot.name);
        else
            std::memcpy(sws->name, slot.name, slot.length + 1u);
        if (name)
            *name = slot.name;
        return MDB_STATUS_SUCCESS;
    }
    int status = CityFindRecord(wa, record, city);
    if (status == MDB_STATUS_SUCCESS)
        status = CityFindName(wa, sws, *city);
    if (status != MDB_STATUS_SUCCESS || CityFindIsPoint(*city))
        return status;
    const std::size_t length = std::strlen(sws->name);
    if (length < sizeof set->name)
    {
        set[1] = set[0];
        CityNameSlot_t& slot = set[0];
        slot.city = *city;
        slot.name_size = sws->name_size;
        slot.length = static_cast<std::uint8_t>(length);
        std::memcpy(slot.name, sws->name, length + 1);
    }
    return MDB_STATUS_SUCCESS;
}

// The filters of the search state applied to a city: 0 passes, else where the wanted parent
// lies (1 before the city's, 2 after it).
mdb_bscf_rslt_type CityFindFilter(const MDB_city_sws_type* sws, const mdb_csc_rec_type& city)
{
    if (sws->country == gcCityFindNone)
        return MDB_BSCF_MATCH;
    const std::uint32_t parent = city.region_ref & 0x3FFF;
    if ((city.region_ref & 0x4000) != 0)
    {
        if (parent == sws->country)
            return sws->state_range == gcMdbCitySingleState ? MDB_BSCF_BEFORE : MDB_BSCF_MATCH;
        return sws->country < parent ? MDB_BSCF_BEFORE : MDB_BSCF_AFTER;
    }
    if (sws->state_range == gcMdbCitySingleState)
        return sws->state == parent  ? MDB_BSCF_MATCH
               : sws->state < parent ? MDB_BSCF_BEFORE
                                     : MDB_BSCF_AFTER;
    if (sws->state_range == 0)
        return MDB_BSCF_AFTER; // cities under states sort before those under countries
    if (parent < sws->state)
        return MDB_BSCF_AFTER;
    if (parent >= sws->state + sws->state_range)
        return MDB_BSCF_BEFORE;
    return MDB_BSCF_MATCH;
}

// Whether the city may be handed out at all: the filters, points only, and a class below 2.
bool CityFindAcceptable(const MDB_city_sws_type* sws, const mdb_csc_rec_type& city)
{
    return CityFindFilter(sws, city) == MDB_BSCF_MATCH &&
           (!sws->points_only || CityFindIsPoint(city)) && city.variant < 2;
}

int CityFindStep(MDB_city_sws_type* sws, MDB_work_area_tag_type* wa, bool forward, bool wrap,
                 std::uint32_t first, std::uint32_t last)
{
    const std::uint32_t start = sws->record;
    std::uint32_t at = start;
    for (std::uint32_t steps = 0; steps < sws->city_count; ++steps)
    {
        if (!mdb_srch_prg_continue(wa))
            return gcCityFindStopped;
        at = forward ? at + 1 : at - 1;
        if (at < first || at > last)
        {
            if (!wrap)
                return MDB_STATUS_NOTHING;
            at = forward ? first : last;
        }
        if (at == start)
            return MDB_STATUS_NOTHING;
        mdb_csc_rec_type city;
        int status = CityFindRecord(wa, at, &city);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (!CityFindAcceptable(sws, city))
            continue;
        status = CityFindName(wa, sws, city);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        sws->record = at;
        sws->index = at - 1;
        return MDB_STATUS_SUCCESS;
    }
    return MDB_STATUS_NOTHING;
}

// Runs city_bscf over [low, high] for text over length elements; *count the equal ones.
int CityFindSearch(MDB_work_area_tag_type* wa, MDB_city_sws_type* sws, const char* text,
                   std::uint32_t length, std::int32_t low, std::int32_t high, std::int32_t* found,
                   std::uint32_t* count)
{
    int status = MDB_STATUS_SUCCESS;
    MDB_city_bscf_key_type key{wa, text, length, sws, &status};
    *count = mdb_binary_search(city_bscf, &key, low, high, found);
    return status;
}

// Makes the record current and tells whether it is acceptable.
int CityFindLoad(MDB_work_area_tag_type* wa, MDB_city_sws_type* sws, std::uint32_t record,
                 bool* acceptable)
{
    mdb_csc_rec_type city;
    const int status = CityFindRecordAndName(wa, sws, record, &city);
    sws->record = record;
    sws->index = record - 1;
    *acceptable = status == MDB_STATUS_SUCCESS && CityFindAcceptable(sws, city);
    return status;
}

// A step that, without wrap bits, retries in the other direction when it finds nothing.
int CityFindSettle(MDB_work_area_tag_type* wa, MDB_city_sws_type* sws, bool forward,
                   std::uint32_t wrap_bits, std::uint32_t first, std::uint32_t last)
{
    const MDB_city_sws_type saved = *sws;
    int status = CityFindStep(sws, wa, forward, wrap_bits == 1, first, last);
    if (status == MDB_STATUS_NOTHING && wrap_bits == 0)
    {
        *sws = saved;
        status = CityFindStep(sws, wa, !forward, false, first, last);
    }
    return status;
}
} // namespace

mdb_bscf_rslt_type city_bscf(void* context, std::int32_t index)
{
    auto* key = static_cast<MDB_city_bscf_key_type*>(context);
    MDB_city_sws_type* sws = key->sws;
    const std::uint32_t record = static_cast<std::uint32_t>(index) + 1;
    sws->record = record;
    mdb_csc_rec_type city;
    const char* name = nullptr;
    *key->status = CityFindRecordAndName(key->work_area, sws, record, &city, &name);
    if (*key->status != MDB_STATUS_SUCCESS)
        return gcCityFindStop;
    if (key->text != nullptr)
    {
        const int order =
            mdb_chr_strncmp_lvls(&key->work_area->srt_wa, key->text, name, key->length, 0);
        if (order != 0)
            return order < 0 ? MDB_BSCF_BEFORE : MDB_BSCF_AFTER;
    }
    return CityFindFilter(sws, city);
}

mdb_bscf_rslt_type state2_bscf(void* context, std::int32_t index)
{
    auto* key = static_cast<MDB_city_bscf_key_type*>(context);
    mdb_csc_rec_type state{};
    state.index = static_cast<std::uint32_t>(index) + 1;
    state.kind = MDB_CSC_REGION;
    state.label = gcCityFindNone;
    *key->status = mdb_csc_get_rec(key->work_area, &state);
    if (*key->status != MDB_STATUS_SUCCESS)
        return gcCityFindStop;
    const std::uint32_t country = state.second & 0x3FFF;
    const std::uint32_t wanted = key->sws->country;
    return wanted < country ? MDB_BSCF_BEFORE : wanted > country ? MDB_BSCF_AFTER : MDB_BSCF_MATCH;
}

int MDB_splfnd_nrst_city(MDB_work_area_tag_type* wa, const char* text, std::uint8_t points_only,
                         std::uint32_t country, std::uint32_t state, MDB_city_sws_type* sws,
                         std::uint32_t* count)
{
    if (wa == nullptr || text == nullptr || sws == nullptr || sws->name == nullptr ||
        sws->name_size == 0)
        return MDB_STATUS_FAILURE;
    char work[gcCityFindWorkSize] = {};
    std::strncpy(work, text, sizeof work - 1);
    sws->city_count = wa->lbl.city_tbl.count;
    sws->index = 0;
    sws->points_only = points_only;
    sws->country = gcCityFindNone;
    sws->state = gcCityFindNone;
    sws->state_range = 0;
    if (count != nullptr)
        *count = 0;
    if (sws->city_count == 0 || (points_only != 0 && (wa->lbl.city_tbl.flags & 0x2) == 0))
        return MDB_STATUS_NOTHING;
    const std::uint32_t mode = sws->match_flags & gcMdbCityModeMask;
    const std::uint32_t wrap_bits = sws->match_flags >> 3 & 7;
    std::int32_t low = 0;
    std::int32_t high = static_cast<std::int32_t>(sws->city_count - 1);
    std::int32_t found = 0;
    std::uint32_t equal = 0;
    // Narrow to the names that begin as typed (all but the last element, or all in mode 3).
    if (sws->typed >= 2 && mode != 0)
    {
        const std::uint32_t length = mode == 3 ? sws->typed : sws->typed - 1u;
        int status = CityFindSearch(wa, sws, work, length, low, high, &found, &equal);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (equal == 0)
            return MDB_STATUS_NOTHING;
        low = found;
        high = found + static_cast<std::int32_t>(equal) - 1;
    }
    // The filters.
    sws->country = country;
    if (state != gcCityFindNone)
    {
        mdb_csc_rec_type record{};
        record.index = state;
        record.kind = MDB_CSC_REGION;
        record.label = gcCityFindNone;
        const int status = mdb_csc_get_rec(wa, &record);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        sws->state = state;
        sws->state_range = gcMdbCitySingleState;
        sws->country = record.second & 0x3FFF;
    }
    else if (country != gcCityFindNone && wa->lbl.region_tbl.count != 0)
    {
        int status = MDB_STATUS_SUCCESS;
        MDB_city_bscf_key_type key{wa, nullptr, 0, sws, &status};
        std::int32_t first_state = 0;
        const std::uint32_t states = mdb_binary_search(
            state2_bscf, &key, 0, static_cast<std::int32_t>(wa->lbl.region_tbl.count - 1),
            &first_state);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        sws->state_range = static_cast<std::uint16_t>(states > 0xFFFE ? 0xFFFE : states);
        if (states != 0)
            sws->state = static_cast<std::uint32_t>(first_state) + 1;
    }
    if (!mdb_srch_prg_continue(wa))
        return gcCityFindStopped;
    const std::size_t length = std::strlen(work);
    if (length != 0 && work[length - 1] == '\x01')
        work[length - 1] = '\0';
    // Position at the typed text.
    int status = CityFindSearch(wa, sws, work, sws->typed, low, high, &found, &equal);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const auto clamp = [&](std::int64_t at)
    {
        if (wrap_bits == 1)
            return at < low ? high : at > high ? low : static_cast<std::int32_t>(at);
        return static_cast<std::int32_t>(at < low ? low : at > high ? high : at);
    };
    std::int64_t at = clamp(found);
    if (mode == 1)
        at = clamp(at + equal);
    else if (mode == 2)
        at = clamp(at - 1);
    if (!mdb_srch_prg_continue(wa))
        return gcCityFindStopped;
    const std::uint32_t first = static_cast<std::uint32_t>(low) + 1;
    const std::uint32_t last = static_cast<std::uint32_t>(high) + 1;
    bool acceptable = false;
    status = CityFindLoad(wa, sws, static_cast<std::uint32_t>(at) + 1, &acceptable);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (!acceptable)
    {
        status = CityFindSettle(wa, sws, mode != 2, wrap_bits, first, last);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    // The first (mode 2) or last (0x4) city of the current name.
    const bool to_first = (sws->match_flags & 7) == 2;
    const bool to_last = (sws->match_flags & gcMdbCityLastOfName) != 0 && mode != 2;
    if (to_first || to_last)
    {
        char name[gcCityFindWorkSize] = {};
        std::strncpy(name, sws->name, sizeof name - 1);
        const std::uint32_t current = sws->record;
        status = CityFindSearch(wa, sws, name, 0xFFFFFFFFu, low, high, &found, &equal);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        std::uint32_t record = current;
        if (equal != 0)
            record = static_cast<std::uint32_t>(found) + (to_last ? equal - 1 : 0) + 1;
        status = CityFindLoad(wa, sws, record, &acceptable);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (!acceptable)
        {
            status = CityFindStep(sws, wa, mode == 2, false, first, last);
            if (status != MDB_STATUS_SUCCESS)
                return status;
        }
    }
    sws->index = sws->record - 1;
    if (count != nullptr)
        *count = equal;
    return MDB_STATUS_SUCCESS;
}

int MDB_splfnd_nxt_city(MDB_work_area_tag_type* wa, MDB_city_sws_type* sws)
{
    if (wa == nullptr || sws == nullptr || sws->name == nullptr)
        return MDB_STATUS_FAILURE;
    return CityFindStep(sws, wa, true, false, 1, sws->city_count);
}

int MDB_splfnd_prev_city(MDB_work_area_tag_type* wa, MDB_city_sws_type* sws)
{
    if (wa == nullptr || sws == nullptr || sws->name == nullptr)
        return MDB_STATUS_FAILURE;
    return CityFindStep(sws, wa, false, false, 1, sws->city_count);
}

int mdb_get_city_with_idx(MDB_work_area_tag_type* wa, MDB_city_sws_type* sws, std::uint32_t record)
{
    if (wa == nullptr || sws == nullptr || sws->name == nullptr)
        return MDB_STATUS_FAILURE;
    mdb_csc_rec_type city;
    int status = CityFindRecord(wa, record, &city);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (CityFindFilter(sws, city) != MDB_BSCF_MATCH)
        return MDB_STATUS_NOTHING;
    return CityFindName(wa, sws, city);
}
