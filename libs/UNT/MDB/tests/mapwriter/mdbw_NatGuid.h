#pragma once
// Natural-guidance data of the test maps: a landmark's label list and the map's preposition
// table, bit-packed least significant bit first.

#include "mapwriter/mdbw_Subfile.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace mdbw
{
// A label list: (label, language) per entry, the first entry's label left out (it is the
// landmark's own); the last entry carries the end bit.
Bytes_t NgLabelList(unsigned label_bits, unsigned language_bits,
                    const std::vector<std::pair<std::uint32_t, std::uint8_t>>& entries);

struct NgPrepEntry_t
{
    std::uint32_t text_id = 0;
    std::uint8_t language = 0;
    std::uint8_t aux = 0;
};

// The field widths of a preposition table (each 1 to 32, 8, 32, 8 and 4 bits).
struct NgPrepWidths_t
{
    unsigned offset = 8, count = 4, text = 16, language = 6, aux = 2;
    // The field-width word.
    std::uint32_t Word() const;
};

// The table: index records of record_bits bits (entry offset relative to the entry area, entry
// count), then the entry area (the entries of every preposition in order). An index record of
// a preposition may be given an offset of its own (for damaged tables) in bad_offsets.
struct NgPrepTable_t
{
    Bytes_t bytes;
    std::uint32_t index_size = 0;
    std::uint32_t entry_offset = 0;
    unsigned record_bits = 0;
    std::uint32_t widths = 0;
};
NgPrepTable_t
NgPrepTable(const NgPrepWidths_t& widths, unsigned record_bits,
            const std::vector<std::vector<NgPrepEntry_t>>& prepositions,
            const std::vector<std::pair<std::size_t, std::uint32_t>>& bad_offsets = {});

// The table as one section of the LBL subfile, with its descriptor at 596 (index place and
// size, record bits, field-width word, entry area place).
void PutNgPrepTable(Subfile_t& lbl, const NgPrepTable_t& table);
} // namespace mdbw
