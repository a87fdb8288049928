#pragma once
// The records of an RSD recording file: file header, channel information, chunk header and
// footer, and the records nested in them. Magic numbers are ordinary fields here; the file
// layer (rsd_data_file.h) checks them.

#include "SNR/impl/RSD/ddf_wrappers.h"
#include "SNR/impl/RSD/dps_records.h"
#include "SNR/impl/RSD/utl_varray.h"

#include <cstdint>

struct RSD_file_information_type
{
    std::uint16_t unit_software_version;
    std::uint32_t unit_id_type;
    std::uint16_t unit_product_number;
    std::uint32_t date_time_of_recording; // seconds since 1970-01-01 00:00 UTC
};

// Switched on id (an RSD_data_id): 0 carries nothing, 1 the channel_id.
struct RSD_data_info_type
{
    std::uint32_t id;
    std::uint32_t channel_id;
};

// Switched on id: 0 carries nothing, 1 the dps_channel_information.
struct RSD_prop_channel_information_type
{
    std::uint32_t id;
    DPS_rsd_channel_information_type dps_channel_information;
};

struct rsd_channel_information_type
{
    RSD_data_info_type data_info;
    std::int64_t first_chunk_offset;
    RSD_prop_channel_information_type prop_chan_info;
};

struct rsd_file_header_type
{
    std::uint32_t magic_number;
    std::uint16_t format_version;
    std::uint32_t channel_count;
    std::uint8_t max_channel_count;
    RSD_file_information_type file_information;
    UTL_varray_type channel_information_array; // rsd_channel_information_type elements
};

struct RSD_state_data_info_type
{
    std::uint32_t state;
    RSD_data_info_type data_info;
};

struct rsd_chunk_header_type
{
    std::uint32_t magic_number;
    RSD_state_data_info_type state_data_info;
    std::uint32_t sequence_count;
    std::uint32_t data_crc;
    std::uint16_t data_size;
    std::uint32_t recording_time_ms;
};

struct rsd_chunk_footer_type
{
    std::uint32_t magic_number;
    std::uint32_t chunk_size; // header, data and footer
};

DDF_DECLARE_RECORD_WRAPPERS(rsd_file_header, rsd_file_header_type);
DDF_DECLARE_RECORD_WRAPPERS(rsd_channel_information, rsd_channel_information_type);
DDF_DECLARE_RECORD_WRAPPERS(rsd_chunk_header, rsd_chunk_header_type);
DDF_DECLARE_RECORD_WRAPPERS(rsd_chunk_footer, rsd_chunk_footer_type);
DDF_DECLARE_RECORD_WRAPPERS(RSD_file_information, RSD_file_information_type);
DDF_DECLARE_RECORD_WRAPPERS(RSD_data_info, RSD_data_info_type);
DDF_DECLARE_RECORD_WRAPPERS(RSD_state, std::uint32_t);
DDF_DECLARE_RECORD_WRAPPERS(RSD_data_id, std::uint32_t);
DDF_DECLARE_RECORD_WRAPPERS(RSD_state_data_info, RSD_state_data_info_type);
DDF_DECLARE_RECORD_WRAPPERS(RSD_prop_channel_information, RSD_prop_channel_information_type);
