#include "SNR/impl/RSD/ddf_field.h"

#include "SNR/impl/RSD/utl_bits.h"
#include "SNR/impl/RSD/utl_crc.h"

#include <cstring>

std::uint64_t ddf_record_read(const void* record, std::uint32_t size)
{
    const auto* bytes = static_cast<const std::uint8_t*>(record);
    std::uint64_t value = 0;
    for (std::uint32_t i = size; i-- > 0;)
        value = (value << 8) | bytes[i];
    return value;
}

void ddf_record_write(void* record, std::uint32_t size, std::uint64_t value)
{
    auto* bytes = static_cast<std::uint8_t*>(record);
    for (std::uint32_t i = 0; i < size; ++i)
    {
        bytes[i] = static_cast<std::uint8_t>(value);
        value >>= 8;
    }
}

bool ddf_part_fits(std::uint32_t offset, std::uint32_t size, std::uint32_t record_size)
{
    return std::uint64_t{offset} + size <= record_size;
}

void ddf_bits_put(std::uint8_t* buffer, std::uint64_t position, const void* source,
                  std::uint32_t width)
{
    UTL_pack_bits_ptr(source, buffer + position / 8, static_cast<std::uint16_t>(position % 8),
                      static_cast<std::uint16_t>(width));
}

void ddf_bits_get(const std::uint8_t* data, std::uint64_t position, void* destination,
                  std::uint32_t width, std::uint32_t size)
{
    UTL_unpack_bits_ptr(data + position / 8, destination, static_cast<std::uint16_t>(position % 8),
                        static_cast<std::uint16_t>(width), size);
}

void ddf_bits_clear(std::uint8_t* buffer, std::uint64_t position, std::uint64_t width)
{
    while (width > 0)
    {
        const std::uint64_t n = width < 0x8000 ? width : 0x8000;
        UTL_clear_bits(buffer + position / 8, static_cast<std::uint16_t>(position % 8),
                       static_cast<std::uint16_t>(n));
        position += n;
        width -= n;
    }
}

DDF_rcode_t32 ddf_uvint32_write(std::uint8_t* buffer, std::uint64_t buffer_bits,
                                std::uint64_t* position, std::uint32_t value)
{
    std::uint64_t bits = 0;
    const DDF_rcode_t32 rc =
        DDF_serialize_ex(ddf_get_format_handle(&common_uvint32_serializer), &value, sizeof value,
                         buffer, buffer_bits, *position, &bits);
    *position += bits;
    return rc;
}

DDF_rcode_t32 ddf_uvint32_read(const std::uint8_t* data, std::uint64_t data_bits,
                               std::uint64_t* position, std::uint32_t* value)
{
    std::uint64_t bits = 0;
    const DDF_rcode_t32 rc =
        DDF_deserialize_ex(ddf_get_format_handle(&common_uvint32_serializer), data, data_bits,
                           *position, value, sizeof *value, &bits);
    *position += bits;
    return rc;
}

std::uint64_t ddf_uvint32_bits(std::uint32_t value)
{
    std::uint64_t bits = 0;
    DDF_serialized_size_ex(ddf_get_format_handle(&common_uvint32_serializer), &value, sizeof value,
                           &bits);
    return bits;
}

namespace
{
std::uint32_t BytesAfter(std::uint64_t bits, std::uint64_t end)
{
    const std::uint64_t remaining = bits / 8 > end / 8 ? bits / 8 - end / 8 : 0;
    return remaining > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(remaining);
}

std::uint32_t Crc(const std::uint8_t* bytes, std::uint64_t start, std::uint64_t end)
{
    return UTL_calc_crc32(bytes + start / 8, static_cast<std::uint32_t>((end - start) / 8), 0);
}
} // namespace

DDF_rcode_t32 ddf_checksum_write(DDF_crc_serialize_type write, std::uint8_t* buffer,
                                 std::uint64_t buffer_bits, std::uint64_t start, std::uint64_t* end)
{
    if (start % 8 != 0 || *end % 8 != 0)
        return 1;
    const std::uint32_t crc = Crc(buffer, start, *end);
    const DDF_rcode_t32 rc = write(&crc, buffer + *end / 8, BytesAfter(buffer_bits, *end), nullptr);
    if (rc == 0)
        *end += 32;
    return rc;
}

DDF_rcode_t32 ddf_checksum_check(DDF_crc_deserialize_type read, const std::uint8_t* data,
                                 std::uint64_t data_bits, std::uint64_t start, std::uint64_t* end)
{
    if (start % 8 != 0 || *end % 8 != 0)
        return 1;
    std::uint32_t stored = 0;
    const DDF_rcode_t32 rc = read(data + *end / 8, BytesAfter(data_bits, *end), &stored, nullptr);
    if (rc != 0)
        return rc;
    *end += 32;
    return stored == Crc(data, start, *end - 32) ? 0 : 1;
}
