// flexmsg: a count, then tagged, length-prefixed fields that may be absent or unknown to the
// reader, then the optional checksum.
#include "SNR/impl/RSD/ddf_field.h"
#include "SNR/impl/RSD/ddf_formats.h"
#include "SNR/impl/RSD/utl_util.h"

#include <cstring>

namespace
{
constexpr std::uint32_t gcLengthFollows = 7;
constexpr std::uint32_t gcNotFound = 0xFFFFFFFFu;

const DDF_flexmsg_serializer_info_type* Flex(const void* info)
{
    return static_cast<const DDF_flexmsg_serializer_info_type*>(info);
}

std::uint8_t* Slot(const DDF_flexmsg_field_desc_type& field, const void* record)
{
    return static_cast<std::uint8_t*>(const_cast<void*>(record)) + field.offset;
}

DDF_format_hndl_type Handle(const DDF_flexmsg_field_desc_type& field)
{
    return ddf_get_format_handle(field.serializer);
}

// Whether the field goes out: no presence flag, or its presence byte is 1.
DDF_rcode_t32 Present(const DDF_flexmsg_field_desc_type& field, const void* record,
                      std::uint32_t size, bool* present)
{
    *present = true;
    if (!field.has_presence)
        return 0;
    std::uint8_t flag = 0;
    const DDF_rcode_t32 rc = flexmsg_obj_field_present_get(&field, record, size, &flag);
    *present = flag == 1;
    return rc;
}

DDF_rcode_t32 EachField(const void* info, void* record, std::uint32_t size,
                        DDF_rcode_t32 (*operation)(DDF_format_hndl_type, void*, std::uint32_t))
{
    const auto* flex = Flex(info);
    for (std::uint32_t i = 0; i < flex->field_count; ++i)
    {
        const DDF_flexmsg_field_desc_type& field = flex->fields[i];
        if (field.has_presence)
        {
            const DDF_rcode_t32 rc = flexmsg_obj_field_present_set(&field, record, size, 0);
            if (rc != 0)
                return rc;
        }
        if (!ddf_part_fits(field.offset, field.size, size))
            return 1;
        const DDF_rcode_t32 rc = operation(Handle(field), Slot(field, record), field.size);
        if (rc != 0)
            return rc;
    }
    return 0;
}

DDF_rcode_t32 flexmsg_init(const void* info, void* record, std::uint32_t size)
{
    return EachField(info, record, size, DDF_init);
}

DDF_rcode_t32 flexmsg_deinit(const void* info, void* record, std::uint32_t size)
{
    return EachField(info, record, size, DDF_deinit);
}

// The bits of a present field's value and its length in bytes.
DDF_rcode_t32 ValueSize(const DDF_flexmsg_field_desc_type& field, const void* record,
                        std::uint32_t size, std::uint64_t* bits, std::uint32_t* length)
{
    if (!ddf_part_fits(field.offset, field.size, size))
        return 1;
    const DDF_rcode_t32 rc =
        DDF_serialized_size_ex(Handle(field), Slot(field, record), field.size, bits);
    if (rc != 0)
        return rc;
    const std::uint64_t bytes = ddf_bits_to_bytes_round_up(*bits);
    if (bytes > 0xFFFFFFFFu)
        return 1;
    *length = static_cast<std::uint32_t>(bytes);
    return 0;
}

DDF_rcode_t32 flexmsg_serialize(const void* info, const void* record, std::uint32_t size,
                                std::uint8_t* buffer, std::uint64_t buffer_bits,
                                std::uint64_t position, std::uint64_t* bits)
{
    const auto* flex = Flex(info);
    *bits = 0;
    std::uint32_t count = 0;
    for (std::uint32_t i = 0; i < flex->field_count; ++i)
    {
        bool present = false;
        if (Present(flex->fields[i], record, size, &present) != 0)
            return 2;
        count += present;
    }
    std::uint64_t at = position;
    DDF_rcode_t32 rc = ddf_uvint32_write(buffer, buffer_bits, &at, count);
    for (std::uint32_t i = 0; i < flex->field_count && rc == 0; ++i)
    {
        const DDF_flexmsg_field_desc_type& field = flex->fields[i];
        bool present = false;
        Present(field, record, size, &present);
        if (!present)
            continue;
        std::uint64_t valueBits = 0;
        std::uint32_t length = 0;
        rc = ValueSize(field, record, size, &valueBits, &length);
        std::uint8_t follows = 0;
        const std::uint32_t tag = flexmsg_field_tag_calc(field.id, length, &follows);
        if (rc == 0)
            rc = ddf_uvint32_write(buffer, buffer_bits, &at, tag);
        if (rc == 0 && follows)
            rc = ddf_uvint32_write(buffer, buffer_bits, &at, length);
        std::uint64_t written = 0;
        if (rc == 0)
            rc = DDF_serialize_ex(Handle(field), Slot(field, record), field.size, buffer,
                                  buffer_bits, at, &written);
        if (rc == 0 && written != valueBits)
            rc = 1;
        if (rc != 0)
            break;
        const std::uint64_t end = at + std::uint64_t{length} * 8;
        const std::uint64_t padEnd = end < buffer_bits ? end : buffer_bits;
        if (padEnd > at + written)
            ddf_bits_clear(buffer, at + written, padEnd - at - written);
        at = end;
    }
    if (rc == 0 && flex->checksum)
        rc = ddf_checksum_write(flex_crc_serialize, buffer, buffer_bits, position, &at);
    if (rc != 0)
        return rc;
    *bits = at - position;
    return 0;
}

DDF_rcode_t32 flexmsg_serialized_size(const void* info, const void* record, std::uint32_t size,
                                      std::uint64_t* bits)
{
    const auto* flex = Flex(info);
    *bits = 0;
    std::uint32_t count = 0;
    std::uint64_t total = flex->checksum ? 32 : 0;
    for (std::uint32_t i = 0; i < flex->field_count; ++i)
    {
        const DDF_flexmsg_field_desc_type& field = flex->fields[i];
        bool present = false;
        if (Present(field, record, size, &present) != 0)
            return 2;
        if (!present)
            continue;
        ++count;
        std::uint64_t valueBits = 0;
        std::uint32_t length = 0;
        const DDF_rcode_t32 rc = ValueSize(field, record, size, &valueBits, &length);
        if (rc != 0)
            return rc;
        std::uint8_t follows = 0;
        total += ddf_uvint32_bits(flexmsg_field_tag_calc(field.id, length, &follows));
        if (follows)
            total += ddf_uvint32_bits(length);
        total += std::uint64_t{length} * 8;
    }
    *bits = total + ddf_uvint32_bits(count);
    return 0;
}

// Reads the fields of the message into the record, marking each in seen; the caller
// finalises the seen fields on failure.
DDF_rcode_t32 ReadFields(const DDF_flexmsg_serializer_info_type* flex, const std::uint8_t* data,
                         std::uint64_t data_bits, std::uint64_t* at, void* record,
                         std::uint32_t size, std::uint8_t* seen)
{
    std::uint32_t count = 0;
    DDF_rcode_t32 rc = ddf_uvint32_read(data, data_bits, at, &count);
    for (std::uint32_t n = 0; n < count && rc == 0; ++n)
    {
        std::uint32_t tag = 0;
        rc = ddf_uvint32_read(data, data_bits, at, &tag);
        std::uint32_t length = flexmsg_field_tag_get_size(tag);
        if (rc == 0 && length == gcLengthFollows)
            rc = ddf_uvint32_read(data, data_bits, at, &length);
        if (rc != 0)
            break;
        // A length reaching past the data is damage, not a field to skip.
        const std::uint64_t span = std::uint64_t{length} * 8;
        if (span > data_bits - *at)
            return 1;
        const std::uint32_t id = flexmsg_field_tag_get_id(tag);
        const std::uint32_t index =
            UTL_get_indx_d(&id, sizeof id, flex->fields, sizeof(DDF_flexmsg_field_desc_type),
                           flex->field_count, gcNotFound);
        if (index != gcNotFound)
        {
            const DDF_flexmsg_field_desc_type& field = flex->fields[index];
            if (seen[index] || !ddf_part_fits(field.offset, field.size, size))
                return 1;
            std::uint64_t read = 0;
            rc = DDF_deserialize_ex(Handle(field), data, data_bits, *at, Slot(field, record),
                                    field.size, &read);
            if (rc != 0)
                break;
            seen[index] = 1;
            if (read > span)
                return 1;
        }
        *at += span;
    }
    return rc;
}

// Sets the presence bytes, initialises the absent optional fields (they count as seen from
// then on) and fails on a missing mandatory one.
DDF_rcode_t32 SettleFields(const DDF_flexmsg_serializer_info_type* flex, void* record,
                           std::uint32_t size, std::uint8_t* seen)
{
    for (std::uint32_t i = 0; i < flex->field_count; ++i)
    {
        const DDF_flexmsg_field_desc_type& field = flex->fields[i];
        if (!field.has_presence)
        {
            if (!seen[i])
                return 1;
            continue;
        }
        DDF_rcode_t32 rc = flexmsg_obj_field_present_set(&field, record, size, seen[i]);
        if (rc == 0 && !seen[i])
        {
            if (!ddf_part_fits(field.offset, field.size, size))
                return 1;
            rc = DDF_init(Handle(field), Slot(field, record), field.size);
            seen[i] = 1;
        }
        if (rc != 0)
            return rc;
    }
    return 0;
}

DDF_rcode_t32 flexmsg_deserialize(const void* info, const std::uint8_t* data,
                                  std::uint64_t data_bits, std::uint64_t position, void* record,
                                  std::uint32_t size, std::uint64_t* bits)
{
    const auto* flex = Flex(info);
    *bits = 0;
    TSK_mem_hndl_type seenHandle = 0;
    auto* seen = static_cast<std::uint8_t*>(
        TSK_mem_lock(TSK_mem_allocate(flex->field_count, 3, &seenHandle)));
    if (seen == nullptr)
        return 2;
    std::memset(seen, 0, flex->field_count);
    std::uint64_t at = position;
    DDF_rcode_t32 rc =
        position <= data_bits ? ReadFields(flex, data, data_bits, &at, record, size, seen) : 1;
    if (rc == 0 && flex->checksum)
        rc = ddf_checksum_check(flex_crc_deserialize, data, data_bits, position, &at);
    if (rc == 0)
        rc = SettleFields(flex, record, size, seen);
    if (rc != 0)
        for (std::uint32_t i = 0; i < flex->field_count; ++i)
            if (seen[i])
                DDF_deinit(Handle(flex->fields[i]), Slot(flex->fields[i], record),
                           flex->fields[i].size);
    TSK_mem_free(&seenHandle);
    if (rc == 0)
        *bits = at - position;
    return rc;
}

DDF_rcode_t32 flexmsg_print(const void* info, const void* record, std::uint32_t size,
                            const char* name, std::uint32_t level, DDF_printer_type printer)
{
    const auto* flex = Flex(info);
    if (printer != nullptr)
        printer(DDF_PRINTER_OUTPUT_OPEN, level, name, nullptr);
    DDF_rcode_t32 rc = 0;
    for (std::uint32_t i = 0; i < flex->field_count && rc == 0; ++i)
    {
        const DDF_flexmsg_field_desc_type& field = flex->fields[i];
        bool present = false;
        if (!ddf_part_fits(field.offset, field.size, size))
            rc = 1;
        else if ((rc = Present(field, record, size, &present)) != 0)
            break;
        else if (present)
            rc = DDF_print_ex(Handle(field), Slot(field, record), field.size, field.name, level + 1,
                              printer);
        else if (printer != nullptr)
            printer(DDF_PRINTER_OUTPUT_VALUE, level + 1, field.name, "UNPOPULATED");
    }
    if (printer != nullptr)
        printer(DDF_PRINTER_OUTPUT_CLOSE, level, name, nullptr);
    return rc;
}
} // namespace

std::uint32_t flexmsg_field_tag_calc(std::uint32_t id, std::uint32_t length,
                                     std::uint8_t* length_follows)
{
    const bool follows = length >= gcLengthFollows;
    if (length_follows != nullptr)
        *length_follows = follows;
    return (id << 3) | (follows ? gcLengthFollows : length);
}

std::uint32_t flexmsg_field_tag_get_id(std::uint32_t tag)
{
    return tag >> 3;
}

std::uint32_t flexmsg_field_tag_get_size(std::uint32_t tag)
{
    return tag & 7;
}

DDF_rcode_t32 flexmsg_obj_field_present_get(const DDF_flexmsg_field_desc_type* field,
                                            const void* record, std::uint32_t record_size,
                                            std::uint8_t* present)
{
    if (!field->has_presence || field->presence_size != 1 ||
        !ddf_part_fits(field->presence_offset, 1, record_size))
        return 2;
    *present = static_cast<const std::uint8_t*>(record)[field->presence_offset];
    return 0;
}

DDF_rcode_t32 flexmsg_obj_field_present_set(const DDF_flexmsg_field_desc_type* field, void* record,
                                            std::uint32_t record_size, std::uint8_t present)
{
    if (!field->has_presence || field->presence_size != 1 ||
        !ddf_part_fits(field->presence_offset, 1, record_size))
        return 2;
    static_cast<std::uint8_t*>(record)[field->presence_offset] = present;
    return 0;
}

const DDF_serializer_functions_type DDF_flexmsg_serializer_functions = {
    flexmsg_init,        flexmsg_deinit, flexmsg_serialize, flexmsg_serialized_size,
    flexmsg_deserialize, flexmsg_print,  nullptr,           nullptr};
