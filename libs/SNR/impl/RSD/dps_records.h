/*
 * Declares the in-memory form of the sonar records and the wrapper functions that convert them to
 * and from their stored form. The structs are plain data; their stored layout lives in the field
 * tables of dps_records.cpp, which tie each member to a field number and a serializer. A member's
 * type and its serializer must therefore be changed together. The type given in a declaration
 * below must likewise agree with the one used where the wrappers are defined.
 */
#pragma once
// The sonar records of a recording's data and the sonar setting values: the column header
// (DPS_rsd_sonar_data), the channel description and 46 single values. Depths are signed
// millimetres, positions semicircles (0x80000000 in either coordinate: none).

#include "SNR/impl/RSD/ddf_wrappers.h"
#include "SNR/impl/RSD/utl_varray.h"

#include <cstdint>

// The column header at the start of a sonar chunk's data, filled by
// rsd_data_file_current_chunk_get. A new member also needs an entry in the field table and a
// higher field count, or the serializer will pass it by.
struct DPS_rsd_sonar_data_type
{
    std::uint32_t channel_id;
    std::int32_t bottom_depth;
    std::int32_t drawn_bottom_depth;
    std::int32_t first_sample_depth;
    std::int32_t last_sample_depth;
    std::uint8_t gain;
    // A venum, so a number without a known meaning decodes without error; code that switches on it
    // needs a default case.
    std::uint32_t sample_status;
    std::uint32_t sample_cnt;
    std::uint8_t shade_avail; // one bit
    // A semicircle is 180 / 2^31 degrees, so 0x40000000 is 90 degrees and 0xC0000000, negative as
    // a signed number, is -90. Test both coordinates for the "none" value before converting, since
    // it would otherwise come out as -180 degrees.
    std::int32_t scposn_lat;
    std::int32_t scposn_lon;
    float water_temperature;
};

// Used on its own and embedded in DPS_rsd_channel_information_type. Both ends of the range use the
// DPS_frequency encoding, so they are in the same unit.
struct DPS_transmit_freq_type
{
    std::uint32_t mode;
    std::uint32_t start_freq;
    std::uint32_t end_freq;
};

// The only record struct here that holds a varray, whose storage is managed through the UTL_varray
// functions; the other three contain plain numbers alone.
struct DPS_rsd_channel_information_type
{
    std::uint32_t transducer_port;
    // Embedded by value, and stored as a nested message with field numbers of its own.
    DPS_transmit_freq_type transducer_freq;
    std::uint32_t channel_capabilities;
    UTL_varray_type gain_table; // signed 32-bit elements
};

// The three frequencies are decoded independently of one another, so the struct itself says
// nothing about their order.
struct DPS_man_xdcr_config_type
{
    std::uint32_t manual_enabled;
    std::uint32_t xmit_support;
    std::uint32_t freq_nominal;
    std::uint32_t freq_min;
    std::uint32_t freq_max;
    std::uint32_t impedance;
    std::uint32_t power_max;
};

// Declares, among others, DPS_rsd_sonar_data_deserialize, which returns 0 on success, the reverse
// of the bool convention of the RSD file operations.
DDF_DECLARE_RECORD_WRAPPERS(DPS_rsd_sonar_data, DPS_rsd_sonar_data_type);
DDF_DECLARE_RECORD_WRAPPERS(DPS_rsd_channel_information, DPS_rsd_channel_information_type);
DDF_DECLARE_RECORD_WRAPPERS(DPS_transmit_freq, DPS_transmit_freq_type);
DDF_DECLARE_RECORD_WRAPPERS(DPS_man_xdcr_config, DPS_man_xdcr_config_type);
DDF_DECLARE_RECORD_WRAPPERS(DPS_gain_table, UTL_varray_type);

// Single values; a venum is an unsigned 32-bit vint and accepts any value.
DDF_DECLARE_RECORD_WRAPPERS(DPS_system_alarm, std::uint32_t);
// Eight-bit values have one byte of storage; a caller must supply a std::uint8_t, not a wider
// integer.
DDF_DECLARE_RECORD_WRAPPERS(DPS_beam_angle, std::uint8_t);
DDF_DECLARE_RECORD_WRAPPERS(DPS_bottom_search, std::uint32_t);
DDF_DECLARE_RECORD_WRAPPERS(DPS_capabilities, std::uint32_t);
DDF_DECLARE_RECORD_WRAPPERS(DPS_channel_enable, std::uint32_t);
DDF_DECLARE_RECORD_WRAPPERS(DPS_channel_availability, std::uint32_t);
DDF_DECLARE_RECORD_WRAPPERS(DPS_channel_id, std::uint32_t);
DDF_DECLARE_RECORD_WRAPPERS(DPS_color_limit, std::uint32_t);
// The signed declarations belong to the zigzag values, so negative numbers survive the round trip.
DDF_DECLARE_RECORD_WRAPPERS(DPS_depth_mm, std::int32_t);
DDF_DECLARE_RECORD_WRAPPERS(DPS_echo_stretch, std::int32_t);
DDF_DECLARE_RECORD_WRAPPERS(DPS_edge, std::uint32_t);
DDF_DECLARE_RECORD_WRAPPERS(DPS_filter_detect_width, std::int32_t);
DDF_DECLARE_RECORD_WRAPPERS(DPS_frequency, std::uint32_t);
DDF_DECLARE_RECORD_WRAPPERS(DPS_auto_gain_sensitivity, std::uint32_t);
DDF_DECLARE_RECORD_WRAPPERS(DPS_gain_mode, std::uint32_t);
DDF_DECLARE_RECORD_WRAPPERS(DPS_generation, std::uint32_t);
DDF_DECLARE_RECORD_WRAPPERS(DPS_impedance, std::uint32_t);
DDF_DECLARE_RECORD_WRAPPERS(DPS_interference, std::uint32_t);
DDF_DECLARE_RECORD_WRAPPERS(DPS_keel_offset, float);
DDF_DECLARE_RECORD_WRAPPERS(DPS_noise_reject, std::uint32_t);
DDF_DECLARE_RECORD_WRAPPERS(DPS_noise_reject_enable, std::uint32_t);
DDF_DECLARE_RECORD_WRAPPERS(DPS_power, std::uint32_t);
DDF_DECLARE_RECORD_WRAPPERS(DPS_range_mode, std::uint32_t);
DDF_DECLARE_RECORD_WRAPPERS(DPS_range_index_mode, std::uint32_t);
DDF_DECLARE_RECORD_WRAPPERS(DPS_range_tbl_index, std::uint8_t);
DDF_DECLARE_RECORD_WRAPPERS(DPS_sample_status, std::uint32_t);
DDF_DECLARE_RECORD_WRAPPERS(DPS_scroll_rate, std::uint32_t);
DDF_DECLARE_RECORD_WRAPPERS(DPS_scroll_rate_mode, std::uint32_t);
DDF_DECLARE_RECORD_WRAPPERS(DPS_shift_mode, std::uint32_t);
DDF_DECLARE_RECORD_WRAPPERS(DPS_smoothing, std::uint32_t);
DDF_DECLARE_RECORD_WRAPPERS(DPS_surface_clutter, std::uint32_t);
DDF_DECLARE_RECORD_WRAPPERS(DPS_transmit_enable, std::uint32_t);
DDF_DECLARE_RECORD_WRAPPERS(DPS_transmit_mode, std::uint32_t);
DDF_DECLARE_RECORD_WRAPPERS(DPS_transmit_power, std::uint32_t);
DDF_DECLARE_RECORD_WRAPPERS(DPS_transmit_power_watts, std::uint32_t);
DDF_DECLARE_RECORD_WRAPPERS(DPS_transmit_rate, std::int32_t);
DDF_DECLARE_RECORD_WRAPPERS(DPS_man_xdcr_mode, std::uint32_t);
DDF_DECLARE_RECORD_WRAPPERS(DPS_man_xdcr_allowed, std::uint32_t);
DDF_DECLARE_RECORD_WRAPPERS(DPS_man_xdcr_xmit_support, std::uint32_t);
DDF_DECLARE_RECORD_WRAPPERS(DPS_xdcr_port, std::uint32_t);
DDF_DECLARE_RECORD_WRAPPERS(DPS_tvg_mode, std::uint32_t);
DDF_DECLARE_RECORD_WRAPPERS(DPS_water_speed_cal, float);
DDF_DECLARE_RECORD_WRAPPERS(DPS_water_temp_offset, float);
