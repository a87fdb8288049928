// Opens arbitrary bytes as the search index (MDR) of a map set and types a few texts into the
// city and street type-ahead: nearest in every mode, a few steps forward and back, body steps,
// the prefix and suffix lists and the street match list of the street found. Member maps are
// lent by a host that has none. Nothing may crash, read outside its input, hang or leak.
#include "fuzz_Target.h"

#include "UNT/MDB/index/mdb_MdrAffix.h"
#include "UNT/MDB/index/mdb_MdrCityFind.h"
#include "UNT/MDB/index/mdb_MdrMatch.h"
#include "UNT/MDB/index/mdb_MdrStreetFind.h"

#include "mapwriter/mdbw_Mdr.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace
{
// Larger inputs only make the walks longer.
constexpr std::size_t gcFuzzTypeAheadMaxInput = 0x10000;
constexpr const char* gcFuzzTypeAheadTexts[] = {"", "M", "MAI", "MAIN\x01", "\xFF", "N-MAIN S"};
// Steps tried after each nearest call.
constexpr int gcFuzzTypeAheadSteps = 4;

void FuzzTypeAheadCities(MDB_mdr_work_area_type* wa)
{
    for (const char* text : gcFuzzTypeAheadTexts)
        for (std::uint32_t options : {0u, 1u, 2u, 3u, 0x8u | 1u, 0x4u, 0x10000000u})
        {
            MDB_mdr_city_sws_type s{};
            char name[151];
            char state[151];
            char country[151];
            s.hdr = {name, static_cast<std::uint8_t>(std::strlen(text)), sizeof name, options, 0,
                     0};
            s.state_lbl = state;
            s.state_lbl_size = sizeof state;
            s.cntry_lbl = country;
            s.cntry_lbl_size = sizeof country;
            s.range_owner = options & 0x4 ? 1 : -1;
            s.range_kind = options & 0x4 ? gcMdrCityRangeState : 0;
            s.area.kind = options & 0x8 ? MDB_MDR_CITY_AREA_CNTRY_NUM : 0;
            if (MDB_mdr_splfnd_nrst_city(wa, text, &s, MDB_MDR_SPL_INCREMENTAL) != 0)
                continue;
            for (int i = 0; i < gcFuzzTypeAheadSteps; ++i)
                (void)MDB_mdr_splfnd_nxt_city(wa, &s);
            for (int i = 0; i < gcFuzzTypeAheadSteps; ++i)
                (void)MDB_mdr_splfnd_prev_city(wa, &s);
        }
}

void FuzzTypeAheadAfterStreet(MDB_mdr_work_area_type* wa, MDB_mdr_street_sws_type* s)
{
    MDB_mdr_prefix_suffix_sws_type affix{};
    char name[151];
    affix.name = name;
    affix.name_size = sizeof name;
    affix.owner = s->owner;
    affix.owner_kind = s->owner_kind;
    affix.options = MDB_MDR_AFFIX_WRAP;
    if (MDB_mdr_splfnd_first_prefix(wa, s->rnum, &affix) == 0)
        (void)MDB_mdr_splfnd_nxt_prefix(wa, &affix);
    if (MDB_mdr_splfnd_first_suffix(wa, s->rnum, &affix) == 0)
        (void)MDB_mdr_splfnd_prev_suffix(wa, &affix);
    MDB_mdr_strt_mtch_type entries[8];
    std::uint32_t count = 0;
    const MDB_mdr_area_sel_type selector{static_cast<std::uint32_t>(s->owner), MDB_MDR_SEL_CITY};
    (void)MDB_mdr_get_street_mtch_list(wa, static_cast<std::uint32_t>(s->rnum), entries, &count, 8,
                                       nullptr, 0, false, s->owner > 0 ? &selector : nullptr, true,
                                       nullptr);
    (void)MDB_mdr_get_max_street_mtch_cnt(wa, static_cast<std::uint32_t>(s->rnum), 0, nullptr,
                                          false, &count);
    for (int i = 0; i < gcFuzzTypeAheadSteps; ++i)
        (void)MDB_mdr_splfnd_nxt_body(wa, s);
    (void)MDB_mdr_splfnd_prev_body(wa, s);
}

void FuzzTypeAheadStreets(MDB_mdr_work_area_type* wa)
{
    for (const char* text : gcFuzzTypeAheadTexts)
        for (std::int32_t kind : {0, gcMdrOwnerCity, gcMdrOwnerState, gcMdrOwnerCountry})
            for (std::uint32_t options : {0u, 1u, 2u, 3u | 0x8u, 0x4u})
            {
                MDB_mdr_street_sws_type s{};
                char name[151];
                s.hdr = {
                    name, static_cast<std::uint8_t>(std::strlen(text)), sizeof name, options, 0, 0};
                s.owner = kind == 0 ? -1 : 1;
                s.owner_kind = kind;
                s.street_lbl = -1;
                s.delims = " -/";
                const std::uint32_t call = MDB_MDR_SPL_BODY_NAME | (options & 0x4 ? 0x4 : 0);
                if (MDB_mdr_splfnd_nrst_street(wa, text, &s, call) != 0)
                    continue;
                for (int i = 0; i < gcFuzzTypeAheadSteps; ++i)
                    (void)MDB_mdr_splfnd_nxt_street(wa, &s);
                (void)MDB_mdr_splfnd_prev_street(wa, &s);
                FuzzTypeAheadAfterStreet(wa, &s);
            }
}
} // namespace

KELVANE_FUZZ_TARGET(MdrTypeAhead, data, size)
{
    if (size > gcFuzzTypeAheadMaxInput)
        return 0;
    mdbw::MdrOpened_t mdr({{"FAMILY.MDR", mdbw::Bytes_t(data, data + size)}}, 256);
    mdbw::MdrMembers_t members({});
    (void)mdr.Open();
    if (!mdr.Wa()->mdr_file)
        return 0;
    MDB_mdr_work_area_type* wa = mdr.Wa();
    FuzzTypeAheadCities(wa);
    FuzzTypeAheadStreets(wa);
    MDB_mdr_close(wa);
    return 0;
}
