/*
 * Packs coordinate steps into a bit stream, least significant bit first. DeltaChoose settles width
 * and sign for each axis, DeltaEncode writes these choices and then the steps in turn through
 * DeltaPut, and DeltaBits_t remembers where each value to be read back starts. That record decides
 * after the last step whether filler is needed. EncodeDeltas runs the encoder once, and a second
 * time with a signed longitude when filler is needed but the fixed-sign longitude cannot supply
 * it.
 */
#include "mapwriter/mdbw_DeltaStream.h"

#include <cstdlib>

namespace mdbw
{
namespace
{
constexpr unsigned kDeltaWidths[16] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 21, 23};

struct DeltaAxis_t
{
    unsigned index = 0;
    bool fixed = false;
    bool negative = false;

    unsigned Base() const { return kDeltaWidths[index]; }
    unsigned Width() const { return fixed ? Base() : Base() + 1; }
};

class DeltaBits_t
{
public:
    // With is_read false the bits are written but left out of the end check; the header fields and
    // the filler use this.
    void Put(std::uint64_t value, unsigned width, bool is_read = true)
    {
        if (is_read)
            mReads.emplace_back(mBits.size(), width);
        for (unsigned i = 0; i < width; ++i)
            mBits.push_back(value >> i & 1);
    }
    std::size_t Size() const { return mBits.size(); }
    // Whether every value read passes the end rule in a stream of total bits.
    bool AllReadable(std::size_t total) const
    {
        // The bits left from a value's start are rounded down to whole bytes. A 3-bit value at bit
        // 13 of 16 leaves 3 bits, which round to 0, so it fails although it is stored in full.
        for (const auto& [start, width] : mReads)
            if ((total - start) / 8 * 8 < width)
                return false;
        return true;
    }
    Bytes_t Bytes() const
    {
        Bytes_t bytes((mBits.size() + 7) / 8, 0);
        for (std::size_t i = 0; i < mBits.size(); ++i)
            if (mBits[i])
                bytes[i / 8] |= static_cast<std::uint8_t>(1u << i % 8);
        return bytes;
    }

private:
    std::vector<bool> mBits;
    std::vector<std::pair<std::size_t, unsigned>> mReads;
};

DeltaAxis_t DeltaChoose(const std::vector<std::int32_t>& values, unsigned max_index,
                        bool force_signed)
{
    DeltaAxis_t axis;
    bool any_negative = false;
    bool any_positive = false;
    std::int64_t largest = 0;
    for (std::int32_t v : values)
    {
        any_negative |= v < 0;
        any_positive |= v > 0;
        largest = std::max<std::int64_t>(largest, std::llabs(v));
    }
    // An axis of zeros, or without steps, also counts as fixed and positive.
    axis.fixed = !force_signed && !(any_negative && any_positive);
    axis.negative = axis.fixed && any_negative;
    axis.index = max_index;
    // If no width fits, max_index stays and a signed axis relies on escapes. A largest step of 4
    // fails 4 < 4 at width 2 and takes index 1, width 3.
    for (unsigned i = 0; i <= max_index; ++i)
        if (largest < (std::int64_t{1} << kDeltaWidths[i]))
        {
            axis.index = i;
            break;
        }
    // A fixed-sign axis has no escapes: it must hold every step.
    if (axis.fixed && largest >= (std::int64_t{1} << axis.Base()))
        axis.fixed = axis.negative = false;
    return axis;
}

void DeltaPut(DeltaBits_t& bits, const DeltaAxis_t& axis, std::int64_t v)
{
    if (axis.fixed)
    {
        bits.Put(static_cast<std::uint64_t>(std::llabs(v)), axis.Width());
        return;
    }
    const std::int64_t limit = std::int64_t{1} << axis.Base();
    const std::uint64_t escape = static_cast<std::uint64_t>(limit); // -2^base in base + 1 bits
    // Each escape moves v towards zero by limit - 1, so the rest is never zero and keeps its sign.
    // With base 2, the step 10 becomes three escapes (10, 7, 4) and then 1.
    while (v >= limit || v <= -limit)
    {
        bits.Put(escape, axis.Width());
        v += v > 0 ? -(limit - 1) : limit - 1;
    }
    bits.Put(static_cast<std::uint64_t>(v) & ((std::uint64_t{1} << axis.Width()) - 1),
             axis.Width());
}

Bytes_t DeltaEncode(const std::vector<std::pair<std::int32_t, std::int32_t>>& steps,
                    unsigned max_index, bool extra_bits, bool descriptor, bool force_signed_lon,
                    bool* needs_filler)
{
    std::vector<std::int32_t> lons;
    std::vector<std::int32_t> lats;
    for (const auto& [lon, lat] : steps)
    {
        lons.push_back(lon);
        lats.push_back(lat);
    }
    const DeltaAxis_t lon = DeltaChoose(lons, max_index, force_signed_lon);
    const DeltaAxis_t lat = DeltaChoose(lats, max_index, false);
    DeltaBits_t bits;
    bits.Put(lon.index | lat.index << 4, 8, false);
    for (const DeltaAxis_t* axis : {&lon, &lat})
    {
        bits.Put(axis->fixed, 1, false);
        if (axis->fixed)
            bits.Put(axis->negative, 1, false);
    }
    if (extra_bits || descriptor)
        bits.Put(0, 1);
    for (const auto& [dlon, dlat] : steps)
    {
        DeltaPut(bits, lon, dlon);
        DeltaPut(bits, lat, dlat);
        if (extra_bits)
            bits.Put(static_cast<std::uint32_t>(dlat) & 1, 1);
    }
    const std::size_t end = bits.Size();
    // The check runs against the size in whole bytes, since Bytes() pads the last byte with zeros.
    const std::size_t padded = (end + 7) / 8 * 8;
    *needs_filler = !bits.AllReadable(padded);
    if (*needs_filler && !lon.fixed)
    {
        // Longitude escapes back to back up to a byte past the last read; the rest zeros.
        const std::size_t target = padded + 8;
        while (bits.Size() < target)
            bits.Put(std::uint64_t{1} << lon.Base(), lon.Width(), false);
        *needs_filler = false;
    }
    return bits.Bytes();
}
} // namespace

Bytes_t EncodeDeltas(const std::vector<std::pair<std::int32_t, std::int32_t>>& steps,
                     unsigned max_width_index, bool extra_bits, bool descriptor)
{
    const unsigned max_index = max_width_index > 15 ? 15 : max_width_index;
    bool needs_filler = false;
    Bytes_t bytes = DeltaEncode(steps, max_index, extra_bits, descriptor, false, &needs_filler);
    // A fixed-sign axis has no escape code to use as filler, so the steps are encoded again with a
    // signed longitude, one bit wider per value at the same index.
    if (needs_filler)
        bytes = DeltaEncode(steps, max_index, extra_bits, descriptor, true, &needs_filler);
    return bytes;
}
} // namespace mdbw
