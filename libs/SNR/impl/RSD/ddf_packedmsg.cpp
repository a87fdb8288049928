// packedmsg: the fields' encodings back to back, then the optional checksum.
#include "SNR/impl/RSD/ddf_field.h"
#include "SNR/impl/RSD/ddf_formats.h"

namespace
{
const DDF_packedmsg_serializer_info_type* Packed(const void* info)
{
    return static_cast<const DDF_packedmsg_serializer_info_type*>(info);
}

std::uint8_t* PackedSlot(const DDF_packedmsg_field_desc_type& field, const void* record)
{
    return static_cast<std::uint8_t*>(const_cast<void*>(record)) + field.offset;
}

DDF_rcode_t32 PackedEachField(const void* info, void* record, std::uint32_t size,
                              DDF_rcode_t32 (*operation)(DDF_format_hndl_type, void*,
                                                         std::uint32_t))
{
    const auto* packed = Packed(info);
    for (std::uint32_t i = 0; i < packed->field_count; ++i)
    {
        const DDF_packedmsg_field_desc_type& field = packed->fields[i];
        if (!ddf_part_fits(field.offset, field.size, size))
            return 1;
        const DDF_rcode_t32 rc = operation(ddf_get_format_handle(field.serializer),
                                           PackedSlot(field, record), field.size);
        if (rc != 0)
            return rc;
    }
    return 0;
}

DDF_rcode_t32 packedmsg_init(const void* info, void* record, std::uint32_t size)
{
    return PackedEachField(info, record, size, DDF_init);
}

DDF_rcode_t32 packedmsg_deinit(const void* info, void* record, std::uint32_t size)
{
    return PackedEachField(info, record, size, DDF_deinit);
}

DDF_rcode_t32 packedmsg_serialize(const void* info, const void* record, std::uint32_t size,
                                  std::uint8_t* buffer, std::uint64_t buffer_bits,
                                  std::uint64_t position, std::uint64_t* bits)
{
    const auto* packed = Packed(info);
    *bits = 0;
    std::uint64_t at = position;
    for (std::uint32_t i = 0; i < packed->field_count; ++i)
    {
        const DDF_packedmsg_field_desc_type& field = packed->fields[i];
        if (!ddf_part_fits(field.offset, field.size, size))
            return 1;
        const DDF_format_hndl_type handle = ddf_get_format_handle(field.serializer);
        std::uint64_t written = 0;
        std::uint64_t expected = 0;
        DDF_rcode_t32 rc = DDF_serialize_ex(handle, PackedSlot(field, record), field.size, buffer,
                                            buffer_bits, at, &written);
        if (rc == 0)
            rc = DDF_serialized_size_ex(handle, PackedSlot(field, record), field.size, &expected);
        if (rc != 0)
            return rc;
        if (written != expected)
            return 1;
        at += written;
    }
    if (packed->checksum)
    {
        const DDF_rcode_t32 rc =
            ddf_checksum_write(packed_crc_serialize, buffer, buffer_bits, position, &at);
        if (rc != 0)
            return rc;
    }
    *bits = at - position;
    return 0;
}

DDF_rcode_t32 packedmsg_serialized_size(const void* info, const void* record, std::uint32_t size,
                                        std::uint64_t* bits)
{
    const auto* packed = Packed(info);
    *bits = 0;
    std::uint64_t total = packed->checksum ? 32 : 0;
    for (std::uint32_t i = 0; i < packed->field_count; ++i)
    {
        const DDF_packedmsg_field_desc_type& field = packed->fields[i];
        if (!ddf_part_fits(field.offset, field.size, size))
            return 1;
        std::uint64_t part = 0;
        const DDF_rcode_t32 rc = DDF_serialized_size_ex(
            ddf_get_format_handle(field.serializer), PackedSlot(field, record), field.size, &part);
        if (rc != 0)
            return rc;
        total += part;
    }
    *bits = total;
    return 0;
}

DDF_rcode_t32 packedmsg_deserialize(const void* info, const std::uint8_t* data,
                                    std::uint64_t data_bits, std::uint64_t position, void* record,
                                    std::uint32_t size, std::uint64_t* bits)
{
    const auto* packed = Packed(info);
    *bits = 0;
    std::uint64_t at = position;
    std::uint32_t decoded = 0;
    DDF_rcode_t32 rc = 0;
    for (; decoded < packed->field_count && rc == 0; ++decoded)
    {
        const DDF_packedmsg_field_desc_type& field = packed->fields[decoded];
        if (!ddf_part_fits(field.offset, field.size, size))
        {
            rc = 1;
            break;
        }
        std::uint64_t read = 0;
        rc = DDF_deserialize_ex(ddf_get_format_handle(field.serializer), data, data_bits, at,
                                PackedSlot(field, record), field.size, &read);
        if (rc != 0)
            break;
        at += read;
    }
    if (rc == 0 && packed->checksum)
        rc = ddf_checksum_check(packed_crc_deserialize, data, data_bits, position, &at);
    if (rc != 0)
    {
        for (std::uint32_t i = 0; i < decoded; ++i)
            DDF_deinit(ddf_get_format_handle(packed->fields[i].serializer),
                       PackedSlot(packed->fields[i], record), packed->fields[i].size);
        return rc;
    }
    *bits = at - position;
    return 0;
}

DDF_rcode_t32 packedmsg_print(const void* info, const void* record, std::uint32_t size,
                              const char* name, std::uint32_t level, DDF_printer_type printer)
{
    const auto* packed = Packed(info);
    if (printer != nullptr)
        printer(DDF_PRINTER_OUTPUT_OPEN, level, name, nullptr);
    DDF_rcode_t32 rc = 0;
    for (std::uint32_t i = 0; i < packed->field_count && rc == 0; ++i)
    {
        const DDF_packedmsg_field_desc_type& field = packed->fields[i];
        rc = ddf_part_fits(field.offset, field.size, size)
                 ? DDF_print_ex(ddf_get_format_handle(field.serializer), PackedSlot(field, record),
                                field.size, field.name, level + 1, printer)
                 : 1;
    }
    if (printer != nullptr)
        printer(DDF_PRINTER_OUTPUT_CLOSE, level, name, nullptr);
    return rc;
}
} // namespace

const DDF_serializer_functions_type DDF_packedmsg_serializer_functions = {packedmsg_init,
                                                                          packedmsg_deinit,
                                                                          packedmsg_serialize,
                                                                          packedmsg_serialized_size,
                                                                          packedmsg_deserialize,
                                                                          packedmsg_print,
                                                                          nullptr,
                                                                          nullptr};
