// The formats of texts and bytes (fixedstring, buffer, string) and the optional extended value.
#include "SNR/impl/RSD/ddf_field.h"
#include "SNR/impl/RSD/ddf_formats.h"

#include <cstring>

namespace
{
// fixedstring.

const DDF_fixedstring_serializer_info_type* Fixed(const void* info)
{
    return static_cast<const DDF_fixedstring_serializer_info_type*>(info);
}

DDF_rcode_t32 fixedstring_init(const void* info, void* record, std::uint32_t size)
{
    if (size != Fixed(info)->record_size)
        return 1;
    std::memset(record, 0, size);
    return 0;
}

DDF_rcode_t32 fixedstring_serialize(const void* info, const void* record, std::uint32_t size,
                                    std::uint8_t* buffer, std::uint64_t buffer_bits,
                                    std::uint64_t position, std::uint64_t* bits)
{
    const auto* fixed = Fixed(info);
    *bits = 0;
    const std::size_t length = strnlen(static_cast<const char*>(record), size);
    if (position % 8 != 0 || size != fixed->record_size || length > fixed->wire_length ||
        position + std::uint64_t{fixed->wire_length} * 8 > buffer_bits)
        return 1;
    std::uint8_t* out = buffer + position / 8;
    std::memcpy(out, record, length);
    std::memset(out + length, fixed->pad, fixed->wire_length - length);
    *bits = std::uint64_t{fixed->wire_length} * 8;
    return 0;
}

DDF_rcode_t32 fixedstring_serialized_size(const void* info, const void*, std::uint32_t size,
                                          std::uint64_t* bits)
{
    const bool usable = size == Fixed(info)->record_size;
    *bits = usable ? std::uint64_t{Fixed(info)->wire_length} * 8 : 0;
    return usable ? 0 : 1;
}

DDF_rcode_t32 fixedstring_deserialize(const void* info, const std::uint8_t* data,
                                      std::uint64_t data_bits, std::uint64_t position, void* record,
                                      std::uint32_t size, std::uint64_t* bits)
{
    const auto* fixed = Fixed(info);
    *bits = 0;
    if (position % 8 != 0 || size != fixed->record_size || position > data_bits ||
        (data_bits - position) / 8 < fixed->wire_length)
        return 1;
    const auto* text = reinterpret_cast<const char*>(data + position / 8);
    std::uint32_t length = 0;
    fixedstring_util_get_len(text, fixed->wire_length, fixed->pad, &length);
    if (length >= size)
        return 1;
    std::memcpy(record, text, length);
    static_cast<char*>(record)[length] = '\0';
    *bits = std::uint64_t{fixed->wire_length} * 8;
    return 0;
}

DDF_rcode_t32 print_nothing(const void*, const void*, std::uint32_t, const char*, std::uint32_t,
                            DDF_printer_type)
{
    return 0;
}

// buffer.

DDF_rcode_t32 buffer_init(const void*, void* record, std::uint32_t size)
{
    if (size != sizeof(DDF_buffer_type))
        return 1;
    *static_cast<DDF_buffer_type*>(record) = DDF_buffer_type{0, 0};
    return 0;
}

DDF_rcode_t32 buffer_deinit(const void*, void* record, std::uint32_t size)
{
    if (size != sizeof(DDF_buffer_type))
        return 1;
    auto* buffer = static_cast<DDF_buffer_type*>(record);
    buffer->length = 0;
    TSK_mem_free(&buffer->handle);
    return 0;
}

// The bytes of a buffer record, or null when it has none it can give.
const void* BufferBytes(const DDF_buffer_type* buffer)
{
    if (buffer->length == 0)
        return "";
    if (buffer->handle == 0 || TSK_mem_get_size(buffer->handle) < buffer->length)
        return nullptr;
    return TSK_mem_lock(buffer->handle);
}

DDF_rcode_t32 buffer_serialize(const void*, const void* record, std::uint32_t size,
                               std::uint8_t* out, std::uint64_t out_bits, std::uint64_t position,
                               std::uint64_t* bits)
{
    *bits = 0;
    if (size != sizeof(DDF_buffer_type))
        return 1;
    const auto* buffer = static_cast<const DDF_buffer_type*>(record);
    const void* bytes = BufferBytes(buffer);
    if (bytes == nullptr)
        return 1;
    std::uint64_t at = position;
    const DDF_rcode_t32 rc = ddf_uvint32_write(out, out_bits, &at, buffer->length);
    if (rc != 0)
        return rc;
    if (at % 8 != 0 || at + std::uint64_t{buffer->length} * 8 > out_bits)
        return 1;
    std::memcpy(out + at / 8, bytes, buffer->length);
    *bits = at - position + std::uint64_t{buffer->length} * 8;
    return 0;
}

DDF_rcode_t32 buffer_serialized_size(const void*, const void* record, std::uint32_t size,
                                     std::uint64_t* bits)
{
    *bits = 0;
    if (size != sizeof(DDF_buffer_type))
        return 1;
    const std::uint32_t length = static_cast<const DDF_buffer_type*>(record)->length;
    *bits = ddf_uvint32_bits(length) + std::uint64_t{length} * 8;
    return 0;
}

DDF_rcode_t32 buffer_deserialize(const void*, const std::uint8_t* data, std::uint64_t data_bits,
                                 std::uint64_t position, void* record, std::uint32_t size,
                                 std::uint64_t* bits)
{
    *bits = 0;
    if (size != sizeof(DDF_buffer_type))
        return 1;
    auto* buffer = static_cast<DDF_buffer_type*>(record);
    *buffer = DDF_buffer_type{0, 0};
    std::uint64_t at = position;
    std::uint32_t length = 0;
    const DDF_rcode_t32 rc = ddf_uvint32_read(data, data_bits, &at, &length);
    if (rc != 0)
        return rc;
    if (at % 8 != 0 || at + std::uint64_t{length} * 8 > data_bits)
        return 1;
    void* block = TSK_mem_lock(TSK_mem_allocate(length, 3, &buffer->handle));
    if (block == nullptr)
        return 2;
    std::memcpy(block, data + at / 8, length);
    buffer->length = length;
    *bits = at - position + std::uint64_t{length} * 8;
    return 0;
}

// string.

const DDF_string_serializer_info_type* Text(const void* info)
{
    return static_cast<const DDF_string_serializer_info_type*>(info);
}

DDF_rcode_t32 string_init(const void*, void* record, std::uint32_t size)
{
    if (size != sizeof(DDF_string_type))
        return 1;
    static_cast<DDF_string_type*>(record)->handle = 0;
    return 0;
}

DDF_rcode_t32 string_deinit(const void*, void* record, std::uint32_t size)
{
    if (size != sizeof(DDF_string_type))
        return 1;
    TSK_mem_free(&static_cast<DDF_string_type*>(record)->handle);
    return 0;
}

// The text of a string record and its length; 1 for no handle, no NUL in the block or a text
// above the maximum.
DDF_rcode_t32 StringText(const void* info, const void* record, std::uint32_t size,
                         const char** text, std::uint64_t* length)
{
    if (size != sizeof(DDF_string_type))
        return 1;
    const TSK_mem_hndl_type handle = static_cast<const DDF_string_type*>(record)->handle;
    *text = static_cast<const char*>(TSK_mem_lock(handle));
    if (*text == nullptr || string_util_get_len(*text, TSK_mem_get_size(handle), length) != 0)
        return 1;
    const std::uint32_t max = Text(info)->max_length;
    return max != 0xFFFFFFFFu && *length > max ? 1 : 0;
}

DDF_rcode_t32 string_serialize(const void* info, const void* record, std::uint32_t size,
                               std::uint8_t* buffer, std::uint64_t buffer_bits,
                               std::uint64_t position, std::uint64_t* bits)
{
    *bits = 0;
    const char* text = nullptr;
    std::uint64_t length = 0;
    if (StringText(info, record, size, &text, &length) != 0 || position % 8 != 0 ||
        position + (length + 1) * 8 > buffer_bits)
        return 1;
    std::memcpy(buffer + position / 8, text, length + 1);
    *bits = (length + 1) * 8;
    return 0;
}

DDF_rcode_t32 string_serialized_size(const void* info, const void* record, std::uint32_t size,
                                     std::uint64_t* bits)
{
    *bits = 0;
    const char* text = nullptr;
    std::uint64_t length = 0;
    if (StringText(info, record, size, &text, &length) != 0)
        return 1;
    *bits = (length + 1) * 8;
    return 0;
}

DDF_rcode_t32 string_deserialize(const void* info, const std::uint8_t* data,
                                 std::uint64_t data_bits, std::uint64_t position, void* record,
                                 std::uint32_t size, std::uint64_t* bits)
{
    *bits = 0;
    if (position % 8 != 0 || size != sizeof(DDF_string_type) || position > data_bits)
        return 1;
    const auto* text = reinterpret_cast<const char*>(data + position / 8);
    std::uint64_t length = 0;
    const std::uint32_t max = Text(info)->max_length;
    if (string_util_get_len(text, (data_bits - position) / 8, &length) != 0 ||
        (max != 0xFFFFFFFFu && length > max) || length >= 0xFFFFFFFFu)
        return 1;
    auto* string = static_cast<DDF_string_type*>(record);
    void* block =
        TSK_mem_lock(TSK_mem_allocate(static_cast<std::uint32_t>(length + 1), 3, &string->handle));
    if (block == nullptr)
        return 2;
    std::memcpy(block, text, length + 1);
    *bits = (length + 1) * 8;
    return 0;
}

// extended.

const DDF_extended_serializer_info_type* Extended(const void* info)
{
    return static_cast<const DDF_extended_serializer_info_type*>(info);
}

// The value's handle and address; null when the record is too small for it.
std::uint8_t* ExtendedValue(const void* info, const void* record, std::uint32_t size,
                            DDF_format_hndl_type* handle)
{
    const auto* extended = Extended(info);
    if (!ddf_part_fits(extended->value_offset, extended->value_size, size))
        return nullptr;
    *handle = ddf_get_format_handle(extended->value);
    return static_cast<std::uint8_t*>(const_cast<void*>(record)) + extended->value_offset;
}

DDF_rcode_t32 extended_init(const void* info, void* record, std::uint32_t size)
{
    DDF_format_hndl_type handle = gcDdfNoFormat;
    std::uint8_t* value = ExtendedValue(info, record, size, &handle);
    if (value == nullptr)
        return 1;
    *static_cast<std::uint8_t*>(record) = 0;
    return DDF_init(handle, value, Extended(info)->value_size);
}

DDF_rcode_t32 extended_deinit(const void* info, void* record, std::uint32_t size)
{
    DDF_format_hndl_type handle = gcDdfNoFormat;
    std::uint8_t* value = ExtendedValue(info, record, size, &handle);
    if (value == nullptr)
        return 1;
    *static_cast<std::uint8_t*>(record) = 0;
    return DDF_deinit(handle, value, Extended(info)->value_size);
}

DDF_rcode_t32 extended_serialize(const void* info, const void* record, std::uint32_t size,
                                 std::uint8_t* buffer, std::uint64_t buffer_bits,
                                 std::uint64_t position, std::uint64_t* bits)
{
    *bits = 0;
    DDF_format_hndl_type handle = gcDdfNoFormat;
    const std::uint8_t* value = ExtendedValue(info, record, size, &handle);
    if (value == nullptr)
        return 1;
    if (*static_cast<const std::uint8_t*>(record) != 1)
        return 0;
    return DDF_serialize_ex(handle, value, Extended(info)->value_size, buffer, buffer_bits,
                            position, bits);
}

DDF_rcode_t32 extended_serialized_size(const void* info, const void* record, std::uint32_t size,
                                       std::uint64_t* bits)
{
    *bits = 0;
    DDF_format_hndl_type handle = gcDdfNoFormat;
    const std::uint8_t* value = ExtendedValue(info, record, size, &handle);
    if (value == nullptr)
        return 1;
    if (*static_cast<const std::uint8_t*>(record) != 1)
        return 0;
    return DDF_serialized_size_ex(handle, value, Extended(info)->value_size, bits);
}

DDF_rcode_t32 extended_deserialize(const void* info, const std::uint8_t* data,
                                   std::uint64_t data_bits, std::uint64_t position, void* record,
                                   std::uint32_t size, std::uint64_t* bits)
{
    *bits = 0;
    DDF_format_hndl_type handle = gcDdfNoFormat;
    std::uint8_t* value = ExtendedValue(info, record, size, &handle);
    if (value == nullptr)
        return 1;
    auto* populated = static_cast<std::uint8_t*>(record);
    *populated = 0;
    if (position == data_bits)
        return DDF_init(handle, value, Extended(info)->value_size);
    const DDF_rcode_t32 rc = DDF_deserialize_ex(handle, data, data_bits, position, value,
                                                Extended(info)->value_size, bits);
    *populated = rc == 0 ? 1 : 0;
    return rc;
}

DDF_rcode_t32 extended_print(const void* info, const void* record, std::uint32_t size,
                             const char* name, std::uint32_t level, DDF_printer_type printer)
{
    DDF_format_hndl_type handle = gcDdfNoFormat;
    const std::uint8_t* value = ExtendedValue(info, record, size, &handle);
    if (value == nullptr)
        return 1;
    if (*static_cast<const std::uint8_t*>(record) == 1)
        return DDF_print_ex(handle, value, Extended(info)->value_size, name, level, printer);
    if (printer != nullptr)
        printer(DDF_PRINTER_OUTPUT_VALUE, level, name, "UNPOPULATED");
    return 0;
}
} // namespace

void fixedstring_util_get_len(const char* bytes, std::uint32_t length, std::uint8_t pad,
                              std::uint32_t* result)
{
    while (length > 0 && static_cast<std::uint8_t>(bytes[length - 1]) == pad)
        --length;
    *result = length;
}

std::uint8_t string_util_get_len(const char* bytes, std::uint64_t length, std::uint64_t* result)
{
    const void* nul = std::memchr(bytes, '\0', length);
    if (nul == nullptr)
        return 1;
    *result = static_cast<std::uint64_t>(static_cast<const char*>(nul) - bytes);
    return 0;
}

const DDF_serializer_functions_type DDF_fixedstring_serializer_functions = {
    fixedstring_init,
    fixedstring_init,
    fixedstring_serialize,
    fixedstring_serialized_size,
    fixedstring_deserialize,
    print_nothing,
    nullptr,
    nullptr};
const DDF_serializer_functions_type DDF_buffer_serializer_functions = {
    buffer_init,        buffer_deinit, buffer_serialize, buffer_serialized_size,
    buffer_deserialize, print_nothing, nullptr,          nullptr};
const DDF_serializer_functions_type DDF_string_serializer_functions = {
    string_init,        string_deinit, string_serialize, string_serialized_size,
    string_deserialize, print_nothing, nullptr,          nullptr};
const DDF_serializer_functions_type DDF_extended_serializer_functions = {extended_init,
                                                                         extended_deinit,
                                                                         extended_serialize,
                                                                         extended_serialized_size,
                                                                         extended_deserialize,
                                                                         extended_print,
                                                                         nullptr,
                                                                         nullptr};
