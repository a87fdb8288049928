/*
 * Decodes symbols, plain bits and signed deltas through a 32-bit window kept over a forward or
 * backward bit reader. Symbols and plain bits come from the window's top; a refill runs only when
 * the window is too short, and used bits are shifted out. When the record cannot supply enough,
 * out_of_data is set and later reads give 0 with a success status, so callers look at the flag to
 * tell the end from a real 0. The direction must stay the same for the whole life of a state.
 */
#include "UNT/MDB/core/mdb_HuffState.h"

#include "UNT/MDB/core/mdb_Huffman.h"
#include "UNT/MDB/core/mdb_Status.h"

#include <algorithm>

namespace
{
// Tops the window up to 32 bits, never past the record's end.
int HuffStateRefill(mdb_rte_huff_state_type* s, bool backward)
{
    while (s->pending < 32 && s->consumed < s->limit)
    {
        // At most a byte at a time, less when the window or the record has less room: with 27 bits
        // pending, 5 are taken.
        const std::uint32_t take =
            std::min<std::uint32_t>({8, 32u - s->pending, s->limit - s->consumed});
        std::uint32_t bits = 0;
        const int status = backward ? mdb_fbitbuf_rev_get_bits(&s->reader, &bits, take)
                                    : mdb_fbitbuf_get_bits_msb(&s->reader, &bits, take);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        // New bits go directly below the pending ones: 10 pending and 8 taken means a shift by 14.
        // This needs the window to be zero below its pending bits, which the left shifts of the
        // readers keep true.
        s->window |= bits << (32 - s->pending - take);
        s->pending = static_cast<std::uint8_t>(s->pending + take);
        s->consumed += take;
    }
    return MDB_STATUS_SUCCESS;
}

int HuffStateSymbol(mdb_rte_huff_state_type* s, std::uint32_t* symbol, bool backward)
{
    if (!s || !symbol || !s->table)
        return MDB_STATUS_FAILURE;
    *symbol = 0;
    if (s->out_of_data)
        return MDB_STATUS_SUCCESS;
    // Refilled up front so that the longest code lies whole in the window; near the record's end
    // the missing bits read as zeros, which is why the length is compared with pending after the
    // lookup.
    if (s->pending < s->table->max_code_len)
    {
        const int status = HuffStateRefill(s, backward);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    std::uint8_t length = 0;
    const int status = mdb_get_huffman_sym(s->table, s->window, symbol, &length);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // A code longer than the bits left ends the record.
    if (length > s->pending)
    {
        s->out_of_data = 1;
        *symbol = 0;
        return MDB_STATUS_SUCCESS;
    }
    // Shifting a 32-bit value by 32 is undefined, so a full-width code clears the window instead.
    s->window = length >= 32 ? 0 : s->window << length;
    s->pending = static_cast<std::uint8_t>(s->pending - length);
    return MDB_STATUS_SUCCESS;
}
} // namespace

int mdb_rte_huff_bits(mdb_rte_huff_state_type* s, std::uint32_t n, std::uint32_t* value,
                      bool backward)
{
    *value = 0;
    // Besides saving work, this keeps n = 0 away from the shift by 32 - n below.
    if (n == 0 || s->out_of_data)
        return MDB_STATUS_SUCCESS;
    if (s->pending < n)
    {
        const int status = HuffStateRefill(s, backward);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    if (s->pending < n)
    {
        // The few bits left stay in the window, but the flag stops any later read from using them.
        s->out_of_data = 1;
        return MDB_STATUS_SUCCESS;
    }
    *value = n == 32 ? s->window : s->window >> (32 - n);
    s->window = n == 32 ? 0 : s->window << n;
    s->pending = static_cast<std::uint8_t>(s->pending - n);
    return MDB_STATUS_SUCCESS;
}

int mdb_decode_huff_sym_frwd(mdb_rte_huff_state_type* s, std::uint32_t* symbol)
{
    return HuffStateSymbol(s, symbol, false);
}

int decode_huff_sym(mdb_rte_huff_state_type* s, std::uint32_t* symbol)
{
    return HuffStateSymbol(s, symbol, true);
}

int mdb_huff_sign_mode(mdb_rte_huff_state_type* s, mdb_huff_sign_type* sign, bool backward)
{
    std::uint32_t fixed = 0, negative = 0;
    int status = mdb_rte_huff_bits(s, 1, &fixed, backward);
    // The second bit exists in the stream only after a 1: bits 1, 1 mean all negative, while a 0
    // is followed directly by the next item.
    if (status == MDB_STATUS_SUCCESS && fixed)
        status = mdb_rte_huff_bits(s, 1, &negative, backward);
    sign->fixed = static_cast<std::uint8_t>(fixed);
    sign->negative = static_cast<std::uint8_t>(negative);
    return status;
}

int mdb_huff_delta(mdb_rte_huff_state_type* s, const mdb_huff_sign_type& sign, std::uint32_t shift,
                   bool backward, std::int32_t* delta)
{
    *delta = 0;
    std::uint32_t symbol = 0;
    int status = HuffStateSymbol(s, &symbol, backward);
    // A zero symbol carries no sign bit; reading one here would put the rest of the stream one bit
    // out of step.
    if (status != MDB_STATUS_SUCCESS || symbol == 0)
        return status;
    std::uint32_t negative = sign.negative;
    if (!sign.fixed &&
        (status = mdb_rte_huff_bits(s, 1, &negative, backward)) != MDB_STATUS_SUCCESS)
        return status;
    // Symbol 3 with shift 4 gives 48, or -48 when negative. The negation is done unsigned, where
    // wrapping is defined.
    const auto magnitude = static_cast<std::uint32_t>(std::uint64_t{symbol} << shift);
    *delta = static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
    return MDB_STATUS_SUCCESS;
}
