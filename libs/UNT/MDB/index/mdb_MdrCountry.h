#pragma once
// The countries and states of the search index in name order, for pick lists: the spell
// tables walked entry by entry, keeping the entries in the user's language (or that are
// their country's or state's own name, or neutral) and, in language mode, only those whose
// country or state has streets. States may be limited to one country's. Nothing is typed.
// Statuses as in mdb_MdrSpell.h: 3 beyond the table (or the country's states). Layout choices:
// docs/map-engine.md ("Features, finders, countries and Japanese addresses across a map set").

#include "UNT/MDB/index/mdb_MdrRecords.h"

#include <cstdint>

// Options.
constexpr std::uint32_t MDB_MDR_AREA_OWN_LANGUAGE = 0x1000000;
constexpr std::uint32_t MDB_MDR_AREA_LANGUAGE_MODE = 0x10000000;

struct MDB_mdr_cntry_spell_sws_type
{
    char* name;
    std::uint8_t reserved[2];
    std::uint16_t name_size;
    std::uint32_t options;
    std::uint8_t reserved2[8];
    // 1-based position in the country spell table.
    std::int32_t position;
    // The country spell record that holds the current entry's primary name.
    std::int32_t country;
    // Accepts entries that fail the language test (in language mode: when they have streets).
    std::uint8_t widen;
};

struct MDB_mdr_state_spell_sws_type
{
    char* name;
    std::uint8_t reserved[2];
    std::uint16_t name_size;
    std::uint32_t options;
    std::uint8_t reserved2[8];
    // 1-based position in the state spell table.
    std::int32_t position;
    std::int32_t state;
    // The name of the current state's country.
    char* cntry_lbl;
    std::uint16_t cntry_lbl_size;
    // A country spell position whose states are listed; 0 or -1 lists every state.
    std::int32_t owner;
    // Positions in the country state table.
    std::int32_t owner_position, owner_first, owner_last;
    std::uint8_t widen;
};

[[nodiscard]] int MDB_mdr_get_first_cntry(MDB_mdr_work_area_type* wa,
                                          MDB_mdr_cntry_spell_sws_type* state);
[[nodiscard]] int MDB_mdr_get_next_cntry(MDB_mdr_work_area_type* wa,
                                         MDB_mdr_cntry_spell_sws_type* state);
[[nodiscard]] int MDB_mdr_get_prev_cntry(MDB_mdr_work_area_type* wa,
                                         MDB_mdr_cntry_spell_sws_type* state);
[[nodiscard]] int MDB_mdr_get_first_state(MDB_mdr_work_area_type* wa,
                                          MDB_mdr_state_spell_sws_type* state);
[[nodiscard]] int MDB_mdr_get_next_state(MDB_mdr_work_area_type* wa,
                                         MDB_mdr_state_spell_sws_type* state);
[[nodiscard]] int MDB_mdr_get_prev_state(MDB_mdr_work_area_type* wa,
                                         MDB_mdr_state_spell_sws_type* state);
