#pragma once
// What every type-ahead ("spell-find") search over a table of the search index shares: the
// search-state header, the option bits, the typed text and its comparison, the binary search
// of a range with a probe that loads a record and writes its name, the positioning modes with
// wrap and clamp, and the progress callback. The members (cities, streets, street affixes)
// build on it. Layout choices: docs/map-engine.md ("Type-ahead over a map set").
//
// Statuses: 0 success; 1 bad argument (a null state, a typed text longer than 150 bytes, a
// record number 0 or beyond the table, a kind outside the listed values); 2 out of memory;
// 3 nothing found; 4 stopped by the progress callback; others from the record and label
// readers, passed through.

#include "UNT/MDB/index/mdb_Mdr.h"

#include <cstdint>

// The header every search state begins with.
struct MDB_mdr_splfnd_hdr_type
{
    // The caller's buffer; each success writes the current entry's name (index code page).
    char* name;
    // The typed text's collation elements (MDB_chr_coll_elem_cnt); 0: nothing typed.
    std::uint8_t typed_len;
    std::uint16_t name_size;
    std::uint32_t options;
    // 0-based position of the current entry in the searched table (or list).
    std::int32_t position;
    // Records of the searched table, set by the nearest call.
    std::int32_t count;
};

// Option bits.
constexpr std::uint32_t MDB_MDR_SPL_MODE_MASK = 0x3;
constexpr std::uint32_t MDB_MDR_SPL_MODE_AT = 0;     // at or after the typed text
constexpr std::uint32_t MDB_MDR_SPL_MODE_AFTER = 1;  // after the entries that begin with it
constexpr std::uint32_t MDB_MDR_SPL_MODE_BEFORE = 2; // before them
constexpr std::uint32_t MDB_MDR_SPL_MODE_EXACT = 3;  // the entry must begin with it
constexpr std::uint32_t MDB_MDR_SPL_LAST_OF_RUN = 0x4;
constexpr std::uint32_t MDB_MDR_SPL_WRAP = 0x8;
constexpr std::uint32_t MDB_MDR_SPL_OWN_LANGUAGE = 0x1000000;
constexpr std::uint32_t MDB_MDR_SPL_MARK_SHIFT = 25;
constexpr std::uint32_t MDB_MDR_SPL_STREETS_ONLY = 0x10000000;
// Argument options of the nearest calls.
constexpr std::uint32_t MDB_MDR_SPL_INCREMENTAL = 0x1;

// The longest typed text, in bytes (without its terminator).
constexpr std::uint32_t gcMdrTypedMax = 150;

// Copies the typed text into the 152-byte work buffer, bounded. A last byte 0x01 (the end
// marker) becomes the terminator: a name then matches only where the typed text ends. 1 for a
// null text or one longer than gcMdrTypedMax bytes.
[[nodiscard]] int mdb_mdr_splfnd_prep_text(const char* typed, char work[152]);

// Compares the typed text with a name over `elements` collation elements at the primary level
// (bytes without a sort table): negative, 0 or positive as the text sorts before, with or after
// the name.
int mdb_mdr_splfnd_cmp(const MDB_mdr_work_area_type* wa, const char* typed, std::uint32_t elements,
                       const char* name);

// Polls the progress callback: 0, or 4 when it answers 0.
[[nodiscard]] int mdb_mdr_splfnd_poll(MDB_mdr_work_area_type* wa);

// Loads entry `position` (0-based) of a searched range and writes its name into `name`.
struct mdb_mdr_splfnd_probe_type
{
    int (*load)(void* context, std::int32_t position, char* name, std::uint16_t size);
    void* context;
};

// Binary search of positions first .. last for the entries that begin with the typed text
// (over `elements`): *count of them, the first at *position, or 0 with the insertion point.
// Without count_run only the first is sought and *count is 1 when it matches. The name
// buffer receives the names probed.
[[nodiscard]] int mdb_mdr_splfnd_srch(MDB_mdr_work_area_type* wa,
                                      const mdb_mdr_splfnd_probe_type& probe, const char* typed,
                                      std::uint32_t elements, std::int32_t first, std::int32_t last,
                                      char* name, std::uint16_t size, std::int32_t* position,
                                      std::uint32_t* count, bool count_run = true);

// Applies a positioning mode to the result of the positioning pass and wraps or clamps the
// position into first .. last.
std::int32_t mdb_mdr_splfnd_apply_mode(std::uint32_t options, std::int32_t position,
                                       std::uint32_t count, std::int32_t first, std::int32_t last);

// Wraps or clamps a position into first .. last.
std::int32_t mdb_mdr_splfnd_fit(bool wrap, std::int32_t position, std::int32_t first,
                                std::int32_t last);
