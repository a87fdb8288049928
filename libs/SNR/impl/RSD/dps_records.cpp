/*
 * Builds the constant descriptions from which the generic DDF code encodes and decodes the sonar
 * records and setting values. It works from the leaves up: scalar serializers come first, then
 * field tables that name them, then an info record holding a table and its length, then a
 * serializer pairing that info with a set of handler functions. The wrapper macros finally turn a
 * serializer into typed functions such as DPS_rsd_sonar_data_deserialize, which the chunk reader
 * calls. Everything here is constant data, so a change to a table entry changes the stored format
 * as well as the decoding.
 */
#include "SNR/impl/RSD/dps_records.h"

#include "SNR/impl/RSD/ddf_formats.h"

#include <cstddef>

// Single values. A venum's info record is read by no handler.
#define DPS_SCALAR(NAME, FUNCTIONS, BITS, ZIGZAG, IS_SIGNED, TYPE)                                 \
    DDF_DEFINE_SCALAR_SERIALIZER(NAME, FUNCTIONS, BITS, ZIGZAG, IS_SIGNED);                        \
    DDF_DEFINE_RECORD_WRAPPERS(NAME, NAME##_serializer, TYPE)
// The 32, 0, 0 merely fill the info record's slots, so changing them does not narrow or sign a
// venum. The value type has to stay a 32-bit unsigned integer.
#define DPS_VENUM(NAME) DPS_SCALAR(NAME, DDF_venum_serializer_functions, 32, 0, 0, std::uint32_t)
// A plain unsigned vint: it suits values that are never negative, and 32 bits matches the width of
// the std::uint32_t it is stored in.
#define DPS_UVINT(NAME) DPS_SCALAR(NAME, DDF_vint_serializer_functions, 32, 0, 0, std::uint32_t)
// Zigzag folds the sign into the lowest bit so that small negative numbers stay short as vints: 0
// becomes 0, -1 becomes 1, 1 becomes 2 and a depth of 1500 becomes 3000. IS_SIGNED stays 0 because
// the sign travels in the mapping. Switching such a value to DPS_UVINT would make stored 3000 read
// as 3000 instead of 1500.
#define DPS_ZIGZAG(NAME) DPS_SCALAR(NAME, DDF_vint_serializer_functions, 32, 1, 0, std::int32_t)
// A bit field of fixed width, not a vint. The 8 must agree with the std::uint8_t the value is
// stored in.
#define DPS_U8(NAME) DPS_SCALAR(NAME, DDF_bit_serializer_functions, 8, 0, 0, std::uint8_t)
// The 32 is the width of a single-precision float; the value is carried as a floating-point
// number, with no scaling applied here.
#define DPS_FLOAT(NAME) DPS_SCALAR(NAME, DDF_float_serializer_functions, 32, 0, 0, float)

// Each line defines NAME_serializer together with its wrappers, and the field tables further down
// refer to several of those serializers by name. Changing the kind of one value therefore also
// changes every record that contains it: DPS_frequency, for example, serves both DPS_transmit_freq
// and DPS_man_xdcr_config. The lines take no semicolon because the expansion ends in
// DDF_DEFINE_RECORD_WRAPPERS, which is used without one.
DPS_VENUM(DPS_system_alarm)
DPS_U8(DPS_beam_angle)
DPS_VENUM(DPS_bottom_search)
DPS_VENUM(DPS_capabilities)
DPS_VENUM(DPS_channel_enable)
DPS_VENUM(DPS_channel_availability)
DPS_UVINT(DPS_channel_id)
DPS_VENUM(DPS_color_limit)
DPS_ZIGZAG(DPS_depth_mm)
DPS_ZIGZAG(DPS_echo_stretch)
DPS_VENUM(DPS_edge)
DPS_ZIGZAG(DPS_filter_detect_width)
DPS_UVINT(DPS_frequency)
DPS_VENUM(DPS_auto_gain_sensitivity)
DPS_VENUM(DPS_gain_mode)
DPS_VENUM(DPS_generation)
DPS_UVINT(DPS_impedance)
DPS_VENUM(DPS_interference)
DPS_FLOAT(DPS_keel_offset)
DPS_VENUM(DPS_noise_reject)
DPS_VENUM(DPS_noise_reject_enable)
DPS_UVINT(DPS_power)
DPS_VENUM(DPS_range_mode)
DPS_VENUM(DPS_range_index_mode)
DPS_U8(DPS_range_tbl_index)
DPS_VENUM(DPS_sample_status)
DPS_VENUM(DPS_scroll_rate)
DPS_VENUM(DPS_scroll_rate_mode)
DPS_VENUM(DPS_shift_mode)
DPS_VENUM(DPS_smoothing)
DPS_VENUM(DPS_surface_clutter)
DPS_VENUM(DPS_transmit_enable)
DPS_VENUM(DPS_transmit_mode)
DPS_VENUM(DPS_transmit_power)
DPS_UVINT(DPS_transmit_power_watts)
DPS_ZIGZAG(DPS_transmit_rate)
DPS_VENUM(DPS_man_xdcr_mode)
DPS_VENUM(DPS_man_xdcr_allowed)
DPS_VENUM(DPS_man_xdcr_xmit_support)
DPS_VENUM(DPS_xdcr_port)
DPS_VENUM(DPS_tvg_mode)
DPS_FLOAT(DPS_water_speed_cal)
DPS_FLOAT(DPS_water_temp_offset)

// DPS_gain_table: any 32-bit count of signed 32-bit bit fields.
DDF_DEFINE_SCALAR_SERIALIZER(DPS_gain_table__member, DDF_bit_serializer_functions, 32, 0, 1);
// The element size has to match what the member serializer stores: 32 bits, so 4 bytes. With a
// smaller size neighbouring elements would overlap. The last value is the upper limit on the
// element count, here the largest 32-bit number, so the limit itself turns no count away.
const DDF_varray_serializer_info_type DPS_gain_table_serializer_info = {
    sizeof(std::int32_t), &DPS_gain_table__member_serializer, 0xFFFFFFFFu};
// The function set and the info record must be of the same kind: varray functions go with a varray
// info record, flexmsg functions with a flexmsg one.
const DDF_serializer_type DPS_gain_table_serializer = {&DDF_varray_serializer_functions,
                                                       &DPS_gain_table_serializer_info};
// The record type is the varray itself, so the compiler does not know the element type; whoever
// reads the elements has to treat them as std::int32_t.
DDF_DEFINE_RECORD_WRAPPERS(DPS_gain_table, DPS_gain_table_serializer, UTL_varray_type)

// DPS_transmit_freq.
const DDF_flexmsg_field_desc_type DPS_transmit_freq_serializer_info_field_tbl[] = {
    DDF_FLEXMSG_FIELD(0, DPS_transmit_freq_type, mode, DPS_transmit_mode_serializer),
    DDF_FLEXMSG_FIELD(1, DPS_transmit_freq_type, start_freq, DPS_frequency_serializer),
    DDF_FLEXMSG_FIELD(2, DPS_transmit_freq_type, end_freq, DPS_frequency_serializer)};
// The 3 is the number of entries in the table above, with field numbers 0 to 2. It is written by
// hand and has to follow any entry added or removed: too large a count would reach past the array,
// too small a one would leave out the last fields.
const DDF_flexmsg_serializer_info_type DPS_transmit_freq_serializer_info = {
    3, DPS_transmit_freq_serializer_info_field_tbl, 0};
// Besides having its own wrappers, this serializer is nested as field 1 of
// DPS_rsd_channel_information, so a new field here changes that record too.
const DDF_serializer_type DPS_transmit_freq_serializer = {&DDF_flexmsg_serializer_functions,
                                                          &DPS_transmit_freq_serializer_info};
DDF_DEFINE_RECORD_WRAPPERS(DPS_transmit_freq, DPS_transmit_freq_serializer, DPS_transmit_freq_type)

// DPS_rsd_channel_information.
const DDF_flexmsg_field_desc_type DPS_rsd_channel_information_serializer_info_field_tbl[] = {
    DDF_FLEXMSG_FIELD(0, DPS_rsd_channel_information_type, transducer_port,
                      DPS_xdcr_port_serializer),
    DDF_FLEXMSG_FIELD(1, DPS_rsd_channel_information_type, transducer_freq,
                      DPS_transmit_freq_serializer),
    DDF_FLEXMSG_FIELD(2, DPS_rsd_channel_information_type, channel_capabilities,
                      DPS_capabilities_serializer),
    DDF_FLEXMSG_FIELD(3, DPS_rsd_channel_information_type, gain_table, DPS_gain_table_serializer)};
// Four entries of three different shapes: two venums, a nested flexmsg (field 1) and a varray
// (field 3). The table treats them alike because each is reached through its own serializer.
const DDF_flexmsg_serializer_info_type DPS_rsd_channel_information_serializer_info = {
    4, DPS_rsd_channel_information_serializer_info_field_tbl, 0};
const DDF_serializer_type DPS_rsd_channel_information_serializer = {
    &DDF_flexmsg_serializer_functions, &DPS_rsd_channel_information_serializer_info};
DDF_DEFINE_RECORD_WRAPPERS(DPS_rsd_channel_information, DPS_rsd_channel_information_serializer,
                           DPS_rsd_channel_information_type)

// DPS_rsd_sonar_data: the column header.
DDF_DEFINE_SCALAR_SERIALIZER(DPS_rsd_sonar_data__gain, DDF_bit_serializer_functions, 8, 0, 0);
// Serializers with a double underscore in their name describe one member and get no wrappers, so
// they work only as part of their record. The sample count is a 32-bit bit field, unlike
// channel_id, which is a vint.
DDF_DEFINE_SCALAR_SERIALIZER(DPS_rsd_sonar_data__sample_cnt, DDF_bit_serializer_functions, 32, 0,
                             0);
// One bit stored in a std::uint8_t, so the values are 0 and 1.
DDF_DEFINE_SCALAR_SERIALIZER(DPS_rsd_sonar_data__shade_avail, DDF_bit_serializer_functions, 1, 0,
                             0);
// Signed without zigzag: the 32 bits are the two's complement value itself, so 0xFFFFFFFF is -1
// and the "no position" pattern 0x80000000 arrives as the smallest std::int32_t.
DDF_DEFINE_SCALAR_SERIALIZER(DPS_rsd_sonar_data__scposn_lat, DDF_bit_serializer_functions, 32, 0,
                             1);
DDF_DEFINE_SCALAR_SERIALIZER(DPS_rsd_sonar_data__scposn_lon, DDF_bit_serializer_functions, 32, 0,
                             1);
DDF_DEFINE_SCALAR_SERIALIZER(DPS_rsd_sonar_data__water_temperature, DDF_float_serializer_functions,
                             32, 0, 0);
// The four depths share DPS_depth_mm_serializer and so have the same unit and encoding. The
// numbers 0 to 11 identify the fields in stored data; renumbering one would make existing
// recordings decode into the wrong member.
const DDF_flexmsg_field_desc_type DPS_rsd_sonar_data_serializer_info_field_tbl[] = {
    DDF_FLEXMSG_FIELD(0, DPS_rsd_sonar_data_type, channel_id, DPS_channel_id_serializer),
    DDF_FLEXMSG_FIELD(1, DPS_rsd_sonar_data_type, bottom_depth, DPS_depth_mm_serializer),
    DDF_FLEXMSG_FIELD(2, DPS_rsd_sonar_data_type, drawn_bottom_depth, DPS_depth_mm_serializer),
    DDF_FLEXMSG_FIELD(3, DPS_rsd_sonar_data_type, first_sample_depth, DPS_depth_mm_serializer),
    DDF_FLEXMSG_FIELD(4, DPS_rsd_sonar_data_type, last_sample_depth, DPS_depth_mm_serializer),
    DDF_FLEXMSG_FIELD(5, DPS_rsd_sonar_data_type, gain, DPS_rsd_sonar_data__gain_serializer),
    DDF_FLEXMSG_FIELD(6, DPS_rsd_sonar_data_type, sample_status, DPS_sample_status_serializer),
    DDF_FLEXMSG_FIELD(7, DPS_rsd_sonar_data_type, sample_cnt,
                      DPS_rsd_sonar_data__sample_cnt_serializer),
    DDF_FLEXMSG_FIELD(8, DPS_rsd_sonar_data_type, shade_avail,
                      DPS_rsd_sonar_data__shade_avail_serializer),
    DDF_FLEXMSG_FIELD(9, DPS_rsd_sonar_data_type, scposn_lat,
                      DPS_rsd_sonar_data__scposn_lat_serializer),
    DDF_FLEXMSG_FIELD(10, DPS_rsd_sonar_data_type, scposn_lon,
                      DPS_rsd_sonar_data__scposn_lon_serializer),
    DDF_FLEXMSG_FIELD(11, DPS_rsd_sonar_data_type, water_temperature,
                      DPS_rsd_sonar_data__water_temperature_serializer)};
// Twelve entries, fields 0 to 11.
const DDF_flexmsg_serializer_info_type DPS_rsd_sonar_data_serializer_info = {
    12, DPS_rsd_sonar_data_serializer_info_field_tbl, 0};
const DDF_serializer_type DPS_rsd_sonar_data_serializer = {&DDF_flexmsg_serializer_functions,
                                                           &DPS_rsd_sonar_data_serializer_info};
// The deserialize wrapper defined here is the one get_chunk_data_header calls on the start of a
// chunk's data.
DDF_DEFINE_RECORD_WRAPPERS(DPS_rsd_sonar_data, DPS_rsd_sonar_data_serializer,
                           DPS_rsd_sonar_data_type)

// DPS_man_xdcr_config.
const DDF_flexmsg_field_desc_type DPS_man_xdcr_config_serializer_info_field_tbl[] = {
    DDF_FLEXMSG_FIELD(0, DPS_man_xdcr_config_type, manual_enabled, DPS_man_xdcr_mode_serializer),
    DDF_FLEXMSG_FIELD(1, DPS_man_xdcr_config_type, xmit_support,
                      DPS_man_xdcr_xmit_support_serializer),
    DDF_FLEXMSG_FIELD(2, DPS_man_xdcr_config_type, freq_nominal, DPS_frequency_serializer),
    DDF_FLEXMSG_FIELD(3, DPS_man_xdcr_config_type, freq_min, DPS_frequency_serializer),
    DDF_FLEXMSG_FIELD(4, DPS_man_xdcr_config_type, freq_max, DPS_frequency_serializer),
    DDF_FLEXMSG_FIELD(5, DPS_man_xdcr_config_type, impedance, DPS_impedance_serializer),
    DDF_FLEXMSG_FIELD(6, DPS_man_xdcr_config_type, power_max, DPS_transmit_power_watts_serializer)};
// Seven entries, fields 0 to 6; the three frequencies share one serializer, and power_max uses the
// one for watts, not the venum DPS_transmit_power.
const DDF_flexmsg_serializer_info_type DPS_man_xdcr_config_serializer_info = {
    7, DPS_man_xdcr_config_serializer_info_field_tbl, 0};
const DDF_serializer_type DPS_man_xdcr_config_serializer = {&DDF_flexmsg_serializer_functions,
                                                            &DPS_man_xdcr_config_serializer_info};
DDF_DEFINE_RECORD_WRAPPERS(DPS_man_xdcr_config, DPS_man_xdcr_config_serializer,
                           DPS_man_xdcr_config_type)
