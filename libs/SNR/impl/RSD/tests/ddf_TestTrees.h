/*
 * Builds constant descriptor trees that tell the serializer how to turn plain structs into bytes
 * and back. Each scalar info is paired with a function table to form a serializer, and message and
 * array descriptors point at those serializers by address, so a tree is followed from its root
 * down to its scalars. The message descriptors also hold offsets into the structs beside them, so
 * a struct and its field list have to change together. gcTrees lists selected roots with the size
 * of the record each works on.
 */
#pragma once
// Small descriptor trees of our own for the serializer's tests and fuzz target.

#include "SNR/impl/RSD/ddf_formats.h"
#include "SNR/impl/RSD/utl_varray.h"

#include <cstddef>
#include <cstdint>

namespace ddftest
{
// As inline variables, these exist once in the whole program, so the addresses stored in the trees
// are the same in every source file that includes them.
inline const DDF_scalar_serializer_info_type gcU8Info = {8, 0, 0};
inline const DDF_scalar_serializer_info_type gcU16Info = {16, 0, 0};
inline const DDF_scalar_serializer_info_type gcU32Info = {32, 0, 0};
inline const DDF_scalar_serializer_info_type gcS8Info = {8, 0, 1};
inline const DDF_scalar_serializer_info_type gcZigzag32Info = {32, 1, 0};
inline const DDF_scalar_serializer_info_type gcF32Info = {32, 0, 0};
inline const DDF_string_serializer_info_type gcStringInfo = {0xFFFFFFFFu};
// The 9 is also the record size gcTrees lists for gcFixed8; keep the two equal.
inline const DDF_fixedstring_serializer_info_type gcFixed8Info = {9, 8, 0x20};

inline const DDF_serializer_type gcU8 = {&DDF_bit_serializer_functions, &gcU8Info};
inline const DDF_serializer_type gcU16 = {&DDF_bit_serializer_functions, &gcU16Info};
inline const DDF_serializer_type gcU32 = {&DDF_bit_serializer_functions, &gcU32Info};
inline const DDF_serializer_type gcS8 = {&DDF_bit_serializer_functions, &gcS8Info};
inline const DDF_serializer_type gcZigzag32 = {&DDF_vint_serializer_functions, &gcZigzag32Info};
inline const DDF_serializer_type gcF32 = {&DDF_float_serializer_functions, &gcF32Info};
inline const DDF_serializer_type gcString = {&DDF_string_serializer_functions, &gcStringInfo};
inline const DDF_serializer_type gcBuffer = {&DDF_buffer_serializer_functions, nullptr};
inline const DDF_serializer_type gcFixed8 = {&DDF_fixedstring_serializer_functions, &gcFixed8Info};

// packedmsg of a 32-bit and a 16-bit field, with and without checksum.
struct Packed_t
{
    // The fields fill 6 bytes, a at offset 0 and b at 4, but with the usual 4-byte alignment the
    // struct takes 8. Record sizes therefore come from sizeof(Packed_t), not from adding up the
    // fields.
    std::uint32_t a;
    std::uint16_t b;
};
inline const DDF_packedmsg_field_desc_type gcPackedFields[] = {
    {"a", &gcU32, offsetof(Packed_t, a), sizeof(std::uint32_t)},
    {"b", &gcU16, offsetof(Packed_t, b), sizeof(std::uint16_t)}};
// Both infos share one field list and differ only in the checksum flag. The 2 has to match the
// number of entries in gcPackedFields.
inline const DDF_packedmsg_serializer_info_type gcPackedInfo = {2, gcPackedFields, 0};
inline const DDF_packedmsg_serializer_info_type gcPackedCrcInfo = {2, gcPackedFields, 1};
inline const DDF_serializer_type gcPacked = {&DDF_packedmsg_serializer_functions, &gcPackedInfo};
inline const DDF_serializer_type gcPackedCrc = {&DDF_packedmsg_serializer_functions,
                                                &gcPackedCrcInfo};

// flexmsg: an optional 8-bit field (id 5), a mandatory 32-bit one (id 9) and an optional
// buffer (id 12), with and without checksum.
struct Flex_t
{
    std::uint8_t smallPresent;
    std::uint8_t small;
    std::uint8_t blobPresent;
    // With the usual alignment word starts at offset 4, after one byte of padding behind the three
    // single-byte members.
    std::uint32_t word;
    DDF_buffer_type blob;
};
// The presence flag of small lies at offset 0, the same value word has in that position, so it is
// the fourth value, 1 or 0, that tells an optional field from a mandatory one.
inline const DDF_flexmsg_field_desc_type gcFlexFields[] = {
    {5, "small", &gcU8, 1, offsetof(Flex_t, smallPresent), 1, offsetof(Flex_t, small), 1},
    {9, "word", &gcU32, 0, 0, 0, offsetof(Flex_t, word), 4},
    {12, "blob", &gcBuffer, 1, offsetof(Flex_t, blobPresent), 1, offsetof(Flex_t, blob),
     sizeof(DDF_buffer_type)}};
inline const DDF_flexmsg_serializer_info_type gcFlexInfo = {3, gcFlexFields, 0};
inline const DDF_flexmsg_serializer_info_type gcFlexCrcInfo = {3, gcFlexFields, 1};
inline const DDF_serializer_type gcFlex = {&DDF_flexmsg_serializer_functions, &gcFlexInfo};
inline const DDF_serializer_type gcFlexCrc = {&DDF_flexmsg_serializer_functions, &gcFlexCrcInfo};

// switchedmsg: an 8-bit id (default 0) selecting a 32-bit word (1) or a packedmsg (2).
struct Switched_t
{
    // Held in 32 bits here although gcU8 encodes it; the 4 in gcSwitchedInfo is this member's size
    // in the record.
    std::uint32_t id;
    std::uint32_t word;
    Packed_t packed;
};
inline const DDF_switchedmsg_member_desc_type gcSwitchedMembers[] = {
    {1, "word", &gcU32, offsetof(Switched_t, word), 4},
    {2, "packed", &gcPacked, offsetof(Switched_t, packed), sizeof(Packed_t)}};
inline const DDF_switchedmsg_serializer_info_type gcSwitchedInfo = {
    &gcU8, offsetof(Switched_t, id), 4, 0, 2, gcSwitchedMembers};
inline const DDF_serializer_type gcSwitched = {&DDF_switchedmsg_serializer_functions,
                                               &gcSwitchedInfo};

// varrays of 32-bit values and of flexmsgs (whose buffers own handles).
inline const DDF_varray_serializer_info_type gcArrayU32Info = {4, &gcU32, 0xFFFFFFFFu};
// The element size is the full struct size, padding included, because the array's elements are
// whole Flex_t records.
inline const DDF_varray_serializer_info_type gcArrayFlexInfo = {sizeof(Flex_t), &gcFlex,
                                                                0xFFFFFFFFu};
inline const DDF_serializer_type gcArrayU32 = {&DDF_varray_serializer_functions, &gcArrayU32Info};
inline const DDF_serializer_type gcArrayFlex = {&DDF_varray_serializer_functions, &gcArrayFlexInfo};

// A root serializer with the byte size of its record. Reordering gcTrees changes which tree a
// given first byte selects.
struct Tree_t
{
    const DDF_serializer_type* serializer;
    std::uint32_t recordSize;
};

// The trees the fuzz target picks from with its first byte.
inline const Tree_t gcTrees[] = {{&gcZigzag32, 4},
                                 {&gcFixed8, 9},
                                 {&gcString, sizeof(DDF_string_type)},
                                 {&gcPackedCrc, sizeof(Packed_t)},
                                 {&gcFlex, sizeof(Flex_t)},
                                 {&gcFlexCrc, sizeof(Flex_t)},
                                 {&gcSwitched, sizeof(Switched_t)},
                                 {&gcArrayU32, sizeof(UTL_varray_type)},
                                 {&gcArrayFlex, sizeof(UTL_varray_type)}};
} // namespace ddftest
