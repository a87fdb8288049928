/*
 * Decodes one elevation tile line by line, turning a bit stream fetched in 508-byte blocks into
 * 16-bit samples. Bytes pass from the read callback through the block and a 32-bit buffer to the
 * Golomb decoder, whose error values correct a prediction or end a run. The state struct carries
 * stream position, contexts and run index from line to line, so lines can only be decoded in
 * order. A first-line call must prepare that state before any next-line call.
 */
#include "UNT/MDB/sidefiles/mdb_Jls.h"

#include "UNT/MDB/core/mdb_Status.h"

#include <algorithm>
#include <cstring>

namespace
{
// The run-length order table of JPEG-LS.
constexpr std::uint8_t gcJlsOrder[32] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,  2,  3,  3,  3,  3,
                                         4, 4, 5, 5, 6, 6, 7, 7, 8, 9, 10, 11, 12, 13, 14, 15};
constexpr std::uint32_t gcJlsResetCount = 64;
constexpr std::uint32_t gcJlsMaxRunIndex = 31;

int JlsNextByte(UTL_jls_expand_type* s, std::uint8_t* byte)
{
    if (s->block_pos >= gcJlsBlockSize)
    {
        // Clearing first makes a short last block end in zero bytes, so reading ahead past the
        // stream's end gives zero bits, not leftovers of the block before.
        std::memset(s->block, 0, sizeof s->block);
        std::uint32_t position = s->stream_start + s->consumed;
        const int status = s->read(s->block, gcJlsBlockSize, &position, s->user);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        s->consumed += gcJlsBlockSize;
        s->block_pos = 0;
    }
    *byte = s->block[s->block_pos++];
    return MDB_STATUS_SUCCESS;
}

// Keeps the bit buffer topped up a byte at a time while 8 or more bits are free.
int JlsRefill(UTL_jls_expand_type* s)
{
    // Leaves at least 25 valid bits, so JlsBits can serve 24 without a check. With fill at 5 the
    // byte is shifted by 19 and lands directly below the five valid bits.
    while (s->fill <= 24)
    {
        std::uint8_t byte = 0;
        const int status = JlsNextByte(s, &byte);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        s->bits |= static_cast<std::uint32_t>(byte) << (24 - s->fill);
        s->fill += 8;
    }
    return MDB_STATUS_SUCCESS;
}

// The next n (0-24) bits.
int JlsBits(UTL_jls_expand_type* s, std::uint32_t n, std::uint32_t* value)
{
    // Zero bits must leave here, since the shift by 32 below would be undefined.
    if (n == 0)
    {
        *value = 0;
        return MDB_STATUS_SUCCESS;
    }
    *value = s->bits >> (32 - n);
    s->bits <<= n;
    s->fill -= n;
    return JlsRefill(s);
}

// The next n (0-32) bits.
int JlsWideBits(UTL_jls_expand_type* s, std::uint32_t n, std::uint64_t* value)
{
    std::uint32_t high = 0, low = 0;
    // Stays within the 24 bits of JlsBits: n = 20 reads 4 high bits, then 16 low ones.
    const std::uint32_t first = n > 16 ? n - 16 : 0;
    int status = JlsBits(s, first, &high);
    if (status == MDB_STATUS_SUCCESS)
        status = JlsBits(s, n - first, &low);
    *value = static_cast<std::uint64_t>(high) << (n - first) | low;
    return status;
}

// A Golomb code of order k with its escape after limit zeros: the mapped error value.
int JlsDecodeValue(UTL_jls_expand_type* s, std::uint32_t k, std::uint32_t limit,
                   std::uint64_t* mapped)
{
    // Counts the zeros before the first 1. The limit also ends the loop on zero-filled blocks,
    // which never supply a 1.
    std::uint32_t q = 0;
    for (;;)
    {
        std::uint32_t bit = 0;
        const int status = JlsBits(s, 1, &bit);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (bit == 1)
            break;
        // The escape needs exactly limit zeros; more is no code of this coder.
        if (++q > limit)
            return MDB_STATUS_LIMIT;
    }
    // With k = 2 the bits 0 0 1 1 0 give q = 2 and low = 2, so the value is 2 * 4 + 2 = 10.
    if (q < limit)
    {
        std::uint64_t low = 0;
        const int status = JlsWideBits(s, k, &low);
        *mapped = (static_cast<std::uint64_t>(q) << k) + low;
        return status;
    }
    std::uint32_t escaped = 0;
    const int status = JlsBits(s, s->qbpp, &escaped);
    *mapped = std::uint64_t{escaped} + 1;
    return status;
}

// The smallest k for which n * 2^k reaches a: n = 4 and a = 20 give 3, as 16 is still too small.
// The cap of 32 is the widest field JlsWideBits reads.
std::uint32_t JlsOrderK(std::uint32_t n, std::int64_t a)
{
    std::uint32_t k = 0;
    while (k < 32 && (static_cast<std::int64_t>(n) << k) < a)
        ++k;
    return k;
}

std::uint32_t JlsBitsFor(std::uint32_t value)
{
    std::uint32_t bits = 1;
    while (bits < 32 && (std::uint64_t{1} << bits) < value)
        ++bits;
    return bits;
}

// Must run at each restart, because the contexts adapt as samples are decoded. For near_value 0
// and MAXVAL 255: range 256, bpp and qbpp 8, limit 2 * (8 + 8) = 32, limit_regular 32 - 8 - 1 =
// 23, and each a[c] starts at 288 / 64 = 4.
void JlsInitParameters(UTL_jls_expand_type* s)
{
    const std::uint32_t near = s->near_value;
    s->range = near == 0 ? s->maxval + 1 : (s->maxval + 2 * near) / (2 * near + 1) + 1;
    s->bpp = JlsBitsFor(s->maxval + 1);
    s->qbpp = JlsBitsFor(s->range);
    const std::uint32_t limit = 2 * (s->bpp + std::max<std::uint32_t>(8, s->bpp));
    s->limit_regular = limit - s->qbpp - 1;
    for (unsigned c = 0; c < 4; ++c)
    {
        s->a[c] = std::max<std::int64_t>(2, (std::int64_t{s->range} + 32) / 64);
        s->b[c] = 0;
        s->n[c] = 1;
    }
    s->run_index = 0;
    s->rm = 1;
    s->run_j1 = 0;
}

// Modular reduction of a reconstructed value, then the limit to [0, MAXVAL].
std::uint16_t JlsReduce(const UTL_jls_expand_type* s, std::int64_t value)
{
    // Errors are coded modulo range, so a sum can land one span outside the sample values. With
    // near_value 0 and MAXVAL 255, 260 comes back as 4 and -3 as 253.
    const std::int64_t near = s->near_value;
    const std::int64_t span = std::int64_t{s->range} * (2 * near + 1);
    std::int64_t rx = static_cast<std::int16_t>(value);
    if (rx < -near)
        rx += span;
    else if (rx > std::int64_t{s->maxval} + near)
        rx -= span;
    rx = static_cast<std::int16_t>(rx);
    return static_cast<std::uint16_t>(std::clamp<std::int64_t>(rx, 0, s->maxval));
}

int JlsRegular(UTL_jls_expand_type* s, std::int32_t ra, std::int32_t rb, std::int32_t rc,
               std::uint16_t* out)
{
    std::int32_t px = static_cast<std::int16_t>(ra + rb - rc);
    px = std::clamp<std::int32_t>(px, 0, static_cast<std::int32_t>(s->maxval));
    const std::uint32_t k = JlsOrderK(s->n[1], s->a[1]);
    std::uint64_t mapped = 0;
    const int status = JlsDecodeValue(s, k, s->limit_regular, &mapped);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const auto m = static_cast<std::int64_t>(mapped);
    std::int64_t errval = m % 2 == 0 ? m / 2 : -(m + 1) / 2;
    // When errors lean negative in lossless coding at order 0, the codes of the two signs are
    // swapped: 0 becomes -1 and -1 becomes 0.
    if (s->near_value == 0 && k == 0 && 2 * s->b[1] <= -std::int64_t{s->n[1]})
        errval = -(errval + 1);
    // The error counts steps of 2 * near_value + 1, and its sign follows the gradient: it is
    // subtracted where the upper sample is smaller than the left one.
    const std::int64_t e = errval * (2 * std::int64_t{s->near_value} + 1);
    *out = JlsReduce(s, rb > ra ? px + e : px - e);

    s->b[1] += e;
    s->a[1] += errval < 0 ? -errval : errval;
    if (s->n[1] == gcJlsResetCount)
    {
        s->a[1] >>= 1;
        s->b[1] >>= 1;
        s->n[1] = gcJlsResetCount / 2;
    }
    const std::int64_t n = ++s->n[1];
    // Brings b back into -n < b <= 0. With n = 10, -12 becomes -2, -25 becomes -9 and 15 becomes
    // 0.
    if (s->b[1] <= -n)
    {
        s->b[1] += n;
        if (s->b[1] <= -n)
            s->b[1] = 1 - n;
    }
    else if (s->b[1] > 0)
    {
        s->b[1] -= n;
        if (s->b[1] > 0)
            s->b[1] = 0;
    }
    return MDB_STATUS_SUCCESS;
}

void JlsSetRunIndex(UTL_jls_expand_type* s, std::uint32_t index)
{
    s->run_index = std::min(index, gcJlsMaxRunIndex);
    s->rm = 1u << gcJlsOrder[s->run_index];
}

// Context 3 serves when the left and upper samples lie within near_value of each other, context 2
// otherwise. Here b counts negative errors instead of summing them.
int JlsInterruption(UTL_jls_expand_type* s, std::int32_t ra, std::int32_t rb, std::uint16_t* out)
{
    const std::int32_t near = static_cast<std::int32_t>(s->near_value);
    const std::uint32_t ri_type = (rb - ra <= near && ra - rb <= near) ? 1 : 0;
    const unsigned c = 2 + ri_type;
    const std::int64_t temp = ri_type ? s->a[c] + (s->n[c] >> 1) : s->a[c];
    const std::uint32_t k = JlsOrderK(s->n[c], temp);
    // The run's closing bits count against the code's length limit. The test keeps the unsigned
    // difference from wrapping.
    const std::uint32_t limit = s->limit_regular > s->run_j1 ? s->limit_regular - s->run_j1 : 0;
    std::uint64_t mapped = 0;
    const int status = JlsDecodeValue(s, k, limit, &mapped);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const auto em = static_cast<std::int64_t>(mapped);
    // At order 0 the positive error has the shorter code while fewer than half of the context's
    // errors were negative. With ri_type 0 and map 1, em = 1 gives 1 and em = 2 gives -1.
    const std::int64_t map =
        (k > 0 || (em == 0 && ri_type == 0)) ? 0 : (2 * s->b[c] < std::int64_t{s->n[c]} ? 1 : 0);
    const std::int64_t t = em + ri_type + map;
    std::int64_t errval = 0;
    if (t % 2 == 0)
        errval = t / 2;
    else
    {
        errval = map - (t + 1) / 2;
        ++s->b[c];
    }
    const std::int64_t e = errval * (2 * std::int64_t{s->near_value} + 1);
    *out = JlsReduce(s, ri_type ? ra + e : (rb > ra ? rb + e : rb - e));

    // With ri_type 1 the error cannot be 0, since t is then at least 1, so taking one off never
    // shrinks a.
    s->a[c] += (errval < 0 ? -errval : errval) - ri_type;
    if (s->n[c] == gcJlsResetCount)
    {
        s->a[c] >>= 1;
        s->b[c] >>= 1;
        s->n[c] = gcJlsResetCount / 2;
    }
    ++s->n[c];
    return MDB_STATUS_SUCCESS;
}

// Run mode from sample t (1-based) of a line of width w; *t moves past the run and its
// interruption sample.
int JlsRun(UTL_jls_expand_type* s, const std::uint16_t* previous, std::uint16_t* output,
           std::uint32_t* t)
{
    const std::uint32_t w = s->width;
    const std::uint32_t remaining = w - *t + 1;
    const std::uint16_t ra = output[*t - 1];
    std::uint64_t run = 0;
    for (;;)
    {
        std::uint32_t bit = 0;
        int status = JlsBits(s, 1, &bit);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (bit == 1)
        {
            // A 1 bit stands for rm samples. With 3 left and rm = 4 the run just reaches the
            // line's end; the index rises only on an exact fit.
            run += s->rm;
            if (run >= remaining)
            {
                // The run ends with the line; no further bits are read.
                if (run == remaining)
                    JlsSetRunIndex(s, s->run_index + 1);
                std::fill(output + *t, output + w + 1, ra);
                *t = w + 1;
                return MDB_STATUS_SUCCESS;
            }
            JlsSetRunIndex(s, s->run_index + 1);
            continue;
        }
        // A 0 bit closes the run, its rest sent in as many bits as the current order. run_j1 needs
        // that same order, so it is set before the index drops.
        std::uint32_t extra = 0;
        status = JlsBits(s, gcJlsOrder[s->run_index], &extra);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        run += extra;
        s->run_j1 = gcJlsOrder[s->run_index] + 1u;
        if (s->run_index > 0)
            JlsSetRunIndex(s, s->run_index - 1);
        break;
    }
    if (run > remaining)
        return MDB_STATUS_LIMIT;
    std::fill(output + *t, output + *t + run, ra);
    *t += static_cast<std::uint32_t>(run);
    if (*t > w)
        return MDB_STATUS_SUCCESS;
    const int status = JlsInterruption(s, ra, previous[*t], &output[*t]);
    ++*t;
    return status;
}
} // namespace

int UTL_jls_decode_first_line(std::uint16_t* previous, std::uint16_t* current,
                              UTL_jls_expand_type* s)
{
    std::fill(previous, previous + s->width + 3, std::uint16_t{0});
    std::fill(current, current + s->width + 3, std::uint16_t{0});
    s->consumed = 0;
    s->lines_decoded = 0;
    s->block_pos = gcJlsBlockSize;
    JlsInitParameters(s);
    s->bits = 0;
    s->fill = 0;
    const int status = JlsRefill(s);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    return UTL_jls_decode_nxt_line(previous, current, s);
}

int UTL_jls_decode_nxt_line(const std::uint16_t* previous, std::uint16_t* output,
                            UTL_jls_expand_type* s)
{
    if (s->lines_decoded >= s->height)
        return MDB_STATUS_FAILURE;
    const std::int32_t near = static_cast<std::int32_t>(s->near_value);
    // The first sample has no left neighbour, so the one above it serves. Slot 0 is then also rc
    // for the next line's first sample.
    output[0] = previous[1];
    std::uint32_t t = 1;
    while (t <= s->width)
    {
        const std::int32_t ra = output[t - 1];
        const std::int32_t rb = previous[t];
        const std::int32_t rc = previous[t - 1];
        int status = MDB_STATUS_SUCCESS;
        if (rb - ra <= near && ra - rb <= near)
            status = JlsRun(s, previous, output, &t);
        else
            status = JlsRegular(s, ra, rb, rc, &output[t++]);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    ++s->lines_decoded;
    return MDB_STATUS_SUCCESS;
}

// lines_decoded is one more than the line in *current. It must be gcJlsRestart before the first
// call, since 0 would send the loop below into an unprepared stream.
int UTL_jls_read_to_line(std::uint16_t** previous, std::uint16_t** current, UTL_jls_expand_type* s,
                         std::uint32_t line)
{
    if (line >= s->height)
        return MDB_STATUS_NOTHING;
    if (s->lines_decoded == line + 1)
        return MDB_STATUS_SUCCESS;
    if (s->lines_decoded == gcJlsRestart || line + 1 < s->lines_decoded)
        if (UTL_jls_decode_first_line(*previous, *current, s) != MDB_STATUS_SUCCESS)
        {
            s->lines_decoded = gcJlsRestart;
            return MDB_STATUS_NOTHING;
        }
    while (s->lines_decoded < line + 1)
    {
        // Swapping first makes the finished line the reference and gives up the older buffer.
        std::swap(*previous, *current);
        const int status = UTL_jls_decode_nxt_line(*previous, *current, s);
        if (status != MDB_STATUS_SUCCESS)
        {
            // Contexts and stream position now match no line, so the next call has to start over.
            s->lines_decoded = gcJlsRestart;
            return status;
        }
    }
    return MDB_STATUS_SUCCESS;
}
