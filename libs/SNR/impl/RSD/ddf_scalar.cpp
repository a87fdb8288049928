// The single-value integer and float formats: bit (and enum), float, vint and venum.
#include "SNR/impl/RSD/ddf_field.h"
#include "SNR/impl/RSD/ddf_formats.h"
#include "SNR/impl/RSD/utl_bits.h"
#include "SNR/impl/RSD/utl_util.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace
{
const DDF_scalar_serializer_info_type* Scalar(const void* info)
{
    return static_cast<const DDF_scalar_serializer_info_type*>(info);
}

bool Holds(const DDF_scalar_serializer_info_type* info, std::uint32_t size)
{
    return std::uint64_t{size} * 8 >= info->bits;
}

DDF_rcode_t32 ZeroIfHolds(const void* info, void* record, std::uint32_t size)
{
    if (!Holds(Scalar(info), size))
        return 1;
    std::memset(record, 0, size);
    return 0;
}

// The record's 8 * size bits, sign-extended from its top bit when extend is set.
std::int64_t Widen(const void* record, std::uint32_t size, bool extend)
{
    std::uint64_t value = ddf_record_read(record, size);
    if (extend && size < 8 && (value >> (size * 8 - 1)) & 1)
        value |= ~std::uint64_t{0} << (size * 8);
    return static_cast<std::int64_t>(value);
}

// 3 when the record is too wide for a 64-bit view (8 bytes only when signed).
bool NoIntegerView(std::uint32_t size, std::uint8_t is_signed)
{
    if (size > 8 || (size == 8 && !is_signed) || size == 0)
    {
        UTL_assert_continue_ex(0, size);
        return true;
    }
    return false;
}

DDF_rcode_t32 IntValGet(const void* record, std::uint32_t size, std::uint8_t extend,
                        std::int64_t* value)
{
    if (NoIntegerView(size, extend))
        return 3;
    *value = Widen(record, size, extend != 0);
    return 0;
}

DDF_rcode_t32 PrintValue(const char* text, const char* name, std::uint32_t level,
                         DDF_printer_type printer)
{
    if (printer != nullptr)
        printer(DDF_PRINTER_OUTPUT_VALUE, level, name, text);
    return 0;
}

// bit and enum.

DDF_rcode_t32 bit_serialize(const void* info, const void* record, std::uint32_t size,
                            std::uint8_t* buffer, std::uint64_t buffer_bits, std::uint64_t position,
                            std::uint64_t* bits)
{
    const auto* scalar = Scalar(info);
    *bits = 0;
    if (scalar->zigzag == 1 || position + scalar->bits > buffer_bits || !Holds(scalar, size))
        return 1;
    ddf_bits_put(buffer, position, record, scalar->bits);
    *bits = scalar->bits;
    return 0;
}

DDF_rcode_t32 bit_serialized_size(const void* info, const void*, std::uint32_t, std::uint64_t* bits)
{
    *bits = Scalar(info)->bits;
    return 0;
}

DDF_rcode_t32 bit_deserialize(const void* info, const std::uint8_t* data, std::uint64_t data_bits,
                              std::uint64_t position, void* record, std::uint32_t size,
                              std::uint64_t* bits)
{
    const auto* scalar = Scalar(info);
    *bits = 0;
    if (scalar->zigzag == 1 || position + scalar->bits > data_bits || !Holds(scalar, size))
        return 1;
    ddf_bits_get(data, position, record, scalar->bits, size);
    if (scalar->is_signed == 1 && scalar->bits > 0 && scalar->bits < std::uint64_t{size} * 8)
        UTL_sign_extnd_ex(record, static_cast<std::uint8_t>(size > 0xFF ? 0xFF : size),
                          static_cast<std::uint16_t>(scalar->bits - 1));
    *bits = scalar->bits;
    return 0;
}

DDF_rcode_t32 bit_print(const void* info, const void* record, std::uint32_t size, const char* name,
                        std::uint32_t level, DDF_printer_type printer)
{
    const auto* scalar = Scalar(info);
    if (!Holds(scalar, size) || size > 8 || size == 0)
        return 1;
    char text[32];
    const std::int64_t value = Widen(record, size, scalar->is_signed == 1);
    if (scalar->is_signed == 1)
        std::snprintf(text, sizeof text, "%" PRId64, value);
    else
        std::snprintf(text, sizeof text, "%" PRIu64, static_cast<std::uint64_t>(value));
    return PrintValue(text, name, level, printer);
}

DDF_rcode_t32 bit_int_val_get(const void* info, const void* record, std::uint32_t size,
                              std::int64_t* value)
{
    return IntValGet(record, size, Scalar(info)->is_signed, value);
}

DDF_rcode_t32 bit_int_val_set(const void* info, void* record, std::uint32_t size,
                              std::int64_t value)
{
    const auto* scalar = Scalar(info);
    if (NoIntegerView(size, scalar->is_signed))
        return 3;
    const bool inRange = scalar->is_signed ? value >= INT32_MIN && value <= INT32_MAX
                                           : value >= 0 && value <= UINT32_MAX;
    if (!inRange)
    {
        UTL_assert_continue_ex(0, value);
        return 1;
    }
    ddf_record_write(record, size, static_cast<std::uint64_t>(value));
    return 0;
}

// float.

bool FloatWidth(std::uint32_t bits)
{
    return bits == 32 || bits == 64;
}

DDF_rcode_t32 float_init(const void* info, void* record, std::uint32_t size)
{
    if (std::uint64_t{size} * 8 != Scalar(info)->bits || !FloatWidth(Scalar(info)->bits))
        return 1;
    std::memset(record, 0, size);
    return 0;
}

DDF_rcode_t32 float_deinit(const void* info, void* record, std::uint32_t size)
{
    if (std::uint64_t{size} * 8 != Scalar(info)->bits)
        return 1;
    std::memset(record, 0, size);
    return 0;
}

bool FloatUsable(const DDF_scalar_serializer_info_type* scalar, std::uint32_t size)
{
    return scalar->zigzag != 1 && FloatWidth(scalar->bits) &&
           std::uint64_t{size} * 8 == scalar->bits;
}

DDF_rcode_t32 float_serialize(const void* info, const void* record, std::uint32_t size,
                              std::uint8_t* buffer, std::uint64_t buffer_bits,
                              std::uint64_t position, std::uint64_t* bits)
{
    const auto* scalar = Scalar(info);
    *bits = 0;
    if (!FloatUsable(scalar, size) || position + scalar->bits > buffer_bits)
        return 1;
    ddf_bits_put(buffer, position, record, scalar->bits);
    *bits = scalar->bits;
    return 0;
}

DDF_rcode_t32 float_serialized_size(const void* info, const void*, std::uint32_t,
                                    std::uint64_t* bits)
{
    const bool usable = FloatWidth(Scalar(info)->bits);
    *bits = usable ? Scalar(info)->bits : 0;
    return usable ? 0 : 1;
}

DDF_rcode_t32 float_deserialize(const void* info, const std::uint8_t* data, std::uint64_t data_bits,
                                std::uint64_t position, void* record, std::uint32_t size,
                                std::uint64_t* bits)
{
    const auto* scalar = Scalar(info);
    *bits = 0;
    if (!FloatUsable(scalar, size) || position + scalar->bits > data_bits)
        return 1;
    ddf_bits_get(data, position, record, scalar->bits, size);
    *bits = scalar->bits;
    return 0;
}

DDF_rcode_t32 float_print(const void* info, const void* record, std::uint32_t size,
                          const char* name, std::uint32_t level, DDF_printer_type printer)
{
    if (!FloatUsable(Scalar(info), size))
        return 1;
    char text[40];
    if (size == 4)
    {
        float value = 0;
        std::memcpy(&value, record, sizeof value);
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    }
    else
    {
        double value = 0;
        std::memcpy(&value, record, sizeof value);
        std::snprintf(text, sizeof text, "%.17g", value);
    }
    return PrintValue(text, name, level, printer);
}

// vint.

bool VintEncodable(const DDF_scalar_serializer_info_type* scalar, std::uint32_t size)
{
    return Holds(scalar, size) && size <= 8 && scalar->bits <= 64;
}

std::uint64_t VintValue(const DDF_scalar_serializer_info_type* scalar, const void* record,
                        std::uint32_t size)
{
    return scalar->zigzag == 1 ? zigzag_encode(record, size) : ddf_record_read(record, size);
}

std::uint64_t VintUnits(std::uint64_t value)
{
    std::uint64_t units = 1;
    while ((value >>= 7) != 0)
        ++units;
    return units;
}

DDF_rcode_t32 vint_serialize(const void* info, const void* record, std::uint32_t size,
                             std::uint8_t* buffer, std::uint64_t buffer_bits,
                             std::uint64_t position, std::uint64_t* bits)
{
    const auto* scalar = Scalar(info);
    *bits = 0;
    if (!VintEncodable(scalar, size))
        return 1;
    std::uint64_t value = VintValue(scalar, record, size);
    std::uint64_t at = position;
    do
    {
        if (at > buffer_bits || buffer_bits - at < 8)
            return 1;
        const auto unit =
            static_cast<std::uint8_t>((value & 0x7F) | ((value >> 7) != 0 ? 0x80 : 0));
        ddf_bits_put(buffer, at, &unit, 8);
        at += 8;
        value >>= 7;
    } while (value != 0);
    *bits = at - position;
    return 0;
}

DDF_rcode_t32 vint_serialized_size(const void* info, const void* record, std::uint32_t size,
                                   std::uint64_t* bits)
{
    const auto* scalar = Scalar(info);
    *bits = 0;
    if (!VintEncodable(scalar, size))
        return 1;
    *bits = 8 * VintUnits(VintValue(scalar, record, size));
    return 0;
}

DDF_rcode_t32 vint_deserialize(const void* info, const std::uint8_t* data, std::uint64_t data_bits,
                               std::uint64_t position, void* record, std::uint32_t size,
                               std::uint64_t* bits)
{
    const auto* scalar = Scalar(info);
    *bits = 0;
    if (!Holds(scalar, size))
        return 1;
    std::memset(record, 0, size);
    std::uint32_t filled = 0;
    std::uint64_t at = position;
    for (;;)
    {
        if (at > data_bits || data_bits - at < 8)
            return 1;
        std::uint8_t unit = 0;
        ddf_bits_get(data, at, &unit, 8, 1);
        at += 8;
        const std::uint32_t k = scalar->bits - filled < 7 ? scalar->bits - filled : 7;
        if (k > 0)
            ddf_bits_put(static_cast<std::uint8_t*>(record), filled, &unit, k);
        filled += k;
        if ((unit >> k) == 0)
            break;
        if (filled >= scalar->bits)
        {
            std::memset(record, 0, size);
            return 1;
        }
    }
    if (scalar->zigzag == 1)
        zigzag_decode(record, size);
    *bits = at - position;
    return 0;
}

DDF_rcode_t32 vint_print(const void*, const void*, std::uint32_t, const char*, std::uint32_t,
                         DDF_printer_type)
{
    return 0;
}

DDF_rcode_t32 vint_int_val_get(const void* info, const void* record, std::uint32_t size,
                               std::int64_t* value)
{
    return IntValGet(record, size, Scalar(info)->zigzag, value);
}

DDF_rcode_t32 vint_int_val_set(const void* info, void* record, std::uint32_t size,
                               std::int64_t value)
{
    if (NoIntegerView(size, Scalar(info)->zigzag))
        return 3;
    if (value < 0 || value > UINT32_MAX)
    {
        UTL_assert_continue_ex(0, value);
        return 1;
    }
    ddf_record_write(record, size, static_cast<std::uint64_t>(value));
    return 0;
}

// venum: the operations of common_uvint32_serializer on the record.

const void* Uvint32()
{
    return &common_uvint32_serializer_info;
}

DDF_rcode_t32 venum_init(const void*, void* record, std::uint32_t size)
{
    return ZeroIfHolds(Uvint32(), record, size);
}

DDF_rcode_t32 venum_serialize(const void*, const void* record, std::uint32_t size,
                              std::uint8_t* buffer, std::uint64_t buffer_bits,
                              std::uint64_t position, std::uint64_t* bits)
{
    return vint_serialize(Uvint32(), record, size, buffer, buffer_bits, position, bits);
}

DDF_rcode_t32 venum_serialized_size(const void*, const void* record, std::uint32_t size,
                                    std::uint64_t* bits)
{
    return vint_serialized_size(Uvint32(), record, size, bits);
}

DDF_rcode_t32 venum_deserialize(const void*, const std::uint8_t* data, std::uint64_t data_bits,
                                std::uint64_t position, void* record, std::uint32_t size,
                                std::uint64_t* bits)
{
    return vint_deserialize(Uvint32(), data, data_bits, position, record, size, bits);
}

DDF_rcode_t32 venum_int_val_get(const void*, const void* record, std::uint32_t size,
                                std::int64_t* value)
{
    return vint_int_val_get(Uvint32(), record, size, value);
}

DDF_rcode_t32 venum_int_val_set(const void*, void* record, std::uint32_t size, std::int64_t value)
{
    return vint_int_val_set(Uvint32(), record, size, value);
}
} // namespace

std::uint64_t zigzag_encode(const void* value, std::uint32_t size)
{
    if (size == 4)
    {
        const auto v = static_cast<std::int32_t>(ddf_record_read(value, 4));
        return static_cast<std::uint32_t>(static_cast<std::uint32_t>(v) << 1) ^
               static_cast<std::uint32_t>(v >> 31);
    }
    if (size == 8)
    {
        const auto v = static_cast<std::int64_t>(ddf_record_read(value, 8));
        return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
    }
    return 0;
}

void zigzag_decode(void* value, std::uint32_t size)
{
    if (size != 4 && size != 8)
        return;
    const std::uint64_t u = ddf_record_read(value, size);
    ddf_record_write(value, size, (u >> 1) ^ (0 - (u & 1)));
}

const DDF_serializer_functions_type DDF_bit_serializer_functions = {
    ZeroIfHolds,     ZeroIfHolds, bit_serialize,   bit_serialized_size,
    bit_deserialize, bit_print,   bit_int_val_get, bit_int_val_set};
const DDF_serializer_functions_type DDF_enum_serializer_functions = {
    ZeroIfHolds,     ZeroIfHolds, bit_serialize,   bit_serialized_size,
    bit_deserialize, bit_print,   bit_int_val_get, bit_int_val_set};
const DDF_serializer_functions_type DDF_float_serializer_functions = {
    float_init,        float_deinit, float_serialize, float_serialized_size,
    float_deserialize, float_print,  nullptr,         nullptr};
const DDF_serializer_functions_type DDF_vint_serializer_functions = {
    ZeroIfHolds,      ZeroIfHolds, vint_serialize,   vint_serialized_size,
    vint_deserialize, vint_print,  vint_int_val_get, vint_int_val_set};
const DDF_serializer_functions_type DDF_venum_serializer_functions = {
    venum_init,        venum_init, venum_serialize,   venum_serialized_size,
    venum_deserialize, vint_print, venum_int_val_get, venum_int_val_set};
