#pragma once
// Helpers the formats share: record integers, the vint of counts, tags and lengths, bit moves
// at 64-bit positions, and the bounds of parts inside a record.

#include "SNR/impl/RSD/ddf_pub.h"

#include <cstdint>

// The record's size bytes (at most 8) as a little-endian unsigned integer.
std::uint64_t ddf_record_read(const void* record, std::uint32_t size);
// The low 8 * size bits of value over the record (size at most 8).
void ddf_record_write(void* record, std::uint32_t size, std::uint64_t value);
// Whether a part of size bytes at offset lies inside a record of record_size bytes.
bool ddf_part_fits(std::uint32_t offset, std::uint32_t size, std::uint32_t record_size);
// Bits from a 64-bit position (width at most 64 for the value forms).
void ddf_bits_put(std::uint8_t* buffer, std::uint64_t position, const void* source,
                  std::uint32_t width);
void ddf_bits_get(const std::uint8_t* data, std::uint64_t position, void* destination,
                  std::uint32_t width, std::uint32_t size);
void ddf_bits_clear(std::uint8_t* buffer, std::uint64_t position, std::uint64_t width);

// An unsigned 32-bit vint through common_uvint32_serializer, advancing *position.
DDF_rcode_t32 ddf_uvint32_write(std::uint8_t* buffer, std::uint64_t buffer_bits,
                                std::uint64_t* position, std::uint32_t value);
DDF_rcode_t32 ddf_uvint32_read(const std::uint8_t* data, std::uint64_t data_bits,
                               std::uint64_t* position, std::uint32_t* value);
std::uint64_t ddf_uvint32_bits(std::uint32_t value);

// The checksum wrappers of a message format (flex_crc_* or packed_crc_*).
using DDF_crc_serialize_type = DDF_rcode_t32 (*)(const std::uint32_t* record, std::uint8_t* buffer,
                                                 std::uint32_t size, std::uint32_t* written);
using DDF_crc_deserialize_type = DDF_rcode_t32 (*)(const std::uint8_t* data, std::uint32_t size,
                                                   std::uint32_t* record, std::uint32_t* read);

// The message checksum from byte start / 8 to end / 8 (both multiples of 8), written or
// checked after end through the wrapper; *end advances by 32 bits.
DDF_rcode_t32 ddf_checksum_write(DDF_crc_serialize_type write, std::uint8_t* buffer,
                                 std::uint64_t buffer_bits, std::uint64_t start,
                                 std::uint64_t* end);
DDF_rcode_t32 ddf_checksum_check(DDF_crc_deserialize_type read, const std::uint8_t* data,
                                 std::uint64_t data_bits, std::uint64_t start, std::uint64_t* end);
