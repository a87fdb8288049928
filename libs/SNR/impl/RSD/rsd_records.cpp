#include "SNR/impl/RSD/rsd_records.h"

#include "SNR/impl/RSD/ddf_formats.h"

#include <cstddef>

// RSD_state and RSD_data_id: venums whose values carry no names.
DDF_DEFINE_SCALAR_SERIALIZER(RSD_state, DDF_venum_serializer_functions, 32, 0, 0);
DDF_DEFINE_RECORD_WRAPPERS(RSD_state, RSD_state_serializer, std::uint32_t)
DDF_DEFINE_SCALAR_SERIALIZER(RSD_data_id, DDF_venum_serializer_functions, 32, 0, 0);
DDF_DEFINE_RECORD_WRAPPERS(RSD_data_id, RSD_data_id_serializer, std::uint32_t)

// RSD_data_info: selector 1 carries the channel id.
const DDF_switchedmsg_member_desc_type RSD_data_info_serializer_info_member_tbl[] = {
    {1, "channel_id", &DPS_channel_id_serializer, offsetof(RSD_data_info_type, channel_id),
     sizeof(std::uint32_t)}};
const DDF_switchedmsg_serializer_info_type RSD_data_info_serializer_info = {
    &RSD_data_id_serializer,
    offsetof(RSD_data_info_type, id),
    sizeof(std::uint32_t),
    0,
    1,
    RSD_data_info_serializer_info_member_tbl};
const DDF_serializer_type RSD_data_info_serializer = {&DDF_switchedmsg_serializer_functions,
                                                      &RSD_data_info_serializer_info};
DDF_DEFINE_RECORD_WRAPPERS(RSD_data_info, RSD_data_info_serializer, RSD_data_info_type)

// RSD_prop_channel_information: selector 1 carries the sonar channel description.
const DDF_switchedmsg_member_desc_type RSD_prop_channel_information_serializer_info_member_tbl[] = {
    {1, "dps_channel_information", &DPS_rsd_channel_information_serializer,
     offsetof(RSD_prop_channel_information_type, dps_channel_information),
     sizeof(DPS_rsd_channel_information_type)}};
const DDF_switchedmsg_serializer_info_type RSD_prop_channel_information_serializer_info = {
    &RSD_data_id_serializer,
    offsetof(RSD_prop_channel_information_type, id),
    sizeof(std::uint32_t),
    0,
    1,
    RSD_prop_channel_information_serializer_info_member_tbl};
const DDF_serializer_type RSD_prop_channel_information_serializer = {
    &DDF_switchedmsg_serializer_functions, &RSD_prop_channel_information_serializer_info};
DDF_DEFINE_RECORD_WRAPPERS(RSD_prop_channel_information, RSD_prop_channel_information_serializer,
                           RSD_prop_channel_information_type)

// RSD_file_information.
DDF_DEFINE_SCALAR_SERIALIZER(RSD_file_information__unit_software_version,
                             DDF_bit_serializer_functions, 16, 0, 0);
DDF_DEFINE_SCALAR_SERIALIZER(RSD_file_information__unit_id_type, DDF_bit_serializer_functions, 32,
                             0, 0);
DDF_DEFINE_SCALAR_SERIALIZER(RSD_file_information__unit_product_number,
                             DDF_bit_serializer_functions, 16, 0, 0);
DDF_DEFINE_SCALAR_SERIALIZER(RSD_file_information__date_time_of_recording,
                             DDF_bit_serializer_functions, 32, 0, 0);
const DDF_flexmsg_field_desc_type RSD_file_information_serializer_info_field_tbl[] = {
    DDF_FLEXMSG_FIELD(0, RSD_file_information_type, unit_software_version,
                      RSD_file_information__unit_software_version_serializer),
    DDF_FLEXMSG_FIELD(1, RSD_file_information_type, unit_id_type,
                      RSD_file_information__unit_id_type_serializer),
    DDF_FLEXMSG_FIELD(2, RSD_file_information_type, unit_product_number,
                      RSD_file_information__unit_product_number_serializer),
    DDF_FLEXMSG_FIELD(3, RSD_file_information_type, date_time_of_recording,
                      RSD_file_information__date_time_of_recording_serializer)};
const DDF_flexmsg_serializer_info_type RSD_file_information_serializer_info = {
    4, RSD_file_information_serializer_info_field_tbl, 0};
const DDF_serializer_type RSD_file_information_serializer = {&DDF_flexmsg_serializer_functions,
                                                             &RSD_file_information_serializer_info};
DDF_DEFINE_RECORD_WRAPPERS(RSD_file_information, RSD_file_information_serializer,
                           RSD_file_information_type)

// rsd_channel_information.
DDF_DEFINE_SCALAR_SERIALIZER(rsd_channel_information__first_chunk_offset,
                             DDF_bit_serializer_functions, 64, 0, 1);
const DDF_flexmsg_field_desc_type rsd_channel_information_serializer_info_field_tbl[] = {
    DDF_FLEXMSG_FIELD(0, rsd_channel_information_type, data_info, RSD_data_info_serializer),
    DDF_FLEXMSG_FIELD(1, rsd_channel_information_type, first_chunk_offset,
                      rsd_channel_information__first_chunk_offset_serializer),
    DDF_FLEXMSG_FIELD(2, rsd_channel_information_type, prop_chan_info,
                      RSD_prop_channel_information_serializer)};
const DDF_flexmsg_serializer_info_type rsd_channel_information_serializer_info = {
    3, rsd_channel_information_serializer_info_field_tbl, 0};
const DDF_serializer_type rsd_channel_information_serializer = {
    &DDF_flexmsg_serializer_functions, &rsd_channel_information_serializer_info};
DDF_DEFINE_RECORD_WRAPPERS(rsd_channel_information, rsd_channel_information_serializer,
                           rsd_channel_information_type)

// rsd_file_header (no field has the id 4).
DDF_DEFINE_SCALAR_SERIALIZER(rsd_file_header__magic_number, DDF_bit_serializer_functions, 32, 0, 0);
DDF_DEFINE_SCALAR_SERIALIZER(rsd_file_header__format_version, DDF_bit_serializer_functions, 16, 0,
                             0);
DDF_DEFINE_SCALAR_SERIALIZER(rsd_file_header__channel_count, DDF_bit_serializer_functions, 32, 0,
                             0);
DDF_DEFINE_SCALAR_SERIALIZER(rsd_file_header__max_channel_count, DDF_bit_serializer_functions, 8, 0,
                             0);
const DDF_varray_serializer_info_type rsd_file_header__channel_information_array_serializer_info = {
    sizeof(rsd_channel_information_type), &rsd_channel_information_serializer, 0xFFFFFFFFu};
const DDF_serializer_type rsd_file_header__channel_information_array_serializer = {
    &DDF_varray_serializer_functions, &rsd_file_header__channel_information_array_serializer_info};
const DDF_flexmsg_field_desc_type rsd_file_header_serializer_info_field_tbl[] = {
    DDF_FLEXMSG_FIELD(0, rsd_file_header_type, magic_number,
                      rsd_file_header__magic_number_serializer),
    DDF_FLEXMSG_FIELD(1, rsd_file_header_type, format_version,
                      rsd_file_header__format_version_serializer),
    DDF_FLEXMSG_FIELD(2, rsd_file_header_type, channel_count,
                      rsd_file_header__channel_count_serializer),
    DDF_FLEXMSG_FIELD(3, rsd_file_header_type, max_channel_count,
                      rsd_file_header__max_channel_count_serializer),
    DDF_FLEXMSG_FIELD(5, rsd_file_header_type, file_information, RSD_file_information_serializer),
    DDF_FLEXMSG_FIELD(6, rsd_file_header_type, channel_information_array,
                      rsd_file_header__channel_information_array_serializer)};
const DDF_flexmsg_serializer_info_type rsd_file_header_serializer_info = {
    6, rsd_file_header_serializer_info_field_tbl, 1};
const DDF_serializer_type rsd_file_header_serializer = {&DDF_flexmsg_serializer_functions,
                                                        &rsd_file_header_serializer_info};
DDF_DEFINE_RECORD_WRAPPERS(rsd_file_header, rsd_file_header_serializer, rsd_file_header_type)

// RSD_state_data_info.
const DDF_flexmsg_field_desc_type RSD_state_data_info_serializer_info_field_tbl[] = {
    DDF_FLEXMSG_FIELD(0, RSD_state_data_info_type, state, RSD_state_serializer),
    DDF_FLEXMSG_FIELD(1, RSD_state_data_info_type, data_info, RSD_data_info_serializer)};
const DDF_flexmsg_serializer_info_type RSD_state_data_info_serializer_info = {
    2, RSD_state_data_info_serializer_info_field_tbl, 0};
const DDF_serializer_type RSD_state_data_info_serializer = {&DDF_flexmsg_serializer_functions,
                                                            &RSD_state_data_info_serializer_info};
DDF_DEFINE_RECORD_WRAPPERS(RSD_state_data_info, RSD_state_data_info_serializer,
                           RSD_state_data_info_type)

// rsd_chunk_header.
DDF_DEFINE_SCALAR_SERIALIZER(rsd_chunk_header__magic_number, DDF_bit_serializer_functions, 32, 0,
                             0);
DDF_DEFINE_SCALAR_SERIALIZER(rsd_chunk_header__sequence_count, DDF_bit_serializer_functions, 32, 0,
                             0);
DDF_DEFINE_SCALAR_SERIALIZER(rsd_chunk_header__data_crc, DDF_bit_serializer_functions, 32, 0, 0);
DDF_DEFINE_SCALAR_SERIALIZER(rsd_chunk_header__data_size, DDF_bit_serializer_functions, 16, 0, 0);
DDF_DEFINE_SCALAR_SERIALIZER(rsd_chunk_header__recording_time_ms, DDF_bit_serializer_functions, 32,
                             0, 0);
const DDF_flexmsg_field_desc_type rsd_chunk_header_serializer_info_field_tbl[] = {
    DDF_FLEXMSG_FIELD(0, rsd_chunk_header_type, magic_number,
                      rsd_chunk_header__magic_number_serializer),
    DDF_FLEXMSG_FIELD(1, rsd_chunk_header_type, state_data_info, RSD_state_data_info_serializer),
    DDF_FLEXMSG_FIELD(2, rsd_chunk_header_type, sequence_count,
                      rsd_chunk_header__sequence_count_serializer),
    DDF_FLEXMSG_FIELD(3, rsd_chunk_header_type, data_crc, rsd_chunk_header__data_crc_serializer),
    DDF_FLEXMSG_FIELD(4, rsd_chunk_header_type, data_size, rsd_chunk_header__data_size_serializer),
    DDF_FLEXMSG_FIELD(5, rsd_chunk_header_type, recording_time_ms,
                      rsd_chunk_header__recording_time_ms_serializer)};
const DDF_flexmsg_serializer_info_type rsd_chunk_header_serializer_info = {
    6, rsd_chunk_header_serializer_info_field_tbl, 1};
const DDF_serializer_type rsd_chunk_header_serializer = {&DDF_flexmsg_serializer_functions,
                                                         &rsd_chunk_header_serializer_info};
DDF_DEFINE_RECORD_WRAPPERS(rsd_chunk_header, rsd_chunk_header_serializer, rsd_chunk_header_type)

// rsd_chunk_footer: 12 bytes, packed.
DDF_DEFINE_SCALAR_SERIALIZER(rsd_chunk_footer__magic_number, DDF_bit_serializer_functions, 32, 0,
                             0);
DDF_DEFINE_SCALAR_SERIALIZER(rsd_chunk_footer__chunk_size, DDF_bit_serializer_functions, 32, 0, 0);
const DDF_packedmsg_field_desc_type rsd_chunk_footer_serializer_info_field_tbl[] = {
    {"magic_number", &rsd_chunk_footer__magic_number_serializer,
     offsetof(rsd_chunk_footer_type, magic_number), sizeof(std::uint32_t)},
    {"chunk_size", &rsd_chunk_footer__chunk_size_serializer,
     offsetof(rsd_chunk_footer_type, chunk_size), sizeof(std::uint32_t)}};
const DDF_packedmsg_serializer_info_type rsd_chunk_footer_serializer_info = {
    2, rsd_chunk_footer_serializer_info_field_tbl, 1};
const DDF_serializer_type rsd_chunk_footer_serializer = {&DDF_packedmsg_serializer_functions,
                                                         &rsd_chunk_footer_serializer_info};
DDF_DEFINE_RECORD_WRAPPERS(rsd_chunk_footer, rsd_chunk_footer_serializer, rsd_chunk_footer_type)
