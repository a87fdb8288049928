#pragma once
// The channel tables behind the writer side of the RSD file: the handle's cursors and the
// header's channel information entries, searched with the data kind's match operation.

#include "SNR/impl/RSD/rsd_data_file.h"

// Zeroes a new rsd_channel_type.
void channel_element_init(void* element);
// Copies out the cursor of the key's channel, adding one at the front while the table holds
// fewer than max_channel_count entries. Fails without the kind's callbacks.
bool channel_get(rsd_file_type* file, const RSD_data_info_type* key, rsd_channel_type* channel);
// Overwrites the cursor of the same channel; a changed first_chunk_offset rewrites the header.
bool channel_update(rsd_file_type* file, const rsd_channel_type* channel);
// The same for the header's channel_information_array (bound: its max_channel_count).
bool channel_info_get(rsd_file_header_type* header, const RSD_data_info_type* key,
                      rsd_channel_information_type* info);
bool channel_info_update(rsd_file_header_type* header, const rsd_channel_information_type* info);
