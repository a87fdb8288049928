#pragma once
// The line decoder of elevation tiles: a reduced predictive Golomb coder of the JPEG-LS family
// (one regular context, the predictor Ra + Rb - Rc, run mode with its two interruption
// contexts) over a bare bit stream, most significant bit first, with no markers. A tile is
// decoded line by line into line buffers of 16-bit slots: slot 0 holds the value left of the
// first sample, slots 1..w the samples (w the tile's width). The decoder allocates nothing
// and writes no slot past w + 2.
//
// Statuses: 0 success, 1 nothing more to decode (every line of the tile done), 2 malformed
// data (a run past the line's end, a unary prefix past its limit), 3 a line beyond the tile
// or a failed restart, or the read callback's own status.

#include <cstdint>

constexpr std::uint32_t gcJlsBlockSize = 508;
// Lines decoded: the decoder must restart the tile at line 0.
constexpr std::uint32_t gcJlsRestart = 0xFFFFFFFF;

// Reads count bytes of the stream at *position into block and advances *position by the bytes
// read; bytes it does not fill stay 0. Returns a status.
using UTL_jls_read_type = int (*)(std::uint8_t* block, std::uint32_t count, std::uint32_t* position,
                                  void* user);

struct UTL_jls_expand_type
{
    // Set by the caller for the tile: the coder's error bound and MAXVAL, the tile's width and
    // height (each at most 65,535), where its stream starts, and the read callback.
    std::uint32_t near_value;
    std::uint32_t maxval;
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t stream_start;
    UTL_jls_read_type read;
    void* user;

    // Lines decoded so far, or gcJlsRestart.
    std::uint32_t lines_decoded;
    // Stream bytes fetched so far (whole blocks).
    std::uint32_t consumed;
    // Parameters of the tile.
    std::uint32_t bpp, qbpp, range, limit_regular;
    // Run state: RUNindex, rm = 2^J[RUNindex], and J[RUNindex] + 1 of the last interrupted run.
    std::uint32_t run_index, rm, run_j1;
    // Contexts 0-3 (1 regular, 2 and 3 run interruption): A, N and B (Nn for 2 and 3).
    std::int64_t a[4];
    std::int64_t b[4];
    std::uint32_t n[4];
    // Bit buffer: valid bits left-aligned, and how many there are.
    std::uint32_t bits;
    std::uint32_t fill;
    // The input block and the next byte's place in it.
    std::uint32_t block_pos;
    std::uint8_t block[gcJlsBlockSize];
};

// Restarts the tile's stream and decodes line 0 into current against a zeroed previous line
// (both buffers' first width + 3 slots are zeroed).
[[nodiscard]] int UTL_jls_decode_first_line(std::uint16_t* previous, std::uint16_t* current,
                                            UTL_jls_expand_type* state);
// Decodes the next line into output against the previous line; 1 when every line is done.
[[nodiscard]] int UTL_jls_decode_nxt_line(const std::uint16_t* previous, std::uint16_t* output,
                                          UTL_jls_expand_type* state);
// Decodes until *current holds the line and *previous the line above it, exchanging the two
// pointers as it goes: forward costs one line each, going back restarts the tile.
[[nodiscard]] int UTL_jls_read_to_line(std::uint16_t** previous, std::uint16_t** current,
                                       UTL_jls_expand_type* state, std::uint32_t line);
