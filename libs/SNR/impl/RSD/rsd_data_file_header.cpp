#include "SNR/impl/RSD/rsd_data_channel.h"
#include "SNR/impl/RSD/ufs_file.h"

#include <cstdlib>
#include <cstring>
#include <vector>

bool rsd_data_file_header_size_get(std::uint32_t* size)
{
    if (size == nullptr)
        return false;
    *size = gcRsdHeaderRegionSize;
    return true;
}

bool rsd_data_file_header_init(rsd_file_header_type* header,
                               const RSD_file_information_type* information)
{
    if (header == nullptr || information == nullptr || rsd_file_header_init(header) != 0)
        return false;
    header->magic_number = gcRsdFileMagic;
    header->format_version = 0;
    header->channel_count = 0;
    header->max_channel_count = gcRsdMaxChannelCount;
    header->file_information = *information;
    return true;
}

bool rsd_data_file_header_read(rsd_file_type* file, rsd_file_header_type* header)
{
    if (file == nullptr || header == nullptr)
        return false;
    std::vector<std::uint8_t> buffer(gcRsdHeaderRegionSize);
    const std::int64_t position = UFS_tell(*file->file);
    if (position < 0)
        return false;
    UFS_lseek(*file->file, 0, 0);
    const std::int32_t got = UFS_read(*file->file, buffer.data(), gcRsdHeaderRegionSize);
    if (got <= 0 || rsd_file_header_deserialize(buffer.data(), static_cast<std::uint32_t>(got),
                                                header, nullptr) != 0)
        return false;
    UFS_lseek(*file->file, position, 0);
    if (header->magic_number != gcRsdFileMagic)
    {
        rsd_file_header_deinit(header);
        return false;
    }
    return true;
}

bool rsd_data_file_header_write(rsd_file_type* file, const rsd_file_header_type* header)
{
    if (file == nullptr || header == nullptr)
        return false;
    const std::int64_t position = UFS_tell(*file->file);
    if (position < 0)
        return false;
    UFS_lseek(*file->file, 0, 0);
    std::uint8_t* serialized = nullptr;
    std::uint32_t size = 0;
    if (rsd_file_header_serialize_alloc(header, &serialized, &size) != 0)
        return false;
    const bool fits = size <= gcRsdHeaderRegionSize;
    if (fits)
    {
        std::vector<std::uint8_t> block(gcRsdHeaderRegionSize);
        std::memcpy(block.data(), serialized, size);
        UFS_write(*file->file, block.data(), gcRsdHeaderRegionSize);
        UFS_lseek(*file->file, position, 0);
    }
    std::free(serialized);
    return fits;
}

bool rsd_data_file_header_update(rsd_file_type* file, const RSD_data_info_type* data_info)
{
    if (file == nullptr || data_info == nullptr)
        return false;
    const rsd_data_file_clbk_type* clbks = rsd_clbks_get(data_info->id);
    rsd_file_header_type header{};
    if (clbks == nullptr || !rsd_data_file_header_read(file, &header))
        return false;
    bool ok = true;
    std::uint32_t count = 0;
    UTL_varray_get_count(&file->channels, &count);
    for (std::uint32_t i = 0; i < count; ++i)
    {
        rsd_channel_type cursor{};
        rsd_channel_information_type info{};
        ok = rsd_data_channel_get_by_index(file, i, &cursor) &&
             channel_info_get(&header, &cursor.data_info, &info);
        if (!ok)
            continue;
        info.data_info = cursor.data_info;
        info.first_chunk_offset = cursor.first_chunk_offset;
        if (clbks->prop_chan_info_update != nullptr)
            clbks->prop_chan_info_update(&info, &info.prop_chan_info);
        ok = channel_info_update(&header, &info);
    }
    const bool written = rsd_data_file_header_write(file, &header);
    rsd_file_header_deinit(&header);
    return ok && written;
}

bool rsd_data_file_information_get(rsd_file_type* file, RSD_file_information_type* information)
{
    if (information == nullptr)
        return false;
    rsd_file_header_type header{};
    if (!rsd_data_file_header_read(file, &header))
        return false;
    *information = header.file_information;
    rsd_file_header_deinit(&header);
    return true;
}

bool rsd_data_file_channel_info_get_by_index(const rsd_file_header_type* header,
                                             std::uint32_t index,
                                             rsd_channel_information_type* info)
{
    void* element = nullptr;
    if (header == nullptr || info == nullptr ||
        !UTL_varray_get_by_index(&header->channel_information_array, index, &element))
        return false;
    std::memcpy(info, element, sizeof *info);
    return true;
}
