// switchedmsg: an id, then the byte length and encoding of the member the id selects.
#include "SNR/impl/RSD/ddf_field.h"
#include "SNR/impl/RSD/ddf_formats.h"
#include "SNR/impl/RSD/utl_util.h"

namespace
{
const DDF_switchedmsg_serializer_info_type* Switched(const void* info)
{
    return static_cast<const DDF_switchedmsg_serializer_info_type*>(info);
}

std::uint8_t* At(const void* record, std::uint32_t offset)
{
    return static_cast<std::uint8_t*>(const_cast<void*>(record)) + offset;
}

DDF_format_hndl_type IdHandle(const DDF_switchedmsg_serializer_info_type* info)
{
    return ddf_get_format_handle(info->id_serializer);
}

// The id field's value; 1 when the field lies outside the record.
DDF_rcode_t32 ReadId(const DDF_switchedmsg_serializer_info_type* info, const void* record,
                     std::uint32_t size, std::int64_t* id)
{
    if (!ddf_part_fits(info->id_offset, info->id_size, size))
        return 1;
    return ddf_int_val_get(IdHandle(info), At(record, info->id_offset), info->id_size, id);
}

// The member the id selects (null for the default id and for ids without a member); 1 when
// the member lies outside the record.
DDF_rcode_t32 Selected(const DDF_switchedmsg_serializer_info_type* info, std::int64_t id,
                       std::uint32_t size, const DDF_switchedmsg_member_desc_type** member)
{
    *member = id == info->default_id ? nullptr : switchedmsg_util_lookup_member_info(info, id);
    return *member == nullptr || ddf_part_fits((*member)->offset, (*member)->size, size) ? 0 : 1;
}

DDF_rcode_t32 switchedmsg_init(const void* info, void* record, std::uint32_t size)
{
    const auto* switched = Switched(info);
    if (!ddf_part_fits(switched->id_offset, switched->id_size, size))
        return 1;
    return ddf_int_val_set(IdHandle(switched), At(record, switched->id_offset), switched->id_size,
                           switched->default_id);
}

DDF_rcode_t32 switchedmsg_deinit(const void* info, void* record, std::uint32_t size)
{
    const auto* switched = Switched(info);
    std::int64_t id = 0;
    const DDF_switchedmsg_member_desc_type* member = nullptr;
    DDF_rcode_t32 rc = ReadId(switched, record, size, &id);
    if (rc == 0)
        rc = Selected(switched, id, size, &member);
    if (rc == 0 && member != nullptr)
        rc = DDF_deinit(ddf_get_format_handle(member->serializer), At(record, member->offset),
                        member->size);
    if (rc != 0)
        return rc;
    return DDF_deinit(IdHandle(switched), At(record, switched->id_offset), switched->id_size);
}

// The id's bits rounded up to bytes and the member's length in bytes.
DDF_rcode_t32 Sizes(const DDF_switchedmsg_serializer_info_type* switched, const void* record,
                    std::uint32_t size, std::uint64_t* id_bits, std::uint32_t* length,
                    const DDF_switchedmsg_member_desc_type** member)
{
    std::int64_t id = 0;
    DDF_rcode_t32 rc = ReadId(switched, record, size, &id);
    if (rc == 0)
        rc = Selected(switched, id, size, member);
    if (rc == 0 && *member == nullptr && id != switched->default_id)
    {
        UTL_assert_continue_ex(0, id);
        rc = 1;
    }
    if (rc == 0)
        rc = DDF_serialized_size_ex(IdHandle(switched), At(record, switched->id_offset),
                                    switched->id_size, id_bits);
    *id_bits = ddf_bits_to_bytes_round_up(*id_bits) * 8;
    std::uint64_t memberBits = 0;
    if (rc == 0 && *member != nullptr)
        rc = DDF_serialized_size_ex(ddf_get_format_handle((*member)->serializer),
                                    At(record, (*member)->offset), (*member)->size, &memberBits);
    const std::uint64_t bytes = ddf_bits_to_bytes_round_up(memberBits);
    if (rc == 0 && bytes > 0xFFFFFFFFu)
        rc = 1;
    *length = static_cast<std::uint32_t>(bytes);
    return rc;
}

DDF_rcode_t32 switchedmsg_serialize(const void* info, const void* record, std::uint32_t size,
                                    std::uint8_t* buffer, std::uint64_t buffer_bits,
                                    std::uint64_t position, std::uint64_t* bits)
{
    const auto* switched = Switched(info);
    *bits = 0;
    if (position % 8 != 0)
    {
        UTL_assert_continue_ex(0, static_cast<std::int64_t>(position));
        return 1;
    }
    std::uint64_t idBits = 0;
    std::uint32_t length = 0;
    const DDF_switchedmsg_member_desc_type* member = nullptr;
    DDF_rcode_t32 rc = Sizes(switched, record, size, &idBits, &length, &member);
    std::uint64_t at = position;
    std::uint64_t written = 0;
    if (rc == 0)
        rc = DDF_serialize_ex(IdHandle(switched), At(record, switched->id_offset),
                              switched->id_size, buffer, buffer_bits, at, &written);
    at += written;
    if (rc == 0)
        rc = ddf_clear_to_byte_boundary(buffer, buffer_bits, &at);
    if (rc == 0)
        rc = ddf_uvint32_write(buffer, buffer_bits, &at, length);
    written = 0;
    if (rc == 0 && member != nullptr)
        rc = DDF_serialize_ex(ddf_get_format_handle(member->serializer), At(record, member->offset),
                              member->size, buffer, buffer_bits, at, &written);
    at += written;
    if (rc == 0)
        rc = ddf_clear_to_byte_boundary(buffer, buffer_bits, &at);
    if (rc != 0)
        return rc;
    *bits = at - position;
    return 0;
}

DDF_rcode_t32 switchedmsg_serialized_size(const void* info, const void* record, std::uint32_t size,
                                          std::uint64_t* bits)
{
    std::uint64_t idBits = 0;
    std::uint32_t length = 0;
    const DDF_switchedmsg_member_desc_type* member = nullptr;
    const DDF_rcode_t32 rc = Sizes(Switched(info), record, size, &idBits, &length, &member);
    *bits = rc == 0 ? idBits + ddf_uvint32_bits(length) + std::uint64_t{length} * 8 : 0;
    return rc;
}

DDF_rcode_t32 switchedmsg_deserialize(const void* info, const std::uint8_t* data,
                                      std::uint64_t data_bits, std::uint64_t position, void* record,
                                      std::uint32_t size, std::uint64_t* bits)
{
    const auto* switched = Switched(info);
    *bits = 0;
    if (!ddf_part_fits(switched->id_offset, switched->id_size, size))
        return 1;
    std::uint64_t read = 0;
    DDF_rcode_t32 rc =
        DDF_deserialize_ex(IdHandle(switched), data, data_bits, position,
                           At(record, switched->id_offset), switched->id_size, &read);
    std::uint64_t at = position + ddf_bits_to_bytes_round_up(read) * 8;
    std::uint32_t length = 0;
    if (rc == 0)
        rc = ddf_uvint32_read(data, data_bits, &at, &length);
    std::int64_t id = 0;
    if (rc == 0)
        rc = ReadId(switched, record, size, &id);
    const DDF_switchedmsg_member_desc_type* member = nullptr;
    if (rc == 0)
        rc = Selected(switched, id, size, &member);
    const std::uint64_t span = std::uint64_t{length} * 8;
    // A length reaching past the data is damage, not a member to skip.
    if (rc == 0 && (at > data_bits || span > data_bits - at))
        rc = 1;
    if (rc == 0 && id == switched->default_id && length != 0)
        UTL_assert_continue_ex(0, length);
    read = 0;
    if (rc == 0 && member != nullptr)
    {
        const DDF_format_hndl_type handle = ddf_get_format_handle(member->serializer);
        rc = DDF_deserialize_ex(handle, data, data_bits, at, At(record, member->offset),
                                member->size, &read);
        if (rc == 0 && read > span)
        {
            DDF_deinit(handle, At(record, member->offset), member->size);
            rc = 1;
        }
    }
    if (rc != 0)
        return rc;
    *bits = at + span - position;
    return 0;
}

DDF_rcode_t32 switchedmsg_print(const void* info, const void* record, std::uint32_t size,
                                const char* name, std::uint32_t level, DDF_printer_type printer)
{
    const auto* switched = Switched(info);
    if (printer != nullptr)
        printer(DDF_PRINTER_OUTPUT_OPEN, level, name, nullptr);
    std::int64_t id = 0;
    const DDF_switchedmsg_member_desc_type* member = nullptr;
    DDF_rcode_t32 rc = ReadId(switched, record, size, &id);
    if (rc == 0)
        rc = DDF_print_ex(IdHandle(switched), At(record, switched->id_offset), switched->id_size,
                          "id", level + 1, printer);
    if (rc == 0)
        rc = Selected(switched, id, size, &member);
    if (rc == 0 && member != nullptr)
        rc = DDF_print_ex(ddf_get_format_handle(member->serializer), At(record, member->offset),
                          member->size, member->name, level + 1, printer);
    if (printer != nullptr)
        printer(DDF_PRINTER_OUTPUT_CLOSE, level, name, nullptr);
    return rc;
}
} // namespace

const DDF_switchedmsg_member_desc_type*
switchedmsg_util_lookup_member_info(const DDF_switchedmsg_serializer_info_type* info,
                                    std::int64_t id)
{
    for (std::uint32_t i = 0; i < info->member_count; ++i)
        if (info->members[i].id == id)
            return &info->members[i];
    return nullptr;
}

const DDF_serializer_functions_type DDF_switchedmsg_serializer_functions = {
    switchedmsg_init,
    switchedmsg_deinit,
    switchedmsg_serialize,
    switchedmsg_serialized_size,
    switchedmsg_deserialize,
    switchedmsg_print,
    nullptr,
    nullptr};
