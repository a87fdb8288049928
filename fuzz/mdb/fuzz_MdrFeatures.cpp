// Opens arbitrary bytes as the search index (MDR) of a map set and walks its features by name
// and by category, its postcode finders and the merged city list, its countries and states,
// and its Japanese addresses with their POI lists. Member maps are lent by a host that has
// none. Nothing may crash, read outside its input, hang or leak.
#include "fuzz_Target.h"

#include "UNT/MDB/index/mdb_MdrCountry.h"
#include "UNT/MDB/index/mdb_MdrFeatFind.h"
#include "UNT/MDB/index/mdb_MdrJapan.h"
#include "UNT/MDB/index/mdb_MdrMergedCity.h"
#include "UNT/MDB/index/mdb_MdrPcodeFind.h"

#include "mapwriter/mdbw_Mdr.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace
{
// Larger inputs only make the walks longer.
constexpr std::size_t gcFuzzFeaturesMaxInput = 0x10000;
// The empty text, prefixes that grow longer, a name with a control byte, a byte outside ASCII and
// a digit, so that searches land at different places in the index.
constexpr const char* gcFuzzFeaturesTexts[] = {"", "M", "MAI", "MAIN\x01", "\xFF", "1"};
// The number of moves made in each direction after a search.
constexpr int gcFuzzFeaturesSteps = 4;

// Makes 6 * 8 * 3 = 144 searches, each with fresh state, so that no position or range carries over
// from the one before.
void FuzzFeaturesByName(MDB_mdr_work_area_type* wa)
{
    for (const char* text : gcFuzzFeaturesTexts)
        for (std::uint32_t options : {0u, 1u, 2u, 3u, 0x8u | 1u, 0x4u, 0x20000000u, 0x20000007u})
            for (int categories : {0, 1, 2})
            {
                MDB_mdr_feat_grp_sws_type elements[2] = {};
                elements[0].group = 2;
                // The loop value is also the number of elements used. With 0 there is no category,
                // with 1 only group 2 with subtype mask 0x2, and with 2 group 2 with mask 0 and
                // group 3 with all bits set.
                elements[0].subtypes = categories == 1 ? 0x2 : 0;
                elements[1].group = 3;
                elements[1].subtypes = 0xFFFFFFFF;
                MDB_mdr_feat_sws_type s{};
                char name[151];
                // The header lends the name buffer to the search along with its size. The length
                // always fits its byte, since the longest text has 5 characters.
                s.hdr = {
                    name, static_cast<std::uint8_t>(std::strlen(text)), sizeof name, options, 0, 0};
                s.elements = elements;
                s.element_count = categories;
                // The area stores a pointer to this list and not a copy, so the list must live as
                // long as the search state. Static storage ensures that.
                static const char* const countries[] = {"X"};
                // Among the options tried, 0x4 and 0x20000007 have this bit. The others leave the
                // area zeroed.
                if (options & 0x4)
                {
                    s.area.kind = MDB_MDR_FEAT_AREA_CNTRY_LIST;
                    s.area.list = countries;
                    s.area.list_count = 1;
                }
                // This search sets the position that the moves below start from, so they are
                // skipped when it fails.
                if (MDB_mdr_splfnd_nrst_feat(wa, text, &s, MDB_MDR_SPL_INCREMENTAL) != 0)
                    continue;
                // Results are ignored on purpose: the moves go on after the end is reached or a
                // record fails, and the backward moves then start from that state.
                for (int i = 0; i < gcFuzzFeaturesSteps; ++i)
                    (void)MDB_mdr_splfnd_next_feat(wa, &s);
                for (int i = 0; i < gcFuzzFeaturesSteps; ++i)
                    (void)MDB_mdr_splfnd_prev_feat(wa, &s);
                if (categories != 0)
                    (void)MDB_get_nmbr_dups(wa, &elements[0], &s);
            }
}

// Each search fills two separate buffers, one for the city and one for the finder, because both
// names belong to the same merged position.
void FuzzFeaturesFinders(MDB_mdr_work_area_type* wa)
{
    for (const char* text : gcFuzzFeaturesTexts)
        for (std::uint32_t options : {0u, 1u, 2u, 3u, 2u << MDB_MDR_SPL_MARK_SHIFT})
        {
            MDB_mdr_merged_city_sws_type m{};
            char city[151];
            char finder[151];
            const auto length = static_cast<std::uint8_t>(std::strlen(text));
            m.city.hdr = {city, length, sizeof city, options, 0, 0};
            m.city.range_owner = -1;
            // The finder takes only the two lowest option bits, while the city above gets the
            // whole word.
            m.fndr.hdr = {finder, length, sizeof finder, options & 3, 0, 0};
            // Only options 1 limits the finder to a range, that of state 1. The others pass -1 as
            // owner and 0 as kind.
            m.fndr.range_owner = options == 1 ? 1 : -1;
            m.fndr.range_kind = options == 1 ? gcMdrFndrRangeState : 0;
            if (MDB_mdr_splfnd_nrst_merged_city(wa, text, &m, 0) != 0)
                continue;
            for (int i = 0; i < gcFuzzFeaturesSteps; ++i)
                (void)MDB_mdr_splfnd_nxt_merged_city(wa, &m);
            for (int i = 0; i < gcFuzzFeaturesSteps; ++i)
                (void)MDB_mdr_splfnd_prev_merged_city(wa, &m);
        }
}

// Walks the countries, then for each option word the states twice, with owner -1 and with owner 1.
// The country and state walks share the name buffer, so each result overwrites the last.
void FuzzFeaturesAreas(MDB_mdr_work_area_type* wa)
{
    for (std::uint32_t options : {0u, 0x10000000u, 0x11000000u})
    {
        char name[151];
        char country[151];
        MDB_mdr_cntry_spell_sws_type c{};
        c.name = name;
        c.name_size = sizeof name;
        c.options = options;
        // The status of the first read decides whether the loop starts, and each later read
        // updates it. The step back after the loop is made whatever the status, so it may start
        // from a failed or finished walk.
        for (int status = MDB_mdr_get_first_cntry(wa, &c), i = 0;
             status == 0 && i < gcFuzzFeaturesSteps; ++i)
            status = MDB_mdr_get_next_cntry(wa, &c);
        (void)MDB_mdr_get_prev_cntry(wa, &c);
        for (std::int32_t owner : {-1, 1})
        {
            MDB_mdr_state_spell_sws_type s{};
            s.name = name;
            s.name_size = sizeof name;
            s.cntry_lbl = country;
            s.cntry_lbl_size = sizeof country;
            s.options = options;
            s.owner = owner;
            for (int status = MDB_mdr_get_first_state(wa, &s), i = 0;
                 status == 0 && i < gcFuzzFeaturesSteps; ++i)
                status = MDB_mdr_get_next_state(wa, &s);
            (void)MDB_mdr_get_prev_state(wa, &s);
        }
    }
}

// The initialising call fills in the level count and the level table that the loops rely on, so
// nothing else runs if it fails.
void FuzzFeaturesJapan(MDB_mdr_work_area_type* wa)
{
    MDB_mdr_japan_addr_sws_type s{};
    if (MDB_mdr_init_japan_addr_sws(wa, &s) != 0)
        return;
    const std::uint8_t types[] = {7};
    for (std::uint32_t level = 1; level <= s.level_count; ++level)
        for (const char* text : gcFuzzFeaturesTexts)
        {
            s.level = level;
            s.range_first = 1;
            // Levels count from 1 but the array from 0, hence level - 1. The range covers the
            // whole level, and for an empty one it is 1 to 0.
            s.range_last = static_cast<std::int32_t>(s.levels[level - 1].count);
            s.key = text;
            // The level's own bits vary the search: level 1 allows housing areas without a type
            // filter, level 2 filters by type 7 without them, and level 3 does both.
            s.allow_housing_areas = level & 1;
            s.types = types;
            s.type_count = level & 2 ? 1 : 0;
            if (MDB_mdr_find_nrst_japan_addr(&s) != 0)
                continue;
            for (int i = 0; i < gcFuzzFeaturesSteps; ++i)
                (void)MDB_mdr_find_nxt_japan_addr(&s);
            (void)MDB_mdr_find_prev_japan_addr(&s);
            MDB_mdr_japan_addr_type r;
            // Reads the record where the moves above left the search. Only its poi_list, when
            // readable, makes the next lookup possible.
            if (MDB_mdr_get_japan_addr_rec(&s, s.current, level, &r) != 0)
                continue;
            std::uint32_t count = 0;
            std::uint32_t id = 0;
            // The count itself is passed on as the number of the POI to fetch. An empty list
            // therefore asks for number 0.
            if (MDB_mdr_get_japan_addr_to_poi_count(&s, static_cast<std::uint32_t>(r.poi_list),
                                                    &count) == 0)
                (void)MDB_mdr_get_japan_addr_to_poi_id(&s, static_cast<std::uint32_t>(r.poi_list),
                                                       count, &id);
        }
}
} // namespace

// Runs the four walks one after the other on a single opened index, each with its own search
// state.
KELVANE_FUZZ_TARGET(MdrFeatures, data, size)
{
    if (size > gcFuzzFeaturesMaxInput)
        return 0;
    mdbw::MdrOpened_t mdr({{"FAMILY.MDR", mdbw::Bytes_t(data, data + size)}}, 256);
    // Declared before the open and kept to the end, so the host without member maps is in place
    // for as long as the index may ask for one.
    mdbw::MdrMembers_t members({});
    (void)mdr.Open();
    // The result of Open is ignored. The file handle decides instead, so an index that opened only
    // in part is still walked.
    if (!mdr.Wa()->mdr_file)
        return 0;
    MDB_mdr_work_area_type* wa = mdr.Wa();
    FuzzFeaturesByName(wa);
    FuzzFeaturesFinders(wa);
    FuzzFeaturesAreas(wa);
    FuzzFeaturesJapan(wa);
    MDB_mdr_close(wa);
    return 0;
}
