#pragma once
// The eight wrappers that bind a record structure of S bytes to its descriptor:
// PREFIX_get_ddf_hndl, _init, _deinit, _serialize, _serialize_alloc, _serialize_mhndl,
// _serialized_size and _deserialize (data first, record third).

#include "SNR/impl/RSD/ddf_formats.h"
#include "SNR/impl/RSD/ddf_pub.h"

#include <cstddef>

#define DDF_DEFINE_RECORD_WRAPPERS(PREFIX, SERIALIZER, TYPE)                                       \
    DDF_format_hndl_type PREFIX##_get_ddf_hndl()                                                   \
    {                                                                                              \
        return ddf_get_format_handle(&(SERIALIZER));                                               \
    }                                                                                              \
    DDF_rcode_t32 PREFIX##_init(TYPE* record)                                                      \
    {                                                                                              \
        return DDF_init(PREFIX##_get_ddf_hndl(), record, sizeof(TYPE));                            \
    }                                                                                              \
    DDF_rcode_t32 PREFIX##_deinit(TYPE* record)                                                    \
    {                                                                                              \
        return DDF_deinit(PREFIX##_get_ddf_hndl(), record, sizeof(TYPE));                          \
    }                                                                                              \
    DDF_rcode_t32 PREFIX##_serialize(const TYPE* record, std::uint8_t* buffer, std::uint32_t size, \
                                     std::uint32_t* written)                                       \
    {                                                                                              \
        return DDF_serialize(PREFIX##_get_ddf_hndl(), record, sizeof(TYPE), buffer, size,          \
                             written);                                                             \
    }                                                                                              \
    DDF_rcode_t32 PREFIX##_serialize_alloc(const TYPE* record, std::uint8_t** buffer,              \
                                           std::uint32_t* size)                                    \
    {                                                                                              \
        return DDF_serialize_alloc(PREFIX##_get_ddf_hndl(), record, sizeof(TYPE), buffer, size);   \
    }                                                                                              \
    DDF_rcode_t32 PREFIX##_serialize_mhndl(const TYPE* record, TSK_mem_hndl_type* mhndl,           \
                                           std::uint32_t* size)                                    \
    {                                                                                              \
        return DDF_serialize_mhndl(PREFIX##_get_ddf_hndl(), record, sizeof(TYPE), mhndl, size);    \
    }                                                                                              \
    DDF_rcode_t32 PREFIX##_serialized_size(const TYPE* record, std::uint32_t* size)                \
    {                                                                                              \
        return DDF_serialized_size(PREFIX##_get_ddf_hndl(), record, sizeof(TYPE), size);           \
    }                                                                                              \
    DDF_rcode_t32 PREFIX##_deserialize(const std::uint8_t* data, std::uint32_t size, TYPE* record, \
                                       std::uint32_t* read)                                        \
    {                                                                                              \
        return DDF_deserialize(PREFIX##_get_ddf_hndl(), data, size, record, sizeof(TYPE), read);   \
    }

// The declarations of the eight wrappers, for a record type's header.
#define DDF_DECLARE_RECORD_WRAPPERS(PREFIX, TYPE)                                                  \
    extern const DDF_serializer_type PREFIX##_serializer;                                          \
    DDF_format_hndl_type PREFIX##_get_ddf_hndl();                                                  \
    DDF_rcode_t32 PREFIX##_init(TYPE* record);                                                     \
    DDF_rcode_t32 PREFIX##_deinit(TYPE* record);                                                   \
    DDF_rcode_t32 PREFIX##_serialize(const TYPE* record, std::uint8_t* buffer, std::uint32_t size, \
                                     std::uint32_t* written);                                      \
    DDF_rcode_t32 PREFIX##_serialize_alloc(const TYPE* record, std::uint8_t** buffer,              \
                                           std::uint32_t* size);                                   \
    DDF_rcode_t32 PREFIX##_serialize_mhndl(const TYPE* record, TSK_mem_hndl_type* mhndl,           \
                                           std::uint32_t* size);                                   \
    DDF_rcode_t32 PREFIX##_serialized_size(const TYPE* record, std::uint32_t* size);               \
    DDF_rcode_t32 PREFIX##_deserialize(const std::uint8_t* data, std::uint32_t size, TYPE* record, \
                                       std::uint32_t* read)

// A single-value descriptor NAME_serializer with its info record NAME_serializer_info.
#define DDF_DEFINE_SCALAR_SERIALIZER(NAME, FUNCTIONS, BITS, ZIGZAG, IS_SIGNED)                     \
    const DDF_scalar_serializer_info_type NAME##_serializer_info = {BITS, ZIGZAG, IS_SIGNED};      \
    const DDF_serializer_type NAME##_serializer = {&(FUNCTIONS), &NAME##_serializer_info}

// A flexmsg field without presence flag: the member of the same name.
#define DDF_FLEXMSG_FIELD(ID, TYPE, MEMBER, SERIALIZER)                                            \
    {                                                                                              \
        ID, #MEMBER, &(SERIALIZER), 0, 0, 0, offsetof(TYPE, MEMBER), sizeof(TYPE::MEMBER)          \
    }
