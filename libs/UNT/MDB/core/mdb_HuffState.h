#pragma once
// The huffman bit state of the engine's coded streams (road shape records, auxiliary lines,
// LPL point groups, postcode finder records): a bit reader taken forward, most significant bit
// first, or backward (bytes from the highest address down, each from its top bit), a window of
// up to 32 bits not used yet, the bits taken and the most the record may give, and an
// exhausted flag. Past the record's end the state is out of data and every value read is 0.
// Statuses: 0; 1 a bad argument; the huffman lookup's and the file layer's pass through.
// Nothing here allocates or throws.

#include "UNT/MDB/core/mdb_BitBuffer.h"
#include "UNT/MDB/core/mdb_WorkArea.h"

#include <cstdint>

struct mdb_rte_huff_state_type
{
    mdb_fbitbuf_tag_type reader;
    // Bits taken from the reader, and the most it may give.
    std::uint32_t consumed;
    std::uint32_t window;
    std::uint32_t limit;
    std::uint8_t out_of_data;
    // Bits of window (its top ones) not used yet.
    std::uint8_t pending;
    const MDB_huffman_tbl_type* table;
};

// How one axis's deltas are signed: a sign bit after each nonzero delta, or one sign for all
// (negative set: every nonzero delta is negative).
struct mdb_huff_sign_type
{
    std::uint8_t fixed;
    std::uint8_t negative;
};

// n (0-32) plain bits from the window, topped up from the reader in its direction.
[[nodiscard]] int mdb_rte_huff_bits(mdb_rte_huff_state_type* state, std::uint32_t n,
                                    std::uint32_t* value, bool backward);

// One huffman symbol of the state's table from a forward reader.
[[nodiscard]] int mdb_decode_huff_sym_frwd(mdb_rte_huff_state_type* state, std::uint32_t* symbol);
// One huffman symbol of the state's table from a backward reader.
[[nodiscard]] int decode_huff_sym(mdb_rte_huff_state_type* state, std::uint32_t* symbol);

// An axis's sign mode: one bit 0 (a sign bit follows each nonzero delta), or a bit 1 and the
// sign of every delta (1 negative).
[[nodiscard]] int mdb_huff_sign_mode(mdb_rte_huff_state_type* state, mdb_huff_sign_type* sign,
                                     bool backward);
// One delta of an axis: a symbol shifted left by shift (0-31, bits shifted out are lost) and
// signed as the axis's mode says; 0 on a failure.
[[nodiscard]] int mdb_huff_delta(mdb_rte_huff_state_type* state, const mdb_huff_sign_type& sign,
                                 std::uint32_t shift, bool backward, std::int32_t* delta);
