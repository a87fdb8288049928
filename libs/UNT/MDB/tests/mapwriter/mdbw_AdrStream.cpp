#include "mapwriter/mdbw_AdrStream.h"

namespace mdbw
{
void AdrLsbBits_t::Put(std::uint32_t value, std::uint32_t bits)
{
    for (std::uint32_t i = 0; i < bits; ++i, ++mBits)
    {
        if (mBits % 8 == 0)
            mBytes.push_back(0);
        if (value >> i & 1)
            mBytes.back() = static_cast<std::uint8_t>(mBytes.back() | 1u << (mBits % 8));
    }
}

AdrStream_t::AdrStream_t(const AdrStreamSpec_t& spec)
    : mSpec(spec), mSkip(spec.skip), mLength(spec.length)
{
    const bool p = spec.point;
    const std::uint32_t low_bits = p ? 5 : 4;
    std::uint32_t h = spec.skip.mode | spec.length.mode << (p ? 7 : 6);
    h |= (p ? spec.skip.width : spec.skip.width - 5) << 2;
    h |= (p ? spec.length.width : spec.length.width - 2) << (p ? 9 : 8);
    std::uint32_t start_width = 0;
    if (spec.long_start_bits != 0)
    {
        h |= 1u << (p ? 14 : 12);
        h |= (spec.start & ((1u << low_bits) - 1)) << (p ? 15 : 13);
    }
    else
    {
        while (start_width < 32 && (spec.start >> start_width) != 0)
            ++start_width;
        if (!p && start_width < 5)
            start_width = 5;
        h |= (p ? start_width : start_width - 5) << (p ? 15 : 13);
    }
    mBits.Put(h, p ? 20 : 17);
    if (spec.long_start_bits != 0)
        mBits.Put(spec.start >> low_bits, spec.long_start_bits - low_bits);
    else
        mBits.Put(spec.start, start_width);
}

void AdrStream_t::Parity(std::uint32_t a, std::uint32_t b, std::optional<std::uint8_t> format_a,
                         std::optional<std::uint8_t> format_b,
                         std::optional<std::uint32_t> label_mask, std::uint32_t label_bits)
{
    mBits.Put((a & 3) << 2 | (b & 3) << 4, 6);
    if (!mSpec.point)
        return;
    mBits.Put((format_a ? 1u : 0u) | (format_b ? 2u : 0u) | (label_mask ? 4u : 0u), 3);
    if (format_a)
        mBits.Put(*format_a, 8);
    if (format_b)
        mBits.Put(*format_b, 8);
    if (label_mask)
        mBits.Put(*label_mask, label_bits);
}

void AdrStream_t::Width(bool length, AdrField_t field)
{
    const std::uint32_t stored = mSpec.point ? field.width : field.width - (length ? 2 : 5);
    mBits.Put(2 | (length ? 8u : 0u) | field.mode << 4 | stored << 6, mSpec.point ? 11 : 10);
    (length ? mLength : mSkip) = field;
}

void AdrStream_t::Skip(std::uint32_t value)
{
    // The short form holds 0-31 with K bit 3 clear; the long form sets K bits 1-3 and holds
    // ten bits.
    if (value < 32)
        mBits.Put(6 | value << 4, 9);
    else
    {
        mBits.Put(0xE | (value & 0x1F) << 4, 9);
        mBits.Put(value >> 5 & 0x1F, 5);
    }
    mSkip = mSpec.skip;
    mLength = mSpec.length;
}

void AdrStream_t::Field(std::int32_t value, const AdrField_t& field)
{
    const auto v = static_cast<std::uint32_t>(value);
    if (field.mode == 1)
        mBits.Put(0u - v, field.width);
    else if (field.mode == 2)
        mBits.Put(v, field.width + 1);
    else
        mBits.Put(v, field.width);
}

void AdrStream_t::EndRange(bool complete)
{
    if (mSpec.point)
        mBits.Put(complete ? 1 : 0, 1);
    mSkip = mSpec.skip;
    mLength = mSpec.length;
}

void AdrStream_t::RangeOne(std::optional<std::int32_t> skip, std::optional<std::int32_t> length,
                           bool complete)
{
    mBits.Put(1 | (skip ? 0u : 2u) | (length ? 0u : 4u), 3);
    if (skip)
        Field(*skip, mSkip);
    if (length)
        Field(*length, mLength);
    EndRange(complete);
}

void AdrStream_t::RangeBoth(std::optional<std::int32_t> skip_a,
                            std::optional<std::int32_t> length_a,
                            std::optional<std::int32_t> skip_b, AdrLengthB_t length_b_kind,
                            std::int32_t length_b, std::uint32_t copy, bool complete)
{
    const bool k3 = length_b_kind == AdrLengthB_t::SameAsA;
    const std::uint32_t k4 = skip_a ? 0 : 1;
    const std::uint32_t k5 = length_a ? 0 : 1;
    if (copy != 0)
    {
        mBits.Put(1 | 2 | (copy == 1 ? 4u : 0u), 3);
        mBits.Put((k3 ? 1u : 0u) | k4 << 1 | k5 << 2, 3);
    }
    else
    {
        mBits.Put(1 | (k3 ? 4u : 0u), 3);
        mBits.Put(k4 | k5 << 1, 2);
    }
    if (skip_a)
        Field(*skip_a, mSkip);
    if (length_a)
        Field(*length_a, mLength);
    // The flag word of side B: bit 0 skip B is 0 (without copy), bit 1 length B not written.
    const std::uint32_t g1 = length_b_kind == AdrLengthB_t::Value ? 0 : 1;
    if (copy != 0)
    {
        if (!k3)
            mBits.Put(g1, 1);
    }
    else if (k3)
        mBits.Put(skip_b ? 0 : 1, 1);
    else
        mBits.Put((skip_b ? 0u : 1u) | g1 << 1, 2);
    if (copy == 0 && skip_b)
        Field(*skip_b, mSkip);
    if (length_b_kind == AdrLengthB_t::Value)
        Field(length_b, mLength);
    EndRange(complete);
}
} // namespace mdbw
