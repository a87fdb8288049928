#include "SNR/impl/RSD/ddf_formats.h"
#include "SNR/impl/RSD/ddf_wrappers.h"

const DDF_scalar_serializer_info_type common_uvint32_serializer_info = {32, 0, 0};
const DDF_scalar_serializer_info_type flex_crc_serializer_info = {32, 0, 0};
const DDF_scalar_serializer_info_type packed_crc_serializer_info = {32, 0, 0};

const DDF_serializer_type common_uvint32_serializer = {&DDF_vint_serializer_functions,
                                                       &common_uvint32_serializer_info};
const DDF_serializer_type flex_crc_serializer = {&DDF_bit_serializer_functions,
                                                 &flex_crc_serializer_info};
const DDF_serializer_type packed_crc_serializer = {&DDF_bit_serializer_functions,
                                                   &packed_crc_serializer_info};

DDF_DEFINE_RECORD_WRAPPERS(flex_crc, flex_crc_serializer, std::uint32_t)
DDF_DEFINE_RECORD_WRAPPERS(packed_crc, packed_crc_serializer, std::uint32_t)
