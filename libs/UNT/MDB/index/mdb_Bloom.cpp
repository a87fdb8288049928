/*
 * Turns a text into a hash and fetches the filter byte that holds that hash's cell. Loading a
 * filter is optional: a lookup takes the byte from the loaded block if there is one, else reads it
 * from the file. The descriptors must be filled in before either path is used.
 */
#include "UNT/MDB/index/mdb_Bloom.h"

#include "UNT/MDB/core/mdb_Status.h"

#include <cstdlib>

namespace
{
constexpr std::uint8_t gcBloomKinds = 3;

// The number of cells the hash can address, in 64 bits (2^32 for all ones).
std::uint64_t BloomCells(const MDB_blm_dscr_type& dscr)
{
    const std::uint32_t bits = dscr.hash_bits & 31;
    if (bits == 0)
        return 0x800000;
    // For example, hash_bits 5 gives 64 cells, so the mask is 0x3F and the filter needs at least
    // 32 bytes.
    return std::uint64_t{1} << (bits + 1);
}

std::uint32_t BloomMask(const MDB_blm_dscr_type& dscr)
{
    return static_cast<std::uint32_t>(BloomCells(dscr) - 1);
}
} // namespace

int MDB_blm_open_filter(MDB_blm_tbl_type* table, MDB_file_hndl_type file, std::uint8_t kind)
{
    if (kind >= gcBloomKinds)
        return MDB_STATUS_FAILURE;
    if (table->filter[kind] != nullptr)
        return MDB_STATUS_SUCCESS;
    const MDB_blm_dscr_type& dscr = table->dscr[kind];
    if (dscr.size == 0)
        return MDB_STATUS_NOTHING;
    // Two cells a byte: a filter too small for its cells would answer "absent" for names
    // that are there.
    if (BloomCells(dscr) > std::uint64_t{dscr.size} * 2)
        return MDB_STATUS_FAILURE;
    const std::uint32_t fileSize = mdb_fseek(file, 0, 2);
    // The offset limit keeps the cast to a signed 32-bit read position from going negative.
    if (fileSize == 0xFFFFFFFFu || std::uint64_t{dscr.offset} + dscr.size > fileSize ||
        dscr.offset > 0x7FFFFFFFu)
        return MDB_STATUS_FAILURE;
    auto* filter = static_cast<std::uint8_t*>(std::malloc(dscr.size));
    if (filter == nullptr)
        return MDB_STATUS_LIMIT;
    const int status =
        mdb_fread(file, static_cast<std::int32_t>(dscr.offset), filter, dscr.size, nullptr);
    if (status != MDB_STATUS_SUCCESS)
    {
        std::free(filter);
        return status;
    }
    // Stored only after a successful read, so a failed load leaves the pointer null.
    table->filter[kind] = filter;
    return MDB_STATUS_SUCCESS;
}

void MDB_blm_close_filter(MDB_blm_tbl_type* table, std::uint8_t kind)
{
    if (kind >= gcBloomKinds)
        return;
    std::free(table->filter[kind]);
    table->filter[kind] = nullptr;
}

std::uint32_t MDB_blm_get_hash_code(const char* text)
{
    std::uint32_t hash = 5381;
    // The unsigned cast keeps bytes above 0x7F positive where char is signed; the sum wraps modulo
    // 2^32.
    for (const char* c = text; *c != '\0'; ++c)
        hash = hash * 33 + static_cast<unsigned char>(*c);
    return hash;
}

std::uint8_t MDB_blm_lookup_hash_code(MDB_blm_tbl_type* table, MDB_file_hndl_type file,
                                      std::uint32_t hash, std::uint8_t kind)
{
    if (kind >= gcBloomKinds)
        return 0;
    const MDB_blm_dscr_type& dscr = table->dscr[kind];
    const std::uint32_t cell = hash & BloomMask(dscr);
    const std::uint32_t index = cell / 2;
    // Checked here too, since a lookup can run without a successful open.
    if (index >= dscr.size)
        return 0;
    std::uint8_t byte = 0;
    if (table->filter[kind] != nullptr)
        byte = table->filter[kind][index];
    else if (std::uint64_t{dscr.offset} + index > 0x7FFFFFFFu ||
             mdb_fread(file, static_cast<std::int32_t>(dscr.offset + index), &byte, 1, nullptr) !=
                 MDB_STATUS_SUCCESS)
        return 0;
    // With byte 0xA7 at index 3, cell 6 gives 0x0A and cell 7 gives 0xA7, still carrying its
    // neighbour's bits.
    return cell % 2 == 0 ? static_cast<std::uint8_t>(byte >> 4) : byte;
}
