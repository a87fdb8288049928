#pragma once
// The sort-table readers shared by the table lookups and the collation functions.

#include "UNT/MDB/core/mdb_Srt.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/core/mdb_WorkArea.h"

#include <cstdint>
#include <memory>
#include <mutex>

// Reads count bytes at a file offset through the file hook (inside the signed 32-bit file
// range).
[[nodiscard]] int mdb_srt_read_file(const MDB_srt_wa_tag_type* srt, std::uint64_t offset,
                                    void* destination, std::uint32_t count);

// Reads count bytes at a file offset: from the image when one is attached (inside its size),
// else from the file. Lookups read a few bytes at a time, so the image's copy is inline.
[[nodiscard]] inline int mdb_srt_read(const MDB_srt_wa_tag_type* srt, std::uint64_t offset,
                                      void* destination, std::uint32_t count)
{
    if (!srt->image)
        return mdb_srt_read_file(srt, offset, destination, count);
    if (offset > srt->image_size || count > srt->image_size - offset)
        return MDB_STATUS_FAILURE;
    const std::uint8_t* from = srt->image + offset;
    auto* to = static_cast<std::uint8_t*>(destination);
    for (std::uint32_t i = 0; i < count; ++i)
        to[i] = from[i];
    return MDB_STATUS_SUCCESS;
}

// The byte weights of a table, each level (0 to 4) decoded once, on its first comparison.
struct mdb_srt_byte_weights_type
{
    std::once_flag decoded[5];
    // 256 entries by byte value (0 unused); null when the level could not be held.
    std::unique_ptr<mdb_srt_byte_weight_type[]> levels[5];
};

// Gives a chosen single-byte table without contractions an empty byte-weight cache; any
// other table none.
void mdb_srt_reset_byte_weights(MDB_srt_wa_tag_type* srt);

// Bytes of the contraction offset in a character entry (0 to 3).
std::uint32_t mdb_srt_cnt_offset_bytes(const MDB_srt_wa_tag_type* srt);
// Whether a code point is a Han ideograph with computed weights.
bool mdb_srt_is_han(std::uint32_t code_point);
// The weight at level of the weight record at offset.
[[nodiscard]] int mdb_srt_lvl_weight(const MDB_srt_wa_tag_type* srt, std::uint8_t level,
                                     std::uint64_t offset, std::uint16_t* weight);

// The first bytes of a weight record read together with its entry (size 0: not read).
struct mdb_srt_record_copy_type
{
    std::uint8_t bytes[8];
    std::uint8_t size;
};
// The character entry of byte value index + 1 (mdb_chr_get_ndx_info) in one read with the
// first bytes of its weight record, when the file holds them.
[[nodiscard]] int mdb_srt_get_entry(const MDB_srt_wa_tag_type* srt, std::uint32_t index,
                                    mdb_srt_ndx_tbl_entry_type* entry,
                                    mdb_srt_record_copy_type* record);
// The weight at level from a record copy; false when the copy does not hold the field.
bool mdb_srt_copy_weight(const MDB_srt_wa_tag_type* srt, std::uint8_t level,
                         const mdb_srt_record_copy_type& record, std::uint16_t* weight);
