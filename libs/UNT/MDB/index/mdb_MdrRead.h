#pragma once
// Inner helpers of the search index readers: one record read into a small buffer and taken
// apart field by field, and bit fields of the bit-packed tables. A field that runs past the
// record (or the buffer) fails instead of reading the next record.

#include "UNT/MDB/index/mdb_Mdr.h"

#include <cstdint>

namespace mdb_mdr_detail
{
// The bytes of a packed record kept for unpacking; longer records are read this far.
constexpr std::uint32_t gcMdrRecordMax = 64;
// Bits of a bit-packed record kept for unpacking.
constexpr std::uint32_t gcMdrBitsMax = 8 * gcMdrRecordMax;

struct Record_t
{
    std::uint8_t bytes[gcMdrRecordMax];
    std::uint32_t length = 0;
    std::uint32_t at = 0;
    bool bad = false;

    // The next field of width bytes (0-4), little-endian; 0 after a failure.
    std::uint32_t Take(std::uint32_t width)
    {
        if (bad || width > 4 || at + width > length)
        {
            bad = true;
            return 0;
        }
        std::uint32_t value = 0;
        for (std::uint32_t i = 0; i < width; ++i)
            value |= std::uint32_t{bytes[at + i]} << (8 * i);
        at += width;
        return value;
    }
};

// Reads record n (1-based) of the table on the index's file; 1 for 0 or beyond the count.
[[nodiscard]] int ReadRecord(const MDB_mdr_work_area_type* wa, MDB_file_hndl_type file,
                             const MDB_mdr_tbl_type& table, std::uint32_t n, Record_t* record);
// The same for a table of the phone layout.
[[nodiscard]] int ReadPhoneRecord(const MDB_mdr_work_area_type* wa,
                                  const MDB_mdr_phone_tbl_type& table, std::uint32_t n,
                                  Record_t* record);

// Bits of a bit-packed record, starting at the record's first bit.
struct Bits_t
{
    std::uint8_t bytes[gcMdrRecordMax + 1];
    // The bit of bytes[0] where the record starts (0-7) and the bits available after it.
    std::uint32_t first = 0;
    std::uint32_t available = 0;
    std::uint32_t at = 0;
    bool bad = false;

    // The next n (0-32) bits, most significant first.
    std::uint32_t Msb(std::uint32_t n);
    // The next n (0-32) bits, least significant first (bit i of a byte is its i-th bit).
    std::uint32_t Lsb(std::uint32_t n);
};

// Reads the bits [bit, bit + count) after a byte offset of the index (count at most
// gcMdrBitsMax; more are cut to it).
[[nodiscard]] int ReadBits(const MDB_mdr_work_area_type* wa, std::uint32_t offset,
                           std::uint64_t bit, std::uint32_t count, Bits_t* bits);

// Bits needed for n: floor(log2 n) + 1, and 1 for 0.
std::uint32_t BitsFor(std::uint32_t n);
} // namespace mdb_mdr_detail
