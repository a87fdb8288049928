#pragma once
// The table-driven binary serializer. A record type is a plain structure described by a
// constant descriptor: the operation table of its format and an info record telling the
// format the layout. The generic calls dispatch through a format handle. Sizes of records are
// bytes; sizes and positions in buffers are bits (64-bit). Every call returns a code: 0
// success, 1 failure, 2 a refused memory handle or unusable element or presence flag, 3 no
// integer view. Nothing throws; a failed call reports 0 bits or bytes.

#include "SNR/impl/RSD/tsk_mem.h"

#include <cstdint>

using DDF_rcode_t32 = std::uint32_t;
using DDF_format_hndl_type = std::uint32_t;

constexpr DDF_format_hndl_type gcDdfNoFormat = 0xFFFFFFFFu;

enum DDF_printer_output_type : std::uint32_t
{
    DDF_PRINTER_OUTPUT_VALUE = 0,
    DDF_PRINTER_OUTPUT_OPEN = 1,
    DDF_PRINTER_OUTPUT_CLOSE = 2
};

// (kind, level, name, value text or null); the result is not examined.
using DDF_printer_type = DDF_rcode_t32 (*)(DDF_printer_output_type kind, std::uint32_t level,
                                           const char* name, const char* value);

struct DDF_serializer_functions_type
{
    DDF_rcode_t32 (*init)(const void* info, void* record, std::uint32_t record_size);
    DDF_rcode_t32 (*deinit)(const void* info, void* record, std::uint32_t record_size);
    DDF_rcode_t32 (*serialize)(const void* info, const void* record, std::uint32_t record_size,
                               std::uint8_t* buffer, std::uint64_t buffer_bits,
                               std::uint64_t position, std::uint64_t* bits_written);
    DDF_rcode_t32 (*serialized_size)(const void* info, const void* record,
                                     std::uint32_t record_size, std::uint64_t* bits);
    DDF_rcode_t32 (*deserialize)(const void* info, const std::uint8_t* data,
                                 std::uint64_t data_bits, std::uint64_t position, void* record,
                                 std::uint32_t record_size, std::uint64_t* bits_read);
    DDF_rcode_t32 (*print)(const void* info, const void* record, std::uint32_t record_size,
                           const char* name, std::uint32_t level, DDF_printer_type printer);
    DDF_rcode_t32 (*int_val_get)(const void* info, const void* record, std::uint32_t record_size,
                                 std::int64_t* value);
    DDF_rcode_t32 (*int_val_set)(const void* info, void* record, std::uint32_t record_size,
                                 std::int64_t value);
};

struct DDF_serializer_type
{
    const DDF_serializer_functions_type* functions;
    const void* info;
};

struct DDF_buffer_type
{
    std::uint32_t length;
    TSK_mem_hndl_type handle;
};

struct DDF_string_type
{
    TSK_mem_hndl_type handle;
};

struct DDF_n2kstring_type
{
    std::uint32_t type;
    TSK_mem_hndl_type handle;
};

// Record sizes the descriptors of the sonar records are written for.
static_assert(sizeof(DDF_buffer_type) == 8 && sizeof(DDF_string_type) == 4);

// Handles stay valid for the life of the program; gcDdfNoFormat for a null descriptor.
DDF_format_hndl_type ddf_get_format_handle(const DDF_serializer_type* serializer);
// Null for gcDdfNoFormat and unknown handles.
const DDF_serializer_type* ddf_get_format_serializer(DDF_format_hndl_type handle);

DDF_rcode_t32 DDF_init(DDF_format_hndl_type handle, void* record, std::uint32_t record_size);
DDF_rcode_t32 DDF_deinit(DDF_format_hndl_type handle, void* record, std::uint32_t record_size);
DDF_rcode_t32 DDF_serialize_ex(DDF_format_hndl_type handle, const void* record,
                               std::uint32_t record_size, std::uint8_t* buffer,
                               std::uint64_t buffer_bits, std::uint64_t position,
                               std::uint64_t* bits_written);
DDF_rcode_t32 DDF_serialize(DDF_format_hndl_type handle, const void* record,
                            std::uint32_t record_size, std::uint8_t* buffer,
                            std::uint32_t buffer_size, std::uint32_t* bytes_written);
DDF_rcode_t32 DDF_serialized_size_ex(DDF_format_hndl_type handle, const void* record,
                                     std::uint32_t record_size, std::uint64_t* bits);
DDF_rcode_t32 DDF_serialized_size(DDF_format_hndl_type handle, const void* record,
                                  std::uint32_t record_size, std::uint32_t* bytes);
DDF_rcode_t32 DDF_deserialize_ex(DDF_format_hndl_type handle, const std::uint8_t* data,
                                 std::uint64_t data_bits, std::uint64_t position, void* record,
                                 std::uint32_t record_size, std::uint64_t* bits_read);
DDF_rcode_t32 DDF_deserialize(DDF_format_hndl_type handle, const std::uint8_t* data,
                              std::uint32_t data_size, void* record, std::uint32_t record_size,
                              std::uint32_t* bytes_read);
// A new heap buffer (free with std::free) of exactly the serialized size.
DDF_rcode_t32 DDF_serialize_alloc(DDF_format_hndl_type handle, const void* record,
                                  std::uint32_t record_size, std::uint8_t** buffer,
                                  std::uint32_t* size);
// A new memory handle (release with TSK_mem_free) of exactly the serialized size.
DDF_rcode_t32 DDF_serialize_mhndl(DDF_format_hndl_type handle, const void* record,
                                  std::uint32_t record_size, TSK_mem_hndl_type* mhndl,
                                  std::uint32_t* size);
DDF_rcode_t32 DDF_print_ex(DDF_format_hndl_type handle, const void* record,
                           std::uint32_t record_size, const char* name, std::uint32_t level,
                           DDF_printer_type printer);
DDF_rcode_t32 DDF_print(DDF_format_hndl_type handle, const void* record, std::uint32_t record_size,
                        const char* name, DDF_printer_type printer);
DDF_rcode_t32 ddf_int_val_get(DDF_format_hndl_type handle, const void* record,
                              std::uint32_t record_size, std::int64_t* value);
DDF_rcode_t32 ddf_int_val_set(DDF_format_hndl_type handle, void* record, std::uint32_t record_size,
                              std::int64_t value);

std::uint64_t ddf_bits_to_bytes_round_up(std::uint64_t bits);
// Zeroes the bits from *position to the next multiple of 8 and moves *position there; 1 with
// *position kept when that lies beyond buffer_bits.
DDF_rcode_t32 ddf_clear_to_byte_boundary(std::uint8_t* buffer, std::uint64_t buffer_bits,
                                         std::uint64_t* position);

// Auxiliary records. Handles come from pool 3 (pool 1 for the NMEA 2000 text).
DDF_rcode_t32 DDF_buffer_init(DDF_buffer_type* buffer, const void* bytes, std::uint32_t length);
DDF_rcode_t32 DDF_buffer_populate(DDF_buffer_type* buffer, const void* bytes, std::uint32_t length);
// Does not release what the record held.
DDF_rcode_t32 DDF_string_populate(DDF_string_type* string, const char* text);
DDF_rcode_t32 DDF_string_free(DDF_string_type* string);
DDF_rcode_t32 DDF_n2kstring_ascii_populate(DDF_n2kstring_type* string, const char* text);
DDF_rcode_t32 DDF_print_console_clbk(DDF_printer_output_type kind, std::uint32_t level,
                                     const char* name, const char* value);
DDF_rcode_t32 DDF_print_iop_clbk(DDF_printer_output_type kind, std::uint32_t level,
                                 const char* name, const char* value);

// Shared descriptors: the vint of every count, tag and length, and the message checksums.
extern const DDF_serializer_type common_uvint32_serializer;
extern const DDF_serializer_type flex_crc_serializer;
extern const DDF_serializer_type packed_crc_serializer;

// The checksum records (an unsigned 32-bit value, little-endian on the wire).
DDF_format_hndl_type flex_crc_get_ddf_hndl();
DDF_rcode_t32 flex_crc_init(std::uint32_t* record);
DDF_rcode_t32 flex_crc_deinit(std::uint32_t* record);
DDF_rcode_t32 flex_crc_serialize(const std::uint32_t* record, std::uint8_t* buffer,
                                 std::uint32_t size, std::uint32_t* written);
DDF_rcode_t32 flex_crc_serialize_alloc(const std::uint32_t* record, std::uint8_t** buffer,
                                       std::uint32_t* size);
DDF_rcode_t32 flex_crc_serialize_mhndl(const std::uint32_t* record, TSK_mem_hndl_type* mhndl,
                                       std::uint32_t* size);
DDF_rcode_t32 flex_crc_serialized_size(const std::uint32_t* record, std::uint32_t* size);
DDF_rcode_t32 flex_crc_deserialize(const std::uint8_t* data, std::uint32_t size,
                                   std::uint32_t* record, std::uint32_t* read);
DDF_format_hndl_type packed_crc_get_ddf_hndl();
DDF_rcode_t32 packed_crc_init(std::uint32_t* record);
DDF_rcode_t32 packed_crc_deinit(std::uint32_t* record);
DDF_rcode_t32 packed_crc_serialize(const std::uint32_t* record, std::uint8_t* buffer,
                                   std::uint32_t size, std::uint32_t* written);
DDF_rcode_t32 packed_crc_serialize_alloc(const std::uint32_t* record, std::uint8_t** buffer,
                                         std::uint32_t* size);
DDF_rcode_t32 packed_crc_serialize_mhndl(const std::uint32_t* record, TSK_mem_hndl_type* mhndl,
                                         std::uint32_t* size);
DDF_rcode_t32 packed_crc_serialized_size(const std::uint32_t* record, std::uint32_t* size);
DDF_rcode_t32 packed_crc_deserialize(const std::uint8_t* data, std::uint32_t size,
                                     std::uint32_t* record, std::uint32_t* read);
