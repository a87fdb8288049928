/*
 * Codes a tile row by row into a bit stream, each sample either as part of a run equal to its left
 * neighbour or as a Golomb-coded prediction error. Encode picks the mode from the left and upper
 * neighbours, and both modes predict from reconstructed values instead of the input, because those
 * are all a decoder has. The contexts, the run index and the bit buffer carry over from row to
 * row, so the samples must be coded in order and an encoder object serves one tile.
 */
#include "mapwriter/mdbw_Jls.h"

#include <algorithm>
#include <cstdlib>

namespace mdbw
{
namespace
{
// Indexed by the run index: a segment at that index covers 2^order samples, from 1 at index 0 up
// to 32768 at index 31.
constexpr int gcJlswOrder[32] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,  2,  3,  3,  3,  3,
                                 4, 4, 5, 5, 6, 6, 7, 7, 8, 9, 10, 11, 12, 13, 14, 15};

class JlswBits_t
{
public:
    // Writes the low n bits, highest first. Bits above them are ignored, which Golomb relies on
    // for its remainder; n = 0 writes nothing.
    void Put(std::uint64_t value, int n)
    {
        for (int i = n - 1; i >= 0; --i)
            PutBit(static_cast<int>(value >> i & 1));
    }
    void PutBit(int bit)
    {
        if (mUsed % 8 == 0)
            mBytes.push_back(0);
        if (bit)
            mBytes.back() = static_cast<std::uint8_t>(mBytes.back() | 0x80 >> (mUsed % 8));
        ++mUsed;
    }
    void Zeros(std::uint64_t n)
    {
        for (std::uint64_t i = 0; i < n; ++i)
            PutBit(0);
    }
    const Bytes_t& Bytes() const { return mBytes; }

private:
    Bytes_t mBytes;
    std::uint64_t mUsed = 0;
};

struct JlswContext_t
{
    long long a = 0, b = 0, n = 1;
};

class JlswEncoder_t
{
public:
    // Derives the coder's parameters, which a decoder must derive alike. With maxval 255 and near
    // 0: range 256, 8 bits for an escaped value, limit 2 * (8 + 8) - 8 - 1 = 23 and a starting at
    // 288 / 64 = 4. With near 2 the range shrinks to 259 / 5 + 1 = 52. The tile is kept by
    // reference and must outlive the encoder.
    explicit JlswEncoder_t(const JlsTile_t& tile) : mTile(tile), mNear(tile.near_value)
    {
        const long long maxval = tile.maxval;
        mRange = mNear == 0 ? maxval + 1 : (maxval + 2 * mNear) / (2 * mNear + 1) + 1;
        const int bpp = BitsFor(maxval + 1);
        mQbpp = BitsFor(mRange);
        mLimit = 2 * (bpp + std::max(8, bpp)) - mQbpp - 1;
        for (JlswContext_t& c : mContexts)
            c.a = std::max(2LL, (mRange + 32) / 64);
    }

    Bytes_t Encode(std::vector<std::uint16_t>* reconstructed)
    {
        const std::uint32_t w = mTile.width;
        std::vector<long long> previous(w + 2, 0), current(w + 2, 0);
        for (std::uint32_t row = 0; row < mTile.height; ++row)
        {
            const std::uint16_t* line = mTile.samples.data() + std::size_t{row} * w;
            // The first sample has no left neighbour, so the one above stands in. After the swap
            // this cell also serves the next row as its upper-left neighbour. For the first row
            // all neighbours are 0.
            current[0] = previous[1];
            std::uint32_t t = 1;
            while (t <= w)
            {
                if (std::llabs(previous[t] - current[t - 1]) <= mNear)
                    t = Run(previous, current, line, t);
                else
                {
                    current[t] = Regular(current[t - 1], previous[t], previous[t - 1], line[t - 1]);
                    ++t;
                }
            }
            if (reconstructed)
                for (std::uint32_t s = 1; s <= w; ++s)
                    reconstructed->push_back(static_cast<std::uint16_t>(current[s]));
            std::swap(previous, current);
        }
        return mBits.Bytes();
    }

private:
    static int BitsFor(long long value)
    {
        int bits = 1;
        while ((1LL << bits) < value)
            ++bits;
        return bits;
    }

    // The smallest k for which n * 2^k reaches a, so k follows the average error size: n = 1 and a
    // = 4 give 2.
    static int OrderK(long long n, long long a)
    {
        int k = 0;
        while ((n << k) < a)
            ++k;
        return k;
    }

    // The error of a sample quantized for NEAR and reduced modulo RANGE.
    long long Quantize(long long error) const
    {
        // Rounds to the nearest step of 2 * near + 1, symmetrically around 0: with near 2, an
        // error of 7 gives 1, 8 gives 2 and -7 gives -1.
        if (mNear > 0)
            error = error > 0 ? (error + mNear) / (2 * mNear + 1)
                              : -((mNear - error) / (2 * mNear + 1));
        if (error < 0)
            error += mRange;
        // Keeps the error in the half-open range around 0: with range 256, 200 becomes -56.
        // Reconstruct undoes this: a prediction of 50 gives 50 - 56 = -6, which is below 0, and
        // adding 256 restores 250.
        if (error >= (mRange + 1) / 2)
            error -= mRange;
        return error;
    }

    // What the decoder makes of a prediction plus an error: reduction and limits.
    long long Reconstruct(long long value) const
    {
        long long rx = static_cast<std::int16_t>(value);
        const long long span = mRange * (2 * mNear + 1);
        if (rx < -mNear)
            rx += span;
        else if (rx > mTile.maxval + mNear)
            rx -= span;
        rx = static_cast<std::int16_t>(rx);
        return std::clamp<long long>(rx, 0, mTile.maxval);
    }

    // Quotient in zeros, a 1 bit, then the k low bits: mapped 13 with k = 2 gives 000 1 01. A
    // quotient reaching the limit is escaped as limit zeros, a 1 and mapped - 1 in mQbpp bits,
    // which bounds the code's length.
    void Golomb(long long mapped, int k, int limit)
    {
        const long long q = mapped >> k;
        if (q < limit)
        {
            mBits.Zeros(static_cast<std::uint64_t>(q));
            mBits.PutBit(1);
            mBits.Put(static_cast<std::uint64_t>(mapped), k);
        }
        else
        {
            mBits.Zeros(static_cast<std::uint64_t>(limit));
            mBits.PutBit(1);
            mBits.Put(static_cast<std::uint64_t>(mapped - 1), mQbpp);
        }
    }

    long long Regular(long long ra, long long rb, long long rc, long long x)
    {
        JlswContext_t& c = mContexts[1];
        long long px = static_cast<std::int16_t>(ra + rb - rc);
        px = std::clamp<long long>(px, 0, mTile.maxval);
        const long long sign = rb > ra ? 1 : -1;
        const long long errval = Quantize(sign * (x - px));
        const int k = OrderK(c.n, c.a);
        // k and this flip must use the context as it was before this sample, since the decoder has
        // no more than that. When errors lean negative at k = 0, the flip gives -1 the shortest
        // code: it is sent as 0, and 0 is sent as -1 (mapped 1).
        const long long sent = (mNear == 0 && k == 0 && 2 * c.b <= -c.n) ? -(errval + 1) : errval;
        Golomb(sent >= 0 ? 2 * sent : -2 * sent - 1, k, mLimit);
        const long long e = errval * (2 * mNear + 1);
        c.b += e;
        c.a += std::llabs(errval);
        if (c.n == 64)
        {
            c.a >>= 1;
            c.b >>= 1;
            c.n = 32;
        }
        ++c.n;
        // Brings b back into 1 - n to 0: with n = 33, -40 becomes -7, while -80 becomes -47 and is
        // then cut to -32.
        if (c.b <= -c.n)
        {
            c.b += c.n;
            if (c.b <= -c.n)
                c.b = 1 - c.n;
        }
        else if (c.b > 0)
        {
            c.b -= c.n;
            if (c.b > 0)
                c.b = 0;
        }
        return Reconstruct(px + sign * e);
    }

    void RaiseRunIndex() { mRunIndex = std::min(mRunIndex + 1, 31); }

    // Codes the run from sample t (1-based; line holds samples 1..w at 0..w-1) and its
    // interruption sample; returns the next sample.
    std::uint32_t Run(const std::vector<long long>& previous, std::vector<long long>& current,
                      const std::uint16_t* line, std::uint32_t t)
    {
        const std::uint32_t w = mTile.width;
        const long long ra = current[t - 1];
        std::uint32_t length = 0;
        // Samples within near of ra are stored as ra itself, as the decoder will fill them.
        while (t + length <= w && std::llabs(line[t + length - 1] - ra) <= mNear)
            current[t + length++] = ra;
        const std::uint32_t remaining = w - t + 1;
        if (length == remaining)
        {
            // Whole segments while they fit, then one more 1 bit for the cut segment.
            long long sent = 0;
            while (sent < length)
            {
                mBits.PutBit(1);
                sent += 1LL << gcJlswOrder[mRunIndex];
                // A segment cut by the row's end does not raise the index. A run of 5 to the end
                // from index 0 sends 1, 1, 1, 1 and then a segment of 2, so five 1 bits, and
                // leaves the index at 4.
                if (sent <= length)
                    RaiseRunIndex();
            }
            return w + 1;
        }
        long long sent = 0;
        while (sent + (1LL << gcJlswOrder[mRunIndex]) <= length)
        {
            mBits.PutBit(1);
            sent += 1LL << gcJlswOrder[mRunIndex];
            RaiseRunIndex();
        }
        mBits.PutBit(0);
        // The rest is below the segment length, so it fits the order's bits: an interrupted run of
        // 5 from index 0 sends 1111, 0 and then 1 in one bit.
        mBits.Put(static_cast<std::uint64_t>(length - sent), gcJlswOrder[mRunIndex]);
        // Taken before the index drops: j1 counts the 0 bit and the rest just written, and the
        // interruption's limit is shortened by as much.
        const int j1 = gcJlswOrder[mRunIndex] + 1;
        if (mRunIndex > 0)
            --mRunIndex;
        const std::uint32_t at = t + length;
        current[at] = Interruption(ra, previous[at], line[at - 1], j1);
        return at + 1;
    }

    long long Interruption(long long ra, long long rb, long long x, int j1)
    {
        // Type 1 means the sample above is near ra. The sample then differs from ra by more than
        // near, so its error cannot be 0 and the mapping saves one value.
        const int ri_type = std::llabs(rb - ra) <= mNear ? 1 : 0;
        JlswContext_t& c = mContexts[2 + ri_type];
        long long error = ri_type ? x - ra : x - rb;
        if (!ri_type && ra > rb)
            error = -error;
        const long long errval = Quantize(error);
        const long long temp = ri_type ? c.a + (c.n >> 1) : c.a;
        const int k = OrderK(c.n, temp);
        // The decoder's map bit, solved for the mapped value that gives errval back.
        const long long map = k > 0 ? 0 : (2 * c.b < c.n ? 1 : 0);
        long long mapped = 0;
        if (errval > 0)
            mapped = 2 * errval - ri_type - map;
        else if (errval < 0)
            mapped = map - 2 * errval - 1 - ri_type;
        const long long used_map = (k > 0 || (mapped == 0 && ri_type == 0)) ? 0 : map;
        Golomb(mapped, k, mLimit - j1);
        // The sum is odd just for negative errors, so b counts those here: with type 0 and map 1,
        // errval -3 maps to 6 and 6 + 1 is odd, while 3 maps to 5 and 5 + 1 is even.
        if ((mapped + ri_type + used_map) % 2 == 1)
            ++c.b;
        c.a += std::llabs(errval) - ri_type;
        if (c.n == 64)
        {
            c.a >>= 1;
            c.b >>= 1;
            c.n = 32;
        }
        ++c.n;
        const long long e = errval * (2 * mNear + 1);
        return Reconstruct(ri_type ? ra + e : (rb > ra ? rb + e : rb - e));
    }

    const JlsTile_t& mTile;
    long long mNear;
    long long mRange = 0;
    int mQbpp = 0;
    int mLimit = 0;
    int mRunIndex = 0;
    JlswContext_t mContexts[4];
    JlswBits_t mBits;
};
} // namespace

Bytes_t JlsEncode(const JlsTile_t& tile, std::vector<std::uint16_t>* reconstructed)
{
    return JlswEncoder_t(tile).Encode(reconstructed);
}
} // namespace mdbw
