#pragma once
// The thirteen field formats: their info records, operation tables and shared routines.
// Offsets and sizes in info records are bytes within the record.

#include "SNR/impl/RSD/ddf_pub.h"

#include <cstdint>

// bit, enum, float, vint.
struct DDF_scalar_serializer_info_type
{
    std::uint32_t bits;
    std::uint8_t zigzag;
    std::uint8_t is_signed;
};

// A populated byte at offset 0 and the value at value_offset.
struct DDF_extended_serializer_info_type
{
    const DDF_serializer_type* value;
    std::uint8_t value_offset;
    std::uint32_t value_size;
};

struct DDF_fixedstring_serializer_info_type
{
    std::uint32_t record_size;
    std::uint32_t wire_length;
    std::uint8_t pad;
};

struct DDF_string_serializer_info_type
{
    std::uint32_t max_length; // 0xFFFFFFFF: no maximum
};

struct DDF_packedmsg_field_desc_type
{
    const char* name;
    const DDF_serializer_type* serializer;
    std::uint32_t offset;
    std::uint32_t size;
};

struct DDF_packedmsg_serializer_info_type
{
    std::uint32_t field_count;
    const DDF_packedmsg_field_desc_type* fields;
    std::uint8_t checksum;
};

struct DDF_flexmsg_field_desc_type
{
    std::uint32_t id; // at most 29 bits; first, as UTL_get_indx_d looks it up
    const char* name;
    const DDF_serializer_type* serializer;
    std::uint8_t has_presence;
    std::uint32_t presence_offset;
    std::uint32_t presence_size; // must be 1
    std::uint32_t offset;
    std::uint32_t size;
};

struct DDF_flexmsg_serializer_info_type
{
    std::uint32_t field_count;
    const DDF_flexmsg_field_desc_type* fields;
    std::uint8_t checksum;
};

struct DDF_switchedmsg_member_desc_type
{
    std::int64_t id;
    const char* name;
    const DDF_serializer_type* serializer;
    std::uint32_t offset;
    std::uint32_t size;
};

struct DDF_switchedmsg_serializer_info_type
{
    const DDF_serializer_type* id_serializer;
    std::uint32_t id_offset;
    std::uint32_t id_size;
    std::int64_t default_id;
    std::uint32_t member_count;
    const DDF_switchedmsg_member_desc_type* members;
};

// The record is a UTL_varray_type.
struct DDF_varray_serializer_info_type
{
    std::uint32_t element_size;
    const DDF_serializer_type* element;
    std::uint32_t max_count;
};

extern const DDF_serializer_functions_type DDF_bit_serializer_functions;
extern const DDF_serializer_functions_type DDF_float_serializer_functions;
extern const DDF_serializer_functions_type DDF_enum_serializer_functions;
extern const DDF_serializer_functions_type DDF_extended_serializer_functions;
extern const DDF_serializer_functions_type DDF_fixedstring_serializer_functions;
extern const DDF_serializer_functions_type DDF_packedmsg_serializer_functions;
extern const DDF_serializer_functions_type DDF_buffer_serializer_functions;
extern const DDF_serializer_functions_type DDF_flexmsg_serializer_functions;
extern const DDF_serializer_functions_type DDF_string_serializer_functions;
extern const DDF_serializer_functions_type DDF_switchedmsg_serializer_functions;
extern const DDF_serializer_functions_type DDF_varray_serializer_functions;
extern const DDF_serializer_functions_type DDF_venum_serializer_functions;
extern const DDF_serializer_functions_type DDF_vint_serializer_functions;

extern const DDF_scalar_serializer_info_type common_uvint32_serializer_info;
extern const DDF_scalar_serializer_info_type flex_crc_serializer_info;
extern const DDF_scalar_serializer_info_type packed_crc_serializer_info;

// size 4 or 8; any other size encodes as 0 and decodes nothing.
std::uint64_t zigzag_encode(const void* value, std::uint32_t size);
void zigzag_decode(void* value, std::uint32_t size);
void fixedstring_util_get_len(const char* bytes, std::uint32_t length, std::uint8_t pad,
                              std::uint32_t* result);
// 1 when no NUL lies within length; else 0 with the index of the first NUL.
std::uint8_t string_util_get_len(const char* bytes, std::uint64_t length, std::uint64_t* result);

std::uint32_t flexmsg_field_tag_calc(std::uint32_t id, std::uint32_t length,
                                     std::uint8_t* length_follows);
std::uint32_t flexmsg_field_tag_get_id(std::uint32_t tag);
std::uint32_t flexmsg_field_tag_get_size(std::uint32_t tag);
DDF_rcode_t32 flexmsg_obj_field_present_get(const DDF_flexmsg_field_desc_type* field,
                                            const void* record, std::uint32_t record_size,
                                            std::uint8_t* present);
DDF_rcode_t32 flexmsg_obj_field_present_set(const DDF_flexmsg_field_desc_type* field, void* record,
                                            std::uint32_t record_size, std::uint8_t present);
const DDF_switchedmsg_member_desc_type*
switchedmsg_util_lookup_member_info(const DDF_switchedmsg_serializer_info_type* info,
                                    std::int64_t id);
