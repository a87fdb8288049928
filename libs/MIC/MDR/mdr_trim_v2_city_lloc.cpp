// The version-2 city location table: one bit-packed block per primary city, naming the city's
// street locations by their place in the kept range of its state or country spelling.
#include "MIC/MDR/mdr_Trimmer.h"

#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/index/mdb_MdrRecords.h"

#include <string>

namespace mdr
{
namespace
{
// The block is streamed through a buffer of this many bytes.
constexpr std::uint32_t kV2CityLlocBufferBytes = 1024;
constexpr std::uint32_t kV2CityGroupStart = 0x800000;
} // namespace

std::uint32_t Trimmer_t::PackV2CityLlocBlock(std::uint32_t at, std::uint32_t city,
                                             const v2_sc_spell_type& entry, std::size_t& cursor,
                                             V2LlocBlockEnd_t& next)
{
    // The block runs to the first record of the next source city that starts a group, is
    // primary and has locations. Cities come in ascending order, so a search that went past
    // this city still holds.
    const std::uint32_t city_count = mSrcWa.city_tbl.count;
    if (next.city <= city)
    {
        next = {city_count + 1, mSrcWa.city_lloc_tbl.count + 1};
        for (std::uint32_t n = city + 1; n <= city_count; ++n)
        {
            MDB_mdr_ucity_type later{};
            if (const int status = MDB_mdr_get_city(&mSrcWa, &later, n);
                status != MDB_STATUS_SUCCESS)
                throw StatusError_t(__FILE__, __LINE__, "MDB_mdr_get_city", n, status);
            if ((later.map_lbl & kV2CityGroupStart) != 0 && later.own_name != 0 &&
                later.lloc_rnum != 0)
            {
                next = {n, later.lloc_rnum};
                break;
            }
        }
    }

    const std::vector<std::uint32_t>& kept =
        mNoStateTbls ? mKeptCntryLlocRnums : mKeptStateLlocRnums;
    const std::uint32_t width = entry.lloc_cnt_bits;
    std::vector<std::uint8_t> buffer(kV2CityLlocBufferBytes);
    std::uint32_t byte_index = 0, bit_pos = 0, written = 0;
    MDB_mdr_ustreet_type previous{};
    bool first = true;
    for (; cursor < mKeptCityLlocRnums.size() && mKeptCityLlocRnums[cursor] < next.first_lloc;
         ++cursor)
    {
        MDB_mdr_ustreet_type lloc{};
        if (const int status = MDB_mdr_get_city_lloc(&mSrcWa, &lloc, mKeptCityLlocRnums[cursor]);
            status != MDB_STATUS_SUCCESS)
            throw StatusError_t(__FILE__, __LINE__, "MDB_mdr_get_city_lloc",
                                mKeptCityLlocRnums[cursor], status);
        // Neighbouring records of the same street location give one entry.
        if (!first && lloc.ref == previous.ref && lloc.ref_flags == previous.ref_flags)
            continue;
        first = false;
        previous = lloc;
        std::uint32_t index = 0;
        if (kept.empty() || !find_old_rnum_idx(kept, lloc.ref, index) ||
            index < entry.new_lloc_start || index - entry.new_lloc_start >= entry.new_lloc_cnt)
            throw Exception_t(__FILE__, __LINE__,
                              "city location table: location " + std::to_string(lloc.ref) +
                                  " lies outside its city's kept locations");
        if (byte_index * 8 + bit_pos + width > kV2CityLlocBufferBytes * 8)
        {
            WriteFileBytes(static_cast<std::int32_t>(at + written), buffer.data(), byte_index);
            written += byte_index;
            buffer[0] = buffer[byte_index];
            byte_index = 0;
        }
        bit_pack_buffer(buffer, byte_index, bit_pos, width, index - entry.new_lloc_start);
    }
    const std::uint32_t rest = byte_index + (bit_pos != 0 ? 1 : 0);
    if (rest != 0)
        WriteFileBytes(static_cast<std::int32_t>(at + written), buffer.data(), rest);
    return written + rest;
}
} // namespace mdr
