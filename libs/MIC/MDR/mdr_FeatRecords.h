#pragma once
// The feature records of a source index as the trimmer's feature writers read them: the
// fields a flags word announces, and the records read in blocks.

#include "MIC/MDR/mdr_Trimmer.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace mdr
{
// Output records gathered before they are written.
inline constexpr std::size_t kFeatFlushBytes = 64 * 1024;
// The longest label indirection record.
inline constexpr std::uint32_t kFeatLblRecMax = 18;

// Bytes of a record number up to n (1 for 0).
inline std::uint32_t FeatWidth(std::uint64_t n)
{
    return n > 0xFFFFFFFF ? 4
                          : std::max<std::uint32_t>(BytesNeeded(static_cast<std::uint32_t>(n)), 1);
}

// A group record's size for n features: its run flag is bit (8 x size - 9).
inline std::uint32_t FeatGrpRecSize(std::uint32_t n)
{
    if (n < 128)
        return 2;
    if (n < 32768)
        return 3;
    return n <= 8388607 ? 4 : 5;
}

// The fields of a feature record that its flags word announces.
struct FeatLayout_t
{
    std::uint32_t pos_w, lbl_w, city_w, second_w, flag_w, link_w, extra_w;

    FeatLayout_t(std::uint32_t f, std::uint32_t lbl_ofs_sz)
        : pos_w(3 + (f >> 8 & 1)), lbl_w(3 + (f >> 9 & 1)),
          city_w((f & 1) != 0 ? (f >> 2 & 3) + 2 : 0), second_w((f & 2) != 0 ? lbl_ofs_sz : 0),
          flag_w(f >> 10 & 1), link_w(f >> 14 & 7), extra_w(f >> 17 & 7)
    {
    }
    // Bytes of a record with a map number of map_w bytes, with or without the second label.
    std::uint32_t Size(std::uint32_t map_w, bool second) const
    {
        return map_w + pos_w + lbl_w + city_w + (second ? second_w : 0) + flag_w + link_w + extra_w;
    }
};

// Reads consecutive source records in blocks.
class FeatSourceRecords_t
{
public:
    FeatSourceRecords_t(Trimmer_t& t, std::uint32_t offset, std::uint32_t rec_size,
                        std::uint32_t count)
        : mTrimmer(t), mOffset(offset), mRecSize(rec_size), mCount(count)
    {
    }
    std::uint32_t Count() const { return mCount; }
    // Record n (1-based); a number beyond the table is mdr::Exception_t.
    const std::uint8_t* Get(std::uint32_t n)
    {
        if (n == 0 || n > mCount || mRecSize == 0)
            throw Exception_t(__FILE__, __LINE__,
                              "feature table: record " + std::to_string(n) + " outside its " +
                                  std::to_string(mCount) + " records");
        if (n < mFirst || n >= mFirst + mHeld)
        {
            const std::uint32_t per_block = std::max<std::uint32_t>(65536 / mRecSize, 1);
            // Walking backwards, the block ends at n; else it starts there.
            const std::uint32_t first =
                mHeld != 0 && n < mFirst ? (n > per_block ? n - per_block + 1 : 1) : n;
            mHeld = std::min(per_block, mCount - first + 1);
            mFirst = first;
            mBlock.resize(std::size_t{mHeld} * mRecSize);
            mTrimmer.ReadFileBytes(
                static_cast<std::int32_t>(mOffset + std::uint64_t{first - 1} * mRecSize),
                mBlock.data(), static_cast<std::uint32_t>(mBlock.size()));
        }
        return mBlock.data() + std::size_t{n - mFirst} * mRecSize;
    }

private:
    Trimmer_t& mTrimmer;
    std::uint32_t mOffset, mRecSize, mCount;
    std::uint32_t mFirst = 0, mHeld = 0;
    std::vector<std::uint8_t> mBlock;
};
} // namespace mdr
